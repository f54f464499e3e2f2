"""Loading, name resolution and semantic checks: AST -> model.Module."""

import os

from . import ast
from . import attributes
from . import model
from . import naming
from .errors import CompileError, DiagnosticSink, SourceLocation
from .parser import parse


# [EnableIf] / [EnableIfNot] pruning, done before anything else looks at a file.

def _prune(items, features):
    return [i for i in items if attributes.enabled(i.attributes, features)]


def filter_enabled(file_ast, features):
    f = file_ast
    f.imports = _prune(f.imports, features)
    f.definitions = _prune(f.definitions, features)
    for d in f.definitions:
        if isinstance(d, ast.StructDecl):
            if d.fields is not None:
                d.fields = _prune(d.fields, features)
            d.enums = _prune(d.enums, features)
            d.consts = _prune(d.consts, features)
            nested = d.enums
        elif isinstance(d, ast.UnionDecl):
            d.members = _prune(d.members, features)
            nested = []
        elif isinstance(d, ast.InterfaceDecl):
            d.methods = _prune(d.methods, features)
            for m in d.methods:
                m.params = _prune(m.params, features)
                if m.response is not None:
                    m.response = _prune(m.response, features)
            d.enums = _prune(d.enums, features)
            d.consts = _prune(d.consts, features)
            nested = d.enums
        elif isinstance(d, ast.EnumDecl):
            nested = [d]
        else:
            nested = []
        for e in nested:
            if e.values is not None:
                e.values = _prune(e.values, features)
    return f


class Loader:
    """Loads .wirram files with their imports; each file is built once."""

    def __init__(self, include_dirs=(), features=()):
        self.include_dirs = list(include_dirs)
        self.features = frozenset(features)
        self._by_path = {}        # real path -> model.Module
        self._stack = []          # real paths being loaded (cycle detection)
        self.all_symbols = {}     # full name -> definition, every loaded file

    def load_file(self, path):
        return self._load(path, None)

    def load_text(self, text, path):
        return self._load(path, text)

    @property
    def modules(self):
        return list(self._by_path.values())

    def _load(self, path, text, import_loc=None):
        real = os.path.realpath(path)
        if real in self._by_path:
            return self._by_path[real]
        if real in self._stack:
            chain = self._stack[self._stack.index(real):] + [real]
            raise CompileError.at(import_loc, "import cycle: %s" % " -> ".join(
                os.path.basename(p) for p in chain))
        if text is None:
            try:
                with open(path, encoding="utf-8") as fh:
                    text = fh.read()
            except OSError as e:
                raise CompileError.at(
                    import_loc or SourceLocation(path, None, None),
                    "cannot read file: %s" % e.strerror)
        file_ast = filter_enabled(parse(text, path), self.features)
        self._stack.append(real)
        try:
            imported = []
            seen = {}
            for imp in file_ast.imports:
                target = self._find_import(imp, path)
                treal = os.path.realpath(target)
                if treal in seen:
                    raise CompileError.at(imp.loc, "duplicate import of '%s'"
                                          % imp.path)
                seen[treal] = imp
                imported.append(self._load(target, None, imp.loc))
        finally:
            self._stack.pop()
        module = ModuleBuilder(file_ast, imported, self).build()
        self._by_path[real] = module
        return module

    def _find_import(self, imp, importer):
        candidates = [os.path.join(d, imp.path) for d in self.include_dirs]
        candidates.append(os.path.join(os.path.dirname(importer), imp.path))
        for c in candidates:
            if os.path.isfile(c):
                return c
        searched = []
        for c in candidates:
            d = os.path.dirname(c) or "."
            if d not in searched:
                searched.append(d)
        raise CompileError.at(imp.loc, "cannot find import '%s' (searched %s)"
                              % (imp.path, ", ".join(searched)))


_BUILTIN_KINDS = frozenset(["bool", "string"]) | model.NUMBER_KINDS


class ModuleBuilder:
    def __init__(self, file_ast, imported, loader):
        self.ast = file_ast
        self.loader = loader
        self.sink = DiagnosticSink()
        self.module = model.Module(file_ast.module.name, file_ast.path)
        self.module.imports = imported
        self.visible = {}
        for m in imported:
            self.visible.update(m.symbols)
        self._const_state = {}

    # Entry point.

    def build(self):
        attributes.check(self.ast.module.attributes, "module", self.sink)
        for imp in self.ast.imports:
            attributes.check(imp.attributes, "import", self.sink)
        decls = []
        for d in self.ast.definitions:
            obj = self.declare(d, None)
            if obj is not None:
                decls.append((d, obj))
                self.module.definitions.append(obj)
        for d, obj in decls:
            self.resolve(d, obj)
        self.sink.raise_if_any()
        self.loader.all_symbols.update(self.module.symbols)
        return self.module

    # Declaration.

    def register(self, obj):
        name = obj.full_name
        prior = self.visible.get(name)
        if prior is not None:
            self.sink.error(obj.loc, "duplicate definition of '%s' (first "
                            "defined at %s)" % (name, prior.loc))
            return False
        self.visible[name] = obj
        self.module.symbols[name] = obj
        return True

    def declare(self, d, parent):
        m = self.module
        if isinstance(d, ast.StructDecl):
            obj = model.Struct(m, d.name, d.loc,
                               attributes.check(d.attributes, "struct", self.sink))
        elif isinstance(d, ast.UnionDecl):
            obj = model.Union(m, d.name, d.loc,
                              attributes.check(d.attributes, "union", self.sink))
        elif isinstance(d, ast.EnumDecl):
            obj = model.Enum(m, d.name, d.loc,
                             attributes.check(d.attributes, "enum", self.sink),
                             parent)
        elif isinstance(d, ast.InterfaceDecl):
            obj = model.Interface(m, d.name, d.loc, attributes.check(
                d.attributes, "interface", self.sink))
        elif isinstance(d, ast.ConstDecl):
            obj = model.Constant(m, d.name, d.loc, attributes.check(
                d.attributes, "const", self.sink), None, None, parent)
            obj.decl = d
        else:
            raise AssertionError(d)
        if not self.register(obj):
            return None
        if isinstance(d, (ast.StructDecl, ast.InterfaceDecl)):
            for e in d.enums:
                nested = self.declare(e, obj)
                if nested is not None:
                    obj.enums.append(nested)
                    nested.decl = e
            for c in d.consts:
                nested = self.declare(c, obj)
                if nested is not None:
                    obj.constants.append(nested)
        return obj

    # Lookup.

    def scopes(self, parent):
        parts = self.module.name.split(".")
        prefixes = [".".join(parts[:i]) for i in range(len(parts), -1, -1)]
        if parent is not None:
            prefixes.insert(0, parent.full_name)
        return prefixes

    def lookup(self, name, parent):
        for p in self.scopes(parent):
            full = "%s.%s" % (p, name) if p else name
            if full in self.visible:
                return self.visible[full]
        return None

    def not_found(self, name, parent, loc, what):
        hint = ""
        for p in self.scopes(parent):
            full = "%s.%s" % (p, name) if p else name
            d = self.loader.all_symbols.get(full)
            if d is not None:
                hint = " ('%s' is declared in %s, which this file does not " \
                       "import)" % (full, d.module.path)
                break
        self.sink.error(loc, "unknown %s '%s'%s" % (what, name, hint))

    # Types.

    def resolve_type(self, spec, parent, container=False):
        """Returns a model.Type, or None after reporting an error."""
        k = spec.kind
        if k == "builtin":
            if spec.nullable and spec.name != "string":
                self.sink.error(spec.loc, "type '%s' cannot be nullable; "
                                "declare a separate presence flag" % spec.name)
                return None
            return model.Type(spec.name, spec.nullable)
        if k == "array":
            element = self.resolve_type(spec.element, parent, True)
            if element is None:
                return None
            return model.Type("array", spec.nullable, element=element,
                              length=spec.length)
        if k == "map":
            key = self.resolve_type(spec.key, parent, True)
            value = self.resolve_type(spec.value, parent, True)
            if key is None or value is None:
                return None
            if key.nullable or not (key.kind in model.NUMBER_KINDS or
                                    key.kind in ("string", "enum", "struct")):
                self.sink.error(spec.key.loc, "map key type must be a number, "
                                "an enum, a string or a struct, not '%s'"
                                % key.spec())
                return None
            return model.Type("map", spec.nullable, key=key, value=value)
        if k == "handle":
            return model.Type("handle", spec.nullable,
                              handle_kind=spec.handle_kind)
        if k == "endpoint":
            if spec.name is None:
                return model.Type(spec.endpoint, spec.nullable)
            d = self.lookup(spec.name, parent)
            if d is None:
                self.not_found(spec.name, parent, spec.loc, "interface")
                return None
            if d.kind != "interface":
                self.sink.error(spec.loc, "'%s' is not an interface" % spec.name)
                return None
            return model.Type(spec.endpoint, spec.nullable, definition=d)
        d = self.lookup(spec.name, parent)
        if d is None:
            self.not_found(spec.name, parent, spec.loc, "type")
            return None
        if d.kind == "interface":
            self.sink.error(spec.loc, "interface '%s' is not a value type; use "
                            "pending_remote<%s> or pending_receiver<%s>"
                            % (spec.name, spec.name, spec.name))
            return None
        if d.kind == "const":
            self.sink.error(spec.loc, "'%s' is a constant, not a type"
                            % spec.name)
            return None
        if d.kind == "enum" and spec.nullable:
            self.sink.error(spec.loc, "enum type '%s' cannot be nullable; "
                            "declare a separate presence flag" % spec.name)
            return None
        return model.Type(d.kind, spec.nullable, definition=d)

    # Values.

    def named_value(self, name, parent, loc):
        """A constant or an enum value named in a value position."""
        d = self.lookup(name, parent)
        if d is not None and d.kind == "const":
            return self.const_value(d)
        if "." in name:
            prefix, last = name.rsplit(".", 1)
            e = self.lookup(prefix, parent)
            if e is not None and e.kind == "enum":
                for v in e.values:
                    if v.name == last:
                        return model.ConstValue("enum", v)
                self.sink.error(loc, "enum '%s' has no value '%s'"
                                % (prefix, last))
                return None
        self.not_found(name, parent, loc, "constant")
        return None

    def value_for(self, vast, type_, parent, what):
        """Checks a literal or named value against a type; ConstValue or None."""
        loc = vast.loc
        k = type_.kind
        if vast.kind == "default":
            if k == "struct" and not type_.nullable:
                return model.ConstValue("default", None)
            self.sink.error(loc, "'default' is only allowed for non-nullable "
                            "struct fields")
            return None
        if k == "enum":
            if vast.kind != "name":
                self.sink.error(loc, "%s of enum type '%s' must name one of "
                                "its values" % (what, type_.definition.name))
                return None
            for v in type_.definition.values:
                if v.name == vast.value:
                    return model.ConstValue("enum", v)
            if "." not in vast.value and not isinstance(
                    self.lookup(vast.value, parent), model.Constant):
                self.sink.error(loc, "'%s' is not a value of enum '%s'"
                                % (vast.value, type_.definition.name))
                return None
            cv = self.named_value(vast.value, parent, loc)
            if cv is None:
                return None
            if cv.kind != "enum" or cv.value.enum is not type_.definition:
                self.sink.error(loc, "'%s' is not a value of enum '%s'"
                                % (vast.value, type_.definition.name))
                return None
            return cv
        if vast.kind == "name":
            cv = self.named_value(vast.value, parent, loc)
            if cv is None:
                return None
        else:
            cv = model.ConstValue(vast.kind, vast.value)
        if k in model.INTEGER_KINDS:
            if cv.kind != "int":
                self.sink.error(loc, "%s of type '%s' must be an integer"
                                % (what, k))
                return None
            lo, hi = model.SIGNED_RANGES[k]
            if not lo <= cv.value <= hi:
                self.sink.error(loc, "%s %d does not fit in '%s'"
                                % (what, cv.value, k))
                return None
            return cv
        if k in model.FLOAT_KINDS:
            if cv.kind not in ("int", "float"):
                self.sink.error(loc, "%s of type '%s' must be a number"
                                % (what, k))
                return None
            return model.ConstValue("float", float(cv.value))
        if k == "bool":
            if cv.kind != "bool":
                self.sink.error(loc, "%s of type 'bool' must be true or false"
                                % what)
                return None
            return cv
        if k == "string":
            if cv.kind != "string":
                self.sink.error(loc, "%s of type 'string' must be a string"
                                % what)
                return None
            return cv
        self.sink.error(loc, "a value of type '%s' cannot have a %s"
                        % (type_.spec(), what))
        return None

    def const_value(self, const):
        state = self._const_state.get(const)
        if state == "busy":
            self.sink.error(const.loc, "constant '%s' is defined in terms of itself"
                            % const.name)
            return None
        if state is not None or const.module is not self.module:
            return const.value
        self._const_state[const] = "busy"
        d = const.decl
        t = self.resolve_type(d.type, const.parent)
        value = None
        if t is not None:
            if not (t.kind in _BUILTIN_KINDS) or t.nullable:
                self.sink.error(d.type.loc, "constant '%s' must have a bool, "
                                "number or string type" % const.name)
            else:
                value = self.value_for(d.value, t, const.parent, "value")
        const.type = t
        const.value = value
        self._const_state[const] = "done"
        return value

    # Resolution of each kind of definition.

    def resolve(self, d, obj):
        if isinstance(d, ast.StructDecl):
            for e in obj.enums:
                self.resolve_enum(e.decl, e)
            for c in obj.constants:
                self.const_value(c)
            self.resolve_struct(d, obj)
        elif isinstance(d, ast.UnionDecl):
            self.resolve_union(d, obj)
        elif isinstance(d, ast.EnumDecl):
            self.resolve_enum(d, obj)
        elif isinstance(d, ast.InterfaceDecl):
            for e in obj.enums:
                self.resolve_enum(e.decl, e)
            for c in obj.constants:
                self.const_value(c)
            self.resolve_interface(d, obj)
        elif isinstance(d, ast.ConstDecl):
            self.const_value(obj)

    def resolve_enum(self, d, enum):
        if d.values is None:
            if not enum.native:
                self.sink.error(d.loc, "enum '%s' has no body; only [Native] "
                                "enums may omit it" % d.name)
            return
        if enum.native:
            self.sink.error(d.loc, "[Native] enum '%s' must not have a body"
                            % d.name)
            return
        if not d.values:
            self.sink.error(d.loc, "enum '%s' declares no values" % d.name)
            return
        by_name = {}
        next_value = 0
        for vd in d.values:
            attrs = attributes.check(vd.attributes, "enumval", self.sink)
            alias_of = None
            if vd.value is None:
                number = next_value
            elif vd.value.kind == "int":
                number = vd.value.value
            elif vd.value.kind == "name" and vd.value.value in by_name:
                alias_of = by_name[vd.value.value]
                number = alias_of.value
            elif vd.value.kind == "name":
                cv = self.named_value(vd.value.value, enum.parent, vd.value.loc)
                if cv is None:
                    continue
                if cv.kind == "enum":
                    number = cv.value.value
                elif cv.kind == "int":
                    number = cv.value
                else:
                    self.sink.error(vd.value.loc, "enum value must be an "
                                    "integer")
                    continue
            else:
                self.sink.error(vd.value.loc, "enum value must be an integer")
                continue
            if not -2 ** 31 <= number < 2 ** 31:
                self.sink.error(vd.loc, "value %d of '%s' does not fit in int32"
                                % (number, vd.name))
                continue
            if vd.name in by_name:
                self.sink.error(vd.loc, "duplicate value name '%s' in enum '%s'"
                                % (vd.name, d.name))
                continue
            v = model.EnumValue(enum, vd.name, number, attrs, vd.loc, alias_of)
            by_name[vd.name] = v
            enum.values.append(v)
            next_value = number + 1
            if v.is_default:
                if not enum.extensible:
                    self.sink.error(vd.loc, "[Default] is only allowed in "
                                    "[Extensible] enums")
                elif enum.default_value is not v:
                    self.sink.error(vd.loc, "enum '%s' has more than one "
                                    "[Default] value" % d.name)

    def fields(self, decls, parent, target, owner_desc, allow_ordinals=True):
        """Resolves fields or parameters; checks names, ordinals, versions."""
        out = []
        names = {}
        for i, fd in enumerate(decls):
            attrs = attributes.check(fd.attributes, target, self.sink)
            if fd.name in names:
                self.sink.error(fd.loc, "duplicate %s '%s' in %s"
                                % (_WHAT[target], fd.name, owner_desc))
                continue
            t = self.resolve_type(fd.type, parent)
            names[fd.name] = True
            if t is None:
                continue
            default = None
            if fd.default is not None:
                default = self.value_for(fd.default, t, parent,
                                         "default value")
            out.append(model.Field(fd.name, t, len(out) + 1, fd.ordinal,
                                   attrs.get("MinVersion", 0), default, attrs,
                                   fd.loc))
            out[-1].ordinal_loc = fd.ordinal_loc
        if not allow_ordinals:
            return out
        explicit = [f for f in out if f.ordinal is not None]
        if explicit and len(explicit) != len(out):
            missing = next(f for f in out if f.ordinal is None)
            self.sink.error(missing.loc, "%s '%s' has no ordinal; in %s either "
                            "every %s has one or none does"
                            % (_WHAT[target], missing.name, owner_desc,
                               _WHAT[target]))
            return out
        if explicit:
            seen = {}
            for f in out:
                if f.ordinal in seen:
                    self.sink.error(f.ordinal_loc, "duplicate ordinal @%d in %s "
                                    "(also used by '%s')" % (
                                        f.ordinal, owner_desc,
                                        seen[f.ordinal].name))
                elif f.ordinal >= len(out):
                    self.sink.error(f.ordinal_loc, "ordinal @%d is out of range: "
                                    "the %ss of %s are numbered 0 to %d"
                                    % (f.ordinal, _WHAT[target], owner_desc,
                                       len(out) - 1))
                seen.setdefault(f.ordinal, f)
        else:
            for f in out:
                f.ordinal = f.index - 1
        self.check_versions(out, owner_desc)
        return out

    def check_versions(self, fields, owner_desc):
        previous = None
        for f in sorted(fields, key=lambda f: f.ordinal):
            if previous is not None and f.min_version < previous.min_version:
                self.sink.error(f.loc, "[MinVersion] of '%s' (%d) is lower than "
                                "that of the earlier '%s' (%d) in %s"
                                % (f.name, f.min_version, previous.name,
                                   previous.min_version, owner_desc))
            if f.min_version > 0 and not (f.type.is_scalar or f.type.nullable):
                self.sink.error(f.loc, "'%s' has [MinVersion] and must "
                                "therefore be nullable or of a scalar type"
                                % f.name)
            previous = f

    def resolve_struct(self, d, struct):
        if d.fields is None:
            if not struct.native:
                self.sink.error(d.loc, "struct '%s' has no body; only [Native] "
                                "structs may omit it" % d.name)
            return
        if struct.native:
            self.sink.error(d.loc, "[Native] struct '%s' must not have a body"
                            % d.name)
            return
        struct.fields = self.fields(d.fields, struct, "field",
                                    "struct '%s'" % d.name)
        nested = {e.name: e for e in struct.enums + struct.constants}
        for f in struct.fields:
            if f.name in nested:
                self.sink.error(f.loc, "field '%s' has the name of a definition "
                                "nested in struct '%s'" % (f.name, d.name))

    def resolve_union(self, d, union):
        if not d.members:
            self.sink.error(d.loc, "union '%s' declares no members" % d.name)
            return
        union.members = self.fields(d.members, None, "member",
                                    "union '%s'" % d.name, allow_ordinals=False)
        defaults = [m for m in union.members if m.attributes.get("Default")]
        if defaults and not union.extensible:
            self.sink.error(defaults[0].loc, "[Default] is only allowed in "
                            "[Extensible] unions")
        elif len(defaults) > 1:
            self.sink.error(defaults[1].loc, "union '%s' has more than one "
                            "[Default] member" % d.name)

    def resolve_interface(self, d, interface):
        names = {}
        ordinals = {}
        next_ordinal = 0
        for i, md in enumerate(d.methods):
            attrs = attributes.check(md.attributes, "method", self.sink)
            if md.name in names:
                self.sink.error(md.loc, "duplicate method '%s' in interface '%s'"
                                % (md.name, d.name))
                continue
            names[md.name] = True
            ordinal = next_ordinal if md.ordinal is None else md.ordinal
            if ordinal in ordinals:
                self.sink.error(md.ordinal_loc or md.loc, "duplicate ordinal @%d "
                                "for method '%s' (also used by '%s')"
                                % (ordinal, md.name, ordinals[ordinal]))
            ordinals.setdefault(ordinal, md.name)
            next_ordinal = ordinal + 1
            desc = "method '%s'" % md.name
            params = self.fields(md.params, interface, "param", desc)
            response = None
            if md.response is not None:
                response = self.fields(md.response, interface, "param",
                                       "the reply of %s" % desc)
            if attrs.get("Sync") and md.response is None:
                self.sink.error(md.loc, "[Sync] method '%s' must have a reply"
                                % md.name)
            if attrs.get("NoInterrupt") and not attrs.get("Sync"):
                self.sink.error(md.loc, "[NoInterrupt] needs [Sync] on method "
                                "'%s'" % md.name)
            interface.methods.append(model.Method(
                interface, md.name, len(interface.methods), ordinal, params,
                response, attrs, md.loc))
        for name, enum in ((e.name, e) for e in interface.enums):
            if name in names:
                self.sink.error(enum.loc, "enum '%s' has the name of a method "
                                "of interface '%s'" % (name, d.name))
        naming.assign(interface, self.sink)


_WHAT = {"field": "field", "member": "member", "param": "parameter"}
