/*
 * Maps the resolved region through a file mapping object and a view of it. The view starts at a
 * multiple of the allocation granularity, so map_base_ keeps the address to unmap, while data_ and
 * length_ give the bytes asked for.
 */
#include "base/files/memory_mapped_file.h"

#include <windows.h>

#include <limits>

namespace base {

namespace {

uint64_t AllocationGranularity() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwAllocationGranularity;
}

}  // namespace

bool MemoryMappedFile::MapFileRegionToMemory(const Region& region, Access access) {
  uint64_t offset = 0;
  uint64_t size = 0;
  if (!ResolveRegion(region, access, &offset, &size))
    return false;
  if (size == 0)
    return true;  // Nothing to map; valid with length 0.

  // Views start at a multiple of the allocation granularity.
  const uint64_t granularity = AllocationGranularity();
  // With a granularity of 65536, offset 70000 gives aligned 65536 and adjust 4464.
  const uint64_t aligned = offset - offset % granularity;
  const size_t adjust = static_cast<size_t>(offset - aligned);
  const size_t map_length = adjust + static_cast<size_t>(size);

  DWORD protection = PAGE_READONLY;
  DWORD view_access = FILE_MAP_READ;
  if (access == READ_WRITE || access == READ_WRITE_EXTEND) {
    protection = PAGE_READWRITE;
    view_access = FILE_MAP_WRITE;
  } else if (access == READ_WRITE_COPY) {
    protection = PAGE_WRITECOPY;
    view_access = FILE_MAP_COPY;
  }
  // The two zeros set the maximum size to the file's present length, so ResolveRegion must have
  // grown the file before this.
  HANDLE mapping =
      CreateFileMappingW(file_.GetPlatformFile(), nullptr, protection, 0, 0, nullptr);
  if (!mapping)
    return false;
  void* base = MapViewOfFile(mapping, view_access, static_cast<DWORD>(aligned >> 32),
                             static_cast<DWORD>(aligned), map_length);
  // The view keeps the mapping alive.
  CloseHandle(mapping);
  if (!base)
    return false;
  map_base_ = base;
  map_length_ = map_length;
  data_ = static_cast<uint8_t*>(base) + adjust;
  length_ = static_cast<size_t>(size);
  return true;
}

void MemoryMappedFile::CloseHandles() {
  // Null for an empty file, which has no view.
  if (map_base_)
    UnmapViewOfFile(map_base_);
  map_base_ = nullptr;
  map_length_ = 0;
  data_ = nullptr;
  length_ = 0;
  valid_ = false;
  file_.Close();
}

}  // namespace base
