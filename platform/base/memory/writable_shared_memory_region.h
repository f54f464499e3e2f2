#ifndef BASE_MEMORY_WRITABLE_SHARED_MEMORY_REGION_H_
#define BASE_MEMORY_WRITABLE_SHARED_MEMORY_REGION_H_

#include <stddef.h>
#include <stdint.h>

#include "base/base_export.h"
#include "base/memory/platform_shared_memory_region.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/shared_memory_mapping.h"
#include "base/memory/unsafe_shared_memory_region.h"

namespace base {

// Shared memory with a single writable handle, which can later become
// read-only or unsafe. Not duplicable.
class BASE_EXPORT WritableSharedMemoryRegion {
 public:
  // A new zero-filled region; invalid when |size| is 0, above the maximum,
  // or the memory cannot be had.
  static WritableSharedMemoryRegion Create(size_t size);
  // Turns the region read-only for good; mappings made before keep writing.
  // Invalid result on failure.
  static ReadOnlySharedMemoryRegion ConvertToReadOnly(WritableSharedMemoryRegion region);
  static UnsafeSharedMemoryRegion ConvertToUnsafe(WritableSharedMemoryRegion region);

  // Takes a handle received from another process; invalid unless it is a
  // valid region of mode kWritable.
  static WritableSharedMemoryRegion Deserialize(subtle::PlatformSharedMemoryRegion handle);
  // Gives up the handle so that it can travel; |region| becomes unusable.
  static subtle::PlatformSharedMemoryRegion TakeHandleForSerialization(
      WritableSharedMemoryRegion region);

  WritableSharedMemoryRegion();
  WritableSharedMemoryRegion(WritableSharedMemoryRegion&&) noexcept;
  WritableSharedMemoryRegion& operator=(WritableSharedMemoryRegion&&) noexcept;
  WritableSharedMemoryRegion(const WritableSharedMemoryRegion&) = delete;
  WritableSharedMemoryRegion& operator=(const WritableSharedMemoryRegion&) = delete;
  ~WritableSharedMemoryRegion();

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
  explicit WritableSharedMemoryRegion(subtle::PlatformSharedMemoryRegion handle);
  subtle::PlatformSharedMemoryRegion handle_;
};

}  // namespace base

#endif  // BASE_MEMORY_WRITABLE_SHARED_MEMORY_REGION_H_
