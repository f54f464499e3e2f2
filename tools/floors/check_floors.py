#!/usr/bin/env python3
"""Checks that the floors run one way: the stand-ins under platform/ are the
bottom floor, so nothing there (tests aside) includes or links the system's
own code.

An include from a stand-in's source counts as upward when the path does not
name a file below platform/ but names one below the repository root (the
system's own code). A link counts as upward when a stand-in's CMake file
names one of the system's own libraries, taken as every target that a
CMake file outside platform/ declares with add_component, add_deliverable,
add_standin (a stand-in above the floor) or add_library.

Some of the system's own code sits beneath platform/: a folder that
includes nothing outside itself (the standard library aside) and links
none of the project's libraries. Such folders are listed, one a line, in
tools/floors/beneath.txt of the checked tree; includes and links from
platform/ into them are not upward, and the check fails when a listed folder
includes or links anything of the project outside itself (tests aside), so
the floors cannot turn back on themselves.

Upward edges that are known and not yet moved are listed, one a line, in
tools/floors/known_upward.txt of the checked tree; the check fails on an edge not
listed, and on a listed edge that no longer exists, so the list only
shrinks.

Folders of the system's own code stand on one another too: a line
"UPPER LOWER" of tools/floors/over.txt says that UPPER sits above LOWER
(it uses LOWER), so nothing in LOWER (tests aside) includes a file below
UPPER or links a library that a CMake file below UPPER declares. That list
has no known exceptions: every such edge fails the check.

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
DECLARES = re.compile(r"\b(?:add_component|add_deliverable|add_standin|add_library)\s*\(\s*([A-Za-z0-9_]+)\s")
WORD = re.compile(r"[A-Za-z0-9_]+")
LINKS = re.compile(r"\b(?:target_link_libraries|DEPS|PRIVATE_DEPS|INTERFACE_DEPS)\b[^)]*")
TEST_ARGUMENTS = re.compile(r"\b(?:TESTS|TEST_DEPS|BENCHMARKS|BENCHMARK_DEPS|FUZZERS|FUZZER_DEPS)\b")
TEST_TARGET = re.compile(r"target_link_libraries\s*\(\s*[A-Za-z0-9_${}]*_(?:unittests|benchmarks|fuzzer)\b")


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
        targets |= declared_targets(os.path.join(repository, top))
    return targets


def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def read_list(path):
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


def is_cmake_file(path):
    name = os.path.basename(path)
    return name == "CMakeLists.txt" or name.endswith(".cmake")


def declared_targets(base):
    targets = set()
    for path in walk(base):
        if is_cmake_file(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                targets.update(DECLARES.findall(strip_comments(f.read())))
    return targets


def uses(repository, path):
    """What one file uses, as ("include", path) and ("link", word) pairs: the
    quoted includes of a source that is not a test's, and the words of a
    CMake file's link statements but the targets it declares and what its
    tests, benchmarks and fuzz targets link."""
    relative = os.path.relpath(path, repository)
    if os.path.basename(path).endswith(SOURCE_ENDINGS) and not is_test_path(relative):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                match = INCLUDE.match(line)
                if match:
                    yield "include", match.group(1)
    elif is_cmake_file(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = strip_comments(f.read())
        declared = set(DECLARES.findall(text))
        for statement in LINKS.findall(text):
            statement = TEST_ARGUMENTS.split(statement)[0]
            if TEST_TARGET.match(statement):
                continue
            for word in WORD.findall(statement):
                if word not in declared:
                    yield "link", word


def beneath_violations(repository, beneath):
    """What the folders listed as beneath platform/ use of the project
    outside themselves: includes of its files, links of its libraries."""
    platform = os.path.join(repository, "platform")
    every_target = own_targets(repository) | declared_targets(platform)
    violations = set()
    for folder in sorted(beneath):
        base = os.path.join(repository, folder)
        own = declared_targets(base)
        for path in walk(base):
            relative = os.path.relpath(path, repository)
            for kind, used in uses(repository, path):
                if kind == "include":
                    if used.startswith(folder + "/"):
                        continue
                    if (os.path.exists(os.path.join(platform, used)) or
                            os.path.exists(os.path.join(repository, used))):
                        violations.add("include %s %s" % (relative, used))
                elif used in every_target and used not in own:
                    violations.add("link %s %s" % (relative, used))
    return violations


def read_pairs(path):
    """The (upper, lower) folder pairs of an over.txt list."""
    pairs = []
    for line in sorted(read_list(path)):
        words = line.split()
        if len(words) != 2:
            sys.exit("%s: not a line of two folders: %s" % (path, line))
        pairs.append((words[0].rstrip("/"), words[1].rstrip("/")))
    return pairs


def turned_back(repository, pairs):
    """What each lower folder uses of the folder listed above it: includes
    of its files, links of its libraries."""
    violations = set()
    for upper, lower in pairs:
        upper_targets = declared_targets(os.path.join(repository, upper))
        for path in walk(os.path.join(repository, lower)):
            relative = os.path.relpath(path, repository)
            for kind, used in uses(repository, path):
                if kind == "include":
                    if used.startswith(upper + "/") and os.path.exists(os.path.join(repository, used)):
                        violations.add("%s/ is beneath %s/ but uses it: include %s %s"
                                       % (lower, upper, relative, used))
                elif used in upper_targets:
                    violations.add("%s/ is beneath %s/ but uses it: link %s %s"
                                   % (lower, upper, relative, used))
    return violations


def upward_edges(repository, beneath=()):
    platform = os.path.join(repository, "platform")
    beneath_targets = set()
    for folder in beneath:
        beneath_targets |= declared_targets(os.path.join(repository, folder))
    targets = own_targets(repository) - beneath_targets
    edges = set()
    for path in walk(platform):
        relative = os.path.relpath(path, repository)
        for kind, used in uses(repository, path):
            if kind == "include":
                if os.path.exists(os.path.join(platform, used)):
                    continue
                if any(used.startswith(folder + "/") for folder in beneath):
                    continue
                if os.path.exists(os.path.join(repository, used)):
                    edges.add("include %s %s" % (relative, used))
            elif used in targets:
                edges.add("link %s %s" % (relative, used))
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
    beneath = {folder.rstrip("/") for folder in
               read_list(os.path.join(repository, "tools", "floors", "beneath.txt"))}
    edges = upward_edges(repository, beneath)
    if "--print" in args:
        for edge in sorted(edges):
            print(edge)
        return 0
    known = read_list(known_path)
    new = sorted(edges - known)
    gone = sorted(known - edges)
    below = sorted(beneath_violations(repository, beneath))
    pairs = read_pairs(os.path.join(repository, "tools", "floors", "over.txt"))
    back = sorted(turned_back(repository, pairs))
    for edge in new:
        print("upward from platform/: %s" % edge)
    for edge in gone:
        print("no longer upward, take it off %s: %s" % (os.path.basename(known_path), edge))
    for edge in below:
        print("listed as beneath platform/ but uses the project: %s" % edge)
    for edge in back:
        print(edge)
    if new or gone or below or back:
        return 1
    print("platform/ reaches the system's own code through %d known edges, and no other"
          % len(edges))
    if beneath:
        print("beneath platform/, using nothing of the project: %s" % ", ".join(sorted(beneath)))
    for upper, lower in pairs:
        print("%s/ uses nothing of %s/, which stands on it" % (lower, upper))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
