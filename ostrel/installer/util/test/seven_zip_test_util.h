#ifndef OSTREL_INSTALLER_UTIL_TEST_SEVEN_ZIP_TEST_UTIL_H_
#define OSTREL_INSTALLER_UTIL_TEST_SEVEN_ZIP_TEST_UTIL_H_

// Test trees and 7z archives made from them by the system's 7z program.

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "base/files/file_path.h"

namespace seven_zip_test {

// Relative path ('/' separated) to content; a path ending in '/' is a folder.
using Tree = std::map<std::string, std::string>;

// Text, incompressible bytes (beyond one LZMA2 chunk), x86-like code with
// many call instructions, an empty file and nested folders.
Tree MakeTree();
void WriteTree(const Tree& tree, const base::FilePath& root);
// The tree found under |root|.
Tree ReadTree(const base::FilePath& root);

// The 7z program, or empty when none is installed.
std::string FindSevenZip();
// Runs "7z a <archive> <switches> ." inside |root|; true on success.
bool MakeArchive(const std::string& program,
                 const base::FilePath& root,
                 const base::FilePath& archive,
                 const std::vector<std::string>& switches);

struct Method {
  const char* name;
  std::vector<std::string> switches;
};
// Copy, LZMA, LZMA2, BCJ, BCJ2, solid and not, header compression off.
std::vector<Method> Methods();

}  // namespace seven_zip_test

#endif  // OSTREL_INSTALLER_UTIL_TEST_SEVEN_ZIP_TEST_UTIL_H_
