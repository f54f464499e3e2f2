/*
 * Wraps one platform shared memory handle that must be writable and has a single owner. Create and
 * Deserialize produce the handle, Map and MapAt only borrow it, and the conversion and
 * serialization calls consume the region and move the handle out. Since those calls take the
 * region by value and it cannot be copied, a caller has to move its region in and cannot go on
 * using it.
 */
#include "base/memory/writable_shared_memory_region.h"

#include <utility>

#include "base/memory/shared_memory_region_internal.h"

namespace base {

WritableSharedMemoryRegion::WritableSharedMemoryRegion() = default;
WritableSharedMemoryRegion::WritableSharedMemoryRegion(WritableSharedMemoryRegion&&) noexcept =
    default;
WritableSharedMemoryRegion& WritableSharedMemoryRegion::operator=(
    WritableSharedMemoryRegion&&) noexcept = default;
WritableSharedMemoryRegion::~WritableSharedMemoryRegion() = default;
// Stores the handle without looking at its mode, so callers inside the class must pass one that is
// writable or invalid.
WritableSharedMemoryRegion::WritableSharedMemoryRegion(subtle::PlatformSharedMemoryRegion handle)
    : handle_(std::move(handle)) {}

// static
WritableSharedMemoryRegion WritableSharedMemoryRegion::Deserialize(
    subtle::PlatformSharedMemoryRegion handle) {
  // The mode is checked before wrapping, because the constructor would accept any handle.
  return WritableSharedMemoryRegion(internal::SharedMemoryRegionOps::TakeIfMode(
      std::move(handle), subtle::PlatformSharedMemoryRegion::Mode::kWritable));
}

// static
subtle::PlatformSharedMemoryRegion WritableSharedMemoryRegion::TakeHandleForSerialization(
    WritableSharedMemoryRegion region) {
  return std::move(region.handle_);
}

WritableSharedMemoryMapping WritableSharedMemoryRegion::Map() const {
  return MapAt(0, GetSize());
}

WritableSharedMemoryMapping WritableSharedMemoryRegion::MapAt(uint64_t offset, size_t size) const {
  return internal::SharedMemoryRegionOps::MapAt<WritableSharedMemoryMapping>(handle_, offset, size);
}

// static
WritableSharedMemoryRegion WritableSharedMemoryRegion::Create(size_t size) {
  return WritableSharedMemoryRegion(subtle::PlatformSharedMemoryRegion::CreateWritable(size));
}

// static
ReadOnlySharedMemoryRegion WritableSharedMemoryRegion::ConvertToReadOnly(
    WritableSharedMemoryRegion region) {
  subtle::PlatformSharedMemoryRegion handle = std::move(region.handle_);
  // Conversion changes the local handle in place. On failure that handle is destroyed on return,
  // and the caller gets neither the old region nor a new one.
  if (!handle.ConvertToReadOnly())
    return ReadOnlySharedMemoryRegion();
  return ReadOnlySharedMemoryRegion::Deserialize(std::move(handle));
}

// static
UnsafeSharedMemoryRegion WritableSharedMemoryRegion::ConvertToUnsafe(
    WritableSharedMemoryRegion region) {
  subtle::PlatformSharedMemoryRegion handle = std::move(region.handle_);
  if (!handle.ConvertToUnsafe())
    return UnsafeSharedMemoryRegion();
  return UnsafeSharedMemoryRegion::Deserialize(std::move(handle));
}

}  // namespace base
