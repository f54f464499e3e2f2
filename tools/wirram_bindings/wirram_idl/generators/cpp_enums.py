"""C++ generation of enums (declarations, texts, stream and trace forms,
validators) and of constants."""

from .. import model
from .cpp_common import (
    NO_EXPORT, cpp_name, _cpp_string_literal, _float_literal, _int_literal, _namespace, _qualified,
    _SCALAR_CPP)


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


def enum_functions_decl(enum, export=NO_EXPORT):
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
    out.append("// The name of a known value; several names of one value in braces.")
    x = export(name)
    out.append("%sstd::optional<std::string_view> EnumValueName(%s value);" % (x, name))
    out.append("// The name, or \"Unknown %s value: <n>\"." % name)
    out.append("%sstd::string ToString(%s value);" % (x, name))
    out.append("%sstd::ostream& operator<<(std::ostream& os, %s value);" % (x, name))
    out.append("%svoid WriteIntoTrace(strandel::TracedValue context, %s value);" % (x, name))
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
    out.append("  ALWAYS_INLINE static bool IsKnownValue(int32_t value) {")
    known = enum.known_values()
    if known and known[0] == 0 and _is_contiguous(enum):
        out.append("    return ::wirra::internal::IsEnumValueInRange(value, %du);"
                   % len(known))
    elif check is not None:
        out.append("    return %s;" % check)
    else:
        out.append("    return IsKnownEnumValue(static_cast<%s>(value));" % q)
    out.append("  }")
    out.append("  ALWAYS_INLINE static bool Validate(int32_t value, "
               "::wirra::internal::ValidationContext* context) {")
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
