/*
 * Answers path keys on POSIX systems. Executable paths come from the system, the directories
 * around them are derived through PathService, and a false return means that the key is unknown or
 * its lookup failed.
 */
#include "base/base_paths.h"

#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include "base/files/file_util.h"
#include "base/path_service.h"

namespace base {

namespace {

bool GetExecutable(FilePath* result) {
#if defined(__linux__)
  char buf[PATH_MAX];
  // readlink writes no terminating NUL, so the path is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0)
    return false;
  *result = FilePath(FilePath::StringType(buf, static_cast<size_t>(n)));
  return true;
#else
  return false;
#endif
}

}  // namespace

bool PathProvider(int key, FilePath* result) {
  switch (key) {
    case FILE_EXE:
    case FILE_MODULE:
      return GetExecutable(result);
    case DIR_EXE:
    case DIR_MODULE:
    case DIR_ASSETS:
    case DIR_GEN_TEST_DATA_ROOT: {
      FilePath exe;
      // These four keys share the executable's directory and fail when FILE_EXE cannot be found.
      if (!PathService::Get(FILE_EXE, &exe))
        return false;
      *result = exe.DirName();
      return true;
    }
    case DIR_TEMP:
      return GetTempDir(result);
    case DIR_HOME: {
      const char* home = getenv("HOME");
      // An empty HOME counts as unset, and the user's password database entry is tried next.
      if (home && *home) {
        *result = FilePath(home);
        return true;
      }
      if (const struct passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        *result = FilePath(pw->pw_dir);
        return true;
      }
      // No home: the temporary directory is the least bad answer.
      return GetTempDir(result);
    }
    case DIR_CURRENT:
      return GetCurrentDirectory(result);
    case DIR_SRC_TEST_DATA_ROOT: {
      FilePath exe_dir;
      return PathService::Get(DIR_EXE, &exe_dir) && internal::FindRepositoryRoot(exe_dir, result);
    }
    default:
      return false;
  }
}

}  // namespace base
