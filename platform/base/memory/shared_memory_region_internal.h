#ifndef BASE_MEMORY_SHARED_MEMORY_REGION_INTERNAL_H_
#define BASE_MEMORY_SHARED_MEMORY_REGION_INTERNAL_H_

#include <stddef.h>
#include <stdint.h>

#include "base/memory/platform_shared_memory_region.h"

// What ReadOnlySharedMemoryRegion, UnsafeSharedMemoryRegion and
// WritableSharedMemoryRegion share. Included by their .cc files only.
namespace base::internal {

struct SharedMemoryRegionOps {
  // `handle` when it is valid and of `mode`; an invalid handle otherwise
  // (`handle` is then closed).
  static subtle::PlatformSharedMemoryRegion TakeIfMode(
      subtle::PlatformSharedMemoryRegion handle,
      subtle::PlatformSharedMemoryRegion::Mode mode) {
    if (!handle.IsValid() || handle.GetMode() != mode)
      return subtle::PlatformSharedMemoryRegion();
    return handle;
  }

  // `size` bytes of `handle` from `offset` (any alignment), mapped; an
  // invalid mapping for an empty or out-of-range request, an invalid handle,
  // or when the memory cannot be mapped.
  template <typename Mapping>
  static Mapping MapAt(const subtle::PlatformSharedMemoryRegion& handle,
                       uint64_t offset,
                       size_t size) {
    void* memory = nullptr;
    void* base = nullptr;
    size_t length = 0;
    if (!handle.MapAt(offset, size, &memory, &base, &length))
      return Mapping();
    return Mapping(memory, size, base, length, handle.GetGUID());
  }
};

}  // namespace base::internal

#endif  // BASE_MEMORY_SHARED_MEMORY_REGION_INTERNAL_H_
