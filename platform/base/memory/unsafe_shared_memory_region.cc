#include "base/memory/unsafe_shared_memory_region.h"

#include <utility>

namespace base {

UnsafeSharedMemoryRegion::UnsafeSharedMemoryRegion() = default;
UnsafeSharedMemoryRegion::UnsafeSharedMemoryRegion(UnsafeSharedMemoryRegion&&) noexcept = default;
UnsafeSharedMemoryRegion& UnsafeSharedMemoryRegion::operator=(UnsafeSharedMemoryRegion&&) noexcept =
    default;
UnsafeSharedMemoryRegion::~UnsafeSharedMemoryRegion() = default;
UnsafeSharedMemoryRegion::UnsafeSharedMemoryRegion(subtle::PlatformSharedMemoryRegion handle)
    : handle_(std::move(handle)) {}

// static
UnsafeSharedMemoryRegion UnsafeSharedMemoryRegion::Deserialize(
    subtle::PlatformSharedMemoryRegion handle) {
  if (!handle.IsValid() || handle.GetMode() != subtle::PlatformSharedMemoryRegion::Mode::kUnsafe)
    return UnsafeSharedMemoryRegion();
  return UnsafeSharedMemoryRegion(std::move(handle));
}

// static
subtle::PlatformSharedMemoryRegion UnsafeSharedMemoryRegion::TakeHandleForSerialization(
    UnsafeSharedMemoryRegion region) {
  return std::move(region.handle_);
}

WritableSharedMemoryMapping UnsafeSharedMemoryRegion::Map() const {
  return MapAt(0, GetSize());
}

WritableSharedMemoryMapping UnsafeSharedMemoryRegion::MapAt(uint64_t offset, size_t size) const {
  void* memory = nullptr;
  void* base = nullptr;
  size_t length = 0;
  if (!handle_.MapAt(offset, size, &memory, &base, &length))
    return WritableSharedMemoryMapping();
  return WritableSharedMemoryMapping(memory, size, base, length, GetGUID());
}

UnsafeSharedMemoryRegion UnsafeSharedMemoryRegion::Duplicate() const {
  return UnsafeSharedMemoryRegion(handle_.Duplicate());
}

// static
UnsafeSharedMemoryRegion UnsafeSharedMemoryRegion::Create(size_t size) {
  return UnsafeSharedMemoryRegion(subtle::PlatformSharedMemoryRegion::CreateUnsafe(size));
}

}  // namespace base
