"""Typemaps: IDL structs, unions and enums carried as hand-written C++ types.

A typemap file is JSON:

  {
    "types": [
      {
        "wirram": "gfx.wirram.Size",          full IDL name (required)
        "cpp": "::gfx::Size",                 C++ type (required)
        "headers": ["ui/gfx/geometry/size.h"],
        "traits_headers": ["ui/gfx/wirram/geometry_wirram_traits.h"],
        "move_only": false,                   no copy: passed and stored by move
        "copyable_pass_by_value": false,      passed by value, not const ref
        "nullable_is_same_type": false,       a nullable field uses the type
                                              itself (null = its empty state,
                                              e.g. a ref-counted pointer)
                                              instead of std::optional<T>
        "default_constructible": true,
        "hashable": false,
        "existing_enum": false                an enum only: the C++ enum is
                                              hand-written under the name the
                                              generator would give it (cpp),
                                              declared by |headers|; the
                                              generator validates it by the
                                              IDL values and declares nothing
      }
    ]
  }

Only "wirram" and "cpp" are required; unknown keys are errors.
"""

import json

from .errors import CompileError, Diagnostic, SourceLocation

_BOOL_KEYS = {
    "move_only": False,
    "copyable_pass_by_value": False,
    "nullable_is_same_type": False,
    "default_constructible": True,
    "hashable": False,
    "existing_enum": False,
}
_LIST_KEYS = ("headers", "traits_headers")


class Typemap:
    def __init__(self, wirram, cpp, headers, traits_headers, options, loc):
        self.wirram = wirram
        self.cpp = cpp
        self.headers = headers
        self.traits_headers = traits_headers
        self.loc = loc
        for k, v in options.items():
            setattr(self, k, v)

    def field_type(self, nullable):
        """The C++ type of a field or parameter of the mapped type."""
        if nullable and not self.nullable_is_same_type:
            return "std::optional<%s>" % self.cpp
        return self.cpp

    def to_json(self):
        out = {"wirram": self.wirram, "cpp": self.cpp, "headers": self.headers,
               "traits_headers": self.traits_headers}
        for k in _BOOL_KEYS:
            out[k] = getattr(self, k)
        return out


def _line_of(text, needle):
    i = text.find(needle)
    if i < 0:
        return 1
    return text.count("\n", 0, i) + 1


def parse_typemap(text, path):
    """Parses a typemap file; returns a list of Typemap (nothing resolved)."""
    try:
        data = json.loads(text)
    except json.JSONDecodeError as e:
        raise CompileError.at(SourceLocation(path, e.lineno, e.colno),
                              "invalid JSON: %s" % e.msg)
    top = SourceLocation(path, 1, 1)
    if not isinstance(data, dict) or set(data) != {"types"} or \
            not isinstance(data["types"], list):
        raise CompileError.at(top, "a typemap file is an object with one key, "
                              "\"types\", holding a list")
    errors = []
    out = []
    for i, entry in enumerate(data["types"]):
        where = "types[%d]" % i
        if not isinstance(entry, dict):
            errors.append(Diagnostic(top, "%s must be an object" % where))
            continue
        name = entry.get("wirram")
        loc = SourceLocation(path, _line_of(text, json.dumps(name))
                             if isinstance(name, str) else 1, 1)

        def bad(message):
            errors.append(Diagnostic(loc, "%s: %s" % (where, message)))

        unknown = sorted(set(entry) - {"wirram", "cpp"} - set(_BOOL_KEYS) -
                         set(_LIST_KEYS))
        if unknown:
            bad("unknown key '%s'" % unknown[0])
            continue
        if not isinstance(name, str) or not name:
            bad("\"wirram\" must be a full IDL type name")
            continue
        cpp = entry.get("cpp")
        if not isinstance(cpp, str) or not cpp.strip():
            bad("\"cpp\" must be a C++ type")
            continue
        lists = {}
        for k in _LIST_KEYS:
            v = entry.get(k, [])
            if not isinstance(v, list) or not all(isinstance(h, str) for h in v):
                bad("\"%s\" must be a list of strings" % k)
                break
            lists[k] = v
        else:
            options = {}
            for k, default in _BOOL_KEYS.items():
                v = entry.get(k, default)
                if not isinstance(v, bool):
                    bad("\"%s\" must be true or false" % k)
                    break
                options[k] = v
            else:
                if options["move_only"] and options["copyable_pass_by_value"]:
                    bad("a move-only type cannot be copyable_pass_by_value")
                    continue
                out.append(Typemap(name, cpp.strip(), lists["headers"],
                                   lists["traits_headers"], options, loc))
    if errors:
        raise CompileError(errors)
    return out


def load_typemap_file(path):
    try:
        with open(path, encoding="utf-8") as fh:
            text = fh.read()
    except OSError as e:
        raise CompileError.at(SourceLocation(path, None, None),
                              "cannot read typemap: %s" % e.strerror)
    return parse_typemap(text, path)


def apply(typemaps, symbols, if_loaded=()):
    """Attaches typemaps to the definitions they name (symbols: full name ->
    definition of every loaded module). Those of |if_loaded| (typemaps that
    come with imported modules) apply where their type is loaded and are
    skipped otherwise; the others must name a loaded type."""
    errors = []
    seen = {}
    optional = set(id(tm) for tm in if_loaded)
    for tm in list(typemaps) + list(if_loaded):
        d = symbols.get(tm.wirram)
        if d is None and id(tm) in optional:
            continue
        if d is None:
            errors.append(Diagnostic(tm.loc, "typemap for unknown type '%s'"
                                     % tm.wirram))
            continue
        if d.kind not in ("struct", "union", "enum"):
            errors.append(Diagnostic(tm.loc, "'%s' is %s %s; only structs, "
                                     "unions and enums can be typemapped"
                                     % (tm.wirram, "an" if d.kind[0] in "aeiou"
                                        else "a", d.kind)))
            continue
        if tm.existing_enum and d.kind != "enum":
            errors.append(Diagnostic(tm.loc, "'%s' is not an enum; only enums "
                                     "can be existing_enum" % tm.wirram))
            continue
        if d.kind == "enum" and (tm.move_only or tm.nullable_is_same_type):
            errors.append(Diagnostic(tm.loc, "enum '%s' cannot be move_only "
                                     "or nullable_is_same_type" % tm.wirram))
            continue
        first = seen.get(tm.wirram)
        if first is not None and id(tm) in optional and first.cpp == tm.cpp:
            # Two imported modules that both declare a native type map it to
            # the same C++ type: the first mapping holds, with the headers of
            # both.
            for key in _LIST_KEYS:
                merged = getattr(first, key)
                merged.extend(h for h in getattr(tm, key) if h not in merged)
            continue
        if tm.wirram in seen:
            errors.append(Diagnostic(tm.loc, "duplicate typemap for '%s' "
                                     "(first at %s)" % (tm.wirram,
                                                        seen[tm.wirram].loc)))
            continue
        seen[tm.wirram] = tm
        d.module.typemaps[tm.wirram] = tm
        d.typemap = tm
    if errors:
        raise CompileError(errors)
