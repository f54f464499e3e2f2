#!/usr/bin/env python3
"""Driver of the wirram IDL compiler.

  wirram_bindings.py check [-I DIR]... [--typemap FILE]... [--typemap-if-loaded FILE]... FILE...
      parse and validate; print errors as "file:line:col: error: text"
  wirram_bindings.py layout [-I DIR]... FILE
      print the computed layout of every record, union, enum and method
      of FILE as JSON
  wirram_bindings.py generate --generator NAME --out DIR [--root DIR]
                               [-I DIR]... [--export-macro M --export-header H
                               [--export-only NAME]...] FILE...
      run a code generator (see wirram_idl/generators) over each FILE;
      generated files go to DIR under FILE's path relative to --root
      (default: the current directory), and print one path per line

  --typemap FILE applies a typemap whose every entry must name a loaded
  type; --typemap-if-loaded FILE (the typemaps of imported modules) applies
  the entries whose type is loaded and skips the others.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from wirram_idl import layout, typemap  # noqa: E402
from wirram_idl.compiler import Loader  # noqa: E402
from wirram_idl.errors import CompileError  # noqa: E402
from wirram_idl.generators import GENERATORS  # noqa: E402


def _load(args, paths):
    loader = Loader(args.include, args.enable)
    modules = [loader.load_file(p) for p in paths]
    maps = []
    for tm in args.typemap:
        maps.extend(typemap.load_typemap_file(tm))
    optional = []
    for tm in args.typemap_if_loaded:
        if tm not in args.typemap:
            optional.extend(typemap.load_typemap_file(tm))
    typemap.apply(maps, loader.all_symbols, optional)
    return modules


def main(argv=None):
    parser = argparse.ArgumentParser(prog="wirram_bindings.py")
    sub = parser.add_subparsers(dest="command", required=True)

    def common(p):
        p.add_argument("-I", dest="include", action="append", default=[],
                       metavar="DIR", help="directory searched for imports")
        p.add_argument("--typemap", action="append", default=[],
                       metavar="FILE", help="typemap JSON file")
        p.add_argument("--typemap-if-loaded", action="append", default=[],
                       metavar="FILE",
                       help="typemap JSON file applied to the loaded types only")
        p.add_argument("--enable", action="append", default=[],
                       metavar="FEATURE", help="feature for [EnableIf]")

    p = sub.add_parser("check", help="parse and validate files")
    common(p)
    p.add_argument("files", nargs="+")
    p = sub.add_parser("layout", help="print record layouts as JSON")
    common(p)
    p.add_argument("file")
    p = sub.add_parser("generate", help="generate code")
    common(p)
    p.add_argument("--generator", required=True, choices=sorted(GENERATORS))
    p.add_argument("--out", required=True, metavar="DIR")
    p.add_argument("--root", default=None, metavar="DIR",
                   help="source root that generated include paths start at")
    p.add_argument("--export-macro", default=None, metavar="MACRO",
                   help="macro marking the generated out-of-line classes and "
                        "functions for export from a shared library")
    p.add_argument("--export-header", default=None, metavar="PATH",
                   help="header defining the export macro (include path)")
    p.add_argument("--export-only", action="append", default=None, metavar="NAME",
                   help="mark only this definition (record, parameter record, union, "
                        "enum or interface) for export; repeatable")
    p.add_argument("--refuse-oversized-arrays", action="store_true",
                   help="messages of the interfaces refuse an array above its width's "
                        "element limit (logged, never sent) instead of ending the process")
    p.add_argument("files", nargs="+")
    args = parser.parse_args(argv)
    if args.command == "generate" and bool(args.export_macro) != bool(args.export_header):
        parser.error("--export-macro and --export-header go together")
    if args.command == "generate" and args.export_only and not args.export_macro:
        parser.error("--export-only needs --export-macro")

    try:
        if args.command == "check":
            _load(args, args.files)
        elif args.command == "layout":
            (module,) = _load(args, [args.file])
            json.dump(layout.module_to_json(module), sys.stdout, indent=2)
            sys.stdout.write("\n")
        else:
            modules = _load(args, args.files)
            generator = GENERATORS[args.generator](root=args.root,
                                                   export_macro=args.export_macro,
                                                   export_header=args.export_header,
                                                   export_only=args.export_only,
                                                   refuse_oversized_arrays=args.refuse_oversized_arrays)
            if args.export_only:
                known = set()
                for module in modules:
                    known |= generator.exportable_names(module, layout.module_layouts(module))
                unknown = sorted(set(args.export_only) - known)
                if unknown:
                    print("error: --export-only names no definition of the files: %s"
                          % ", ".join(unknown), file=sys.stderr)
                    return 1
            for module in modules:
                for path in generator.generate(module, layout.module_layouts(module),
                                               args.out):
                    print(path)
    except CompileError as e:
        for d in e.diagnostics:
            print(d, file=sys.stderr)
        return 1
    except NotImplementedError as e:
        print("error: %s" % e, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
