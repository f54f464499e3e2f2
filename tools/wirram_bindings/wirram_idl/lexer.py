"""Tokenizer of .wirram files."""

from .errors import CompileError, SourceLocation

KEYWORDS = frozenset([
    "module", "import", "struct", "union", "enum", "interface", "const",
    "true", "false", "default",
])

# Longest first, so "=>" wins over "=".
PUNCTUATION = ("=>", "{", "}", "(", ")", "[", "]", "<", ">", ";", ",", ".",
               "=", "?", "@", "-", "+")

_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"'}


class Token:
    __slots__ = ("kind", "value", "text", "line", "column", "end_line",
                 "end_column")

    def __init__(self, kind, value, text, line, column, end_line, end_column):
        self.kind = kind      # "ident", "keyword", "int", "float", "string", "punct", "eof"
        self.value = value
        self.text = text
        self.line = line
        self.column = column
        self.end_line = end_line
        self.end_column = end_column

    def is_punct(self, p):
        return self.kind == "punct" and self.value == p

    def is_keyword(self, k):
        return self.kind == "keyword" and self.value == k

    def describe(self):
        if self.kind == "eof":
            return "end of file"
        return "'%s'" % self.text

    def __repr__(self):
        return "Token(%s, %r, %d:%d)" % (self.kind, self.value, self.line,
                                        self.column)


def _is_ident_start(c):
    return c.isascii() and (c.isalpha() or c == "_")


def _is_ident_char(c):
    return c.isascii() and (c.isalnum() or c == "_")


def tokenize(text, path):
    tokens = []
    i = 0
    n = len(text)
    line = 1
    col = 1

    def fail(l, c, message):
        raise CompileError.at(SourceLocation(path, l, c), message)

    while i < n:
        c = text[i]
        if c == "\n":
            i += 1
            line += 1
            col = 1
            continue
        if c in " \t\r\f\v":
            i += 1
            col += 1
            continue
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            start_line, start_col = line, col
            end = text.find("*/", i + 2)
            if end < 0:
                fail(start_line, start_col, "unterminated comment")
            chunk = text[i:end + 2]
            newlines = chunk.count("\n")
            if newlines:
                line += newlines
                col = len(chunk) - chunk.rfind("\n")
            else:
                col += len(chunk)
            i = end + 2
            continue

        start, start_line, start_col = i, line, col
        if _is_ident_start(c):
            while i < n and _is_ident_char(text[i]):
                i += 1
            word = text[start:i]
            kind = "keyword" if word in KEYWORDS else "ident"
            col += i - start
            tokens.append(Token(kind, word, word, start_line, start_col,
                                line, col))
            continue
        if c.isdigit():
            if text.startswith(("0x", "0X"), i):
                i += 2
                while i < n and (text[i] in "0123456789abcdefABCDEF"):
                    i += 1
                if i == start + 2:
                    fail(start_line, start_col, "malformed hexadecimal number")
                kind, value = "int", int(text[start + 2:i], 16)
            else:
                while i < n and text[i].isdigit():
                    i += 1
                kind = "int"
                if i < n and text[i] == "." and i + 1 < n and text[i + 1].isdigit():
                    i += 1
                    while i < n and text[i].isdigit():
                        i += 1
                    kind = "float"
                if i < n and text[i] in "eE":
                    j = i + 1
                    if j < n and text[j] in "+-":
                        j += 1
                    if j < n and text[j].isdigit():
                        i = j
                        while i < n and text[i].isdigit():
                            i += 1
                        kind = "float"
                digits = text[start:i]
                if kind == "int" and len(digits) > 1 and digits[0] == "0":
                    fail(start_line, start_col,
                         "octal numbers are not allowed: '%s'" % digits)
                value = float(digits) if kind == "float" else int(digits)
            if i < n and _is_ident_char(text[i]):
                fail(start_line, start_col, "malformed number '%s'"
                     % text[start:i + 1])
            col += i - start
            tokens.append(Token(kind, value, text[start:i], start_line,
                                start_col, line, col))
            continue
        if c == '"':
            i += 1
            chars = []
            while True:
                if i >= n or text[i] == "\n":
                    fail(start_line, start_col, "unterminated string")
                ch = text[i]
                if ch == '"':
                    i += 1
                    break
                if ch == "\\":
                    if i + 1 >= n:
                        fail(start_line, start_col, "unterminated string")
                    esc = text[i + 1]
                    if esc not in _ESCAPES:
                        fail(line, col + (i - start),
                             "unknown escape sequence '\\%s'" % esc)
                    chars.append(_ESCAPES[esc])
                    i += 2
                    continue
                chars.append(ch)
                i += 1
            col += i - start
            tokens.append(Token("string", "".join(chars), text[start:i],
                                start_line, start_col, line, col))
            continue
        for p in PUNCTUATION:
            if text.startswith(p, i):
                i += len(p)
                col += len(p)
                tokens.append(Token("punct", p, p, start_line, start_col,
                                    line, col))
                break
        else:
            fail(start_line, start_col, "unexpected character %r" % c)
    tokens.append(Token("eof", None, "", line, col, line, col))
    return tokens
