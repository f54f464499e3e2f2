/*
 * Reads one directory through readdir() and fstatat() into entries_, sorted by name, for Next() to
 * hand out.
 */
#include "base/files/file_enumerator.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace base {

// Appends to entries_, which Next() has cleared beforehand.
bool FileEnumerator::ReadDirectory(const FilePath& dir) {
  DIR* d = opendir(dir.value().c_str());
  if (!d) {
    error_ = File::GetLastFileError();
    return false;
  }
  const int dir_fd = dirfd(d);
  // readdir() returns null both at the end and on failure; errno alone tells them apart.
  errno = 0;
  while (struct dirent* ent = readdir(d)) {
    const std::string name = ent->d_name;
    if (name == "." || (name == ".." && !(file_type_ & INCLUDE_DOT_DOT)))
      continue;
    struct stat st;
    // The link itself first; its target unless links are to be shown.
    if (fstatat(dir_fd, ent->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;  // Gone since readdir.
    const bool is_link = S_ISLNK(st.st_mode);
    // If the target cannot be read, st keeps describing the link itself, so a dangling link is
    // still listed.
    if (is_link && !(file_type_ & SHOW_SYM_LINKS)) {
      struct stat target;
      if (fstatat(dir_fd, ent->d_name, &target, 0) == 0)
        st = target;
    }
    FileInfo info;
    info.name_ = FilePath(name);
    info.info_.FromStat(st);
    info.is_link_ = is_link;
    entries_.push_back(std::move(info));
    errno = 0;
  }
  // Saved at once because closedir() may change errno.
  const int read_error = errno;
  closedir(d);
  // readdir() promises no order. Sorting before the error check keeps a partial listing in order
  // as well, since Next() may still use it.
  std::sort(entries_.begin(), entries_.end(),
            [](const FileInfo& a, const FileInfo& b) { return a.name_.value() < b.name_.value(); });
  if (read_error != 0) {
    error_ = File::OSErrorToFileError(read_error);
    return false;
  }
  return true;
}

}  // namespace base
