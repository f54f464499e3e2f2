"""C++ generator: both halves of a module's bindings.

For `dir/name.wirram` (path relative to the source root) it writes

  dir/name.wirram-shared.h / .cc   enums with their text, stream and trace
                                   forms, constants, the `_Data` wire form of
                                   every record with its header writer and
                                   Validate
  dir/name.wirram.h / .cc          in-memory record classes with their trace
                                   form, data views and serializers

Supported today: constants, enums (closed, extensible, gapped, negative,
aliases; [Native] enums generate nothing) and structs whose fields are bools,
numbers, enums or strings, versioned or not. Unions, interfaces, arrays,
maps, handles, endpoints, struct-typed fields, [Native] or typemapped field
types are refused with a "not supported yet" error at their location.
"""

import os

from .. import layout as layout_mod
from .. import model
from ..errors import CompileError, Diagnostic, SourceLocation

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


class _Unsupported:
    """Collects the constructs the generator cannot emit yet."""

    def __init__(self):
        self.diagnostics = []

    def add(self, loc, what):
        self.diagnostics.append(Diagnostic(
            loc, "%s: not supported yet by the C++ generator" % what))

    def raise_if_any(self):
        if self.diagnostics:
            raise CompileError(self.diagnostics)


def _field_refusal(t):
    """Why a field type cannot be generated yet, or None."""
    k = t.kind
    if k == "enum":
        if t.definition.native:
            return "a field of [Native] enum '%s'" % t.definition.full_name
        if getattr(t.definition, "typemap", None) is not None:
            return "a field of typemapped enum '%s'" % t.definition.full_name
        return None
    if k in _SCALAR_CPP or k == "string":
        return None
    names = {
        "array": "array fields", "map": "map fields",
        "struct": "struct-typed fields", "union": "union fields",
        "handle": "handle fields",
    }
    if k in names:
        return "%s ('%s')" % (names[k], t.spec())
    if k in model.ENDPOINT_KINDS:
        return "%s fields ('%s')" % (k, t.spec())
    return "fields of type '%s'" % t.spec()


def check_supported(module):
    """Raises CompileError listing every construct of |module| that cannot
    be generated yet."""
    u = _Unsupported()
    for d in module.definitions:
        if d.kind == "union":
            u.add(d.loc, "union '%s'" % d.name)
        elif d.kind == "interface":
            u.add(d.loc, "interface '%s'" % d.name)
        elif d.kind == "struct" and not d.native:
            for f in d.fields:
                why = _field_refusal(f.type)
                if why:
                    u.add(f.loc, "field '%s.%s': %s" % (d.name, f.name, why))
    u.raise_if_any()


# --- enums -------------------------------------------------------------------

def _enum_range(enum):
    known = enum.known_values()
    return known[0], known[-1]


def _is_contiguous(enum):
    known = enum.known_values()
    # Distinct and sorted: contiguous exactly when the span equals the count.
    return bool(known) and known[-1] - known[0] + 1 == len(known)


def enum_declaration(enum):
    """The `enum class` with kMinValue / kMaxValue."""
    name = enum.flat_name
    lines = ["enum class %s : int32_t {" % name]
    declared = set()
    for v in enum.values:
        lines.append("  %s = %s," % (cpp_name(v.name), _int_literal("int32", v.value)))
        declared.add(v.name)
    if enum.values:
        lo, hi = _enum_range(enum)
        if "kMinValue" not in declared:
            lines.append("  kMinValue = %s," % _int_literal("int32", lo))
        if "kMaxValue" not in declared:
            lines.append("  kMaxValue = %s," % _int_literal("int32", hi))
    lines.append("};")
    return "\n".join(lines)


def _known_check(enum, var):
    """A C++ boolean expression: whether int32 |var| is a known value."""
    known = enum.known_values()
    if not known:
        return "false"
    lo, hi = known[0], known[-1]
    if _is_contiguous(enum):
        if lo == 0:
            return "static_cast<uint32_t>(%s) < %du" % (var, len(known))
        return "%s >= %s && %s <= %s" % (var, _int_literal("int32", lo), var,
                                         _int_literal("int32", hi))
    return None


def enum_functions_decl(enum):
    """Inline helpers and the declarations of the text forms."""
    name = enum.flat_name
    out = []
    check = _known_check(enum, "raw")
    out.append("constexpr bool IsKnownEnumValue(%s value) {" % name)
    out.append("  [[maybe_unused]] const int32_t raw = static_cast<int32_t>(value);")
    if check is not None:
        out.append("  return %s;" % check)
    else:
        out.append("  switch (raw) {")
        for number in enum.known_values():
            out.append("    case %s:" % _int_literal("int32", number))
        out.append("      return true;")
        out.append("  }")
        out.append("  return false;")
    out.append("}")
    if enum.extensible:
        default = enum.default_value
        out.append("")
        if default is not None:
            out.append("// Unknown values read as %s." % default.name)
            out.append("constexpr %s ToKnownEnumValue(%s value) {" % (name, name))
            out.append("  return IsKnownEnumValue(value) ? value : %s::%s;"
                       % (name, cpp_name(default.name)))
        else:
            out.append("// Without a default value unknown values are kept.")
            out.append("constexpr %s ToKnownEnumValue(%s value) {" % (name, name))
            out.append("  return value;")
        out.append("}")
    out.append("")
    out.append("// The declared name of a known value (the first of aliases).")
    out.append("std::optional<std::string_view> EnumValueName(%s value);" % name)
    out.append("// The name, or \"Unknown %s value: <n>\"." % name)
    out.append("std::string ToString(%s value);" % name)
    out.append("std::ostream& operator<<(std::ostream& os, %s value);" % name)
    out.append("void WriteIntoTrace(strandel::TracedValue context, %s value);" % name)
    return "\n".join(out)


def enum_functions_def(enum):
    name = enum.flat_name
    out = []
    known = enum.known_values()
    out.append("std::optional<std::string_view> EnumValueName(%s value) {" % name)
    if known and known[0] == 0 and _is_contiguous(enum):
        out.append("  static constexpr std::string_view kNames[] = {")
        for number in known:
            out.append("      \"%s\"," % enum.name_for(number))
        out.append("  };")
        out.append("  const uint32_t index = static_cast<uint32_t>(value);")
        out.append("  if (index >= std::size(kNames))")
        out.append("    return std::nullopt;")
        out.append("  return kNames[index];")
    else:
        if known:
            out.append("  switch (static_cast<int32_t>(value)) {")
            for number in known:
                out.append("    case %s:" % _int_literal("int32", number))
                out.append("      return \"%s\";" % enum.name_for(number))
            out.append("  }")
        else:
            out.append("  (void)value;")
        out.append("  return std::nullopt;")
    out.append("}")
    out.append("")
    out.append("std::string ToString(%s value) {" % name)
    out.append("  if (std::optional<std::string_view> known = EnumValueName(value))")
    out.append("    return std::string(*known);")
    out.append("  return base::StringPrintf(\"Unknown %s value: %%i\", "
               "static_cast<int32_t>(value));" % name)
    out.append("}")
    out.append("")
    out.append("std::ostream& operator<<(std::ostream& os, %s value) {" % name)
    out.append("  return os << ToString(value);")
    out.append("}")
    out.append("")
    out.append("void WriteIntoTrace(strandel::TracedValue context, %s value) {" % name)
    out.append("  std::move(context).WriteString(ToString(value));")
    out.append("}")
    return "\n".join(out)


def enum_data_decl(enum):
    """The wire-side helper the validators call."""
    name = enum.flat_name
    q = "::%s::%s" % (_namespace(enum.module), name)
    out = ["struct %s_Data {" % name]
    check = _known_check(enum, "value")
    out.append("  static bool IsKnownValue(int32_t value) {")
    known = enum.known_values()
    if known and known[0] == 0 and _is_contiguous(enum):
        out.append("    return ::wirra::internal::IsEnumValueInRange(value, %du);"
                   % len(known))
    elif check is not None:
        out.append("    return %s;" % check)
    else:
        out.append("    return IsKnownEnumValue(static_cast<%s>(value));" % q)
    out.append("  }")
    out.append("  static bool Validate(int32_t value, ::wirra::internal::ValidationContext* context) {")
    if enum.validated:
        out.append("    return ::wirra::internal::ValidateKnownEnumValue(IsKnownValue(value), context);")
    else:
        out.append("    return ::wirra::internal::AcceptAnyEnumValue(value, context);")
    out.append("  }")
    out.append("};")
    return "\n".join(out)


# --- constants ---------------------------------------------------------------

def constant_value(type_, value):
    k = type_.kind
    if value.kind == "enum":
        return "%s::%s" % (_qualified(value.value.enum), cpp_name(value.value.name))
    if k == "bool":
        return "true" if value.value else "false"
    if k == "string":
        return _cpp_string_literal(value.value)
    if k in model.FLOAT_KINDS:
        return _float_literal(k, value.value)
    if k in model.INTEGER_KINDS:
        return _int_literal(k, int(value.value))
    raise AssertionError(k)


def constant_declaration(const, prefix="inline constexpr"):
    name = cpp_name(const.name)
    if const.type.kind == "string":
        return "%s char %s[] = %s;" % (prefix, name,
                                        constant_value(const.type, const.value))
    return "%s %s %s = %s;" % (prefix, _SCALAR_CPP[const.type.kind], name,
                               constant_value(const.type, const.value))


# --- records -----------------------------------------------------------------

def _data_member_type(t):
    if t.kind == "enum":
        return "int32_t"
    if t.kind == "bool":
        raise AssertionError("bools live in bit bytes")
    if t.kind == "string":
        return "::wirra::internal::Pointer<::wirra::internal::String_Data>"
    return _SCALAR_CPP[t.kind]


def _user_type(t):
    if t.kind == "enum":
        base = _qualified(t.definition)
    elif t.kind == "string":
        base = "std::string"
    else:
        base = _SCALAR_CPP[t.kind]
    if t.nullable:
        return "std::optional<%s>" % base
    return base


def _default_expr(field):
    """Initializer of an in-memory field, or None for value-initialization."""
    t = field.type
    if field.default is None:
        if t.kind == "enum" and not t.nullable:
            # A closed enum starts at its first value so it is always valid.
            e = t.definition
            if e.values:
                return "%s::%s" % (_qualified(e), cpp_name(e.values[0].name))
        return None
    return constant_value(t, field.default)


def _scalar_getter_default(field):
    """What a data view returns for a scalar field the received version
    does not have."""
    t = field.type
    expr = _default_expr(field)
    if expr is not None:
        if t.kind == "enum":
            return "static_cast<int32_t>(%s)" % expr
        return expr
    return "false" if t.kind == "bool" else "0"


class RecordSpec:
    """A struct's wire layout turned into C++ members."""

    def __init__(self, struct, record_layout):
        self.struct = struct
        self.layout = record_layout
        self.name = struct.flat_name

    def members(self):
        """(offset, size, kind, payload) in offset order, gaps included.

        kind is 'field' (payload FieldLayout), 'bools' (payload list of
        FieldLayout sharing the byte) or 'pad'."""
        by_offset = {}
        for f in self.layout.fields:
            if f.wire == "bit":
                by_offset.setdefault(f.offset, ("bools", []))[1].append(f)
            else:
                by_offset[f.offset] = ("field", f)
        out = []
        pos = layout_mod.HEADER_SIZE
        for off in sorted(by_offset):
            if off > pos:
                out.append((pos, off - pos, "pad", None))
            kind, payload = by_offset[off]
            size = 1 if kind == "bools" else payload.size
            out.append((off, size, kind, payload))
            pos = off + size
        if self.layout.size > pos:
            out.append((pos, self.layout.size - pos, "pad", None))
        return out


def record_data_decl(spec):
    s = spec.layout
    name = spec.name
    versioned = s.versioned
    out = ["class %s_Data {" % name, " public:"]
    out.append("  static constexpr uint32_t kSize = %du;" % s.size)
    out.append("  static constexpr uint32_t kVersion = %du;" % s.version)
    if versioned:
        rows = ", ".join("{%du, %du}" % (v, n) for v, n in s.versions)
        out.append("  static constexpr ::wirra::internal::StructVersionSize "
                   "kVersionSizes[] = {%s};" % rows)
    out.append("")
    out.append("  %s_Data() { ::wirra::internal::WriteStructHeader(this, kSize, kVersion); }" % name)
    out.append("")
    out.append("  // A null record passes; nullability is the caller's check.")
    out.append("  static bool Validate(const void* data, "
               "::wirra::internal::ValidationContext* context);")
    bit_fields = [f for f in s.fields if f.wire == "bit"]
    if bit_fields:
        out.append("")
    for f in bit_fields:
        member = "bools_%d_" % f.offset
        out.append("  bool %s() const { return (%s >> %d) & 1; }" % (
            cpp_name(f.name), member, f.bit))
        out.append("  void set_%s(bool value) {" % f.name)
        out.append("    %s = static_cast<uint8_t>(value ? (%s | %du) : (%s & ~%du));"
                   % (member, member, 1 << f.bit, member, 1 << f.bit))
        out.append("  }")
    out.append("")
    out.append("  ::wirra::internal::StructHeader header_;")
    asserts = []
    for off, size, kind, payload in spec.members():
        if kind == "pad":
            out.append("  uint8_t pad_%d_[%d];" % (off, size))
        elif kind == "bools":
            names = ", ".join(f.name for f in sorted(payload, key=lambda f: f.bit))
            out.append("  uint8_t bools_%d_;  // %s" % (off, names))
            asserts.append(("bools_%d_" % off, off))
        else:
            f = payload
            mname = cpp_name(f.name)
            out.append("  %s %s;  // %d" % (_data_member_type(f.field.type), mname, off))
            asserts.append((mname, off))
    out.append("};")
    out.append("static_assert(sizeof(%s_Data) == %d);" % (name, s.size))
    for mname, off in asserts:
        out.append("static_assert(offsetof(%s_Data, %s) == %d);" % (name, mname, off))
    return "\n".join(out)


def _version_guard(field):
    if field.min_version:
        return "object->header_.version >= %du && " % field.min_version
    return ""


def record_data_def(spec):
    s = spec.layout
    name = spec.name
    out = ["// static",
           "bool %s_Data::Validate(const void* data, "
           "::wirra::internal::ValidationContext* context) {" % name,
           "  if (!data)",
           "    return true;"]
    if s.versioned:
        out.append("  if (!::wirra::internal::ValidateStructHeaderAndVersionSizeAndClaimMemory("
                   "data, kVersionSizes, context))")
    else:
        out.append("  if (!::wirra::internal::ValidateUnversionedStructHeaderAndSizeAndClaimMemory("
                   "data, kSize, context))")
    out.append("    return false;")
    checks = []
    for f in s.fields:            # declaration order
        field = f.field
        t = field.type
        guard = _version_guard(field)
        member = "object->%s" % cpp_name(f.name)
        if t.kind == "enum" and t.definition.validated:
            checks.append("  if (%s!%s::Validate(%s, context))" % (
                guard, _qualified_data(t.definition), member))
            checks.append("    return false;")
        elif t.kind == "string":
            if not t.nullable:
                checks.append("  if (%s!::wirra::internal::ValidatePointerNonNullable(%s, %d, context))"
                              % (guard, member, field.index))
                checks.append("    return false;")
            checks.append("  if (%s!::wirra::internal::ValidateContainerPointer("
                          "%s, context, &::wirra::internal::kDefaultContainerValidateParams))"
                          % (guard, member))
            checks.append("    return false;")
    if checks:
        out.append("  [[maybe_unused]] const auto* object = static_cast<const %s_Data*>(data);"
                   % name)
        out.extend(checks)
    out.append("  return true;")
    out.append("}")
    return "\n".join(out)


def record_class_decl(spec):
    st = spec.struct
    name = spec.name
    out = ["class %sDataView;" % name, "",
           "class %s {" % name, " public:",
           "  using DataView = %sDataView;" % name,
           "  using Data_ = internal::%s_Data;" % name]
    for e in st.enums:
        out.append("  using %s = %s;" % (e.name, e.flat_name))
    for c in st.constants:
        out.append("  " + constant_declaration(c, "static constexpr"))
    out.append("")
    out.append("  void WriteIntoTrace(strandel::TracedValue context) const;")
    out.append("  bool operator==(const %s&) const = default;" % name)
    out.append("")
    for f in st.fields:
        init = _default_expr(f)
        t = _user_type(f.type)
        if init is None:
            out.append("  %s %s{};" % (t, cpp_name(f.name)))
        else:
            out.append("  %s %s = %s;" % (t, cpp_name(f.name), init))
    out.append("};")
    return "\n".join(out)


def record_view_decl(spec):
    st = spec.struct
    name = spec.name
    out = ["// Reading side of a validated %s record. Fields newer than the" % name,
           "// received version read as their defaults.",
           "class %sDataView {" % name, " public:",
           "  %sDataView() = default;" % name,
           "  %sDataView(const internal::%s_Data* data, ::wirra::Message* message)"
           % (name, name),
           "      : data_(data), message_(message) {}",
           "",
           "  bool is_null() const { return !data_; }"]
    for f in st.fields:
        t = f.type
        cname = cpp_name(f.name)
        has = ("data_->header_.version >= %du" % f.min_version) if f.min_version else None
        if t.kind == "string":
            camel = "".join(p[:1].upper() + p[1:] for p in f.name.split("_"))
            out.append("  void Get%sDataView(::wirra::StringDataView* output) const {" % camel)
            if has:
                out.append("    if (!(%s)) {" % has)
                out.append("      *output = ::wirra::StringDataView();")
                out.append("      return;")
                out.append("    }")
            out.append("    *output = ::wirra::StringDataView(data_->%s.Get(), message_);" % cname)
            out.append("  }")
            target = _user_type(t)
            out.append("  bool Read%s(%s* output) const {" % (camel, target))
            out.append("    ::wirra::StringDataView view;")
            out.append("    Get%sDataView(&view);" % camel)
            if t.nullable:
                out.append("    if (view.is_null()) {")
                out.append("      output->reset();")
                out.append("      return true;")
                out.append("    }")
                out.append("    output->emplace();")
                out.append("    return ::wirra::internal::Serializer<::wirra::StringDataView, "
                           "std::string>::Deserialize(data_->%s.Get(), &**output);" % cname)
            else:
                out.append("    return ::wirra::internal::Serializer<::wirra::StringDataView, "
                           "std::string>::Deserialize(data_->%s.Get(), output);" % cname)
            out.append("  }")
            continue
        if t.kind == "bool":
            raw = "data_->%s()" % cname
        else:
            raw = "data_->%s" % cname
        if has:
            raw = "(%s ? %s : %s)" % (has, raw, _scalar_getter_default(f))
        if t.kind == "enum":
            e = t.definition
            q = _qualified(e)
            value = "static_cast<%s>(%s)" % (q, raw)
            if e.extensible:
                value = "%s::ToKnownEnumValue(%s)" % ("::" + _namespace(e.module), value)
            out.append("  %s %s() const { return %s; }" % (q, cname, value))
        else:
            out.append("  %s %s() const { return %s; }" % (_SCALAR_CPP[t.kind], cname, raw))
    out.append("")
    out.append(" private:")
    out.append("  const internal::%s_Data* data_ = nullptr;" % name)
    out.append("  [[maybe_unused]] ::wirra::Message* message_ = nullptr;")
    out.append("};")
    return "\n".join(out)


def record_serializer_decl(spec):
    ns = _namespace(spec.struct.module)
    name = spec.name
    return "\n".join([
        "template <>",
        "struct Serializer<::%s::%sDataView, ::%s::%s> {" % (ns, name, ns, name),
        "  using Data = ::%s::internal::%s_Data;" % (ns, name),
        "  // Allocates the record, then writes the objects its fields point to",
        "  // in declaration order.",
        "  static void Serialize(const ::%s::%s& input, MessageFragment<Data>& fragment);"
        % (ns, name),
        "  // |input| has been validated; false when a value is refused.",
        "  static bool Deserialize(const Data* input, ::%s::%s* output, Message* message);"
        % (ns, name),
        "};",
    ])


def record_serializer_def(spec):
    ns = _namespace(spec.struct.module)
    name = spec.name
    st = spec.struct
    out = ["// static",
           "void Serializer<::%s::%sDataView, ::%s::%s>::Serialize(" % (ns, name, ns, name),
           "    [[maybe_unused]] const ::%s::%s& input, MessageFragment<Data>& fragment) {"
           % (ns, name),
           "  fragment.Allocate();"]
    for f in st.fields:
        t = f.type
        cname = cpp_name(f.name)
        if t.kind == "bool":
            out.append("  fragment->set_%s(input.%s);" % (f.name, cname))
        elif t.kind == "enum":
            out.append("  fragment->%s = static_cast<int32_t>(input.%s);" % (cname, cname))
        elif t.kind == "string":
            value = "*input.%s" % cname if t.nullable else "input.%s" % cname
            if t.nullable:
                out.append("  if (input.%s) {" % cname)
            else:
                out.append("  {")
            out.append("    MessageFragment<String_Data> child(fragment.message());")
            out.append("    Serializer<StringDataView, std::string>::Serialize(%s, child);" % value)
            out.append("    fragment->%s.Set(child.data());" % cname)
            out.append("  }")
        else:
            out.append("  fragment->%s = input.%s;" % (cname, cname))
    out.append("}")
    out.append("")
    out.append("// static")
    out.append("bool Serializer<::%s::%sDataView, ::%s::%s>::Deserialize(" % (ns, name, ns, name))
    out.append("    const Data* input, [[maybe_unused]] ::%s::%s* output, Message* message) {"
               % (ns, name))
    out.append("  if (!input)")
    out.append("    return false;")
    out.append("  const ::%s::%sDataView view(input, message);" % (ns, name))
    for f in st.fields:
        cname = cpp_name(f.name)
        if f.type.kind == "string":
            camel = "".join(p[:1].upper() + p[1:] for p in f.name.split("_"))
            out.append("  if (!view.Read%s(&output->%s))" % (camel, cname))
            out.append("    return false;")
        else:
            out.append("  output->%s = view.%s();" % (cname, cname))
    out.append("  return true;")
    out.append("}")
    return "\n".join(out)


def record_trace_def(spec):
    name = spec.name
    out = ["void %s::WriteIntoTrace(strandel::TracedValue context) const {" % name]
    fields = spec.struct.fields
    if fields:
        out.append("  strandel::TracedDictionary dict = std::move(context).WriteDictionary();")
        for f in fields:
            out.append("  dict.Add(\"%s\", %s);" % (f.name, cpp_name(f.name)))
    else:
        out.append("  strandel::TracedDictionary dict = std::move(context).WriteDictionary();")
    out.append("}")
    return "\n".join(out)


# --- files -------------------------------------------------------------------

_HEADER_NOTE = "// Generated by tools/wirram_bindings from %s. Do not edit."


def _open_ns(ns):
    return "namespace %s {" % ns


def _close_ns(ns):
    return "}  // namespace %s" % ns


class CppGenerator:
    name = "cpp"

    def __init__(self, root=None):
        self.root = root or os.getcwd()

    def outputs(self, module):
        rel = module_relative_path(module, self.root)
        stem = rel[:-len(".wirram")] if rel.endswith(".wirram") else rel
        return {
            "shared_h": stem + SHARED_SUFFIX + ".h",
            "shared_cc": stem + SHARED_SUFFIX + ".cc",
            "bindings_h": stem + BINDINGS_SUFFIX + ".h",
            "bindings_cc": stem + BINDINGS_SUFFIX + ".cc",
        }

    def _import_headers(self, module, key):
        return [self.outputs(m)[key] for m in module.imports]

    def render(self, module, layouts):
        """{relative path: text} of the four files of |module|."""
        check_supported(module)
        rel = module_relative_path(module, self.root)
        paths = self.outputs(module)
        ns = _namespace(module)
        enums = [e for e in module.all_enums if not e.native]
        structs = [s for s in module.structs if not s.native]
        specs = [RecordSpec(s, layouts[s.name]) for s in structs]
        note = _HEADER_NOTE % rel

        # Shared header.
        h = [note, "", "#ifndef " + _guard(paths["shared_h"]),
             "#define " + _guard(paths["shared_h"]), "",
             "#include <stddef.h>", "#include <stdint.h>", "",
             "#include <iosfwd>", "#include <optional>", "#include <string>",
             "#include <string_view>", "",
             '#include "base/trace_event/strandel/traced_value.h"',
             '#include "wirra/public/cpp/bindings/lib/array_internal.h"',
             '#include "wirra/public/cpp/bindings/lib/bindings_internal.h"',
             '#include "wirra/public/cpp/bindings/lib/validation_context.h"',
             '#include "wirra/public/cpp/bindings/lib/validation_util.h"']
        for inc in self._import_headers(module, "shared_h"):
            h.append('#include "%s"' % inc)
        h += ["", _open_ns(ns)]
        for c in module.constants:
            h.append(constant_declaration(c))
        if module.constants:
            h.append("")
        for e in enums:
            h.append(enum_declaration(e))
            h.append("")
            h.append(enum_functions_decl(e))
            h.append("")
        h.append(_close_ns(ns))
        h += ["", _open_ns(ns + "::internal")]
        for e in enums:
            h.append("")
            h.append(enum_data_decl(e))
        for sp in specs:
            h.append("")
            h.append(record_data_decl(sp))
        h += ["", _close_ns(ns + "::internal"), "",
              "#endif  // " + _guard(paths["shared_h"]), ""]

        # Shared source.
        c = [note, "", '#include "%s"' % paths["shared_h"], "",
             "#include <iterator>", "#include <ostream>", "#include <utility>", "",
             '#include "base/strings/stringprintf.h"', "", _open_ns(ns)]
        for e in enums:
            c.append("")
            c.append(enum_functions_def(e))
        c += ["", _close_ns(ns), "", _open_ns(ns + "::internal")]
        for sp in specs:
            c.append("")
            c.append(record_data_def(sp))
        c += ["", _close_ns(ns + "::internal"), ""]

        # Bindings header.
        b = [note, "", "#ifndef " + _guard(paths["bindings_h"]),
             "#define " + _guard(paths["bindings_h"]), "",
             "#include <stdint.h>", "", "#include <optional>", "#include <string>", "",
             '#include "%s"' % paths["shared_h"]]
        for inc in self._import_headers(module, "bindings_h"):
            b.append('#include "%s"' % inc)
        b += ['#include "base/trace_event/strandel/traced_value.h"',
              '#include "wirra/public/cpp/bindings/array_data_view.h"',
              '#include "wirra/public/cpp/bindings/lib/message_fragment.h"',
              '#include "wirra/public/cpp/bindings/lib/serialization.h"',
              '#include "wirra/public/cpp/bindings/message.h"', "",
              _open_ns(ns)]
        for sp in specs:
            b.append("")
            b.append(record_class_decl(sp))
            b.append("")
            b.append(record_view_decl(sp))
        b += ["", _close_ns(ns)]
        if specs:
            b += ["", _open_ns("wirra::internal")]
            for sp in specs:
                b.append("")
                b.append(record_serializer_decl(sp))
            b += ["", _close_ns("wirra::internal")]
        b += ["", "#endif  // " + _guard(paths["bindings_h"]), ""]

        # Bindings source.
        d = [note, "", '#include "%s"' % paths["bindings_h"], "",
             "#include <utility>", "", _open_ns(ns)]
        for sp in specs:
            d.append("")
            d.append(record_trace_def(sp))
        d += ["", _close_ns(ns)]
        if specs:
            d += ["", _open_ns("wirra::internal")]
            for sp in specs:
                d.append("")
                d.append(record_serializer_def(sp))
            d += ["", _close_ns("wirra::internal")]
        d.append("")

        return {
            paths["shared_h"]: "\n".join(h),
            paths["shared_cc"]: "\n".join(c),
            paths["bindings_h"]: "\n".join(b),
            paths["bindings_cc"]: "\n".join(d),
        }

    def generate(self, module, layouts, out_dir):
        written = []
        for rel, text in self.render(module, layouts).items():
            path = os.path.join(out_dir, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
            written.append(path)
        return written
