"""Diagnostics shared by every stage of the compiler."""


class SourceLocation:
    __slots__ = ("path", "line", "column")

    def __init__(self, path, line, column):
        self.path = path
        self.line = line
        self.column = column

    def __str__(self):
        if self.line is None:
            return self.path
        return "%s:%d:%d" % (self.path, self.line, self.column)

    def __repr__(self):
        return "SourceLocation(%r, %r, %r)" % (self.path, self.line, self.column)


class Diagnostic:
    __slots__ = ("location", "message")

    def __init__(self, location, message):
        self.location = location
        self.message = message

    def __str__(self):
        return "%s: error: %s" % (self.location, self.message)


class CompileError(Exception):
    """One or more diagnostics; str() gives one line per diagnostic."""

    def __init__(self, diagnostics):
        if isinstance(diagnostics, Diagnostic):
            diagnostics = [diagnostics]
        self.diagnostics = list(diagnostics)
        super().__init__("\n".join(str(d) for d in self.diagnostics))

    @classmethod
    def at(cls, location, message):
        return cls(Diagnostic(location, message))


class DiagnosticSink:
    """Collects diagnostics of a stage that keeps going after an error."""

    def __init__(self):
        self.diagnostics = []

    def error(self, location, message):
        self.diagnostics.append(Diagnostic(location, message))

    def raise_if_any(self):
        if self.diagnostics:
            raise CompileError(self.diagnostics)
