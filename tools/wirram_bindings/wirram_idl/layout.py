"""Wire layout of records: structs and method parameter records.

Packing rule: fields are taken in packing order (ordinal order, which is
declaration order unless the struct gives ordinals). Each field goes to the
lowest free position after the 8-byte header that is aligned to its
alignment and overlaps nothing placed before; a bool takes one bit, and a
byte whose bits are partly used by earlier bools is a free position for the
next bool (bit 0 first). The record size is the end of the last used byte
rounded up to 8. A versioned record has one size per version that some field
introduces (and version 0): the end of the fields present at that version,
rounded up to 8.
"""

from . import model

HEADER_SIZE = 8
UNION_SIZE = 16
MAP_RECORD_SIZE = 24


def field_encoding(t):
    """(size, alignment, wire kind) of a type held as a record field or
    inline union; bools report size 0 (one bit)."""
    k = t.kind
    if k == "bool":
        return 0, 1, "bit"
    if k in ("int8", "uint8"):
        return 1, 1, "value"
    if k in ("int16", "uint16"):
        return 2, 2, "value"
    if k in ("int32", "uint32", "float"):
        return 4, 4, "value"
    if k in ("int64", "uint64", "double"):
        return 8, 8, "value"
    if k == "enum":
        return 4, 4, "enum"
    if k in ("string", "array", "map", "struct"):
        return 8, 8, "pointer"
    if k == "union":
        return UNION_SIZE, 8, "union"
    if k in ("handle", "pending_receiver"):
        return 4, 4, "handle"
    if k == "pending_associated_receiver":
        return 4, 4, "associated_endpoint"
    if k == "pending_remote":
        return 8, 4, "interface"
    if k == "pending_associated_remote":
        return 8, 4, "associated_interface"
    raise AssertionError(k)


def union_member_encoding(t):
    """How a union member sits in the 8-byte value slot of its union: a
    nested union is the one member kind held out of line."""
    if t.kind == "union":
        return 8, 8, "pointer"
    return field_encoding(t)


def element_width(t):
    """Width of one array (or map key/value array) element."""
    k = t.kind
    if k in ("int8", "uint8"):
        return 1
    if k in ("int16", "uint16"):
        return 2
    if k in ("int32", "uint32", "float", "enum", "handle", "pending_receiver",
             "pending_associated_receiver"):
        return 4
    if k == "union":
        return UNION_SIZE
    if k in ("int64", "uint64", "double", "string", "array", "map", "struct",
             "pending_remote", "pending_associated_remote"):
        return 8
    raise AssertionError(k)


def max_elements(width):
    """Largest element count of an array of the given element width."""
    return (2 ** 32 - 1 - HEADER_SIZE) // width


class FieldLayout:
    def __init__(self, field, offset, bit, size, alignment, wire):
        self.field = field
        self.offset = offset
        self.bit = bit            # None unless a bool
        self.size = size          # 0 for a bool
        self.alignment = alignment
        self.wire = wire

    @property
    def name(self):
        return self.field.name

    @property
    def end(self):
        return self.offset + (self.size or 1)

    def to_json(self):
        f = self.field
        return {
            "name": f.name,
            "index": f.index,
            "ordinal": f.ordinal,
            "offset": self.offset,
            "bit": self.bit,
            "size": self.size,
            "wire": self.wire,
            "type": f.type.spec(),
            "nullable": f.type.nullable,
            "min_version": f.min_version,
        }


class RecordLayout:
    def __init__(self, name, fields):
        self.name = name
        self.fields = fields       # FieldLayout, declaration order
        self.versions = []         # [(version, size)], oldest first

    @property
    def size(self):
        return self.versions[-1][1]

    @property
    def version(self):
        return self.versions[-1][0]

    @property
    def versioned(self):
        return len(self.versions) > 1 or self.version != 0

    def field(self, name):
        for f in self.fields:
            if f.name == name:
                return f
        raise KeyError(name)

    def packed_order(self):
        """Fields in the order of their position in the record."""
        return sorted(self.fields, key=lambda f: (f.offset, f.bit or 0))

    def to_json(self):
        return {
            "name": self.name,
            "size": self.size,
            "version": self.version,
            "versions": [{"version": v, "size": s} for v, s in self.versions],
            "fields": [f.to_json() for f in self.fields],
            "packed_order": [f.name for f in self.packed_order()],
        }


def _round8(n):
    return (n + 7) & ~7


def layout_fields(name, fields):
    """Lays out fields (struct fields or parameters) by the packing rule."""
    used = bytearray()            # per byte: 0 free, 0xff taken, else bool bits

    def taken(i):
        return i < len(used) and used[i] != 0

    placed = {}
    for f in sorted(fields, key=lambda f: f.ordinal):
        size, align, wire = field_encoding(f.type)
        if wire == "bit":
            # A byte takes a bool when it is free or holds only bools with a
            # spare bit; bytes of other fields (and full bool bytes) are 0xff.
            offset = HEADER_SIZE
            while offset < len(used) and used[offset] == 0xff:
                offset += 1
            bits = used[offset] if offset < len(used) else 0
            bit = 0
            while bits & (1 << bit):
                bit += 1
            if offset >= len(used):
                used.extend(b"\0" * (offset + 1 - len(used)))
            used[offset] |= 1 << bit
            placed[f.name] = FieldLayout(f, offset, bit, 0, 1, wire)
            continue
        offset = HEADER_SIZE
        while offset % align:
            offset += 1
        while any(taken(i) for i in range(offset, offset + size)):
            offset += align
        if offset + size > len(used):
            used.extend(b"\0" * (offset + size - len(used)))
        for i in range(offset, offset + size):
            used[i] = 0xff
        placed[f.name] = FieldLayout(f, offset, None, size, align, wire)

    record = RecordLayout(name, [placed[f.name] for f in fields
                                 if f.name in placed])
    versions = sorted(set([0] + [f.min_version for f in fields]))
    for v in versions:
        end = max([HEADER_SIZE] + [p.end for p in record.fields
                                   if p.field.min_version <= v])
        record.versions.append((v, _round8(end)))
    return record


def struct_layout(struct):
    return layout_fields(struct.name, struct.fields)


def params_layout(method):
    return layout_fields(method.params_record_name, method.params)


def response_layout(method):
    if method.response is None:
        return None
    return layout_fields(method.response_record_name, method.response)


def module_layouts(module):
    """Every record of a module: struct name or parameter record name ->
    RecordLayout, in declaration order."""
    out = {}
    for s in module.structs:
        if not s.native:
            out[s.name] = struct_layout(s)
    for i in module.interfaces:
        for m in i.methods:
            out[m.params_record_name] = params_layout(m)
            if m.has_reply:
                out[m.response_record_name] = response_layout(m)
    return out


def _union_json(u):
    members = []
    for m in u.members:
        size, _, wire = union_member_encoding(m.type)
        members.append({"name": m.name, "tag": m.tag, "index": m.index,
                        "type": m.type.spec(), "nullable": m.type.nullable,
                        "wire": wire, "size": size})
    return {"name": u.name, "size": UNION_SIZE, "extensible": u.extensible,
            "members": members}


def _enum_json(e):
    out = {"name": e.flat_name, "full_name": e.full_name, "native": e.native,
           "extensible": e.extensible, "validated": e.validated}
    if not e.native:
        out["values"] = [{"name": v.name, "value": v.value} for v in e.values]
        out["default"] = e.default_value.name if e.default_value else None
    return out


def _method_json(m):
    request = params_layout(m)
    response = response_layout(m)
    return {
        "name": m.name,
        "index": m.index,
        "ordinal": m.ordinal,
        "message_name": m.message_name,
        "ipc_hash": m.ipc_hash,
        "sync": m.sync,
        "no_interrupt": m.no_interrupt,
        "creation_flags": m.creation_flags,
        "request_flags": m.request_flags,
        "sync_request_flags": m.sync_request_flags,
        "request": request.to_json(),
        "response": response.to_json() if response else None,
    }


def module_to_json(module):
    records = []
    for s in module.structs:
        if s.native:
            continue
        r = struct_layout(s).to_json()
        records.append(r)
    return {
        "module": module.name,
        "file": module.path,
        "records": records,
        "unions": [_union_json(u) for u in module.unions],
        "enums": [_enum_json(e) for e in module.all_enums],
        "interfaces": [{
            "name": i.name,
            "wire_name": i.full_name,
            "ordinal_message_names": i.ordinal_message_names,
            "version": i.version,
            "methods": [_method_json(m) for m in i.methods],
        } for i in module.interfaces],
    }
