/*
 * Maps the resolved region with mmap and undoes it with munmap. The mapping starts at a page
 * boundary, so map_base_ and map_length_ describe what has to be unmapped, while data_ and length_
 * describe the bytes asked for.
 */
#include "base/files/memory_mapped_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <limits>

#include "base/memory/page_size.h"

namespace base {

bool MemoryMappedFile::MapFileRegionToMemory(const Region& region, Access access) {
  uint64_t offset = 0;
  uint64_t size = 0;
  if (!ResolveRegion(region, access, &offset, &size))
    return false;
  if (size == 0)
    return true;  // Nothing to map; valid with length 0.

  const uint64_t page = GetPageSize();
  // The mask works because a page size is a power of two. With 4096-byte pages, offset 5000 gives
  // aligned 4096 and adjust 904.
  const uint64_t aligned = offset & ~(page - 1);
  const size_t adjust = static_cast<size_t>(offset - aligned);
  const size_t map_length = adjust + static_cast<size_t>(size);

  int prot = PROT_READ;
  int flags = MAP_SHARED;
  if (access == READ_WRITE || access == READ_WRITE_EXTEND) {
    prot |= PROT_WRITE;
  } else if (access == READ_WRITE_COPY) {
    prot |= PROT_WRITE;
    flags = MAP_PRIVATE;
  }
  void* base =
      mmap(nullptr, map_length, prot, flags, file_.GetPlatformFile(), static_cast<off_t>(aligned));
  if (base == MAP_FAILED)
    return false;
  map_base_ = base;
  map_length_ = map_length;
  data_ = static_cast<uint8_t*>(base) + adjust;
  length_ = static_cast<size_t>(size);
  return true;
}

void MemoryMappedFile::CloseHandles() {
  // An empty file has no mapping, so only the file is closed then.
  if (map_base_)
    munmap(map_base_, map_length_);
  map_base_ = nullptr;
  map_length_ = 0;
  data_ = nullptr;
  length_ = 0;
  valid_ = false;
  file_.Close();
}

}  // namespace base
