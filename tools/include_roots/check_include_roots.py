#!/usr/bin/env python3
"""Checks that an include names one file: code includes the stand-ins by
their library path below platform/ ("gpu/mailbox.h") and the system's own
code from the repository root ("gpu/kelvar_bindings/..."), so a header path
present under both roots would be shadowed by whichever root comes first.

Usage: check_include_roots.py <repository root> [<more roots to compare>...]
Exits 1 and names every header path found under more than one root.
"""

import os
import sys

HEADER_ENDINGS = (".h", ".inc")
SKIPPED = {".git", "out", "platform"}


def headers(base, skipped=()):
    found = set()
    for directory, subdirectories, files in os.walk(base):
        relative = os.path.relpath(directory, base)
        if relative != "." and relative.split(os.sep)[0] in skipped:
            subdirectories[:] = []
            continue
        for name in files:
            if name.endswith(HEADER_ENDINGS):
                found.add(os.path.normpath(os.path.join(relative, name)))
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    repository = argv[1]
    roots = [(repository, headers(repository, SKIPPED)),
             (os.path.join(repository, "platform"), headers(os.path.join(repository, "platform")))]
    roots += [(extra, headers(extra)) for extra in argv[2:]]
    clashes = []
    for i, (root_a, found_a) in enumerate(roots):
        for root_b, found_b in roots[i + 1:]:
            for path in sorted(found_a & found_b):
                clashes.append("%s is under both %s and %s" % (path, root_a, root_b))
    for line in clashes:
        print(line)
    if clashes:
        return 1
    print("every include path names one header (%d roots)" % len(roots))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
