"""Code generators. Each takes resolved modules and writes files.

generate(module, layouts, out_dir) writes the generated files of one module
and returns their paths. `module` is a model.Module (with imports, typemaps,
message names and IPC hashes already assigned); `layouts` maps each record
name (struct names and "<Interface>_<Method>_Params" / "..._ResponseParams")
to its layout.RecordLayout. Generators are constructed with the source root
(`root`), against which generated include paths are computed.
"""

from .cpp import CppGenerator

GENERATORS = {g.name: g for g in (CppGenerator,)}
