/*
 * Maps files through a file-mapping object and a view of it, keeping both until Close so that each
 * is released once.
 */
#include <windows.h>

#include "tamblor/memory_allocator.h"

namespace tamblor {

bool FileMapping::Create(base::PlatformFile file, size_t size) {
  Close();
  // Maximum size 0: the mapping covers the file's current length.
  HANDLE handle = ::CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  if (!handle)
    return false;
  // Write access to a view includes read access, so no second flag is needed.
  void* view = ::MapViewOfFile(handle, FILE_MAP_WRITE, 0, 0, size);
  if (!view) {
    ::CloseHandle(handle);
    return false;
  }
  handle_ = handle;
  view_ = view;
  size_ = size;
  return true;
}

void FileMapping::Close() {
  if (view_)
    ::UnmapViewOfFile(view_);
  if (handle_)
    ::CloseHandle(static_cast<HANDLE>(handle_));
  view_ = nullptr;
  handle_ = nullptr;
  size_ = 0;
}

}  // namespace tamblor
