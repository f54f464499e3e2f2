"""Recursive-descent parser of .wirram files.

Grammar (informal):

  file       := attrs? 'module' dotted ';' import* definition*
  import     := attrs? 'import' STRING ';'
  definition := attrs? (struct | union | enum | interface | const)
  struct     := 'struct' NAME ('{' (attrs? (field | enum | const))* '}')? ';'
  field      := type NAME ('@' INT)? ('=' value)? ';'
  union      := 'union' NAME '{' (attrs? type NAME ';')* '}' ';'
  enum       := 'enum' NAME ('{' (enumval (',' enumval)* ','?)? '}')? ';'
  enumval    := attrs? NAME ('=' value)?
  interface  := 'interface' NAME '{' (attrs? (method | enum | const))* '}' ';'
  method     := NAME ('@' INT)? '(' params? ')' ('=>' '(' params? ')')? ';'
  param      := attrs? type NAME ('@' INT)?
  const      := 'const' type NAME '=' value ';'
  type       := (builtin | dotted | 'array' '<' type (',' INT)? '>'
                | 'map' '<' type ',' type '>' | 'handle' ('<' NAME '>')?
                | ENDPOINT '<' dotted '>') '?'?
  attrs      := '[' attr (',' attr)* ']'
  attr       := NAME ('=' (INT | FLOAT | STRING | dotted | 'true' | 'false'))?
  value      := ('-' | '+')? (INT | FLOAT) | STRING | 'true' | 'false'
                | 'default' | dotted
"""

from . import ast
from .errors import CompileError, SourceLocation
from .lexer import tokenize

BUILTIN_TYPES = frozenset([
    "bool", "int8", "int16", "int32", "int64", "uint8", "uint16", "uint32",
    "uint64", "float", "double", "string",
])

HANDLE_KINDS = frozenset([
    "message_pipe", "shared_buffer", "platform", "data_pipe_consumer",
    "data_pipe_producer",
])

ENDPOINT_KINDS = frozenset([
    "pending_remote", "pending_receiver", "pending_associated_remote",
    "pending_associated_receiver",
])
# Kinds that may also stand without an interface name.
UNTYPED_ENDPOINT_KINDS = frozenset(["pending_remote", "pending_receiver"])


class Parser:
    def __init__(self, text, path):
        self.path = path
        self.tokens = tokenize(text, path)
        self.pos = 0

    # Token helpers.

    @property
    def tok(self):
        return self.tokens[self.pos]

    @property
    def prev(self):
        return self.tokens[self.pos - 1]

    def advance(self):
        t = self.tokens[self.pos]
        if t.kind != "eof":
            self.pos += 1
        return t

    def loc(self, tok):
        return SourceLocation(self.path, tok.line, tok.column)

    def error_at(self, tok, message):
        raise CompileError.at(self.loc(tok), message)

    def error_after_prev(self, message):
        p = self.prev
        raise CompileError.at(SourceLocation(self.path, p.end_line,
                                             p.end_column), message)

    def accept_punct(self, p):
        if self.tok.is_punct(p):
            return self.advance()
        return None

    def expect_punct(self, p, message):
        if not self.tok.is_punct(p):
            self.error_at(self.tok, message)
        return self.advance()

    def expect_punct_after(self, p, message):
        """For "expected X after Y": points just past the previous token."""
        if not self.tok.is_punct(p):
            self.error_after_prev(message)
        return self.advance()

    def expect_name(self, message):
        t = self.tok
        if t.kind == "keyword":
            self.error_at(t, "%s; '%s' is a reserved word" % (message, t.value))
        if t.kind != "ident":
            self.error_at(t, "%s, found %s" % (message, t.describe()))
        return self.advance()

    def dotted_name(self, message):
        first = self.expect_name(message)
        parts = [first.value]
        while self.tok.is_punct("."):
            self.advance()
            parts.append(self.expect_name("expected name after '.'").value)
        return ".".join(parts), first

    # File.

    def parse_file(self):
        start = self.tok
        attrs = self.attributes()
        if not self.tok.is_keyword("module"):
            self.error_at(self.tok, "expected 'module' declaration at the start "
                          "of the file, found %s" % self.tok.describe())
        mod_tok = self.advance()
        name, _ = self.dotted_name("expected module name")
        self.expect_punct_after(";", "expected ';' after module name")
        module = ast.ModuleDecl(self.loc(mod_tok), name=name, attributes=attrs)

        imports = []
        definitions = []
        while self.tok.kind != "eof":
            attrs = self.attributes()
            t = self.tok
            if t.is_keyword("import"):
                if definitions:
                    self.error_at(t, "imports must come before definitions")
                imports.append(self.import_decl(attrs))
            elif t.is_keyword("module"):
                self.error_at(t, "a file declares one module only")
            elif t.is_keyword("struct"):
                definitions.append(self.struct_decl(attrs))
            elif t.is_keyword("union"):
                definitions.append(self.union_decl(attrs))
            elif t.is_keyword("enum"):
                definitions.append(self.enum_decl(attrs))
            elif t.is_keyword("interface"):
                definitions.append(self.interface_decl(attrs))
            elif t.is_keyword("const"):
                definitions.append(self.const_decl(attrs))
            else:
                self.error_at(t, "expected a definition (struct, union, enum, "
                              "interface or const), found %s" % t.describe())
        return ast.File(self.loc(start), path=self.path, module=module,
                        imports=imports, definitions=definitions)

    def import_decl(self, attrs):
        t = self.advance()
        if self.tok.kind != "string":
            self.error_at(self.tok, "expected import path string after 'import'")
        path = self.advance().value
        self.expect_punct_after(";", "expected ';' after import")
        return ast.Import(self.loc(t), path=path, attributes=attrs)

    # Attributes.

    def attributes(self):
        if not self.tok.is_punct("["):
            return []
        self.advance()
        attrs = []
        while True:
            name_tok = self.expect_name("expected attribute name")
            value, kind, value_loc = None, None, None
            if self.accept_punct("="):
                vt = self.tok
                value_loc = self.loc(vt)
                sign = 1
                if vt.is_punct("-"):
                    self.advance()
                    sign = -1
                    vt = self.tok
                    if vt.kind not in ("int", "float"):
                        self.error_at(vt, "expected number after '-'")
                if vt.kind in ("int", "float"):
                    self.advance()
                    value, kind = sign * vt.value, vt.kind
                elif vt.kind == "string":
                    self.advance()
                    value, kind = vt.value, "string"
                elif vt.is_keyword("true") or vt.is_keyword("false"):
                    self.advance()
                    value, kind = vt.value == "true", "bool"
                elif vt.kind == "ident":
                    value, _ = self.dotted_name("expected attribute value")
                    kind = "name"
                else:
                    self.error_at(vt, "expected attribute value, found %s"
                                  % vt.describe())
            attrs.append(ast.Attribute(self.loc(name_tok), name=name_tok.value,
                                       value=value, value_kind=kind,
                                       value_loc=value_loc))
            if self.accept_punct(","):
                continue
            if self.accept_punct("]"):
                return attrs
            self.error_at(self.tok, "expected ',' or ']' in attribute list, "
                          "found %s" % self.tok.describe())

    # Types.

    def type_spec(self, message="expected type"):
        t = self.tok
        if t.kind != "ident":
            if t.kind == "keyword":
                self.error_at(t, "%s; '%s' is a reserved word" % (message,
                                                                  t.value))
            self.error_at(t, "%s, found %s" % (message, t.describe()))
        loc = self.loc(t)
        word = t.value
        if word in BUILTIN_TYPES:
            self.advance()
            spec = ast.TypeSpec(loc, kind="builtin", name=word)
        elif word == "array":
            self.advance()
            self.expect_punct("<", "expected '<' after 'array'")
            element = self.type_spec("expected array element type")
            length = None
            if self.accept_punct(","):
                lt = self.tok
                if lt.kind != "int":
                    self.error_at(lt, "expected array length, found %s"
                                  % lt.describe())
                self.advance()
                length = lt.value
                if length == 0:
                    self.error_at(lt, "fixed-size array length must be at "
                                  "least 1")
            self.expect_punct(">", "expected '>' to close array type, found %s"
                              % self.tok.describe())
            spec = ast.TypeSpec(loc, kind="array", element=element,
                                length=length)
        elif word == "map":
            self.advance()
            self.expect_punct("<", "expected '<' after 'map'")
            key = self.type_spec("expected map key type")
            self.expect_punct(",", "expected ',' after map key type, found %s"
                              % self.tok.describe())
            value = self.type_spec("expected map value type")
            self.expect_punct(">", "expected '>' to close map type, found %s"
                              % self.tok.describe())
            spec = ast.TypeSpec(loc, kind="map", key=key, value=value)
        elif word == "handle":
            self.advance()
            handle_kind = None
            if self.accept_punct("<"):
                kt = self.expect_name("expected handle kind")
                if kt.value not in HANDLE_KINDS:
                    self.error_at(kt, "unknown handle kind '%s' (expected one "
                                  "of %s)" % (kt.value,
                                              ", ".join(sorted(HANDLE_KINDS))))
                handle_kind = kt.value
                self.expect_punct(">", "expected '>' after handle kind")
            spec = ast.TypeSpec(loc, kind="handle", handle_kind=handle_kind)
        elif word in ENDPOINT_KINDS:
            self.advance()
            if word in UNTYPED_ENDPOINT_KINDS and not self.tok.is_punct("<"):
                # An endpoint of an interface the module does not name.
                spec = ast.TypeSpec(loc, kind="endpoint", endpoint=word, name=None)
            else:
                self.expect_punct("<", "expected '<' after '%s'" % word)
                name, _ = self.dotted_name("expected interface name")
                self.expect_punct(">", "expected '>' after interface name")
                spec = ast.TypeSpec(loc, kind="endpoint", endpoint=word, name=name)
        else:
            name, _ = self.dotted_name(message)
            spec = ast.TypeSpec(loc, kind="named", name=name)
        spec.nullable = False
        if self.accept_punct("?"):
            spec.nullable = True
        return spec

    # Values.

    def value(self, message):
        t = self.tok
        loc = self.loc(t)
        if t.is_punct("-") or t.is_punct("+"):
            self.advance()
            nt = self.tok
            if nt.kind not in ("int", "float"):
                self.error_at(nt, "expected number after '%s'" % t.value)
            self.advance()
            v = -nt.value if t.value == "-" else nt.value
            return ast.Value(loc, kind=nt.kind, value=v)
        if t.kind in ("int", "float", "string"):
            self.advance()
            return ast.Value(loc, kind=t.kind, value=t.value)
        if t.is_keyword("true") or t.is_keyword("false"):
            self.advance()
            return ast.Value(loc, kind="bool", value=t.value == "true")
        if t.is_keyword("default"):
            self.advance()
            return ast.Value(loc, kind="default", value=None)
        if t.kind == "ident":
            name, _ = self.dotted_name(message)
            return ast.Value(loc, kind="name", value=name)
        self.error_at(t, "%s, found %s" % (message, t.describe()))

    def ordinal(self):
        if not self.tok.is_punct("@"):
            return None, None
        at = self.advance()
        t = self.tok
        if t.kind != "int":
            self.error_at(t, "expected ordinal number after '@'")
        self.advance()
        if t.value >= 2 ** 32:
            self.error_at(t, "ordinal %d does not fit in 32 bits" % t.value)
        return t.value, self.loc(at)

    # Definitions.

    def struct_decl(self, attrs):
        kw = self.advance()
        name = self.expect_name("expected struct name")
        decl = ast.StructDecl(self.loc(kw), name=name.value, attributes=attrs,
                              fields=None, enums=[], consts=[],
                              name_loc=self.loc(name))
        if self.accept_punct("{"):
            decl.fields = []
            while not self.tok.is_punct("}"):
                if self.tok.kind == "eof":
                    self.error_at(self.tok, "expected '}' to close struct '%s'"
                                  % name.value)
                member_attrs = self.attributes()
                if self.tok.is_keyword("enum"):
                    decl.enums.append(self.enum_decl(member_attrs))
                elif self.tok.is_keyword("const"):
                    decl.consts.append(self.const_decl(member_attrs))
                else:
                    decl.fields.append(self.field_decl(member_attrs, True))
            self.advance()
            self.expect_punct_after(";", "expected ';' after struct")
        else:
            if not self.tok.is_punct(";"):
                self.error_after_prev("expected '{' or ';' after struct name")
            self.advance()
        return decl

    def field_decl(self, attrs, allow_default, what="field"):
        ftype = self.type_spec("expected %s type" % what)
        name = self.expect_name("expected %s name" % what)
        ordinal, ordinal_loc = self.ordinal()
        default = None
        if self.tok.is_punct("="):
            eq = self.advance()
            if not allow_default:
                self.error_at(eq, "%s cannot have a default value" % what)
            default = self.value("expected default value")
        self.expect_punct_after(";", "expected ';' after %s" % what)
        return ast.FieldDecl(self.loc(name), name=name.value, type=ftype,
                             ordinal=ordinal, ordinal_loc=ordinal_loc,
                             default=default, attributes=attrs)

    def union_decl(self, attrs):
        kw = self.advance()
        name = self.expect_name("expected union name")
        self.expect_punct_after("{", "expected '{' after union name")
        members = []
        while not self.tok.is_punct("}"):
            if self.tok.kind == "eof":
                self.error_at(self.tok, "expected '}' to close union '%s'"
                              % name.value)
            member_attrs = self.attributes()
            m = self.field_decl(member_attrs, False, "union member")
            if m.ordinal is not None:
                raise CompileError.at(m.ordinal_loc, "union members take "
                                      "their declaration position as tag and "
                                      "have no ordinal")
            members.append(m)
        self.advance()
        self.expect_punct_after(";", "expected ';' after union")
        return ast.UnionDecl(self.loc(kw), name=name.value, attributes=attrs,
                             members=members)

    def enum_decl(self, attrs):
        kw = self.advance()
        name = self.expect_name("expected enum name")
        decl = ast.EnumDecl(self.loc(kw), name=name.value, attributes=attrs,
                            values=None)
        if self.accept_punct("{"):
            decl.values = []
            while not self.tok.is_punct("}"):
                value_attrs = self.attributes()
                vname = self.expect_name("expected enum value name")
                value = None
                if self.accept_punct("="):
                    value = self.value("expected enum value")
                decl.values.append(ast.EnumValueDecl(
                    self.loc(vname), name=vname.value, value=value,
                    attributes=value_attrs))
                if self.accept_punct(","):
                    continue
                if not self.tok.is_punct("}"):
                    self.error_after_prev("expected ',' or '}' after enum value")
            self.advance()
            self.expect_punct_after(";", "expected ';' after enum")
        else:
            if not self.tok.is_punct(";"):
                self.error_after_prev("expected '{' or ';' after enum name")
            self.advance()
        return decl

    def interface_decl(self, attrs):
        kw = self.advance()
        name = self.expect_name("expected interface name")
        self.expect_punct_after("{", "expected '{' after interface name")
        decl = ast.InterfaceDecl(self.loc(kw), name=name.value,
                                 attributes=attrs, methods=[], enums=[],
                                 consts=[])
        while not self.tok.is_punct("}"):
            if self.tok.kind == "eof":
                self.error_at(self.tok, "expected '}' to close interface '%s'"
                              % name.value)
            member_attrs = self.attributes()
            if self.tok.is_keyword("enum"):
                decl.enums.append(self.enum_decl(member_attrs))
            elif self.tok.is_keyword("const"):
                decl.consts.append(self.const_decl(member_attrs))
            else:
                decl.methods.append(self.method_decl(member_attrs))
        self.advance()
        self.expect_punct_after(";", "expected ';' after interface")
        return decl

    def method_decl(self, attrs):
        name = self.expect_name("expected method name")
        ordinal, ordinal_loc = self.ordinal()
        self.expect_punct_after("(", "expected '(' after method name")
        params = self.param_list()
        response = None
        if self.accept_punct("=>"):
            self.expect_punct_after("(", "expected '(' after '=>'")
            response = self.param_list()
        self.expect_punct_after(";", "expected ';' after method")
        return ast.MethodDecl(self.loc(name), name=name.value, ordinal=ordinal,
                              ordinal_loc=ordinal_loc, params=params,
                              response=response, attributes=attrs)

    def param_list(self):
        params = []
        if self.accept_punct(")"):
            return params
        while True:
            attrs = self.attributes()
            ptype = self.type_spec("expected parameter type")
            pname = self.expect_name("expected parameter name")
            ordinal, ordinal_loc = self.ordinal()
            params.append(ast.FieldDecl(self.loc(pname), name=pname.value,
                                        type=ptype, ordinal=ordinal,
                                        ordinal_loc=ordinal_loc, default=None,
                                        attributes=attrs))
            if self.accept_punct(","):
                continue
            if self.accept_punct(")"):
                return params
            self.error_at(self.tok, "expected ',' or ')' in parameter list, "
                          "found %s" % self.tok.describe())

    def const_decl(self, attrs):
        kw = self.advance()
        ctype = self.type_spec("expected constant type")
        name = self.expect_name("expected constant name")
        self.expect_punct_after("=", "expected '=' after constant name")
        value = self.value("expected constant value")
        self.expect_punct_after(";", "expected ';' after constant")
        return ast.ConstDecl(self.loc(name), name=name.value, type=ctype,
                             value=value, attributes=attrs)


def parse(text, path):
    return Parser(text, path).parse_file()
