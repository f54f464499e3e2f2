#include "base/memory/read_only_shared_memory_region.h"

#include <utility>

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
  if (!handle.IsValid() || handle.GetMode() != subtle::PlatformSharedMemoryRegion::Mode::kReadOnly)
    return ReadOnlySharedMemoryRegion();
  return ReadOnlySharedMemoryRegion(std::move(handle));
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
  void* memory = nullptr;
  void* base = nullptr;
  size_t length = 0;
  if (!handle_.MapAt(offset, size, &memory, &base, &length))
    return ReadOnlySharedMemoryMapping();
  return ReadOnlySharedMemoryMapping(memory, size, base, length, GetGUID());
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
  void* memory = nullptr;
  void* base = nullptr;
  size_t length = 0;
  if (!handle.MapAt(0, size, &memory, &base, &length))
    return {};
  WritableSharedMemoryMapping mapping(memory, size, base, length, handle.GetGUID());
  if (!handle.ConvertToReadOnly())
    return {};
  return {ReadOnlySharedMemoryRegion(std::move(handle)), std::move(mapping)};
}

}  // namespace base
