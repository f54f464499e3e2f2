#ifndef BASE_MEMORY_READ_ONLY_SHARED_MEMORY_REGION_H_
#define BASE_MEMORY_READ_ONLY_SHARED_MEMORY_REGION_H_

#include <stddef.h>
#include <stdint.h>

#include "base/base_export.h"
#include "base/memory/platform_shared_memory_region.h"
#include "base/memory/shared_memory_mapping.h"

namespace base {

struct MappedReadOnlyRegion;

// Shared memory that only its creator can write; everyone else (including
// every process it is sent to) maps it read-only.
class BASE_EXPORT ReadOnlySharedMemoryRegion {
 public:
  // A new region of |size| bytes and a writable mapping of all of it, for
  // the creator to fill; the region itself can only ever be mapped
  // read-only. Both are invalid when |size| is 0, above the maximum, or the
  // memory cannot be had.
  static MappedReadOnlyRegion Create(size_t size);

  // Takes a handle received from another process; invalid unless it is a
  // valid region of mode kReadOnly.
  static ReadOnlySharedMemoryRegion Deserialize(subtle::PlatformSharedMemoryRegion handle);
  // Gives up the handle so that it can travel; |region| becomes unusable.
  static subtle::PlatformSharedMemoryRegion TakeHandleForSerialization(
      ReadOnlySharedMemoryRegion region);

  ReadOnlySharedMemoryRegion();
  ReadOnlySharedMemoryRegion(ReadOnlySharedMemoryRegion&&) noexcept;
  ReadOnlySharedMemoryRegion& operator=(ReadOnlySharedMemoryRegion&&) noexcept;
  ReadOnlySharedMemoryRegion(const ReadOnlySharedMemoryRegion&) = delete;
  ReadOnlySharedMemoryRegion& operator=(const ReadOnlySharedMemoryRegion&) = delete;
  ~ReadOnlySharedMemoryRegion();

  // Another handle on the same memory (same GUID); invalid on failure.
  ReadOnlySharedMemoryRegion Duplicate() const;

  // The whole region, or |size| bytes from |offset| (any alignment). An
  // empty or out-of-range request, or an invalid region, gives an invalid
  // mapping.
  ReadOnlySharedMemoryMapping Map() const;
  ReadOnlySharedMemoryMapping MapAt(uint64_t offset, size_t size) const;

  bool IsValid() const { return handle_.IsValid(); }
  size_t GetSize() const { return handle_.GetSize(); }
  const UnguessableToken& GetGUID() const { return handle_.GetGUID(); }
  const subtle::PlatformSharedMemoryRegion& GetPlatformSharedMemoryRegion() const {
    return handle_;
  }

 private:
  explicit ReadOnlySharedMemoryRegion(subtle::PlatformSharedMemoryRegion handle);
  subtle::PlatformSharedMemoryRegion handle_;
};

// A read-only region with the creator's writable mapping of it.
struct BASE_EXPORT MappedReadOnlyRegion {
  ReadOnlySharedMemoryRegion region;
  WritableSharedMemoryMapping mapping;
  bool IsValid() const { return region.IsValid() && mapping.IsValid(); }
};

}  // namespace base

#endif  // BASE_MEMORY_READ_ONLY_SHARED_MEMORY_REGION_H_
