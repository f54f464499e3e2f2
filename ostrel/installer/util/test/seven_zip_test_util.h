#ifndef OSTREL_INSTALLER_UTIL_TEST_SEVEN_ZIP_TEST_UTIL_H_
#define OSTREL_INSTALLER_UTIL_TEST_SEVEN_ZIP_TEST_UTIL_H_

// Test trees, and the 7z archives that make_seven_zip_fixtures.py made with
// the system's 7z program at build time (so the tests read the same
// archives on Linux and under wine).

#include <map>
#include <string>
#include <vector>

#include "base/files/file_path.h"

namespace seven_zip_test {

// Relative path ('/' separated, UTF-8) to content; a path ending in '/' is
// a folder without entries.
using Tree = std::map<std::string, std::string>;

void WriteTree(const Tree& tree, const base::FilePath& root);
// The tree found under `root`: files, and folders without entries.
Tree ReadTree(const base::FilePath& root);
// `tree` without the folders that hold entries (an archive lists them too).
Tree WithoutParents(Tree tree);

// The archive `name` (without ".7z") of the fixtures.
base::FilePath FixturePath(const std::string& name);
// Its bytes; empty when it cannot be read.
std::string ReadFixture(const std::string& name);

// The archives of one tree in every supported method: copy, LZMA, LZMA2,
// BCJ, BCJ2, solid and not, header compression off.
struct Method {
  std::string name;
  std::string description;
};
std::vector<Method> Methods();
// The folder holding the tree those archives were made of.
base::FilePath MethodTree();

}  // namespace seven_zip_test

#endif  // OSTREL_INSTALLER_UTIL_TEST_SEVEN_ZIP_TEST_UTIL_H_
