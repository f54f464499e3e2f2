"""Code generators. Each takes resolved modules and writes files.

The C++ generator (bindings half and shared half) plugs in here: implement
`Generator.generate` in a module of this package and register it in
GENERATORS; the driver's `generate` subcommand looks it up by name.
"""


class Generator:
    """What the driver hands a generator.

    generate(module, layouts, out_dir) writes the generated files of one
    module and returns their paths. `module` is a model.Module (with imports,
    typemaps, message names and IPC hashes already assigned); `layouts` maps
    each record name (struct names and "<Interface>_<Method>_Params" /
    "..._ResponseParams") to its layout.RecordLayout.
    """

    name = None

    def generate(self, module, layouts, out_dir):
        raise NotImplementedError


class CppGenerator(Generator):
    """Placeholder for the C++ bindings generator."""

    name = "cpp"

    def generate(self, module, layouts, out_dir):
        raise NotImplementedError("C++ generation is not implemented yet")


GENERATORS = {g.name: g for g in (CppGenerator,)}
