"""C++ generation, types: the wire, view and in-memory C++ types of IDL types,
typemaps, handle and endpoint fields, and the check that a module uses only
what the generator supports."""

from .. import model
from ..errors import CompileError, Diagnostic
from .cpp_common import _existing_enum, _qualified, _qualified_data, _SCALAR_CPP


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


# The interface argument of an endpoint that names none: the runtime's
# untyped holders (wirra::UntypedPendingRemote, UntypedPendingReceiver).
_UNTYPED_INTERFACE = "::wirra::UntypedInterface"


def _endpoint_interface(t):
    return _UNTYPED_INTERFACE if t.definition is None else _qualified(t.definition)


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
    user = _ENDPOINT_USER[k] % _endpoint_interface(t)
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


def nested_enum_alias(e):
    """The class member naming nested enum |e|: the generated enum, or the
    C++ enum a [Native] one is typemapped to (none without a typemap)."""
    if e.native:
        tm = getattr(e, "typemap", None)
        return None if tm is None else "  using %s = %s;" % (e.name, tm.cpp)
    return "  using %s = %s;" % (e.name, e.flat_name)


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
        return _ENDPOINT_VIEWS[k] % _endpoint_interface(t)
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
        return _ENDPOINT_USER[k] % _endpoint_interface(t)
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
    # Strings fold in through the foundation's 64-bit string hash.
    if t.kind == "string":
        return not t.nullable
    return (t.kind in _SCALAR_CPP or t.kind == "enum") and (
        _typemap(t) is None or _typemap(t).existing_enum)


def _camel(name):
    return "".join(p[:1].upper() + p[1:] for p in name.split("_"))


def _tag_name(member):
    return "k" + _camel(member.name)
