"""C++ generation of unions: tags, the `_Data` wire form with its validator,
the data view, the in-memory class, the traits and the serializer."""

from .cpp_common import (
    NO_EXPORT, cpp_name, _namespace, _qualified, _qualified_data, _SCALAR_CPP)
from .cpp_types import (
    _camel, is_endpoint, _native_enum, _tag_name, user_type, view_type, wire_type)
from .cpp_containers import _value_checks
from .cpp_records import _capabilities, _getter_decl, _is_pointer_kind, _serializer_head


# --- unions ------------------------------------------------------------------

class UnionSpec:
    def __init__(self, union):
        self.union = union
        self.name = union.flat_name


def union_tag_decl(spec):
    u = spec.union
    out = ["enum class %s_Tag : uint32_t {" % spec.name]
    for m in u.members:
        out.append("  %s = %du," % (_tag_name(m), m.tag))
    out.append("};")
    return "\n".join(out)


def union_data_decl(spec, export=NO_EXPORT):
    u = spec.union
    name = spec.name
    out = ["class %s%s_Data {" % (export(name), name), " public:",
           "  // |inlined|: held in place in a record or array (a size word of 0",
           "  // is a null union); otherwise reached through a pointer.",
           "  static bool Validate(const void* data, "
           "::wirra::internal::ValidationContext* context, bool inlined);",
           "",
           "  bool is_null() const { return size == 0; }",
           "",
           "  union Value {",
           "    uint64_t unknown;"]
    for m in u.members:
        t = m.type
        wt = "uint8_t" if t.kind == "bool" else wire_type(t, in_union=True)
        out.append("    %s f_%s;" % (wt, m.name))
    out += ["  };",
            "",
            "  uint32_t size;",
            "  uint32_t tag;",
            "  Value data;",
            "};",
            "static_assert(sizeof(%s_Data) == 16);" % name]
    return "\n".join(out)


def union_data_def(spec, params):
    u = spec.union
    name = spec.name
    ns = _namespace(u.module)
    out = ["// static",
           "bool %s_Data::Validate(const void* data, "
           "::wirra::internal::ValidationContext* context, bool inlined) {" % name,
           "  if (!data)",
           "    return true;",
           "  if (inlined) {",
           "    if (::wirra::internal::IsUnionDataNull(data))",
           "      return true;",
           "  } else if (!::wirra::internal::ValidateNonInlinedUnionHeaderAndClaimMemory(data, context)) {",
           "    return false;",
           "  }",
           "  [[maybe_unused]] const auto* object = static_cast<const %s_Data*>(data);" % name,
           "  switch (static_cast<::%s::%s_Tag>(object->tag)) {" % (ns, name)]
    for m in u.members:
        out.append("    case ::%s::%s_Tag::%s: {" % (ns, name, _tag_name(m)))
        for line in _value_checks(m.type, "object->data.f_%s" % m.name, m.tag + 1, params,
                                  in_union=True):
            out.append("    " + line)
        out.append("      return true;")
        out.append("    }")
    out.append("  }")
    if u.extensible:
        out.append("  // Extensible: a newer member passes and reads as the default one.")
        out.append("  return true;")
    else:
        out.append("  ::wirra::internal::ReportValidationError(")
        out.append("      context, ::wirra::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG,")
        out.append("      \"unknown tag in %s\");" % name)
        out.append("  return false;")
    out.append("}")
    return "\n".join(out)


def union_view_decl(spec):
    u = spec.union
    name = spec.name
    out = ["// Reading side of a validated %s union." % name,
           "class %sDataView {" % name, " public:",
           "  using InlineData_ = internal::%s_Data;" % name,
           "  using Tag = %s_Tag;" % name, "",
           "  %sDataView() = default;" % name,
           "  %sDataView(const internal::%s_Data* data, ::wirra::Message* message)" % (name, name),
           "      : data_(data), message_(message) {}",
           "",
           "  bool is_null() const { return !data_ || data_->size == 0; }",
           "  Tag tag() const { return static_cast<Tag>(data_->tag); }"]
    for m in u.members:
        t = m.type
        camel = _camel(m.name)
        cname = cpp_name(m.name)
        slot = "data_->data.f_%s" % m.name
        out.append("  bool is_%s() const { return data_->tag == %du; }" % (m.name, m.tag))
        view = view_type(t)
        if t.kind == "bool":
            out.append("  bool %s() const { return %s & 1; }" % (cname, slot))
        elif t.kind in _SCALAR_CPP:
            out.append("  %s %s() const { return %s; }" % (_SCALAR_CPP[t.kind], cname, slot))
        elif _native_enum(t):
            out.append("  template <typename UserType>")
            out.append("  bool Read%s(UserType* output) const {" % camel)
            out.append("    return ::wirra::internal::NativeEnumSerializer<UserType>::Read(%s, output);"
                       % slot)
            out.append("  }")
        elif t.kind == "enum":
            e = t.definition
            q = _qualified(e)
            value = "static_cast<%s>(%s)" % (q, slot)
            if e.extensible:
                value = "%s::ToKnownEnumValue(%s)" % ("::" + _namespace(e.module), value)
            out.append("  %s %s() const { return %s; }" % (q, cname, value))
            out.append("  template <typename UserType>")
            out.append("  bool Read%s(UserType* output) const {" % camel)
            out.append("    return ::wirra::internal::EnumFromWire<%s>(%s, output);" % (q, slot))
            out.append("  }")
        elif t.kind == "handle" or is_endpoint(t):
            out.append("  template <typename UserType>")
            out.append("  bool Read%s(UserType* output) const {" % camel)
            out.append("    return ::wirra::internal::ReadHandle<%s>(&%s, output, message_);"
                       % (view, slot))
            out.append("  }")
        else:
            reader = "ReadUnion" if t.kind == "union" else "ReadValue"
            out.append("  inline void Get%sDataView(%s* output) const;" % (camel, view))
            out.append("  template <typename UserType>")
            out.append("  bool Read%s(UserType* output) const {" % camel)
            out.append("    return ::wirra::internal::%s<%s>(%s.Get(), output, message_);"
                       % (reader, view, slot))
            out.append("  }")
    out += ["", " private:",
            "  const internal::%s_Data* data_ = nullptr;" % name,
            "  [[maybe_unused]] ::wirra::Message* message_ = nullptr;",
            "};"]
    return "\n".join(out)


def union_view_defs(spec):
    u = spec.union
    name = spec.name
    out = []
    for m in u.members:
        t = m.type
        if not (_is_pointer_kind(t) or t.kind == "union"):
            continue
        view = view_type(t)
        out.append("inline void %sDataView::Get%sDataView(%s* output) const {"
                   % (name, _camel(m.name), view))
        out.append("  *output = %s(data_->data.f_%s.Get(), message_);" % (view, m.name))
        out.append("}")
        out.append("")
    return "\n".join(out).rstrip("\n")


def _union_caps(u):
    return _capabilities([m.type for m in u.members])


def union_class_decl(spec, export=NO_EXPORT):
    u = spec.union
    name = spec.name
    caps = _union_caps(u)
    types = [user_type(m.type) for m in u.members] or ["std::monostate"]
    out = ["// Holds one member, selected by its tag. A default union holds the",
           "// first member, default-constructed; setting another member destroys",
           "// the old one first.",
           "class %s%s {" % (export(name), name), " public:",
           "  using DataView = %sDataView;" % name,
           "  using Data_ = internal::%s_Data;" % name,
           "  using Tag = %s_Tag;" % name, "",
           "  %s();" % name,
           "  %s(%s&&) noexcept;" % (name, name),
           "  %s& operator=(%s&&) noexcept;" % (name, name)]
    if caps["copyable"]:
        out.append("  %s(const %s&);" % (name, name))
        out.append("  %s& operator=(const %s&);" % (name, name))
    else:
        out.append("  %s(const %s&) = delete;" % (name, name))
        out.append("  %s& operator=(const %s&) = delete;" % (name, name))
    out.append("  ~%s();" % name)
    out.append("")
    out.append("  template <typename... Args>")
    out.append("  static %sPtr New(Args&&... args) {" % name)
    out.append("    return %sPtr::New(std::forward<Args>(args)...);" % name)
    out.append("  }")
    for m in u.members:
        ut = user_type(m.type)
        out.append("  static %sPtr New%s(%s value) {" % (name, _camel(m.name), ut))
        out.append("    %sPtr out = %sPtr::New();" % (name, name))
        out.append("    out->set_%s(std::move(value));" % m.name)
        out.append("    return out;")
        out.append("  }")
    out.append("")
    out.append("  Tag which() const { return static_cast<Tag>(value_.index()); }")
    for i, m in enumerate(u.members):
        ut = user_type(m.type)
        out.append("  bool is_%s() const { return value_.index() == %d; }" % (m.name, i))
        out.append("  %s& get_%s() {" % (ut, m.name))
        out.append("    CHECK(is_%s());" % m.name)
        out.append("    return std::get<%d>(value_);" % i)
        out.append("  }")
        out.append("  const %s& get_%s() const {" % (ut, m.name))
        out.append("    CHECK(is_%s());" % m.name)
        out.append("    return std::get<%d>(value_);" % i)
        out.append("  }")
        out.append("  void set_%s(%s value) { value_.template emplace<%d>(std::move(value)); }"
                   % (m.name, ut, i))
    out.append("")
    if caps["clonable"]:
        out.append("  %sPtr Clone() const;" % name)
    if caps["comparable"]:
        out.append("  bool Equals(const %s& other) const;" % name)
        out.append("  friend bool operator==(const %s& a, const %s& b) { return a.Equals(b); }"
                   % (name, name))
    out += ["", " private:",
            "  std::variant<%s> value_;" % ", ".join(types),
            "};"]
    return "\n".join(out)


def union_class_def(spec):
    u = spec.union
    name = spec.name
    caps = _union_caps(u)
    out = ["%s::%s() = default;" % (name, name),
           "%s::%s(%s&&) noexcept = default;" % (name, name, name),
           "%s& %s::operator=(%s&&) noexcept = default;" % (name, name, name)]
    if caps["copyable"]:
        out.append("%s::%s(const %s&) = default;" % (name, name, name))
        out.append("%s& %s::operator=(const %s&) = default;" % (name, name, name))
    out.append("%s::~%s() = default;" % (name, name))
    if caps["clonable"]:
        out.append("")
        out.append("%sPtr %s::Clone() const {" % (name, name))
        out.append("  switch (which()) {")
        for i, m in enumerate(u.members):
            out.append("    case Tag::%s:" % _tag_name(m))
            out.append("      return New%s(::wirra::internal::CloneValue(std::get<%d>(value_)));"
                       % (_camel(m.name), i))
        out.append("  }")
        out.append("  return %sPtr::New();" % name)
        out.append("}")
    if caps["comparable"]:
        out.append("")
        out.append("bool %s::Equals(const %s& other) const {" % (name, name))
        out.append("  if (value_.index() != other.value_.index())")
        out.append("    return false;")
        out.append("  switch (which()) {")
        for i, m in enumerate(u.members):
            out.append("    case Tag::%s:" % _tag_name(m))
            out.append("      return ::wirra::internal::ValueEquals(std::get<%d>(value_), "
                       "std::get<%d>(other.value_));" % (i, i))
        out.append("  }")
        out.append("  return true;")
        out.append("}")
    return "\n".join(out)


def union_traits_decl(spec):
    u = spec.union
    ns = _namespace(u.module)
    q = "::%s::%s" % (ns, spec.name)
    out = ["template <>",
           "struct UnionTraits<%sDataView, %s> {" % (q, q),
           "  static %s_Tag GetTag(const %s& input) { return input.which(); }" % (q, q)]
    for m in u.members:
        out.append(_getter_decl(q, m, "input.get_%s()" % m.name))
    out.append("")
    out.append("  static bool Read(%sDataView data, %s* output) {" % (q, q))
    out.append("    switch (data.tag()) {")
    for m in u.members:
        t = m.type
        out.append("      case %s_Tag::%s: {" % (q, _tag_name(m)))
        if t.kind in _SCALAR_CPP:
            out.append("        output->set_%s(data.%s());" % (m.name, cpp_name(m.name)))
        else:
            out.append("        %s value{};" % user_type(t))
            out.append("        if (!data.Read%s(&value))" % _camel(m.name))
            out.append("          return false;")
            out.append("        output->set_%s(std::move(value));" % m.name)
        out.append("        return true;")
        out.append("      }")
    out.append("    }")
    default = u.default_member if u.extensible else None
    if default is not None:
        out.append("    // A member this side does not know reads as the default one.")
        out.append("    output->set_%s(%s{});" % (default.name, user_type(default.type)))
        out.append("    return true;")
    else:
        out.append("    return false;")
    out.append("  }")
    out.append("};")
    return "\n".join(out)


def union_serializer_decl(spec):
    u = spec.union
    ns = _namespace(u.module)
    name = spec.name
    view = "::%s::%sDataView" % (ns, name)
    out = _serializer_head(u.module, name, "UnionTraits")
    out += ["",
            "  // |inlined|: |fragment| names the 16 bytes in place; otherwise they",
            "  // are allocated here.",
            "  template <typename In>",
            "  static void Serialize([[maybe_unused]] In&& input, MessageFragment<Data>& fragment,",
            "                        bool inlined) {",
            "    if (!inlined)",
            "      fragment.Allocate();",
            "    const auto tag = Traits::GetTag(input);",
            "    SetUnionHeader(fragment.data(), static_cast<uint32_t>(tag));",
            "    switch (tag) {"]
    for m in u.members:
        t = m.type
        get = "Traits::%s(input)" % cpp_name(m.name)
        slot = "fragment->data.f_%s" % m.name
        out.append("      case ::%s::%s_Tag::%s:" % (ns, name, _tag_name(m)))
        if t.kind == "bool":
            out.append("        %s = %s ? 1 : 0;" % (slot, get))
        elif _native_enum(t):
            out.append("        NativeEnumSerializer<std::remove_cvref_t<decltype(%s)>>::Write(%s, &%s);"
                       % (get, get, slot))
        elif t.kind == "enum":
            out.append("        %s = EnumToWire<%s>(%s);" % (slot, view_type(t), get))
        elif t.kind in _SCALAR_CPP:
            out.append("        %s = %s;" % (slot, get))
        elif _is_pointer_kind(t):
            out.append("        WritePointerField<%s>(%s, fragment.message(), fragment.index() + 8);"
                       % (view_type(t), get))
        elif t.kind == "union":
            out.append("        {")
            out.append("          MessageFragment<%s> child(fragment.message());"
                       % _qualified_data(t.definition))
            out.append("          WriteUnion<%s>(%s, child, false);" % (view_type(t), get))
            out.append("          %s.Set(child.is_null() ? nullptr : child.data());" % slot)
            out.append("        }")
        elif t.kind == "handle" or is_endpoint(t):
            out.append("        WriteHandle<%s>(%s, &%s, fragment.message());"
                       % (view_type(t), get, slot))
        out.append("        break;")
    out += ["    }",
            "  }",
            "",
            "  // Null unions are the holders' business (ReadUnion). |output| as for",
            "  // records.",
            "  template <typename Out>",
            "  static bool Deserialize(const Data* input, Out* output, Message* message) {",
            "    if (!input || input->is_null())",
            "      return false;",
            "    return Traits::Read(%s(input, message), output);" % view,
            "  }",
            "};"]
    return "\n".join(out)
