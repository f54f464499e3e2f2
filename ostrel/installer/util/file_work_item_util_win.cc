#include "ostrel/installer/util/file_work_item_util.h"

#include <windows.h>

#include "base/files/file_util.h"

bool IsFileInUse(const base::FilePath& path) {
  if (!base::PathExists(path))
    return false;
  const HANDLE handle =
      CreateFileW(path.value().c_str(), FILE_WRITE_DATA,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  0, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return true;
  CloseHandle(handle);
  return false;
}

bool IsLinkOrReparsePoint(const base::FilePath& path) {
  const DWORD attributes = GetFileAttributesW(path.value().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool RemoveEmptyDirectory(const base::FilePath& path) {
  return RemoveDirectoryW(path.value().c_str()) != 0;
}
