#ifndef BASE_BASE_PATHS_H_
#define BASE_BASE_PATHS_H_

// Keys for the paths the base library's PathService provider knows. The
// numbering is fixed: callers may hold the values.

#if defined(_WIN32)
#include "base/base_paths_win.h"
#endif

namespace base {

class FilePath;

enum BasePathKey {
  PATH_START = 0,

  FILE_EXE,     // 1: the running executable.
  FILE_MODULE,  // 2: the module holding this code (the executable here).
  DIR_EXE,      // 3: the directory of FILE_EXE.
  DIR_MODULE,   // 4: the directory of FILE_MODULE.
  DIR_ASSETS,   // 5: application assets (DIR_MODULE).

  DIR_TEMP,  // 6: the temporary directory.
  DIR_HOME,  // 7: the user's home directory.

  DIR_CURRENT,  // 8: the current directory (never cached).

  // For tests only.
  DIR_SRC_TEST_DATA_ROOT,  // 9: the repository root, found above DIR_EXE.
  DIR_GEN_TEST_DATA_ROOT,  // 10: where generated test data lives (DIR_EXE).

  PATH_END
};

namespace internal {
// The nearest directory at or above |start| that holds ".git" or
// "CMakePresets.json".
bool FindRepositoryRoot(const FilePath& start, FilePath* result);
}  // namespace internal

}  // namespace base

#endif  // BASE_BASE_PATHS_H_
