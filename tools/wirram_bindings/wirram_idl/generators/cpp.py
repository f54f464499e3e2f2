"""C++ generator: both halves of a module's bindings.

For `dir/name.wirram` (path relative to the source root) it writes

  dir/name.wirram-shared.h / .cc   constants, enums with their text, stream
                                   and trace forms, union tags, the `_Data`
                                   wire form of every record and union with
                                   its Validate, the container rules, and
                                   the data views
  dir/name.wirram.h / .cc          in-memory record and union classes with
                                   their holders, Clone / Equals / Hash /
                                   trace forms, their StructTraits and
                                   UnionTraits, and the serializers

Records, unions, arrays and maps may hold numbers, bools, enums, strings,
records, unions, arrays, maps, handles of every kind (data pipe ends
included), pending endpoints and typemapped types; map keys are numbers,
enums, strings or typemapped records. Interfaces (cpp_interface.py) get
their parameter records, proxies, stubs, validators and test helpers in the
same files. [Native] enums and structs go through a typemap to their C++
type, whose legacy parameter traits write and read it, wherever a type may
stand. [Native] types without a typemap, map keys of generated records
(which have no order) or of records holding handles, and handle kinds the
runtime does not have are refused with a "not supported yet" error at their
location.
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


# Export macro of the module being rendered (with its trailing space), or "",
# and the names of the definitions it marks (None: all of them).
_export = [""]
_export_only = [None]


def export(name=None):
    """The export macro to put before an out-of-line class or function of the
    definition |name| (records, parameter records, unions, enums, interfaces)."""
    if _export_only[0] is not None and name not in _export_only[0]:
        return ""
    return _export[0]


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


def _type_refusal(t):
    """Why a field, element or member type cannot be generated yet, or None.
    Other records are checked where they are declared."""
    for u in _walk_containers(t):
        k = u.kind
        if k in ("enum", "struct") and u.definition.native and _typemap(u) is None:
            return "[Native] %s '%s' without a typemap to its C++ %s" % (
                k, u.definition.full_name, "enum" if k == "enum" else "type")
        if k == "handle" and u.handle_kind not in _HANDLE_VIEWS:
            return "%s fields ('%s'): a handle kind the runtime does not have" % (k, u.spec())
        if k == "map" and u.key.kind == "struct":
            # Generated records have no order; a typemapped key brings its own.
            key = u.key.definition
            if _typemap(u.key) is None:
                return ("a map key of struct '%s' without a typemap to an ordered C++ type"
                        % key.full_name)
            if moves_out(u.key):
                return "a map key of struct '%s', which holds a handle or endpoint" % key.full_name
    return None


def _existing_enum(enum):
    tm = getattr(enum, "typemap", None)
    return tm is not None and tm.existing_enum


def check_supported(module):
    """Raises CompileError listing every construct of |module| that cannot
    be generated yet."""
    u = _Unsupported()
    for e in module.all_enums:
        if _existing_enum(e) and e.typemap.cpp.lstrip(":") != _qualified(e).lstrip(":"):
            u.diagnostics.append(Diagnostic(
                e.typemap.loc, "existing enum '%s' must be the C++ enum '%s', not '%s'"
                % (e.full_name, _qualified(e), e.typemap.cpp)))
    for d in module.definitions:
        if d.kind == "interface":
            for m in d.methods:
                for p in m.params + (m.response or []):
                    why = _type_refusal(p.type)
                    if why:
                        u.add(p.loc, "parameter '%s.%s.%s': %s" % (d.name, m.name, p.name, why))
        elif d.kind == "struct" and not d.native:
            for f in d.fields:
                why = _type_refusal(f.type)
                if why:
                    u.add(f.loc, "field '%s.%s': %s" % (d.name, f.name, why))
        elif d.kind == "union":
            for m in d.members:
                why = _type_refusal(m.type)
                if why:
                    u.add(m.loc, "member '%s.%s': %s" % (d.name, m.name, why))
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


# --- types -------------------------------------------------------------------

_HANDLE_VIEWS = {
    None: "::wirra::HandleDataView",
    "message_pipe": "::wirra::MessagePipeHandleDataView",
    "shared_buffer": "::wirra::SharedBufferHandleDataView",
    "platform": "::wirra::PlatformHandleDataView",
    "data_pipe_consumer": "::wirra::DataPipeConsumerHandleDataView",
    "data_pipe_producer": "::wirra::DataPipeProducerHandleDataView",
}
_HANDLE_USER = {
    None: "::wirra::ScopedHandle",
    "message_pipe": "::wirra::ScopedMessagePipeHandle",
    "shared_buffer": "::wirra::ScopedHandle",
    "platform": "::wirra::PlatformHandle",
    "data_pipe_consumer": "::wirra::ScopedDataPipeConsumerHandle",
    "data_pipe_producer": "::wirra::ScopedDataPipeProducerHandle",
}


# Pending endpoints: wire form and in-memory type.
_ENDPOINT_WIRE = {
    "pending_remote": "::wirra::internal::Interface_Data",
    "pending_receiver": "::wirra::internal::Handle_Data",
    "pending_associated_remote": "::wirra::internal::AssociatedInterface_Data",
    "pending_associated_receiver": "::wirra::internal::AssociatedEndpointHandle_Data",
}
# Views of endpoints as elements of arrays and maps or members of unions.
_ENDPOINT_VIEWS = {
    "pending_remote": "::wirra::PendingRemoteDataView<%s>",
    "pending_receiver": "::wirra::PendingReceiverDataView<%s>",
    "pending_associated_remote": "::wirra::PendingAssociatedRemoteDataView<%s>",
    "pending_associated_receiver": "::wirra::PendingAssociatedReceiverDataView<%s>",
}
_ENDPOINT_USER = {
    "pending_remote": "::wirra::PendingRemote<%s>",
    "pending_receiver": "::wirra::PendingReceiver<%s>",
    "pending_associated_remote": "::wirra::PendingAssociatedRemote<%s>",
    "pending_associated_receiver": "::wirra::PendingAssociatedReceiver<%s>",
}


def is_endpoint(t):
    return t.kind in model.ENDPOINT_KINDS


def moves_out(t):
    """Whether writing |t| moves something out of the value (handles and
    endpoints), so writers take it non-const."""
    return any(u.is_handle_or_endpoint for u in _walk(t, into_typemaps=True))


def endpoint_write_lines(t, value, message, slot, indent="    "):
    """C++ lines moving endpoint |value| into |message| and the wire field
    |slot| (an lvalue expression)."""
    k = t.kind
    if k == "pending_remote":
        return [indent + "{",
                indent + "  auto&& endpoint = %s;" % value,
                indent + "  const uint32_t version = endpoint.version();",
                indent + "  ::wirra::internal::SerializeInterfaceInfo(endpoint.PassPipe(), version, %s, &%s);"
                % (message, slot),
                indent + "}"]
    if k == "pending_receiver":
        return [indent + "::wirra::internal::SerializeHandle(%s.PassPipe(), %s, &%s);"
                % (value, message, slot)]
    if k == "pending_associated_remote":
        return [indent + "{",
                indent + "  auto&& endpoint = %s;" % value,
                indent + "  const uint32_t version = endpoint.version();",
                indent + "  ::wirra::internal::SerializeAssociatedInterfaceInfo(endpoint.PassHandle(), "
                "version, %s, &%s);" % (message, slot),
                indent + "}"]
    if k == "pending_associated_receiver":
        return [indent + "::wirra::internal::SerializeAssociatedEndpoint(%s.PassHandle(), %s, &%s);"
                % (value, message, slot)]
    raise AssertionError(k)


def endpoint_read_lines(t, slot, message, output, indent="    "):
    """C++ lines taking the endpoint of wire field |slot| out of |message|
    into |output| (a pointer expression); they return false when the
    handle is not a message pipe."""
    k = t.kind
    user = _ENDPOINT_USER[k] % _qualified(t.definition)
    if k in ("pending_remote", "pending_receiver"):
        handle = "%s.handle" % slot if k == "pending_remote" else slot
        out = [indent + "::wirra::ScopedHandle pipe;",
               indent + "if (!::wirra::internal::TakeHandleOfKind(%s, ::wirra::HandleKind::kMessagePipe, "
               "%s, &pipe))" % (handle, message),
               indent + "  return false;"]
        if k == "pending_remote":
            out.append(indent + "const uint32_t version = pipe.is_valid() ? %s.version : 0;" % slot)
            out.append(indent + "*%s = %s(std::move(pipe), version);" % (output, user))
        else:
            out.append(indent + "*%s = %s(std::move(pipe));" % (output, user))
        return out
    handle = "%s.handle" % slot if k == "pending_associated_remote" else slot
    out = [indent + "::wirra::ScopedInterfaceEndpointHandle endpoint;",
           indent + "::wirra::internal::DeserializeAssociatedEndpointHandle(%s, *%s, &endpoint);"
           % (handle, message)]
    if k == "pending_associated_remote":
        out.append(indent + "const uint32_t version = endpoint.is_valid() ? %s.version : 0;" % slot)
        out.append(indent + "*%s = %s(std::move(endpoint), version);" % (output, user))
    else:
        out.append(indent + "*%s = %s(std::move(endpoint));" % (output, user))
    return out


def _typemap(t):
    if t.kind in ("struct", "union", "enum"):
        return getattr(t.definition, "typemap", None)
    return None


def held_inline(struct):
    """Records of plain values only (numbers, bools, enums; also none) are
    held by value with an empty-or-set state; others behind a pointer."""
    return all(f.type.kind in _SCALAR_CPP or f.type.kind == "enum"
               for f in struct.fields)


def _holder(definition):
    """C++ type holding a generated record or union."""
    if definition.kind == "struct" and held_inline(definition):
        return "::wirra::InlinedStructPtr<%s>" % _qualified(definition)
    return "::wirra::StructPtr<%s>" % _qualified(definition)


# A [Native] struct field points to the runtime's record holding the bytes
# and handles of a legacy message, written and read through the parameter
# traits of the C++ type its typemap names.
_NATIVE_STRUCT_VIEW = "::wirra::native::NativeStructDataView"
_NATIVE_STRUCT_DATA = "::wirra::native::internal::NativeStruct_Data"


def _own_types(module):
    """The types of |module|'s fields, members and parameters, with every
    element, key and value type of their containers."""
    types = []
    for d in module.definitions:
        if d.kind == "struct" and not d.native:
            types += [f.type for f in d.fields]
        elif d.kind == "union":
            types += [m.type for m in d.members]
        elif d.kind == "interface":
            for m in d.methods:
                types += [p.type for p in m.params + (m.response or [])]
    return [u for t in types for u in _walk_containers(t)]


def uses_native_structs(module):
    """Whether a field, member or parameter of |module| is or holds a
    [Native] struct."""
    return any(u.kind == "struct" and u.definition.native for u in _own_types(module))


def native_enum_element_headers(module):
    """Headers of the C++ enums of [Native] enums held in containers: their
    element views, in the shared half, name the C++ enum."""
    out = []
    for t in _own_types(module):
        if t.kind in ("array", "map"):
            for u in (t.element,) if t.kind == "array" else (t.key, t.value):
                if _native_enum(u):
                    out += [h for h in _typemap(u).headers if h not in out]
    return out


def _native_enum(t):
    return t.kind == "enum" and t.definition.native


def view_type(t):
    """The data-view type naming |t| on the wire (nullability aside)."""
    k = t.kind
    if k in _SCALAR_CPP:
        return _SCALAR_CPP[k]
    if _native_enum(t):
        return "::wirra::NativeEnumDataView<%s>" % _typemap(t).cpp
    if k == "enum":
        return _qualified(t.definition)
    if k == "string":
        return "::wirra::StringDataView"
    if k == "struct" and t.definition.native:
        return _NATIVE_STRUCT_VIEW
    if k in ("struct", "union"):
        return _qualified(t.definition, "DataView")
    if k == "array":
        return "::wirra::ArrayDataView<%s>" % view_type(t.element)
    if k == "map":
        return "::wirra::MapDataView<%s, %s>" % (view_type(t.key), view_type(t.value))
    if k == "handle":
        return _HANDLE_VIEWS[t.handle_kind]
    if k in _ENDPOINT_VIEWS:
        return _ENDPOINT_VIEWS[k] % _qualified(t.definition)
    raise AssertionError(k)


def user_type(t):
    """The in-memory C++ type of a field, element or member of type |t|."""
    k = t.kind
    tm = _typemap(t)
    if tm is not None:
        return tm.field_type(t.nullable)
    if k in _SCALAR_CPP:
        base = _SCALAR_CPP[k]
    elif k == "enum":
        base = _qualified(t.definition)
    elif k == "string":
        base = "std::string"
    elif k in ("struct", "union"):
        return _holder(t.definition)
    elif k == "array":
        base = "std::vector<%s>" % user_type(t.element)
    elif k == "map":
        base = "base::flat_map<%s, %s>" % (user_type(t.key), user_type(t.value))
    elif k == "handle":
        return _HANDLE_USER[t.handle_kind]
    elif k in _ENDPOINT_USER:
        return _ENDPOINT_USER[k] % _qualified(t.definition)
    else:
        raise AssertionError(k)
    return "std::optional<%s>" % base if t.nullable else base


def wire_type(t, in_union=False):
    """The wire form of |t| as a record member, array element or union slot."""
    k = t.kind
    if k in _SCALAR_CPP:
        return _SCALAR_CPP[k]
    if k == "enum":
        return "int32_t"
    if k == "string":
        return "::wirra::internal::Pointer<::wirra::internal::String_Data>"
    if k == "struct" and t.definition.native:
        return "::wirra::internal::Pointer<%s>" % _NATIVE_STRUCT_DATA
    if k == "struct":
        return "::wirra::internal::Pointer<%s>" % _qualified_data(t.definition)
    if k == "union":
        if in_union:
            return "::wirra::internal::Pointer<%s>" % _qualified_data(t.definition)
        return _qualified_data(t.definition)
    if k == "array":
        return "::wirra::internal::Pointer<::wirra::internal::Array_Data<%s>>" % wire_type(t.element)
    if k == "map":
        return "::wirra::internal::Pointer<::wirra::internal::Map_Data<%s, %s>>" % (
            wire_type(t.key), wire_type(t.value))
    if k == "handle":
        return "::wirra::internal::Handle_Data"
    if k in _ENDPOINT_WIRE:
        return _ENDPOINT_WIRE[k]
    raise AssertionError(k)


def _walk(t, seen=None, into_typemaps=False):
    """|t| and every type reachable from it (through containers and the
    fields of generated records and unions; with |into_typemaps| also
    through the IDL fields of typemapped ones, which the mapped C++ type
    carries all the same)."""
    if seen is None:
        seen = set()
    yield t
    if t.kind == "array":
        yield from _walk(t.element, seen, into_typemaps)
    elif t.kind == "map":
        yield from _walk(t.key, seen, into_typemaps)
        yield from _walk(t.value, seen, into_typemaps)
    elif t.kind in ("struct", "union") and (into_typemaps or _typemap(t) is None):
        d = t.definition
        if id(d) in seen or getattr(d, "native", False):
            return
        seen.add(id(d))
        for f in (d.fields if d.kind == "struct" else d.members):
            yield from _walk(f.type, seen, into_typemaps)


def _walk_containers(t):
    yield t
    if t.kind == "array":
        yield from _walk_containers(t.element)
    elif t.kind == "map":
        yield from _walk_containers(t.key)
        yield from _walk_containers(t.value)


def is_copyable(t):
    for u in _walk(t):
        tm = _typemap(u)
        if tm is not None:
            if tm.move_only:
                return False
            continue
        if u.is_handle_or_endpoint:
            return False
        if u.kind == "union":
            return False
        if u.kind == "struct" and not held_inline(u.definition):
            return False
    return True


def is_clonable(t):
    for u in _walk(t):
        tm = _typemap(u)
        if tm is not None and tm.move_only:
            return False
        if u.is_handle_or_endpoint:
            return False
    return True


def is_comparable(t):
    return all(not u.is_handle_or_endpoint for u in _walk(t, into_typemaps=True))


def _is_hash_field(t):
    return (t.kind in _SCALAR_CPP or t.kind == "enum") and (
        _typemap(t) is None or _typemap(t).existing_enum)


def _camel(name):
    return "".join(p[:1].upper() + p[1:] for p in name.split("_"))


def _tag_name(member):
    return "k" + _camel(member.name)


# --- container validation parameters -----------------------------------------

class ParamsTable:
    """One constant ContainerValidateParams per distinct rule."""

    def __init__(self):
        self.rows = []          # (name, text)
        self.by_key = {}

    def _row(self, key, text):
        if key not in self.by_key:
            name = "kValidateParams%d" % len(self.rows)
            self.by_key[key] = name
            self.rows.append((name, text % name))
        return self.by_key[key]

    def for_container(self, t):
        """Name of the rule of array, map or string |t|, or None for the
        all-zero rule."""
        if t.kind == "string":
            return None
        if t.kind == "array":
            e = t.element
            element = self.for_container(e) if e.kind in ("array", "map") else None
            enum = None
            if e.kind == "enum" and e.definition.validated:
                enum = "&%s::Validate" % _qualified_data(e.definition)
            expected = t.length or 0
            nullable = bool(e.nullable)
            if not expected and not nullable and not element and not enum:
                return None
            key = ("array", expected, nullable, element, enum)
            text = ("constexpr ::wirra::internal::ContainerValidateParams %%s{%du, %s, nullptr, %s, %s};"
                    % (expected, "true" if nullable else "false",
                       "&" + element if element else "nullptr", enum or "nullptr"))
            return self._row(key, text)
        if t.kind == "map":
            from ..model import Type
            keys = self.for_container(Type("array", element=t.key))
            values = self.for_container(Type("array", element=t.value))
            key = ("map", keys, values)
            text = ("constexpr ::wirra::internal::ContainerValidateParams %%s{0u, false, %s, %s, nullptr};"
                    % ("&" + keys if keys else "&::wirra::internal::kDefaultContainerValidateParams",
                       "&" + values if values else "&::wirra::internal::kDefaultContainerValidateParams"))
            return self._row(key, text)
        raise AssertionError(t.kind)

    def ref(self, t):
        name = self.for_container(t)
        return "&" + name if name else "&::wirra::internal::kDefaultContainerValidateParams"


def _value_checks(t, member, index, params, guard="", in_union=False):
    """C++ lines checking one field or union member |member| of type |t|
    (1-based |index| for unexpected nulls)."""
    out = []
    k = t.kind

    def check(expr):
        out.append("  if (%s!%s)" % (guard, expr))
        out.append("    return false;")

    if k == "enum":
        if t.definition.validated:
            check("%s::Validate(%s, context)" % (_qualified_data(t.definition), member))
    elif k in ("string", "array", "map"):
        if not t.nullable:
            check("::wirra::internal::ValidatePointerNonNullable(%s, %d, context)" % (member, index))
        check("::wirra::internal::ValidateContainerPointer(%s, context, %s)"
              % (member, params.ref(t)))
    elif k == "struct" or (k == "union" and in_union):
        if not t.nullable:
            check("::wirra::internal::ValidatePointerNonNullable(%s, %d, context)" % (member, index))
        check("::wirra::internal::ValidateStructPointer(%s, context)" % member)
    elif k == "union":
        if not t.nullable:
            check("::wirra::internal::ValidateInlinedUnionNonNullable(%s, %d, context)"
                  % (member, index))
        check("::wirra::internal::ValidateInlinedUnion(%s, context)" % member)
    elif k == "handle" or k in model.ENDPOINT_KINDS:
        if not t.nullable:
            check("::wirra::internal::ValidateHandleOrInterfaceNonNullable(%s, %d, context)"
                  % (member, index))
        check("::wirra::internal::ValidateHandleOrInterface(%s, context)" % member)
    return out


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


def record_data_decl(spec):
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


def record_data_def(spec, params):
    s = spec.layout
    name = spec.name
    out = []
    if export(name):
        out += ["%s_Data::%s_Data() {" % (name, name),
                "  ::wirra::internal::WriteStructHeader(this, kSize, kVersion);",
                "}", ""]
    out += ["// static",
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
    for f in spec.struct.fields:            # declaration order
        checks += _value_checks(f.type, "object->%s" % cpp_name(f.name), f.index, params,
                                _version_guard(f))
    if checks:
        out.append("  [[maybe_unused]] const auto* object = static_cast<const %s_Data*>(data);"
                   % name)
        out.extend(checks)
    out.append("  return true;")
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


def record_class_decl(spec):
    st = spec.struct
    name = spec.name
    caps = _struct_capabilities(st)
    out = ["class %s%s {" % (export(name), name), " public:",
           "  using DataView = %sDataView;" % name,
           "  using Data_ = internal::%s_Data;" % name]
    for e in st.enums:
        out.append("  using %s = %s;" % (e.name, e.flat_name))
    for c in st.constants:
        out.append("  " + constant_declaration(c, "static constexpr"))
    out.append("")
    out.append("  template <typename... Args>")
    out.append("  static %sPtr New(Args&&... args) {" % name)
    out.append("    return %sPtr::New(std::forward<Args>(args)...);" % name)
    out.append("  }")
    out.append("")
    out.append("  %s();" % name)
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


def union_data_decl(spec):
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


def union_class_decl(spec):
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


# --- files -------------------------------------------------------------------

_HEADER_NOTE = "// Generated by tools/wirram_bindings from %s. Do not edit."


def _open_ns(ns):
    return "namespace %s {" % ns


def _close_ns(ns):
    return "}  // namespace %s" % ns


class CppGenerator:
    name = "cpp"

    def __init__(self, root=None, export_macro=None, export_header=None, export_only=None):
        self.root = root or os.getcwd()
        if bool(export_macro) != bool(export_header):
            raise ValueError("an export macro needs its header, and the reverse")
        if export_only is not None and not export_macro:
            raise ValueError("an export list needs an export macro")
        self.export_macro = export_macro
        self.export_header = export_header
        # Names of the definitions that carry the macro (None: every one).
        self.export_only = None if export_only is None else frozenset(export_only)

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

    def _typemaps_used(self, module):
        seen = []
        for d in module.definitions:
            if d.kind == "struct" and not d.native:
                types = [f.type for f in d.fields]
            elif d.kind == "union":
                types = [m.type for m in d.members]
            elif d.kind == "interface":
                types = [p.type for m in d.methods for p in m.params + (m.response or [])]
            else:
                continue
            for t in types:
                for u in _walk(t):
                    tm = _typemap(u)
                    if tm is not None and tm not in seen:
                        seen.append(tm)
        return seen

    def render(self, module, layouts):
        """{relative path: text} of the four files of |module|."""
        _export[0] = self.export_macro + " " if self.export_macro else ""
        _export_only[0] = self.export_only
        try:
            return self._render(module, layouts)
        finally:
            _export[0] = ""
            _export_only[0] = None

    def exportable_names(self, module, layouts):
        """Names an export list may give for |module|: its records, parameter
        and reply records, unions, enums and interfaces."""
        from . import cpp_interface as ci
        names = {e.flat_name for e in module.all_enums}
        names |= {s.name for s in module.structs}
        names |= {u.flat_name for u in module.unions}
        for i in module.interfaces:
            names.add(i.name)
            names |= {sp.name for sp in ci.params_records(i, layouts)}
        return names

    def _render(self, module, layouts):
        check_supported(module)
        from . import cpp_interface as ci
        rel = module_relative_path(module, self.root)
        paths = self.outputs(module)
        ns = _namespace(module)
        enums = [e for e in module.all_enums if not e.native]
        # Enums written by hand elsewhere get only their validators here.
        declared = [e for e in enums if not _existing_enum(e)]
        structs = [s for s in module.structs if not s.native]
        specs = [RecordSpec(s, layouts[s.name]) for s in structs]
        unions = [UnionSpec(u) for u in module.unions]
        interfaces = module.interfaces
        # Parameter records: wire form, validator and data view like records.
        pspecs = [sp for i in interfaces for sp in ci.params_records(i, layouts)]
        note = _HEADER_NOTE % rel
        params = ParamsTable()

        # Shared header: enums, wire forms, validators, data views.
        h = [note, "", "#ifndef " + _guard(paths["shared_h"]),
             "#define " + _guard(paths["shared_h"]), "",
             "#include <stddef.h>", "#include <stdint.h>", "",
             "#include <array>", "#include <iosfwd>", "#include <optional>",
             "#include <string>", "#include <string_view>", "#include <utility>", "",
             '#include "base/trace_event/strandel/traced_value.h"',
             '#include "wirra/public/cpp/bindings/array_data_view.h"',
             '#include "wirra/public/cpp/bindings/lib/array_internal.h"',
             '#include "wirra/public/cpp/bindings/lib/associated_endpoint_serialization.h"',
             '#include "wirra/public/cpp/bindings/lib/bindings_internal.h"',
             '#include "wirra/public/cpp/bindings/lib/data_pipe_serialization.h"',
             '#include "wirra/public/cpp/bindings/lib/handle_serialization.h"',
             '#include "wirra/public/cpp/bindings/lib/map_data_internal.h"',
             '#include "wirra/public/cpp/bindings/lib/native_enum_serialization.h"',
             '#include "wirra/public/cpp/bindings/lib/serialization.h"',
             '#include "wirra/public/cpp/bindings/lib/validation_context.h"',
             '#include "wirra/public/cpp/bindings/lib/validation_util.h"',
             '#include "wirra/public/cpp/bindings/message.h"',
             '#include "wirra/public/cpp/bindings/pending_associated_receiver.h"',
             '#include "wirra/public/cpp/bindings/pending_associated_remote.h"',
             '#include "wirra/public/cpp/bindings/pending_receiver.h"',
             '#include "wirra/public/cpp/bindings/pending_remote.h"',
             '#include "wirra/public/cpp/system/handle.h"']
        if uses_native_structs(module):
            h.append('#include "wirra/public/cpp/bindings/lib/native_struct_serialization.h"')
        for inc in self._import_headers(module, "shared_h"):
            h.append('#include "%s"' % inc)
        if self.export_header:
            h.append('#include "%s"' % self.export_header)
        for e in enums:
            if _existing_enum(e):
                for inc in e.typemap.headers:
                    h.append('#include "%s"' % inc)
        for inc in native_enum_element_headers(module):
            h.append('#include "%s"' % inc)
        h += ["", _open_ns(ns)]
        for i in interfaces:
            h.append("class %s;" % i.name)
        if interfaces:
            h.append("")
        for c in module.constants:
            h.append(constant_declaration(c))
        if module.constants:
            h.append("")
        for e in declared:
            h.append(enum_declaration(e))
            h.append("")
            h.append(enum_functions_decl(e))
            h.append("")
        for us in unions:
            h.append(union_tag_decl(us))
            h.append("")
        h.append(_close_ns(ns))
        h += ["", _open_ns(ns + "::internal")]
        for e in enums:
            h.append("")
            h.append(enum_data_decl(e))
        for i in interfaces:
            if i.methods:
                h.append("")
                h.append(ci.shared_constants(i))
        if specs or unions or pspecs:
            h.append("")
        for sp in specs + pspecs:
            h.append("class %s_Data;" % sp.name)
        for us in unions:
            h.append("class %s_Data;" % us.name)
        for us in unions:
            h.append("")
            h.append(union_data_decl(us))
        for sp in specs + pspecs:
            h.append("")
            h.append(record_data_decl(sp))
        for i in interfaces:
            h.append("")
            h.append(ci.validation_table(i))
        h += ["", _close_ns(ns + "::internal"), ""]
        h.append(_open_ns(ns))
        for sp in specs + pspecs:
            h.append("class %sDataView;" % sp.name)
        for us in unions:
            h.append("class %sDataView;" % us.name)
        for us in unions:
            h.append("")
            h.append(union_view_decl(us))
        for sp in specs + pspecs:
            h.append("")
            h.append(record_view_decl(sp))
        for item in unions + specs + pspecs:
            defs = (union_view_defs(item) if isinstance(item, UnionSpec)
                    else record_view_defs(item))
            if defs:
                h.append("")
                h.append(defs)
        h += ["", _close_ns(ns), "",
              "#endif  // " + _guard(paths["shared_h"]), ""]

        # Shared source.
        functions = []
        for us in unions:
            functions.append(union_data_def(us, params))
        for sp in specs + pspecs:
            functions.append(record_data_def(sp, params))
        c = [note, "", '#include "%s"' % paths["shared_h"], "",
             "#include <iterator>", "#include <ostream>", "#include <utility>", "",
             '#include "base/strings/stringprintf.h"', "", _open_ns(ns)]
        for e in declared:
            c.append("")
            c.append(enum_functions_def(e))
        c += ["", _close_ns(ns), "", _open_ns(ns + "::internal")]
        if params.rows:
            c += ["", "namespace {", ""]
            c += [text for _, text in params.rows]
            c += ["", "}  // namespace"]
        for fn in functions:
            c.append("")
            c.append(fn)
        c += ["", _close_ns(ns + "::internal"), ""]

        # Bindings header.
        typemaps = self._typemaps_used(module)
        b = [note, "", "#ifndef " + _guard(paths["bindings_h"]),
             "#define " + _guard(paths["bindings_h"]), "",
             "#include <stddef.h>", "#include <stdint.h>", "",
             "#include <array>", "#include <memory>", "#include <optional>",
             "#include <string>", "#include <utility>", "#include <variant>",
             "#include <vector>", "",
             '#include "%s"' % paths["shared_h"]]
        for inc in self._import_headers(module, "bindings_h"):
            b.append('#include "%s"' % inc)
        b += ['#include "base/check.h"',
              '#include "base/containers/flat_map.h"',
              '#include "base/trace_event/strandel/traced_field.h"',
              '#include "base/trace_event/strandel/traced_value.h"',
              '#include "wirra/public/cpp/bindings/array_data_view.h"',
              '#include "wirra/public/cpp/bindings/lib/handle_serialization.h"',
              '#include "wirra/public/cpp/bindings/lib/message_fragment.h"',
              '#include "wirra/public/cpp/bindings/lib/serialization.h"',
              '#include "wirra/public/cpp/bindings/lib/value_util.h"',
              '#include "wirra/public/cpp/bindings/message.h"',
              '#include "wirra/public/cpp/bindings/struct_ptr.h"',
              '#include "wirra/public/cpp/bindings/traits.h"']
        if interfaces:
            b += ['#include "base/functional/callback.h"',
                  '#include "wirra/public/cpp/bindings/associated_receiver.h"',
                  '#include "wirra/public/cpp/bindings/associated_remote.h"',
                  '#include "wirra/public/cpp/bindings/interface_endpoint_client.h"',
                  '#include "wirra/public/cpp/bindings/message_receiver.h"',
                  '#include "wirra/public/cpp/bindings/receiver.h"',
                  '#include "wirra/public/cpp/bindings/remote.h"']
        extra = []
        for tm in typemaps:
            for inc in tm.headers + tm.traits_headers:
                if inc not in extra:
                    extra.append(inc)
        for inc in extra:
            b.append('#include "%s"' % inc)
        b += ["", _open_ns(ns)]
        for sp in specs:
            b.append("class %s;" % sp.name)
            b.append("using %sPtr = %s;" % (sp.name, _holder(sp.struct)))
        for us in unions:
            b.append("class %s;" % us.name)
            b.append("using %sPtr = %s;" % (us.name, _holder(us.union)))
        # Records held by value come first: other classes hold them whole.
        ordered = ([sp for sp in specs if held_inline(sp.struct)] + unions +
                   [sp for sp in specs if not held_inline(sp.struct)])
        for item in ordered:
            b.append("")
            b.append(union_class_decl(item) if isinstance(item, UnionSpec)
                     else record_class_decl(item))
        for i in interfaces:
            b.append("")
            b.append(ci.interface_class_decl(i))
        for i in interfaces:
            b.append("")
            b.append(ci.helper_classes_decl(i))
        b += ["", _close_ns(ns)]
        if specs or unions:
            b += ["", _open_ns("wirra")]
            for item in unions + specs:
                b.append("")
                b.append(union_traits_decl(item) if isinstance(item, UnionSpec)
                         else record_traits_decl(item))
            b += ["", _close_ns("wirra"), "", _open_ns("wirra::internal")]
            for item in unions + specs:
                b.append("")
                b.append(union_serializer_decl(item) if isinstance(item, UnionSpec)
                         else record_serializer_decl(item))
            b += ["", _close_ns("wirra::internal")]
        b += ["", "#endif  // " + _guard(paths["bindings_h"]), ""]

        # Bindings source.
        d = [note, "", '#include "%s"' % paths["bindings_h"], "",
             "#include <memory>", "#include <utility>", ""]
        if interfaces:
            d += ['#include "base/debug/alias.h"',
                  '#include "base/functional/bind.h"',
                  '#include "base/location.h"',
                  '#include "base/run_loop.h"',
                  '#include "base/trace_event/trace_event.h"',
                  '#include "wirra/public/cpp/bindings/lib/send_message.h"',
                  '#include "wirra/public/cpp/bindings/lib/validation_errors.h"', ""]
        d.append(_open_ns(ns))
        for item in unions + specs:
            d.append("")
            d.append(union_class_def(item) if isinstance(item, UnionSpec)
                     else record_class_def(item))
        for i in interfaces:
            d.append("")
            d.append(ci.interface_source(i, rel))
        d += ["", _close_ns(ns), ""]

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
