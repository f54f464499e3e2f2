/*
 * Climbs from a starting directory until it meets a repository marker.
 */
#include "base/base_paths.h"

#include "base/files/file_path.h"
#include "base/files/file_util.h"

namespace base::internal {

bool FindRepositoryRoot(const FilePath& start, FilePath* result) {
  for (FilePath dir = start;; dir = dir.DirName()) {
    if (PathExists(dir.Append(FILE_PATH_LITERAL(".git"))) ||
        PathExists(dir.Append(FILE_PATH_LITERAL("CMakePresets.json")))) {
      *result = dir;
      return true;
    }
    // The top directory is its own parent; without this test the loop would not end.
    if (dir.DirName() == dir)
      return false;
  }
}

}  // namespace base::internal
