/*
 * Maps files with mmap; MAP_SHARED ties the view to the file's own pages, and an empty size is
 * refused before mmap sees it.
 */
#include <sys/mman.h>

#include "tamblor/memory_allocator.h"

namespace tamblor {

bool FileMapping::Create(base::PlatformFile file, size_t size) {
  Close();
  if (size == 0)
    return false;
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  if (view == MAP_FAILED)
    return false;
  view_ = view;
  size_ = size;
  return true;
}

void FileMapping::Close() {
  if (view_)
    munmap(view_, size_);
  view_ = nullptr;
  handle_ = nullptr;
  size_ = 0;
}

}  // namespace tamblor
