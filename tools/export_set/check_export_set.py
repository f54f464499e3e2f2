#!/usr/bin/env python3
"""Compares the functions and data a shared library exports with a list.

  check_export_set.py --nm NM LIBRARY EXPECTED

EXPECTED holds one demangled name per line (blank lines and lines starting
with '#' are skipped); a line "hidden: NAME" names a function the library
must define without exporting it (read from its full symbol table). The library's defined dynamic symbols are read with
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


def hidden(nm, path):
    out = subprocess.run([nm, "--defined-only", "-C", path], check=True,
                         capture_output=True, text=True).stdout
    return {parts[2] for parts in (line.split(" ", 2) for line in out.splitlines())
            if len(parts) == 3 and parts[1] in ("t", "d", "b", "r")}


def expected(path):
    """(exported names, hidden names) listed in |path|."""
    exported_names, hidden_names = set(), set()
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("hidden: "):
                hidden_names.add(line[len("hidden: "):])
            else:
                exported_names.add(line)
    return exported_names, hidden_names


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--nm", default="nm")
    parser.add_argument("library")
    parser.add_argument("expected")
    args = parser.parse_args(argv)
    want, want_hidden = expected(args.expected)
    got = exported(args.nm, args.library)
    missing_hidden = want_hidden - hidden(args.nm, args.library)
    if got == want and not missing_hidden:
        print("%s exports the %d expected names and holds %d hidden ones"
              % (args.library, len(want), len(want_hidden)))
        return 0
    for name in sorted(got - want):
        print("unexpected export: %s" % name)
    for name in sorted(want - got):
        print("missing export: %s" % name)
    for name in sorted(missing_hidden):
        print("missing hidden definition: %s" % name)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
