#ifndef BASE_MEMORY_UNSAFE_SHARED_MEMORY_REGION_H_
#define BASE_MEMORY_UNSAFE_SHARED_MEMORY_REGION_H_

#include <stddef.h>
#include <stdint.h>

#include "base/base_export.h"
#include "base/memory/platform_shared_memory_region.h"
#include "base/memory/shared_memory_mapping.h"

namespace base {

// Shared memory that every holder of a handle may write. Duplicable.
class BASE_EXPORT UnsafeSharedMemoryRegion {
 public:
  // A new zero-filled region; invalid when |size| is 0, above the maximum,
  // or the memory cannot be had.
  static UnsafeSharedMemoryRegion Create(size_t size);

  // Takes a handle received from another process; invalid unless it is a
  // valid region of mode kUnsafe.
  static UnsafeSharedMemoryRegion Deserialize(subtle::PlatformSharedMemoryRegion handle);
  // Gives up the handle so that it can travel; |region| becomes unusable.
  static subtle::PlatformSharedMemoryRegion TakeHandleForSerialization(
      UnsafeSharedMemoryRegion region);

  UnsafeSharedMemoryRegion();
  UnsafeSharedMemoryRegion(UnsafeSharedMemoryRegion&&) noexcept;
  UnsafeSharedMemoryRegion& operator=(UnsafeSharedMemoryRegion&&) noexcept;
  UnsafeSharedMemoryRegion(const UnsafeSharedMemoryRegion&) = delete;
  UnsafeSharedMemoryRegion& operator=(const UnsafeSharedMemoryRegion&) = delete;
  ~UnsafeSharedMemoryRegion();

  // Another handle on the same memory (same GUID); invalid on failure.
  UnsafeSharedMemoryRegion Duplicate() const;

  // The whole region, or |size| bytes from |offset| (any alignment). An
  // empty or out-of-range request, or an invalid region, gives an invalid
  // mapping.
  WritableSharedMemoryMapping Map() const;
  WritableSharedMemoryMapping MapAt(uint64_t offset, size_t size) const;

  bool IsValid() const { return handle_.IsValid(); }
  size_t GetSize() const { return handle_.GetSize(); }
  const UnguessableToken& GetGUID() const { return handle_.GetGUID(); }
  const subtle::PlatformSharedMemoryRegion& GetPlatformSharedMemoryRegion() const {
    return handle_;
  }

 private:
  explicit UnsafeSharedMemoryRegion(subtle::PlatformSharedMemoryRegion handle);
  subtle::PlatformSharedMemoryRegion handle_;
};

}  // namespace base

#endif  // BASE_MEMORY_UNSAFE_SHARED_MEMORY_REGION_H_
