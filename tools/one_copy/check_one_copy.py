#!/usr/bin/env python3
"""Checks that no loaded library carries a copy of a stand-in.

Usage: check_one_copy.py --nm NM --standin LIB... [--other LIB...]
       check_one_copy.py --nm NM --readelf READELF --importer LIB --provider DEP
                         --function NAME...

Stand-ins are the shared libraries that replace outside libraries; the
others are the deliverables (and anything else loaded beside them). Two
rules, over every C++ symbol a library defines (its full symbol table,
local symbols included):

  1. A symbol that a stand-in defines strongly (out-of-line code or data)
     is defined by no other library. A deliverable linked with a static copy
     of a stand-in breaks this, even if the copy is hidden.
  2. No writable data symbol (globals, function-local statics, class
     statics) is defined by two libraries, whatever its owner: such state
     would be split in two. Template and inline code and constants may be
     duplicated; they hold no state. Names in anonymous namespaces are
     distinct per source file and are not compared.

Symbols of the C++ runtime and of outside Debian libraries (std, gnu_cxx,
abseil) and compiler-made tables (vtables, typeinfo, guard variables) are
outside the rules. Exits 1 with the offending symbols listed.

Windows DLLs (.dll, .exe) are read the same way, with the toolchain's nm:
each carries its own copy of the compiler's runtime (ignored), a function
it imports appears as a local jump to its import slot (`__imp_<name>`) and
is not a copy, and inline and template code lies in COMDAT sections (a
".text$<name>" section symbol), the counterpart of the weak definitions.

With --importer LIB --provider DEP --function NAME... (NAME a demangled
signature as `nm -C` prints it), a third rule instead: LIB takes each NAME
from DEP rather than carrying a copy. DEP exports every NAME, LIB needs DEP
(DT_NEEDED), LIB's dynamic symbol table references every NAME undefined,
and LIB defines none of them (its full symbol table). For Windows files
(with --objdump): DEP's export table names every NAME, LIB's import table
names DEP's DLL and every NAME under it (so the loader maps the one DEP the
process has), and LIB defines none of them but as the jump to its import
slot.
"""

import argparse
import collections
import os
import subprocess
import sys

# The export table of a Windows DLL, as the export-set check reads it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "export_set"))
from check_export_set import pe_exported_raw  # noqa: E402

STRONG_TYPES = set("TDBR")
WRITABLE_SECTIONS = (".data", ".bss", ".tdata", ".tbss")
IGNORED_PREFIXES = ("_ZNSt", "_ZNKSt", "_ZSt", "_ZN9__gnu_cxx", "_ZNK9__gnu_cxx",
                    "_ZN4absl", "_ZNK4absl", "_ZT", "_ZGV", "_ZZNSt", "_ZZNKSt")


PE_IGNORED_PREFIXES = ("_ZN10__cxxabiv1", "_ZGTt", "_ZTh", "_ZTv", "_ZTc", "_ZNSs", "_ZNKSs", "_ZNSbIw",
                       "_ZNKSbIw")


def is_pe(path):
    return path.lower().endswith((".dll", ".exe"))


def defined_symbols(nm, path):
    """Returns {symbol: (type letter, section)} of the C++ symbols `path`
    defines, without those of anonymous namespaces (one per source file)."""
    out = subprocess.run([nm, "--defined-only", "--format=sysv", path], check=True,
                         capture_output=True, text=True).stdout
    rows = [[p.strip() for p in line.split("|")] for line in out.splitlines()]
    rows = [r for r in rows if len(r) == 7]
    pe = is_pe(path)
    imported, comdat = set(), {}
    if pe:
        imported = {r[0][len("__imp_"):] for r in rows if r[0].startswith("__imp_")}
        # A COMDAT item's section symbol: its kind tells code, constants and data.
        comdat = {r[0].split("$", 1)[1]: r[0].split("$", 1)[0] for r in rows
                  if r[0].startswith(".") and "$" in r[0]}
    symbols = {}
    for name, _, kind, _, _, _, section in rows:
        if not name.startswith("_Z") or name.startswith(IGNORED_PREFIXES):
            continue
        if pe:
            if name in imported or name.startswith(PE_IGNORED_PREFIXES):
                continue
            if name in comdat:
                # Like a weak definition: duplicated by design; its section
                # (.data, .bss) still says whether it holds state.
                kind = "W" if comdat[name] == ".text" else "V"
        if "12_GLOBAL__N_1" in name:
            continue
        symbols[name] = (kind, section)
    if not symbols:
        raise SystemExit(f"{path}: no C++ symbols read (stripped, or not a library?)")
    return symbols


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), check=True,
                             capture_output=True, text=True).stdout
        return out.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return names


def report(problems):
    for title, names in problems:
        print(title + (":" if names else ""))
        for name in demangle(names[:40]):
            print("    " + name)
        if len(names) > 40:
            print(f"    ... and {len(names) - 40} more")


def demangled_kinds(nm, path, *flags):
    """Returns {demangled name: set of nm type letters} of `path`."""
    out = subprocess.run([nm, "-C", *flags, path], check=True, capture_output=True,
                         text=True).stdout
    kinds = collections.defaultdict(set)
    for line in out.splitlines():
        # "<16 hex digits or blanks> <type> <name>"
        if len(line) > 19:
            kinds[line[19:]].add(line[17])
    return kinds


def pe_imports(objdump, path):
    """Returns {lower-case DLL name: set of mangled names} of `path`'s import table."""
    out = subprocess.run([objdump, "-p", path], check=True, capture_output=True,
                         text=True).stdout
    imports, current = {}, None
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("DLL Name:"):
            current = imports.setdefault(line.split(":", 1)[1].strip().lower(), set())
        elif current is not None and line and line[0] in "0123456789abcdef":
            # "<vma> <hint> <name>"
            parts = line.split()
            if len(parts) == 3:
                current.add(parts[2])
        elif not line:
            current = None
    return imports


def elf_import_tables(args):
    """(LIB needs DEP, what DEP exports, what LIB imports, what LIB defines),
    demangled, from ELF symbol tables and LIB's dynamic section."""
    lib, dep = args.importer, args.provider
    exported = demangled_kinds(args.nm, dep, "-D", "--defined-only")
    dynamic = demangled_kinds(args.nm, lib, "-D")
    out = subprocess.run([args.readelf, "-d", lib], check=True, capture_output=True,
                         text=True).stdout
    needed = {line.split("[", 1)[1].rstrip("]") for line in out.splitlines()
              if "(NEEDED)" in line}
    return (os.path.basename(dep) in needed,
            {n for n, kinds in exported.items() if "T" in kinds},
            {n for n, kinds in dynamic.items() if "U" in kinds},
            set(demangled_kinds(args.nm, lib, "--defined-only")))


def pe_import_tables(args):
    """The same from DEP's export table, LIB's import table (the names it
    takes from DEP's DLL) and LIB's symbol table."""
    lib, dep = args.importer, args.provider
    imports = pe_imports(args.objdump, lib)
    dep_name = os.path.basename(dep).lower()
    # A function taken from a DLL is a local jump to its import slot; only a
    # definition without that slot is a copy.
    symbols = subprocess.run([args.nm, "--defined-only", "--format=just-symbols", lib],
                             check=True, capture_output=True, text=True).stdout.split()
    slots = {s[len("__imp_"):] for s in symbols if s.startswith("__imp_")}
    return (dep_name in imports,
            set(demangle(pe_exported_raw(args.objdump, dep))),
            set(demangle(sorted(imports.get(dep_name, ())))),
            set(demangle([s for s in symbols if s not in slots and s.startswith("_Z")])))


def import_problems(args):
    lib, dep = args.importer, args.provider
    tables = pe_import_tables if args.objdump else elf_import_tables
    loads, exported, imported, defined = tables(args)
    problems = []
    if not loads:
        problems.append((f"{lib} does not need {dep}", []))
    checks = ((lambda n: n not in exported, f"{dep} does not export"),
              (lambda n: n not in imported, f"{lib} does not import"),
              (lambda n: n in defined, f"{lib} carries its own copy of"))
    for failed, title in checks:
        names = [n for n in args.function if failed(n)]
        if names:
            problems.append((title, names))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("--objdump", help="read Windows files' import and export tables")
    parser.add_argument("--standin", nargs="+")
    parser.add_argument("--other", nargs="*", default=[])
    parser.add_argument("--importer")
    parser.add_argument("--provider")
    parser.add_argument("--function", nargs="+", default=[])
    args = parser.parse_args()

    if args.importer:
        if not args.provider or not args.function:
            parser.error("--importer needs --provider and --function")
        problems = import_problems(args)
        report(problems)
        if problems:
            return 1
        print(f"one copy: {args.importer} imports {len(args.function)} functions")
        return 0
    if not args.standin:
        parser.error("--standin or --importer is required")

    libs = list(dict.fromkeys(args.standin + args.other))
    tables = {lib: defined_symbols(args.nm, lib) for lib in libs}

    problems = []
    for standin in args.standin:
        strong = {s for s, (k, _) in tables[standin].items() if k in STRONG_TYPES}
        for lib in libs:
            if lib == standin:
                continue
            copied = sorted(strong & tables[lib].keys())
            if copied:
                problems.append((f"{lib} carries {len(copied)} symbols of {standin}", copied))

    owners = collections.defaultdict(list)
    for lib in libs:
        for s, (_, section) in tables[lib].items():
            if section.startswith(WRITABLE_SECTIONS) and not section.startswith(".data.rel.ro"):
                owners[s].append(lib)
    split = sorted(s for s, where in owners.items() if len(where) > 1)
    if split:
        problems.append(("state defined in more than one library", split))

    report(problems)
    if problems:
        return 1
    print(f"one copy: {len(args.standin)} stand-ins, {len(args.other)} other libraries")
    return 0


if __name__ == "__main__":
    sys.exit(main())
