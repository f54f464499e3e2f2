#!/usr/bin/env python3
"""Keeps names out of a Windows DLL's exports, as a version script's
"local:" patterns keep them out of an ELF library's.

  hide_pe_exports.py VERSION_SCRIPT FILE...

A COFF object asks the linker to export a name with an "-export:NAME"
directive in its .drectve section (GCC writes one for every function and
variable a dllexport class or declaration defines). For every FILE (an
object or a static archive of objects) this blanks, in place, the directives
of the names that a "local:" pattern of VERSION_SCRIPT matches: each
becomes spaces of its own length, so nothing else in the file moves, and
the linker, which reads directives separated by spaces, no longer sees it.
The name stays defined and callable inside the DLL and in whatever links the
archive directly (the unit tests).
"""

import fnmatch
import re
import sys

DIRECTIVE = re.compile(rb'-export:(?:"([^"]+)"|([^\s",]+))(?:,data)?')


def local_patterns(path):
    """The glob patterns of the script's "local:" section."""
    text = re.sub(r"/\*.*?\*/", "", open(path, encoding="utf-8").read(), flags=re.S)
    section = re.search(r"local:(.*?)\}", text, re.S)
    if not section:
        sys.exit("%s: no local: section" % path)
    return [p.strip() for p in section.group(1).split(";") if p.strip()]


def hide(path, patterns):
    data = open(path, "rb").read()
    hidden = 0

    def blank(match):
        nonlocal hidden
        name = (match.group(1) or match.group(2)).decode("latin-1")
        if any(fnmatch.fnmatchcase(name, p) for p in patterns):
            hidden += 1
            return b" " * len(match.group(0))
        return match.group(0)

    result = DIRECTIVE.sub(blank, data)
    if result != data:
        with open(path, "r+b") as fh:
            fh.write(result)
    return hidden


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    patterns = local_patterns(argv[0])
    total = sum(hide(path, patterns) for path in argv[1:])
    print("hid %d export directives" % total)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
