#include "base/memory/read_only_shared_memory_region.h"

#include <utility>

#include "base/memory/shared_memory_region_internal.h"

namespace base {

ReadOnlySharedMemoryRegion::ReadOnlySharedMemoryRegion() = default;
ReadOnlySharedMemoryRegion::ReadOnlySharedMemoryRegion(ReadOnlySharedMemoryRegion&&) noexcept =
    default;
ReadOnlySharedMemoryRegion& ReadOnlySharedMemoryRegion::operator=(
    ReadOnlySharedMemoryRegion&&) noexcept = default;
ReadOnlySharedMemoryRegion::~ReadOnlySharedMemoryRegion() = default;
ReadOnlySharedMemoryRegion::ReadOnlySharedMemoryRegion(subtle::PlatformSharedMemoryRegion handle)
    : handle_(std::move(handle)) {}

// static
ReadOnlySharedMemoryRegion ReadOnlySharedMemoryRegion::Deserialize(
    subtle::PlatformSharedMemoryRegion handle) {
  return ReadOnlySharedMemoryRegion(internal::SharedMemoryRegionOps::TakeIfMode(
      std::move(handle), subtle::PlatformSharedMemoryRegion::Mode::kReadOnly));
}

// static
subtle::PlatformSharedMemoryRegion ReadOnlySharedMemoryRegion::TakeHandleForSerialization(
    ReadOnlySharedMemoryRegion region) {
  return std::move(region.handle_);
}

ReadOnlySharedMemoryMapping ReadOnlySharedMemoryRegion::Map() const {
  return MapAt(0, GetSize());
}

ReadOnlySharedMemoryMapping ReadOnlySharedMemoryRegion::MapAt(uint64_t offset, size_t size) const {
  return internal::SharedMemoryRegionOps::MapAt<ReadOnlySharedMemoryMapping>(handle_, offset, size);
}

ReadOnlySharedMemoryRegion ReadOnlySharedMemoryRegion::Duplicate() const {
  return ReadOnlySharedMemoryRegion(handle_.Duplicate());
}

// static
MappedReadOnlyRegion ReadOnlySharedMemoryRegion::Create(size_t size) {
  subtle::PlatformSharedMemoryRegion handle =
      subtle::PlatformSharedMemoryRegion::CreateWritable(size);
  if (!handle.IsValid())
    return {};
  WritableSharedMemoryMapping mapping =
      internal::SharedMemoryRegionOps::MapAt<WritableSharedMemoryMapping>(handle, 0, size);
  if (!mapping.IsValid())
    return {};
  if (!handle.ConvertToReadOnly())
    return {};
  return {ReadOnlySharedMemoryRegion(std::move(handle)), std::move(mapping)};
}

}  // namespace base
