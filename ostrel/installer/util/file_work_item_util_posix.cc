#include "ostrel/installer/util/file_work_item_util.h"

#include <fcntl.h>
#include <unistd.h>

#include "base/files/file_util.h"

bool IsFileInUse(const base::FilePath& path) {
  if (!base::PathExists(path))
    return false;
  const int fd = open(path.value().c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    return true;
  close(fd);
  return false;
}

bool IsLinkOrReparsePoint(const base::FilePath& path) {
  return base::IsLink(path);
}

bool RemoveEmptyDirectory(const base::FilePath& path) {
  return rmdir(path.value().c_str()) == 0;
}
