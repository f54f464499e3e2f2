#ifndef OSTREL_INSTALLER_UTIL_FUZZ_WORKSPACE_H_
#define OSTREL_INSTALLER_UTIL_FUZZ_WORKSPACE_H_

// Shared by the fuzz targets of this folder.

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"

namespace installer {

// A folder for the files of every input, made once for the process (and
// removed when it exits), in memory-backed storage where the system has it:
// files written and removed on disk for every input took most of the time
// the targets spent. Empty when no folder could be made.
inline const base::FilePath& FuzzWorkspace() {
  static const base::ScopedTempDir dir([] {
    base::ScopedTempDir made;
    const base::FilePath shm(FILE_PATH_LITERAL("/dev/shm"));
    if (!(base::DirectoryExists(shm) && made.CreateUniqueTempDirUnderPath(shm)))
      (void)made.CreateUniqueTempDir();
    return made;
  }());
  return dir.GetPath();
}

}  // namespace installer

#endif  // OSTREL_INSTALLER_UTIL_FUZZ_WORKSPACE_H_
