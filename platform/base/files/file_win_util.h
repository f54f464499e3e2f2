#ifndef BASE_FILES_FILE_WIN_UTIL_H_
#define BASE_FILES_FILE_WIN_UTIL_H_

// File information from the records Windows reports it in, shared by the
// file code. Internal.

#include <windows.h>

#include "base/files/file.h"

namespace base::internal {

// `Data` is any of BY_HANDLE_FILE_INFORMATION, WIN32_FILE_ATTRIBUTE_DATA and
// WIN32_FIND_DATAW, which name these fields alike. A reparse point
// (junction or symbolic link) reads as a link.
template <typename Data>
void FillFileInfo(const Data& data, File::Info* info) {
  ULARGE_INTEGER size;
  size.HighPart = data.nFileSizeHigh;
  size.LowPart = data.nFileSizeLow;
  info->size = static_cast<int64_t>(size.QuadPart);
  info->is_directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info->is_symbolic_link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  info->last_modified = Time::FromFileTime(data.ftLastWriteTime);
  info->last_accessed = Time::FromFileTime(data.ftLastAccessTime);
  info->creation_time = Time::FromFileTime(data.ftCreationTime);
}

}  // namespace base::internal

#endif  // BASE_FILES_FILE_WIN_UTIL_H_
