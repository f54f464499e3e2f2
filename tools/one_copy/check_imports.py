#!/usr/bin/env python3
"""Checks that a library takes functions from another library instead of
carrying its own copy.

Usage: check_imports.py --nm NM --readelf READELF --library LIB --provider DEP
                        --function NAME...

NAME is a demangled function signature as `nm -C` prints it. Passes when
DEP exports every NAME, LIB needs DEP (DT_NEEDED), LIB's dynamic symbol
table references every NAME undefined, and LIB defines none of them (in
its full symbol table, local symbols included). Exits 1 with what is
wrong otherwise.
"""

import argparse
import os
import subprocess
import sys


def symbols(nm, path, *flags):
    out = subprocess.run([nm, "-C", *flags, path], check=True, capture_output=True,
                         text=True).stdout
    result = {}
    for line in out.splitlines():
        parts = line.split(None, 2) if line[:1] not in (" ",) else ["", *line.split(None, 1)]
        if len(parts) == 3:
            result.setdefault(parts[2], set()).add(parts[1])
    return result


def needed(readelf, path):
    out = subprocess.run([readelf, "-d", path], check=True, capture_output=True,
                         text=True).stdout
    return {line.split("[", 1)[1].rstrip("]") for line in out.splitlines()
            if "(NEEDED)" in line}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", required=True)
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--provider", required=True)
    parser.add_argument("--function", nargs="+", required=True)
    args = parser.parse_args()

    lib = os.path.basename(args.library)
    dep = os.path.basename(args.provider)
    provided = symbols(args.nm, args.provider, "-D", "--defined-only")
    dynamic = symbols(args.nm, args.library, "-D")
    defined = symbols(args.nm, args.library, "--defined-only")
    problems = []
    if dep not in needed(args.readelf, args.library):
        problems.append(f"{lib} does not need {dep}")
    for name in args.function:
        if "T" not in provided.get(name, set()):
            problems.append(f"{dep} does not export {name}")
        if "U" not in dynamic.get(name, set()):
            problems.append(f"{lib} does not import {name}")
        if name in defined:
            problems.append(f"{lib} carries its own copy of {name}")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{lib} imports {len(args.function)} functions from {dep}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
