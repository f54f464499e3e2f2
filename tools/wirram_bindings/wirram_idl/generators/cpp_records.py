"""C++ generation of records: the `_Data` wire form with its validator, the
data view, the in-memory class with its holder and capabilities, the traits
and the serializer."""

from .. import layout as layout_mod
from .. import model
from .cpp_common import NO_EXPORT, cpp_name, _namespace, _qualified, _SCALAR_CPP
from .cpp_types import (
    nested_enum_alias,
    _camel, endpoint_read_lines, endpoint_write_lines, _holder, is_clonable, is_comparable,
    is_copyable, is_endpoint, _is_hash_field, moves_out, _native_enum, _typemap, user_type,
    view_type, _walk, wire_type)
from .cpp_enums import constant_declaration, constant_value
from .cpp_containers import ParamsTable, _value_checks


# --- records -----------------------------------------------------------------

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


def _default_expr(field):
    """Initializer of an in-memory field, or None for value-initialization."""
    t = field.type
    if _typemap(t) is not None:
        return None
    if field.default is None:
        if t.kind == "enum" and not t.nullable:
            # A closed enum starts at its first value so it is always valid.
            e = t.definition
            if e.values:
                return "%s::%s" % (_qualified(e), cpp_name(e.values[0].name))
        return None
    if field.default.kind == "default":
        return "%s::New()" % _holder(t.definition)
    return constant_value(t, field.default)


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


def record_data_decl(spec, export=NO_EXPORT):
    s = spec.layout
    name = spec.name
    versioned = s.versioned
    x = export(name)
    out = ["class %s%s_Data {" % (x, name), " public:"]
    out.append("  static constexpr uint32_t kSize = %du;" % s.size)
    out.append("  static constexpr uint32_t kVersion = %du;" % s.version)
    if versioned:
        rows = ", ".join("{%du, %du}" % (v, n) for v, n in s.versions)
        out.append("  static constexpr ::wirra::internal::StructVersionSize "
                   "kVersionSizes[] = {%s};" % rows)
    out.append("")
    if x:
        # Out of line, so that it is exported with the validator.
        out.append("  %s_Data();" % name)
    else:
        out.append("  %s_Data() { ::wirra::internal::WriteStructHeader(this, kSize, kVersion); }"
                   % name)
    out.append("")
    if _is_leaf(spec):
        # Pointers to the record check its header in place (the runtime's
        # ValidateStructPointer), exported or not.
        out.append("  static constexpr bool kValidatesHeaderOnly = true;")
    out.append("")
    out.append("  // A null record passes; nullability is the caller's check.")
    if _is_leaf(spec) and not x:
        # Only the header to check: inline, so that callers need no call
        # (an exported record keeps its validator out of line, exported).
        out.append("  static bool Validate(const void* data, "
                   "::wirra::internal::ValidationContext* context) {")
        out.append("    return !data || ::wirra::internal::"
                   "ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context);")
        out.append("  }")
    else:
        out.append("  static bool Validate(const void* data, "
                   "::wirra::internal::ValidationContext* context);")
    if has_in_place_body(spec):
        out.append("  // Validate() of a non-null record, defined in the header: a pointer")
        out.append("  // followed to the record runs it in place (ValidateStructPointer).")
        out.append("  static bool ValidateInPlace(const void* data, "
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
            out.append("  %s %s;  // %d" % (wire_type(f.field.type), mname, off))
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


def _field_checks(spec, params):
    checks = []
    for f in spec.struct.fields:            # declaration order
        checks += _value_checks(f.type, "object->%s" % cpp_name(f.name), f.index, params,
                                _version_guard(f))
    return checks


def _is_leaf(spec):
    """Whether a record's validation is its header alone."""
    return not spec.layout.versioned and not _field_checks(spec, ParamsTable())


# Records whose checks, with those of the records they reach in place,
# come to at most this many are also defined in their header
# (ValidateInPlace), so that a followed pointer runs them without a call.
_IN_PLACE_LIMIT = 24
_INFINITE = float("inf")


def _record_fields(struct):
    """The generated records |struct|'s fields point to."""
    return [f.type.definition for f in struct.fields
            if f.type.kind == "struct" and not f.type.definition.native]


def _reaches_itself(struct):
    """Whether |struct| reaches itself through record fields (arrays,
    maps and unions are validated by calls, which end any in-place chain)."""
    seen = set()
    todo = list(_record_fields(struct))
    while todo:
        d = todo.pop()
        if d is struct:
            return True
        if id(d) not in seen:
            seen.add(id(d))
            todo += _record_fields(d)
    return False


def _check_cost(struct, memo):
    """The checks of |struct|'s in-place body: one for the header, one per
    field check, and for a pointed-to record with an in-place body that
    body's cost instead. Infinite for records that reach themselves, and
    for those whose checks need a container rule of their own (the rules
    live in the module's source)."""
    # Entries hold their record, so that no other record can take its id
    # while the entry lives (one process may load several modules).
    key = id(struct)
    if key in memo:
        return memo[key][1]
    spec = RecordSpec(struct, layout_mod.struct_layout(struct))
    table = ParamsTable()
    _field_checks(spec, table)
    if table.rows or _reaches_itself(struct):
        memo[key] = (struct, _INFINITE)
        return _INFINITE
    cost = 1
    for f in struct.fields:
        t = f.type
        if t.kind == "struct" and not t.definition.native:
            child = _check_cost(t.definition, memo)
            cost += child if child <= _IN_PLACE_LIMIT else 1
        elif _value_checks(t, "x", 1, ParamsTable()):
            cost += 1
    memo[key] = (struct, cost)
    return cost


# id(record) -> (record, cost).
_COST_MEMO = {}


def has_in_place_body(spec):
    """Whether a record gets ValidateInPlace: a module's record (not a
    parameter record) with more than its header to check, within the limit."""
    if not isinstance(spec.struct, model.Struct) or _is_leaf(spec):
        return False
    return _check_cost(spec.struct, _COST_MEMO) <= _IN_PLACE_LIMIT


def _validate_body(spec, params):
    """The checks of a non-null record: header, then fields."""
    s = spec.layout
    out = []
    if s.versioned:
        out.append("  if (!::wirra::internal::ValidateStructHeaderAndVersionSizeAndClaimMemory("
                   "data, kVersionSizes, context))")
    else:
        out.append("  if (!::wirra::internal::ValidateUnversionedStructHeaderAndSizeAndClaimMemory("
                   "data, kSize, context))")
    out.append("    return false;")
    checks = _field_checks(spec, params)
    if checks:
        out.append("  [[maybe_unused]] const auto* object = static_cast<const %s_Data*>(data);"
                   % spec.name)
        out.extend(checks)
    out.append("  return true;")
    return out


def record_in_place_def(spec):
    """The header-defined ValidateInPlace of a record that has one, else
    None. Its checks use only the default container rule."""
    if not has_in_place_body(spec):
        return None
    out = ["ALWAYS_INLINE bool %s_Data::ValidateInPlace(const void* data, "
           "::wirra::internal::ValidationContext* context) {" % spec.name]
    out += _validate_body(spec, ParamsTable())
    out.append("}")
    return "\n".join(out)


def record_data_def(spec, params, export=NO_EXPORT):
    name = spec.name
    out = []
    if export(name):
        out += ["%s_Data::%s_Data() {" % (name, name),
                "  ::wirra::internal::WriteStructHeader(this, kSize, kVersion);",
                "}", ""]
    if _is_leaf(spec) and not export(name):
        return "\n".join(out).rstrip("\n")
    out += ["// static",
           "bool %s_Data::Validate(const void* data, "
           "::wirra::internal::ValidationContext* context) {" % name]
    if has_in_place_body(spec):
        out.append("  return !data || ValidateInPlace(data, context);")
    else:
        out += ["  if (!data)",
                "    return true;"]
        out += _validate_body(spec, params)
    out.append("}")
    return "\n".join(out)


def _is_pointer_kind(t):
    return t.kind in ("string", "array", "map", "struct")


def record_view_decl(spec):
    """The data view; accessors of pointed-to and union fields are declared
    here and defined by record_view_defs once every view is complete."""
    st = spec.struct
    name = spec.name
    out = ["// Reading side of a validated %s record. Fields newer than the" % name,
           "// received version read as their defaults (null, empty or invalid).",
           "class %sDataView {" % name, " public:",
           "  using Data_ = internal::%s_Data;" % name, "",
           "  %sDataView() = default;" % name,
           "  %sDataView(const internal::%s_Data* data, ::wirra::Message* message)"
           % (name, name),
           "      : data_(data), message_(message) {}",
           "",
           "  bool is_null() const { return !data_; }"]
    for f in st.fields:
        t = f.type
        cname = cpp_name(f.name)
        camel = _camel(f.name)
        has = ("data_->header_.version >= %du" % f.min_version) if f.min_version else None
        view = None if is_endpoint(t) else view_type(t)
        if _is_pointer_kind(t):
            target = "data_->%s.Get()" % cname
            if has:
                target = "(%s ? %s : nullptr)" % (has, target)
            out.append("  inline void Get%sDataView(%s* output) const;" % (camel, view))
            out.append("  template <typename UserType>")
            out.append("  bool Read%s(UserType* output) const {" % camel)
            out.append("    return ::wirra::internal::ReadValue<%s>(%s, output, message_);"
                       % (view, target))
            out.append("  }")
            continue
        if t.kind == "union":
            target = "&data_->%s" % cname
            if has:
                target = "(%s ? %s : nullptr)" % (has, target)
            out.append("  inline void Get%sDataView(%s* output) const;" % (camel, view))
            out.append("  template <typename UserType>")
            out.append("  bool Read%s(UserType* output) const {" % camel)
            out.append("    return ::wirra::internal::ReadUnion<%s>(%s, output, message_);"
                       % (view, target))
            out.append("  }")
            continue
        if is_endpoint(t):
            out.append("  // Takes the endpoint out of the message (once); false when the")
            out.append("  // handle is not a message pipe.")
            out.append("  bool Read%s(%s* output) const {" % (camel, user_type(t)))
            if has:
                out.append("    if (!(%s)) {" % has)
                out.append("      *output = %s();" % user_type(t))
                out.append("      return true;")
                out.append("    }")
            out += endpoint_read_lines(t, "data_->%s" % cname, "message_", "output")
            out.append("    return true;")
            out.append("  }")
            continue
        if t.kind == "handle":
            out.append("  template <typename UserType>")
            out.append("  bool Read%s(UserType* output) const {" % camel)
            if has:
                out.append("    const ::wirra::internal::Handle_Data absent{"
                           "::wirra::internal::kEncodedInvalidHandleValue};")
                out.append("    return ::wirra::internal::ReadHandle<%s>(%s ? &data_->%s : &absent, "
                           "output, message_);" % (view, has, cname))
            else:
                out.append("    return ::wirra::internal::ReadHandle<%s>(&data_->%s, output, message_);"
                           % (view, cname))
            out.append("  }")
            continue
        if t.kind == "bool":
            raw = "data_->%s()" % cname
        else:
            raw = "data_->%s" % cname
        if has:
            raw = "(%s ? %s : %s)" % (has, raw, _scalar_getter_default(f))
        if _native_enum(t):
            out.append("  // [Native]: read through the C++ enum's legacy parameter traits.")
            out.append("  template <typename UserType>")
            out.append("  bool Read%s(UserType* output) const {" % camel)
            out.append("    return ::wirra::internal::NativeEnumSerializer<UserType>::Read(%s, output);"
                       % raw)
            out.append("  }")
        elif t.kind == "enum":
            e = t.definition
            q = _qualified(e)
            value = "static_cast<%s>(%s)" % (q, raw)
            if e.extensible:
                value = "%s::ToKnownEnumValue(%s)" % ("::" + _namespace(e.module), value)
            out.append("  %s %s() const { return %s; }" % (q, cname, value))
            out.append("  template <typename UserType>")
            out.append("  bool Read%s(UserType* output) const {" % camel)
            out.append("    return ::wirra::internal::EnumFromWire<%s>(%s, output);" % (q, raw))
            out.append("  }")
        else:
            out.append("  %s %s() const { return %s; }" % (_SCALAR_CPP[t.kind], cname, raw))
    out.append("")
    out.append(" private:")
    out.append("  const internal::%s_Data* data_ = nullptr;" % name)
    out.append("  [[maybe_unused]] ::wirra::Message* message_ = nullptr;")
    out.append("};")
    return "\n".join(out)


def record_view_defs(spec):
    st = spec.struct
    name = spec.name
    out = []
    for f in st.fields:
        t = f.type
        if not (_is_pointer_kind(t) or t.kind == "union"):
            continue
        cname = cpp_name(f.name)
        camel = _camel(f.name)
        view = view_type(t)
        target = ("data_->%s.Get()" % cname) if t.kind != "union" else ("&data_->%s" % cname)
        out.append("inline void %sDataView::Get%sDataView(%s* output) const {" % (name, camel, view))
        if f.min_version:
            out.append("  if (data_->header_.version < %du) {" % f.min_version)
            out.append("    *output = %s();" % view)
            out.append("    return;")
            out.append("  }")
        out.append("  *output = %s(%s, message_);" % (view, target))
        out.append("}")
        out.append("")
    return "\n".join(out).rstrip("\n")


def _capabilities(types):
    """What the generated class of a record or union with fields or members
    of |types| can do. Its own typemap, if any, does not matter: the class
    holds the IDL fields."""
    return {
        "copyable": all(is_copyable(t) for t in types),
        "clonable": all(is_clonable(t) for t in types),
        "comparable": all(is_comparable(t) for t in types) and all(
            _typemap(u) is None or u.kind == "enum" for t in types for u in _walk(t)),
    }


def _struct_capabilities(st):
    types = [f.type for f in st.fields]
    caps = _capabilities(types)
    caps["hashable"] = all(_is_hash_field(t) for t in types)
    return caps


def _version_field_lists(st):
    """The fields of each older version of a versioned record (those whose
    [MinVersion] it reaches, in declaration order), for one constructor per
    version; the newest version is the constructor from every field."""
    lists = []
    for version in sorted(set(f.min_version for f in st.fields)):
        fields = [f for f in st.fields if f.min_version <= version]
        if 0 < len(fields) < len(st.fields):
            lists.append(fields)
    return lists


def record_class_decl(spec, export=NO_EXPORT):
    st = spec.struct
    name = spec.name
    caps = _struct_capabilities(st)
    out = ["class %s%s {" % (export(name), name), " public:",
           "  using DataView = %sDataView;" % name,
           "  using Data_ = internal::%s_Data;" % name]
    for e in st.enums:
        alias = nested_enum_alias(e)
        if alias:
            out.append(alias)
    for c in st.constants:
        out.append("  " + constant_declaration(c, "static constexpr"))
    out.append("")
    out.append("  template <typename... Args>")
    out.append("  static %sPtr New(Args&&... args) {" % name)
    out.append("    return %sPtr::New(std::forward<Args>(args)...);" % name)
    out.append("  }")
    out.append("")
    out.append("  %s();" % name)
    for fields in _version_field_lists(st):
        params = ", ".join("%s %s" % (user_type(f.type), cpp_name(f.name)) for f in fields)
        out.append("  %s%s(%s);" % ("explicit " if len(fields) == 1 else "", name, params))
    if st.fields:
        params = ", ".join("%s %s" % (user_type(f.type), cpp_name(f.name)) for f in st.fields)
        out.append("  %s%s(%s);" % ("explicit " if len(st.fields) == 1 else "", name, params))
    out.append("  %s(%s&&) noexcept;" % (name, name))
    out.append("  %s& operator=(%s&&) noexcept;" % (name, name))
    if caps["copyable"]:
        out.append("  %s(const %s&);" % (name, name))
        out.append("  %s& operator=(const %s&);" % (name, name))
    else:
        out.append("  %s(const %s&) = delete;" % (name, name))
        out.append("  %s& operator=(const %s&) = delete;" % (name, name))
    out.append("  ~%s();" % name)
    out.append("")
    if caps["clonable"]:
        out.append("  // A deep copy.")
        out.append("  %sPtr Clone() const;" % name)
    if caps["comparable"]:
        out.append("  // Field by field, held records and unions by value.")
        out.append("  bool Equals(const %s& other) const;" % name)
        out.append("  friend bool operator==(const %s& a, const %s& b) { return a.Equals(b); }"
                   % (name, name))
    if caps["hashable"]:
        out.append("  // Folds the fields in declaration order into |seed|.")
        out.append("  size_t Hash(size_t seed) const;")
    out.append("  void WriteIntoTrace(strandel::TracedValue context) const;")
    out.append("  static bool Validate(const void* data, ::wirra::internal::ValidationContext* context) {")
    out.append("    return Data_::Validate(data, context);")
    out.append("  }")
    out.append("")
    for f in st.fields:
        out.append("  %s %s;" % (user_type(f.type), cpp_name(f.name)))
    out.append("};")
    return "\n".join(out)


def record_class_def(spec):
    st = spec.struct
    name = spec.name
    caps = _struct_capabilities(st)
    out = []
    inits = []
    for f in st.fields:
        init = _default_expr(f)
        inits.append("%s(%s)" % (cpp_name(f.name), init or ""))
    if inits:
        out.append("%s::%s()\n    : %s {}" % (name, name, ",\n      ".join(inits)))
    else:
        out.append("%s::%s() = default;" % (name, name))
    for fields in _version_field_lists(st):
        params = ", ".join("%s %s_in" % (user_type(f.type), f.name) for f in fields)
        given = set(id(f) for f in fields)
        inits = ",\n      ".join(
            ("%s(std::move(%s_in))" % (cpp_name(f.name), f.name)) if id(f) in given
            else "%s(%s)" % (cpp_name(f.name), _default_expr(f) or "")
            for f in st.fields)
        out.append("%s::%s(%s)\n    : %s {}" % (name, name, params, inits))
    if st.fields:
        params = ", ".join("%s %s_in" % (user_type(f.type), f.name) for f in st.fields)
        moves = ",\n      ".join("%s(std::move(%s_in))" % (cpp_name(f.name), f.name)
                                 for f in st.fields)
        out.append("%s::%s(%s)\n    : %s {}" % (name, name, params, moves))
    out.append("%s::%s(%s&&) noexcept = default;" % (name, name, name))
    out.append("%s& %s::operator=(%s&&) noexcept = default;" % (name, name, name))
    if caps["copyable"]:
        out.append("%s::%s(const %s&) = default;" % (name, name, name))
        out.append("%s& %s::operator=(const %s&) = default;" % (name, name, name))
    out.append("%s::~%s() = default;" % (name, name))
    out.append("")
    if caps["clonable"]:
        out.append("%sPtr %s::Clone() const {" % (name, name))
        args = ", ".join("::wirra::internal::CloneValue(%s)" % cpp_name(f.name) for f in st.fields)
        out.append("  return New(%s);" % args)
        out.append("}")
        out.append("")
    if caps["comparable"]:
        out.append("bool %s::Equals([[maybe_unused]] const %s& other) const {" % (name, name))
        if st.fields:
            conds = " &&\n         ".join(
                "::wirra::internal::ValueEquals(%s, other.%s)" % (cpp_name(f.name), cpp_name(f.name))
                for f in st.fields)
            out.append("  return %s;" % conds)
        else:
            out.append("  return true;")
        out.append("}")
        out.append("")
    if caps["hashable"]:
        out.append("size_t %s::Hash(size_t seed) const {" % name)
        for f in st.fields:
            out.append("  seed = ::wirra::internal::HashCombine(seed, %s);" % cpp_name(f.name))
        out.append("  return seed;")
        out.append("}")
        out.append("")
    out.append("void %s::WriteIntoTrace(strandel::TracedValue context) const {" % name)
    out.append("  [[maybe_unused]] strandel::TracedDictionary dict = "
               "std::move(context).WriteDictionary();")
    for f in st.fields:
        out.append("  strandel::WriteTracedField(dict.AddItem(\"%s\"), %s, \"<value>\");"
                   % (f.name, cpp_name(f.name)))
    out.append("}")
    return "\n".join(out)


def _getter_decl(owner, f, body):
    """A traits getter: handles are moved out, so theirs take the value
    non-const."""
    t = f.type
    if moves_out(t):
        return "  static %s& %s(%s& input) { return %s; }" % (
            user_type(t), cpp_name(f.name), owner, body)
    return "  static const %s& %s(const %s& input) { return %s; }" % (
        user_type(t), cpp_name(f.name), owner, body)


def record_traits_decl(spec):
    """StructTraits of the generated class: the same path as a typemap."""
    st = spec.struct
    ns = _namespace(st.module)
    q = "::%s::%s" % (ns, spec.name)
    out = ["template <>",
           "struct StructTraits<%sDataView, %s> {" % (q, q)]
    for f in st.fields:
        out.append(_getter_decl(q, f, "input.%s" % cpp_name(f.name)))
    out.append("")
    out.append("  // Reads the fields in declaration order; the first refused one")
    out.append("  // stops it, later fields keep their defaults.")
    out.append("  static bool Read([[maybe_unused]] %sDataView data, [[maybe_unused]] %s* output) {"
               % (q, q))
    for f in st.fields:
        t = f.type
        cname = cpp_name(f.name)
        if t.kind in _SCALAR_CPP:
            out.append("    output->%s = data.%s();" % (cname, cname))
        else:
            out.append("    if (!data.Read%s(&output->%s))" % (_camel(f.name), cname))
            out.append("      return false;")
    out.append("    return true;")
    out.append("  }")
    out.append("};")
    return "\n".join(out)


def _nullable_forwarders(traits):
    return [
        "  static bool IsNull(const UserType& input)",
        "    requires requires { %s::IsNull(input); }" % traits,
        "  {",
        "    return %s::IsNull(input);" % traits,
        "  }",
        "  static void SetToNull(UserType* output)",
        "    requires requires { %s::SetToNull(output); }" % traits,
        "  {",
        "    %s::SetToNull(output);" % traits,
        "  }",
    ]


def field_write_lines(f, get, frag, data, indent="    ", q=""):
    """C++ lines writing field |f| of the record held by MessageFragment
    |frag| (wire type |data|) from the C++ expression |get|; they run in
    namespace wirra::internal unless |q| qualifies the runtime's names."""
    t = f.type
    cname = cpp_name(f.name)
    out = []
    if t.kind == "bool":
        out.append("%s->set_%s(%s);" % (frag, f.name, get))
    elif _native_enum(t):
        out.append(q + "NativeEnumSerializer<std::remove_cvref_t<decltype(%s)>>::Write(%s, &%s->%s);"
                   % (get, get, frag, cname))
    elif t.kind == "enum":
        out.append("%s->%s = %sEnumToWire<%s>(%s);" % (frag, cname, q, view_type(t), get))
    elif t.kind in _SCALAR_CPP:
        out.append("%s->%s = %s;" % (frag, cname, get))
    elif _is_pointer_kind(t):
        out.append("%sWritePointerField<%s>(%s, %s.message()," % (q, view_type(t), get, frag))
        out.append("                  %s.index() + offsetof(%s, %s));" % (frag, data, cname))
    elif t.kind == "union":
        out.append("{")
        out.append("  %sMessageFragment<%s> slot(%s.message());" % (q, wire_type(t), frag))
        out.append("  slot.Claim(%s.index() + offsetof(%s, %s));" % (frag, data, cname))
        out.append("  %sWriteUnion<%s>(%s, slot, true);" % (q, view_type(t), get))
        out.append("}")
    elif t.kind == "handle":
        out.append("%sWriteHandle<%s>(%s, &%s->%s, %s.message());"
                   % (q, view_type(t), get, frag, cname, frag))
    elif is_endpoint(t):
        return endpoint_write_lines(t, get, "%s.message()" % frag, "%s->%s" % (frag, cname),
                                    indent)
    else:
        raise AssertionError(t.kind)
    return [indent + line for line in out]


def _serializer_head(module, name, traits):
    """Opens Serializer<DataView, UserType> of a record or union: the traits
    and wire aliases and the null forwarders."""
    ns = _namespace(module)
    view = "::%s::%sDataView" % (ns, name)
    out = ["template <typename UserType>",
           "struct Serializer<%s, UserType> {" % view,
           "  using Traits = %s<%s, UserType>;" % (traits, view),
           "  using Data = ::%s::internal::%s_Data;" % (ns, name), ""]
    return out + _nullable_forwarders("Traits")


def record_serializer_decl(spec):
    """Writes any user type through StructTraits<DataView, UserType>."""
    st = spec.struct
    ns = _namespace(st.module)
    name = spec.name
    view = "::%s::%sDataView" % (ns, name)
    out = _serializer_head(st.module, name, "StructTraits")
    out += ["",
            "  // Allocates the record, then writes the objects its fields point to",
            "  // in declaration order.",
            "  template <typename In>",
            "  static void Serialize([[maybe_unused]] In&& input, MessageFragment<Data>& fragment) {",
            "    fragment.Allocate();"]
    for f in st.fields:
        out += field_write_lines(f, "Traits::%s(input)" % cpp_name(f.name), "fragment", "Data")
        t = f.type
        if t.kind == "struct" and not t.nullable and _typemap(t) is None:
            # A required record held as a pointer can be left null; say so
            # where the message is written, not only at the receiver.
            out += ["    if (fragment->%s.is_null())" % cpp_name(f.name),
                    "      ReportRequiredFieldLeftNull(\"%s\", \"%s\");"
                    % (st.full_name, f.name)]
    out += ["  }",
            "",
            "  // |input| has been validated; false when a value is refused. |output|",
            "  // is a UserType or, for one that cannot be default-constructed, a",
            "  // std::optional<UserType> the traits' Read fills.",
            "  template <typename Out>",
            "  static bool Deserialize(const Data* input, Out* output, Message* message) {",
            "    if (!input)",
            "      return false;",
            "    return Traits::Read(%s(input, message), output);" % view,
            "  }",
            "};"]
    return "\n".join(out)
