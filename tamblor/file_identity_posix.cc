/*
 * Fills a FileIdentity from one stat call, whose device and inode numbers together stay the same
 * for each hard link of a file.
 */
#include <sys/stat.h>

#include "tamblor/file_identity.h"

namespace tamblor {

bool GetFileIdentity(const base::FilePath& path, FileIdentity* identity) {
  struct stat info;
  if (stat(path.value().c_str(), &info) != 0)
    return false;
  identity->volume = static_cast<uint64_t>(info.st_dev);
  identity->index = static_cast<uint64_t>(info.st_ino);
  identity->regular = S_ISREG(info.st_mode);
  return true;
}

}  // namespace tamblor
