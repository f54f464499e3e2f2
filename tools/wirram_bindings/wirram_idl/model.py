"""Resolved model of wirram modules: what the layout and the generators read.

Every named definition knows its module, its IDL name and its full name
("zell.wirram.FrameSinkId"; nested enums "media.stable.wirram.MediaLogRecord.Type").
"""

SIGNED_RANGES = {
    "int8": (-2 ** 7, 2 ** 7 - 1),
    "int16": (-2 ** 15, 2 ** 15 - 1),
    "int32": (-2 ** 31, 2 ** 31 - 1),
    "int64": (-2 ** 63, 2 ** 63 - 1),
    "uint8": (0, 2 ** 8 - 1),
    "uint16": (0, 2 ** 16 - 1),
    "uint32": (0, 2 ** 32 - 1),
    "uint64": (0, 2 ** 64 - 1),
}
INTEGER_KINDS = frozenset(SIGNED_RANGES)
FLOAT_KINDS = frozenset(["float", "double"])
NUMBER_KINDS = INTEGER_KINDS | FLOAT_KINDS
ENDPOINT_KINDS = frozenset(["pending_remote", "pending_receiver",
                            "pending_associated_remote",
                            "pending_associated_receiver"])


class Type:
    """A resolved field, parameter, element or constant type.

    kind: 'bool', an integer or float kind, 'string', 'array', 'map',
    'struct', 'union', 'enum', 'handle', or one of ENDPOINT_KINDS.
    """

    def __init__(self, kind, nullable=False, element=None, length=None,
                 key=None, value=None, definition=None, handle_kind=None):
        self.kind = kind
        self.nullable = nullable
        self.element = element
        self.length = length
        self.key = key
        self.value = value
        self.definition = definition
        self.handle_kind = handle_kind

    @property
    def is_scalar(self):
        return self.kind == "bool" or self.kind in NUMBER_KINDS or self.kind == "enum"

    @property
    def is_pointer(self):
        """Encoded as a relative pointer when it is a record field."""
        return self.kind in ("string", "array", "map", "struct")

    @property
    def is_handle_or_endpoint(self):
        return self.kind == "handle" or self.kind in ENDPOINT_KINDS

    @property
    def interface(self):
        return self.definition if self.kind in ENDPOINT_KINDS else None

    def spec(self):
        """The type as it would be written in IDL, with full names."""
        if self.kind == "array":
            inner = self.element.spec()
            s = ("array<%s, %d>" % (inner, self.length) if self.length
                 else "array<%s>" % inner)
        elif self.kind == "map":
            s = "map<%s, %s>" % (self.key.spec(), self.value.spec())
        elif self.kind in ("struct", "union", "enum"):
            s = self.definition.full_name
        elif self.kind == "handle":
            s = "handle<%s>" % self.handle_kind if self.handle_kind else "handle"
        elif self.kind in ENDPOINT_KINDS and self.definition is None:
            s = self.kind
        elif self.kind in ENDPOINT_KINDS:
            s = "%s<%s>" % (self.kind, self.definition.full_name)
        else:
            s = self.kind
        return s + "?" if self.nullable else s

    def __repr__(self):
        return "Type(%s)" % self.spec()


class Definition:
    kind = None

    def __init__(self, module, name, loc, attributes, parent=None):
        self.module = module
        self.name = name
        self.loc = loc
        self.attributes = attributes   # dict name -> value (True for flags)
        self.parent = parent           # enclosing struct or interface

    @property
    def full_name(self):
        if self.parent is not None:
            return "%s.%s" % (self.parent.full_name, self.name)
        return "%s.%s" % (self.module.name, self.name)

    @property
    def flat_name(self):
        """The name in generated code: nested names join with '_'."""
        if self.parent is not None:
            return "%s_%s" % (self.parent.flat_name, self.name)
        return self.name

    @property
    def stable(self):
        return bool(self.attributes.get("Stable"))

    def __repr__(self):
        return "%s(%s)" % (type(self).__name__, self.full_name)


class Field:
    """A struct field, union member or method parameter."""

    def __init__(self, name, type_, index, ordinal, min_version, default,
                 attributes, loc):
        self.name = name
        self.type = type_
        self.index = index            # 1-based place in declaration order
        self.ordinal = ordinal        # packing order (struct fields, params)
        self.min_version = min_version
        self.default = default        # ConstValue or None
        self.attributes = attributes
        self.loc = loc

    @property
    def tag(self):
        """A union member's tag: its 0-based declaration position."""
        return self.index - 1

    def __repr__(self):
        return "Field(%s %s)" % (self.type.spec(), self.name)


class ConstValue:
    """kind: 'int', 'float', 'bool', 'string', 'enum' (value is an EnumValue)
    or 'default' (a default-constructed struct)."""

    def __init__(self, kind, value):
        self.kind = kind
        self.value = value

    def to_json(self):
        if self.kind == "enum":
            return self.value.enum.full_name + "." + self.value.name
        if self.kind == "default":
            return "default"
        return self.value

    def __repr__(self):
        return "ConstValue(%s, %r)" % (self.kind, self.to_json())


class Struct(Definition):
    kind = "struct"

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.fields = []
        self.enums = []
        self.constants = []

    @property
    def native(self):
        return bool(self.attributes.get("Native"))

    @property
    def version(self):
        return max([0] + [f.min_version for f in self.fields])

    def packing_order(self):
        return sorted(self.fields, key=lambda f: f.ordinal)


class Union(Definition):
    kind = "union"

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.members = []

    @property
    def extensible(self):
        return bool(self.attributes.get("Extensible"))

    @property
    def default_member(self):
        for m in self.members:
            if m.attributes.get("Default"):
                return m
        return None


class EnumValue:
    def __init__(self, enum, name, value, attributes, loc, alias_of=None):
        self.enum = enum
        self.name = name
        self.value = value
        self.attributes = attributes
        self.loc = loc
        self.alias_of = alias_of      # EnumValue named on the right of '='

    @property
    def min_version(self):
        return self.attributes.get("MinVersion", 0)

    @property
    def is_default(self):
        return bool(self.attributes.get("Default"))

    def __repr__(self):
        return "EnumValue(%s=%d)" % (self.name, self.value)


class Enum(Definition):
    kind = "enum"

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.values = []

    @property
    def native(self):
        return bool(self.attributes.get("Native"))

    @property
    def extensible(self):
        return bool(self.attributes.get("Extensible"))

    @property
    def default_value(self):
        for v in self.values:
            if v.is_default:
                return v
        return None

    def known_values(self):
        """Distinct numbers of the enum, ascending."""
        return sorted(set(v.value for v in self.values))

    def is_contiguous_from_zero(self):
        known = self.known_values()
        return bool(known) and known == list(range(len(known)))

    def name_for(self, number):
        """The printed name of a number: its enumerator, or all of them in
        declaration order as "{kA, kB}" when several share it."""
        names = [v.name for v in self.values if v.value == number]
        if len(names) > 1:
            return "{%s}" % ", ".join(names)
        return names[0] if names else None

    @property
    def validated(self):
        """Whether a record validator refuses numbers outside the enum."""
        return not self.extensible and not self.native


class Method:
    def __init__(self, interface, name, index, ordinal, params, response,
                 attributes, loc):
        self.interface = interface
        self.name = name
        self.index = index            # 0-based place in declaration order
        self.ordinal = ordinal
        self.params = params
        self.response = response      # list of Field, or None without reply
        self.attributes = attributes
        self.loc = loc
        self.message_name = None
        self.ipc_hash = None

    @property
    def full_name(self):
        return "%s.%s" % (self.interface.full_name, self.name)

    @property
    def has_reply(self):
        return self.response is not None

    @property
    def sync(self):
        return bool(self.attributes.get("Sync"))

    @property
    def no_interrupt(self):
        return bool(self.attributes.get("NoInterrupt"))

    @property
    def creation_flags(self):
        """The message-creation flag word, or None for the plain constructor."""
        return self.attributes.get("CreationFlags")

    @property
    def min_version(self):
        return self.attributes.get("MinVersion", 0)

    @property
    def request_flags(self):
        return 1 if self.has_reply else 0

    @property
    def sync_request_flags(self):
        if not self.sync:
            return None
        return 13 if self.no_interrupt else 5

    @property
    def params_record_name(self):
        return "%s_%s_Params" % (self.interface.name, self.name)

    @property
    def response_record_name(self):
        return "%s_%s_ResponseParams" % (self.interface.name, self.name)

    def __repr__(self):
        return "Method(%s)" % self.full_name


class Interface(Definition):
    kind = "interface"

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.methods = []
        self.enums = []
        self.constants = []

    @property
    def uuid(self):
        return self.attributes.get("Uuid")

    @property
    def ordinal_message_names(self):
        """[Stable] interfaces use method ordinals as message names and a
        validation table indexed by them."""
        return self.stable

    @property
    def version(self):
        v = 0
        for m in self.methods:
            v = max(v, m.min_version)
            for p in m.params + (m.response or []):
                v = max(v, p.min_version)
        return v

    @property
    def has_replies(self):
        return any(m.has_reply for m in self.methods)

    @property
    def sync_methods(self):
        return [m for m in self.methods if m.sync]

    def method_for_ordinal(self, ordinal):
        for m in self.methods:
            if m.ordinal == ordinal:
                return m
        return None


class Constant(Definition):
    kind = "const"

    def __init__(self, module, name, loc, attributes, type_, value,
                 parent=None):
        super().__init__(module, name, loc, attributes, parent)
        self.type = type_
        self.value = value


class Module:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.imports = []            # Modules imported directly
        self.definitions = []        # top-level, declaration order
        self.symbols = {}            # full name -> own definition, nested too
        self.typemaps = {}           # full name -> typemap.Typemap

    @property
    def namespace(self):
        return self.name.split(".")

    def of_kind(self, kind):
        return [d for d in self.definitions if d.kind == kind]

    @property
    def structs(self):
        return self.of_kind("struct")

    @property
    def unions(self):
        return self.of_kind("union")

    @property
    def interfaces(self):
        return self.of_kind("interface")

    @property
    def constants(self):
        return self.of_kind("const")

    @property
    def all_enums(self):
        """Top-level and nested enums, in declaration order."""
        out = []
        for d in self.definitions:
            if d.kind == "enum":
                out.append(d)
            elif d.kind in ("struct", "interface"):
                out.extend(d.enums)
        return out

    def __repr__(self):
        return "Module(%s)" % self.name
