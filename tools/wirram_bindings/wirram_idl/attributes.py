"""The attributes the language knows, where each may appear and its value."""

import re

ALL_TARGETS = frozenset(["module", "import", "struct", "field", "union",
                         "member", "enum", "enumval", "interface", "method",
                         "param", "const"])

_UUID = re.compile(r"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-"
                   r"[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$")

# name -> (targets, value kind); value kind None means a flag without value.
KNOWN = {
    "Sync": (frozenset(["method"]), None),
    "NoInterrupt": (frozenset(["method"]), None),
    "CreationFlags": (frozenset(["method"]), "uint32"),
    "Stable": (frozenset(["struct", "union", "enum", "interface"]), None),
    "Uuid": (frozenset(["interface"]), "uuid"),
    "EnableIf": (ALL_TARGETS - {"module"}, "name"),
    "EnableIfNot": (ALL_TARGETS - {"module"}, "name"),
    "MinVersion": (frozenset(["field", "param", "method", "enumval", "member"]),
                   "uint32"),
    "Extensible": (frozenset(["enum", "union"]), None),
    "Default": (frozenset(["enumval", "member"]), None),
    "Native": (frozenset(["struct", "enum"]), None),
}

TARGET_NAMES = {
    "module": "a module", "import": "an import", "struct": "a struct",
    "field": "a struct field", "union": "a union", "member": "a union member",
    "enum": "an enum", "enumval": "an enum value",
    "interface": "an interface", "method": "a method",
    "param": "a parameter", "const": "a constant",
}


def check(attrs, target, sink):
    """Checks an AST attribute list; returns {name: value} (True for flags)."""
    out = {}
    for a in attrs:
        if a.name not in KNOWN:
            sink.error(a.loc, "unknown attribute '%s'" % a.name)
            continue
        targets, kind = KNOWN[a.name]
        if a.name in out:
            sink.error(a.loc, "duplicate attribute '%s'" % a.name)
            continue
        if target not in targets:
            sink.error(a.loc, "attribute '%s' is not allowed on %s"
                       % (a.name, TARGET_NAMES[target]))
            continue
        if kind is None:
            if a.value_kind is not None:
                sink.error(a.value_loc, "attribute '%s' takes no value" % a.name)
                continue
            out[a.name] = True
        elif a.value_kind is None:
            sink.error(a.loc, "attribute '%s' needs a value" % a.name)
        elif kind == "uint32":
            if a.value_kind != "int" or not 0 <= a.value < 2 ** 32:
                sink.error(a.value_loc, "attribute '%s' needs an unsigned "
                           "32-bit integer" % a.name)
            else:
                out[a.name] = a.value
        elif kind == "uuid":
            if a.value_kind != "string" or not _UUID.match(a.value):
                sink.error(a.value_loc, "attribute 'Uuid' needs a string of "
                           "the form \"xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx\"")
            else:
                out[a.name] = a.value.lower()
        elif kind == "name":
            if a.value_kind != "name":
                sink.error(a.value_loc, "attribute '%s' needs a feature name"
                           % a.name)
            else:
                out[a.name] = a.value
    return out


def enabled(attrs, features):
    """Whether an AST element survives [EnableIf] / [EnableIfNot]."""
    for a in attrs:
        if a.value_kind != "name":
            continue
        if a.name == "EnableIf" and a.value not in features:
            return False
        if a.name == "EnableIfNot" and a.value in features:
            return False
    return True
