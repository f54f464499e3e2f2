"""C++ generation of the validation parameters of arrays and maps."""

from .. import model
from .cpp_common import _qualified_data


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
