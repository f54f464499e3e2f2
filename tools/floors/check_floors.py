#!/usr/bin/env python3
"""Checks that the floors run one way: the stand-ins under platform/ are the
bottom floor, so nothing there (tests aside) includes or links the system's
own code.

An include from a stand-in's source counts as upward when the path does not
name a file below platform/ but names one below the repository root (the
system's own code). A link counts as upward when a stand-in's CMake file
names one of the system's own libraries, taken as every target that a
CMake file outside platform/ declares with add_component, add_deliverable
or add_library.

Upward edges that are known and not yet moved are listed, one a line, in
tools/floors/known_upward.txt of the checked tree; the check fails on an edge not
listed, and on a listed edge that no longer exists, so the list only
shrinks.

Usage: check_floors.py <repository root> [--known <file>] [--print]
With --print, prints every upward edge in the list's form and exits 0.
"""

import os
import re
import sys

SOURCE_ENDINGS = (".h", ".cc", ".cpp", ".c", ".inc", ".mm")
TEST_SUFFIXES = ("_unittest", "_test", "_benchmark", "_fuzzer", "_test_util", "_test_support")
TEST_DIRECTORIES = {"test", "tests", "testing", "fixture", "corpus", "perf"}
SKIPPED_TOP = {".git", "out", "platform", "cmake"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
DECLARES = re.compile(r"\b(?:add_component|add_deliverable|add_library)\s*\(\s*([A-Za-z0-9_]+)\s")
WORD = re.compile(r"[A-Za-z0-9_]+")


def is_test_path(relative):
    parts = relative.split(os.sep)
    if any(part in TEST_DIRECTORIES for part in parts[:-1]):
        return True
    stem = os.path.splitext(parts[-1])[0]
    return stem.endswith(TEST_SUFFIXES) or stem.startswith("test_")


def walk(base):
    for directory, subdirectories, files in os.walk(base):
        subdirectories.sort()
        for name in sorted(files):
            yield os.path.join(directory, name)


def own_targets(repository):
    targets = set()
    for top in sorted(os.listdir(repository)):
        if top in SKIPPED_TOP or not os.path.isdir(os.path.join(repository, top)):
            continue
        for path in walk(os.path.join(repository, top)):
            name = os.path.basename(path)
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                with open(path, encoding="utf-8", errors="replace") as f:
                    targets.update(DECLARES.findall(f.read()))
    return targets


def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def upward_edges(repository):
    platform = os.path.join(repository, "platform")
    targets = own_targets(repository)
    edges = set()
    for path in walk(platform):
        relative = os.path.relpath(path, repository)
        name = os.path.basename(path)
        if name.endswith(SOURCE_ENDINGS) and not is_test_path(relative):
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    included = match.group(1)
                    if os.path.exists(os.path.join(platform, included)):
                        continue
                    if os.path.exists(os.path.join(repository, included)):
                        edges.add("include %s %s" % (relative, included))
        elif name == "CMakeLists.txt" or name.endswith(".cmake"):
            with open(path, encoding="utf-8", errors="replace") as f:
                text = strip_comments(f.read())
            declared = set(DECLARES.findall(text))
            for statement in re.findall(r"\b(?:target_link_libraries|DEPS|PRIVATE_DEPS|"
                                        r"INTERFACE_DEPS)\b[^)]*", text):
                for word in WORD.findall(statement):
                    if word in targets and word not in declared:
                        edges.add("link %s %s" % (relative, word))
    return edges


def main(argv):
    args = argv[1:]
    if not args:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    repository = args[0]
    known_path = os.path.join(repository, "tools", "floors", "known_upward.txt")
    if "--known" in args:
        known_path = args[args.index("--known") + 1]
    edges = upward_edges(repository)
    if "--print" in args:
        for edge in sorted(edges):
            print(edge)
        return 0
    known = set()
    if os.path.exists(known_path):
        with open(known_path, encoding="utf-8") as f:
            known = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    new = sorted(edges - known)
    gone = sorted(known - edges)
    for edge in new:
        print("upward from platform/: %s" % edge)
    for edge in gone:
        print("no longer upward, take it off %s: %s" % (os.path.basename(known_path), edge))
    if new or gone:
        return 1
    print("platform/ reaches the system's own code through %d known edges, and no other"
          % len(edges))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
