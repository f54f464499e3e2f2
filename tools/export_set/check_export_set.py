#!/usr/bin/env python3
"""Compares the functions and data a shared library exports with a list.

  check_export_set.py --nm NM LIBRARY EXPECTED

EXPECTED holds one demangled name per line (blank lines and lines starting
with '#' are skipped). The library's defined dynamic symbols are read with
`nm -D --defined-only -C`; names that several symbols share (a constructor's
complete and base forms) count once. Weak and unique definitions (template
and inline instances and their type information, which every object that
uses them may emit, as sanitizer builds of the standard headers do) are not
the library's own and are not counted. Exits 1 with both differences listed
when the sets differ.
"""

import argparse
import subprocess
import sys


def exported(nm, path):
    out = subprocess.run([nm, "-D", "--defined-only", "-C", path], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] not in ("W", "V", "u"):
            names.add(parts[2])
    return names


def expected(path):
    with open(path, encoding="utf-8") as fh:
        return {line.strip() for line in fh
                if line.strip() and not line.lstrip().startswith("#")}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--nm", default="nm")
    parser.add_argument("library")
    parser.add_argument("expected")
    args = parser.parse_args(argv)
    got, want = exported(args.nm, args.library), expected(args.expected)
    if got == want:
        print("%s exports the %d expected names" % (args.library, len(want)))
        return 0
    for name in sorted(got - want):
        print("unexpected export: %s" % name)
    for name in sorted(want - got):
        print("missing export: %s" % name)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
