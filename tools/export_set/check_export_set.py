#!/usr/bin/env python3
"""Compares the functions and data a shared library exports with a list.

  check_export_set.py --nm NM LIBRARY EXPECTED
  check_export_set.py --nm NM --objdump OBJDUMP DLL EXPECTED
  check_export_set.py --nm NM --refuse REGEX LIBRARY [EXPECTED]

EXPECTED holds one demangled name per line (blank lines and lines starting
with '#' are skipped); a line "hidden: NAME" names a function the library
must define without exporting it (read from its full symbol table), and a
line "windows: NAME" an export of the Windows DLL only (a function that
takes the system's types). The library's defined dynamic symbols are read with
`nm -D --defined-only -C`; names that several symbols share (a constructor's
complete and base forms) count once. Weak and unique definitions (template
and inline instances and their type information, which every object that
uses them may emit, as sanitizer builds of the standard headers do) are not
the library's own and are not counted. Exits 1 with both differences listed
when the sets differ.

A Windows DLL (with --objdump) has no symbol kinds in its export table: its
exports are the names of the table that `objdump -p` prints, but those
whose code or data lies in a COMDAT section (the DLL's symbol table holds a
".text$<name>" or ".rdata$<name>" section symbol for them: inline and
template instances, the counterpart of the weak and unique ones above); a
hidden name is one that its symbol table defines and the export table does
not name. Names are demangled with the host's c++filt (the mangling is the
same), and the DLL's 64-bit integers, long long under Windows' LLP64 model,
are compared as the Linux names spell them (long).

With --refuse, an exported name that REGEX finds is an error too (with or
without a list): the check that names of one kind (test-only entry points)
stay out of the library. It reads every exported name, the weak, unique and
COMDAT ones that the comparison skips included: the members of an exported
template's instances are COMDAT entries of a DLL and weak symbols of a Linux
library (which exports even those of them defined in the class), exported
all the same. A line "slot: NAME" of EXPECTED names an export
that REGEX may find all the same: a virtual function that the class's
table holds (so the library must define it), whatever its name says.

  check_export_set.py --nm NM --objdump OBJDUMP --reference LIBRARY DLL DIFFERENCES

With --reference, the expected names are those that the Linux shared
LIBRARY exports (read with --reference-nm), less the "linux: NAME" lines of
DIFFERENCES (names only the Linux library exports: functions that take the
system's types there) and with its "windows: NAME" lines; a "linux:" line
that LIBRARY does not export is an error (the list went stale). Without the
reference library (another build tree that is not built) the check exits 77,
which the test takes as skipped.
"""

import argparse
import os
import re
import subprocess
import sys


# A class's vtable and type information go with its exported functions; one
# compiler emits them weak, another (clang without optimisation) strong, and
# a Windows DLL does not list them, so they are not counted.
CLASS_DATA = ("vtable for ", "VTT for ", "typeinfo for ", "typeinfo name for ")


def exported(nm, path, everything=False):
    """The library's own exported names; with |everything|, the weak and
    unique ones too."""
    out = subprocess.run([nm, "-D", "--defined-only", "-C", path], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and (everything or parts[1] not in ("W", "V", "u")) and \
                not parts[2].startswith(CLASS_DATA):
            names.add(parts[2])
    return names


def demangle(cxxfilt, names):
    # As `nm -C` prints them (std::ostream, not its full template name).
    out = subprocess.run([cxxfilt, "--no-verbose"], input="\n".join(names) + "\n", check=True,
                         capture_output=True, text=True).stdout
    return out.splitlines()


def pe_exported_raw(objdump, path):
    """The mangled names of the DLL's export table."""
    out = subprocess.run([objdump, "-p", path], check=True, capture_output=True,
                         text=True).stdout
    names, in_table = [], False
    for line in out.splitlines():
        if line.startswith("[Ordinal/Name Pointer] Table"):
            in_table = True
            continue
        if in_table:
            line = line.strip()
            if not line.startswith("["):
                break
            names.append(line.split("]", 1)[1].strip())
    return names


def as_lp64(name):
    name = name.replace("unsigned long long", "unsigned long").replace("long long", "long")
    return re.sub(r"\b(\d+)ull\b", r"\1ul", name)


def pe_symbols(nm, path):
    out = subprocess.run([nm, "--defined-only", "--format=just-symbols", path], check=True,
                         capture_output=True, text=True).stdout
    return out.split()


def pe_exported(nm, objdump, cxxfilt, path, everything=False):
    """The DLL's own exported names; with |everything|, the COMDAT ones too."""
    names = pe_exported_raw(objdump, path)
    if not everything:
        symbols = pe_symbols(nm, path)
        comdat = {s.split("$", 1)[1] for s in symbols if s.startswith(".") and "$" in s}
        names = [n for n in names if n not in comdat]
    return {as_lp64(n) for n in demangle(cxxfilt, names)}


def all_exported(args):
    """Every name the library exports, weak or COMDAT ones included: what
    --refuse reads."""
    if args.objdump:
        return pe_exported(args.nm, args.objdump, args.cxxfilt, args.library, everything=True)
    return exported(args.nm, args.library, everything=True)


def pe_hidden(nm, objdump, cxxfilt, path):
    exports = set(pe_exported_raw(objdump, path))
    return {as_lp64(n) for n in demangle(cxxfilt, [s for s in pe_symbols(nm, path)
                                                     if s not in exports])}


def hidden(nm, path):
    out = subprocess.run([nm, "--defined-only", "-C", path], check=True,
                         capture_output=True, text=True).stdout
    return {parts[2] for parts in (line.split(" ", 2) for line in out.splitlines())
            if len(parts) == 3 and parts[1] in ("t", "d", "b", "r")}


def expected(path, windows):
    """(exported names, hidden names) listed in |path|, for a Windows DLL if
    |windows|."""
    exported_names, hidden_names = set(), set()
    slots = set()
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("hidden: "):
                hidden_names.add(line[len("hidden: "):])
            elif line.startswith("slot: "):
                exported_names.add(line[len("slot: "):])
                slots.add(line[len("slot: "):])
            elif line.startswith("windows: "):
                if windows:
                    exported_names.add(line[len("windows: "):])
            elif line.startswith("linux: "):
                if not windows:
                    exported_names.add(line[len("linux: "):])
            else:
                exported_names.add(line)
    return exported_names, hidden_names, slots


def linux_only(path):
    """The "linux: NAME" lines of |path|."""
    with open(path, encoding="utf-8") as fh:
        return {line.strip()[len("linux: "):] for line in fh
                if line.strip().startswith("linux: ")}


def refused(got, pattern, library, allowed=frozenset()):
    """1 (listing them) when names of |got| but |allowed| match |pattern|,
    else 0."""
    matcher = re.compile(pattern)
    bad = sorted(name for name in got - allowed if matcher.search(name))
    for name in bad:
        print("refused export: %s" % name)
    if not bad:
        print("%s exports %d names, none that /%s/ finds" % (library, len(got), pattern))
    return 1 if bad else 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--objdump", help="read a Windows DLL's export table with this objdump")
    parser.add_argument("--cxxfilt", default="c++filt")
    parser.add_argument("--refuse", help="fail on any exported name this expression finds")
    parser.add_argument("--reference", help="expect what this Linux shared library exports")
    parser.add_argument("--reference-nm", default="nm", help="nm of the reference library")
    parser.add_argument("library")
    parser.add_argument("expected", nargs="?")
    args = parser.parse_args(argv)
    if args.expected is None and args.refuse is None:
        parser.error("give the expected list, --refuse, or both")
    if args.expected is None:
        return refused(all_exported(args), args.refuse, args.library)
    want, want_hidden, slots = expected(args.expected, bool(args.objdump))
    if args.reference:
        if not os.path.exists(args.reference):
            print("%s is not built: nothing to compare with" % args.reference)
            return 77
        reference = exported(args.reference_nm, args.reference)
        only_linux = linux_only(args.expected)
        stale = sorted(only_linux - reference)
        for name in stale:
            print("stale linux: line (%s does not export it): %s" % (args.reference, name))
        if stale:
            return 1
        if args.objdump:
            reference = {as_lp64(name) for name in reference - only_linux}
        want |= reference
    if args.objdump:
        got = pe_exported(args.nm, args.objdump, args.cxxfilt, args.library)
        missing_hidden = want_hidden - pe_hidden(args.nm, args.objdump, args.cxxfilt,
                                                 args.library)
    else:
        got = exported(args.nm, args.library)
        missing_hidden = want_hidden - hidden(args.nm, args.library)
    if args.refuse and refused(all_exported(args), args.refuse, args.library, slots):
        return 1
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
