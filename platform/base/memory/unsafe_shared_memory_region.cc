/*
 * Wraps a platform handle whose mode is kUnsafe and turns it into writable mappings. Create(),
 * Deserialize() and Duplicate() all end in the private constructor, and Map() goes through
 * MapAt(). The region owns its handle and can be moved but not copied.
 */
#include "base/memory/unsafe_shared_memory_region.h"

#include <utility>

#include "base/memory/shared_memory_region_internal.h"

namespace base {

UnsafeSharedMemoryRegion::UnsafeSharedMemoryRegion() = default;
UnsafeSharedMemoryRegion::UnsafeSharedMemoryRegion(UnsafeSharedMemoryRegion&&) noexcept = default;
UnsafeSharedMemoryRegion& UnsafeSharedMemoryRegion::operator=(UnsafeSharedMemoryRegion&&) noexcept =
    default;
UnsafeSharedMemoryRegion::~UnsafeSharedMemoryRegion() = default;
// Does not check the mode. Callers must pass a kUnsafe handle or an invalid one, which is why
// Deserialize() filters first.
UnsafeSharedMemoryRegion::UnsafeSharedMemoryRegion(subtle::PlatformSharedMemoryRegion handle)
    : handle_(std::move(handle)) {}

// static
UnsafeSharedMemoryRegion UnsafeSharedMemoryRegion::Deserialize(
    subtle::PlatformSharedMemoryRegion handle) {
  return UnsafeSharedMemoryRegion(internal::SharedMemoryRegionOps::TakeIfMode(
      std::move(handle), subtle::PlatformSharedMemoryRegion::Mode::kUnsafe));
}

// static
subtle::PlatformSharedMemoryRegion UnsafeSharedMemoryRegion::TakeHandleForSerialization(
    UnsafeSharedMemoryRegion region) {
  // The region was taken by value, so the caller has already given it up. The explicit move is
  // needed because a member is not moved implicitly on return.
  return std::move(region.handle_);
}

WritableSharedMemoryMapping UnsafeSharedMemoryRegion::Map() const {
  return MapAt(0, GetSize());
}

WritableSharedMemoryMapping UnsafeSharedMemoryRegion::MapAt(uint64_t offset, size_t size) const {
  return internal::SharedMemoryRegionOps::MapAt<WritableSharedMemoryMapping>(handle_, offset, size);
}

UnsafeSharedMemoryRegion UnsafeSharedMemoryRegion::Duplicate() const {
  // A failed duplication yields an invalid handle and so an invalid region; callers check
  // IsValid().
  return UnsafeSharedMemoryRegion(handle_.Duplicate());
}

// static
UnsafeSharedMemoryRegion UnsafeSharedMemoryRegion::Create(size_t size) {
  return UnsafeSharedMemoryRegion(subtle::PlatformSharedMemoryRegion::CreateUnsafe(size));
}

}  // namespace base
