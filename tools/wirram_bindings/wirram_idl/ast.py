"""Syntax tree of one .wirram file, as written (nothing resolved)."""


class Node:
    def __init__(self, loc, **fields):
        self.loc = loc
        for k, v in fields.items():
            setattr(self, k, v)

    def __repr__(self):
        items = ", ".join("%s=%r" % (k, v) for k, v in vars(self).items()
                          if k != "loc")
        return "%s(%s)" % (type(self).__name__, items)


class Attribute(Node):
    """name, value (None, int, float, str or bool), value_kind, value_loc."""


class File(Node):
    """path, attributes, module, imports, definitions."""


class ModuleDecl(Node):
    """name, attributes."""


class Import(Node):
    """path, attributes."""


class TypeSpec(Node):
    """kind: 'builtin' | 'named' | 'array' | 'map' | 'handle' | 'endpoint'.

    builtin: name; named: name (dotted); array: element, length (int or
    None); map: key, value; handle: handle_kind (str or None); endpoint:
    endpoint ('pending_remote', ...), name (the interface, dotted).
    nullable is set for every kind.
    """


class Value(Node):
    """kind: 'int' | 'float' | 'string' | 'bool' | 'name' | 'default'."""


class StructDecl(Node):
    """name, attributes, fields (list of FieldDecl, None when bodyless),
    enums, consts."""


class FieldDecl(Node):
    """name, type, ordinal, ordinal_loc, default, attributes."""


class UnionDecl(Node):
    """name, attributes, members (list of FieldDecl without defaults)."""


class EnumDecl(Node):
    """name, attributes, values (list of EnumValueDecl, None when bodyless)."""


class EnumValueDecl(Node):
    """name, value (Value or None), attributes."""


class InterfaceDecl(Node):
    """name, attributes, methods, enums, consts."""


class MethodDecl(Node):
    """name, ordinal, ordinal_loc, params, response (None: no reply),
    attributes."""


class ConstDecl(Node):
    """name, type, value, attributes."""
