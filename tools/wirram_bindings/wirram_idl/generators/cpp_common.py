"""C++ generation, common part: file names, C++ names and literals, namespaces,
and the export macro of the module being rendered."""

import os

from ..errors import CompileError, SourceLocation

SHARED_SUFFIX = ".wirram-shared"
BINDINGS_SUFFIX = ".wirram"

_SCALAR_CPP = {
    "bool": "bool",
    "int8": "int8_t", "uint8": "uint8_t",
    "int16": "int16_t", "uint16": "uint16_t",
    "int32": "int32_t", "uint32": "uint32_t",
    "int64": "int64_t", "uint64": "uint64_t",
    "float": "float", "double": "double",
}

_CPP_KEYWORDS = frozenset("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr
constinit const_cast continue co_await co_return co_yield decltype default
delete do double dynamic_cast else enum explicit export extern false float
for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast
requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename
union unsigned using virtual void volatile wchar_t while xor xor_eq
""".split())


class Exporter:
    """The export macro of the module being rendered, for the definitions it
    marks (`only`: their names; None: every one)."""

    def __init__(self, macro=None, only=None):
        self._text = macro + " " if macro else ""
        self._only = only

    def __call__(self, name=None):
        """The macro, with its trailing space, to put before an out-of-line
        class or function of the definition `name` (records, parameter
        records, unions, enums, interfaces), or ""."""
        if self._only is not None and name not in self._only:
            return ""
        return self._text


NO_EXPORT = Exporter()


def cpp_name(name):
    """An IDL identifier as a C++ identifier (keywords get a trailing '_')."""
    return name + "_" if name in _CPP_KEYWORDS else name


def _cpp_string_literal(text):
    out = ['"']
    for ch in text.encode("utf-8"):
        c = chr(ch)
        if c == '"':
            out.append('\\"')
        elif c == "\\":
            out.append("\\\\")
        elif c == "\n":
            out.append("\\n")
        elif c == "\t":
            out.append("\\t")
        elif c == "\r":
            out.append("\\r")
        elif 0x20 <= ch < 0x7f and c != "?":
            out.append(c)
        else:
            # Octal escapes never swallow a following digit past three.
            out.append("\\%03o" % ch)
    out.append('"')
    return "".join(out)


def _int_literal(kind, value):
    if kind == "int64" and value == -2 ** 63:
        return "(-INT64_C(9223372036854775807) - 1)"
    if kind == "int32" and value == -2 ** 31:
        return "(-2147483647 - 1)"
    if kind in ("int64",):
        return "INT64_C(%d)" % value
    if kind in ("uint64",):
        return "UINT64_C(%d)" % value
    if kind in ("uint32",):
        return "%du" % value
    return "%d" % value


def _float_literal(kind, value):
    text = repr(float(value))
    if text in ("inf", "-inf", "nan"):
        raise AssertionError("non-finite constant")
    if "e" not in text and "." not in text:
        text += ".0"
    return text + ("f" if kind == "float" else "")


def _namespace(module):
    return "::".join(module.namespace)


def _qualified(definition, suffix=""):
    """Fully qualified C++ name of a definition of any module."""
    return "::%s::%s%s" % (_namespace(definition.module), definition.flat_name,
                           suffix)


def _qualified_data(definition):
    return "::%s::internal::%s_Data" % (_namespace(definition.module),
                                        definition.flat_name)


def module_relative_path(module, root):
    """The module file's path from the source root: where its generated
    files go and how other generated files include them."""
    path = os.path.relpath(os.path.abspath(module.path),
                           os.path.abspath(root)).replace(os.sep, "/")
    if path == ".." or path.startswith("../"):
        raise CompileError.at(SourceLocation(module.path, None, None),
                              "file is outside the source root '%s' "
                              "(see --root)" % root)
    return path


def _guard(path):
    return "".join(c if c.isalnum() else "_" for c in path.upper()) + "_"


def _existing_enum(enum):
    tm = getattr(enum, "typemap", None)
    return tm is not None and tm.existing_enum
