#include "base/memory/shared_memory_mapping.h"

#include <utility>

#include "base/memory/platform_shared_memory_region.h"

namespace base {

SharedMemoryMapping::SharedMemoryMapping() = default;

SharedMemoryMapping::SharedMemoryMapping(void* memory,
                                         size_t size,
                                         void* mapped_base,
                                         size_t mapped_length,
                                         const UnguessableToken& guid)
    : memory_(memory),
      size_(size),
      mapped_size_(mapped_length - static_cast<size_t>(static_cast<char*>(memory) -
                                                       static_cast<char*>(mapped_base))),
      mapped_base_(mapped_base),
      mapped_length_(mapped_length),
      guid_(guid) {}

SharedMemoryMapping::SharedMemoryMapping(SharedMemoryMapping&& other) noexcept
    : memory_(std::exchange(other.memory_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_size_(std::exchange(other.mapped_size_, 0)),
      mapped_base_(std::exchange(other.mapped_base_, nullptr)),
      mapped_length_(std::exchange(other.mapped_length_, 0)),
      guid_(std::exchange(other.guid_, UnguessableToken())) {}

SharedMemoryMapping& SharedMemoryMapping::operator=(SharedMemoryMapping&& other) noexcept {
  if (this != &other) {
    Unmap();
    memory_ = std::exchange(other.memory_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_size_ = std::exchange(other.mapped_size_, 0);
    mapped_base_ = std::exchange(other.mapped_base_, nullptr);
    mapped_length_ = std::exchange(other.mapped_length_, 0);
    guid_ = std::exchange(other.guid_, UnguessableToken());
  }
  return *this;
}

SharedMemoryMapping::~SharedMemoryMapping() {
  Unmap();
}

void SharedMemoryMapping::Unmap() {
  if (mapped_base_)
    subtle::PlatformSharedMemoryRegion::Unmap(mapped_base_, mapped_length_);
  memory_ = mapped_base_ = nullptr;
  size_ = mapped_size_ = mapped_length_ = 0;
}

ReadOnlySharedMemoryMapping::ReadOnlySharedMemoryMapping() = default;
ReadOnlySharedMemoryMapping::ReadOnlySharedMemoryMapping(ReadOnlySharedMemoryMapping&&) noexcept =
    default;
ReadOnlySharedMemoryMapping& ReadOnlySharedMemoryMapping::operator=(
    ReadOnlySharedMemoryMapping&&) noexcept = default;
ReadOnlySharedMemoryMapping::~ReadOnlySharedMemoryMapping() = default;
ReadOnlySharedMemoryMapping::ReadOnlySharedMemoryMapping(void* memory,
                                                         size_t size,
                                                         void* mapped_base,
                                                         size_t mapped_length,
                                                         const UnguessableToken& guid)
    : SharedMemoryMapping(memory, size, mapped_base, mapped_length, guid) {}

WritableSharedMemoryMapping::WritableSharedMemoryMapping() = default;
WritableSharedMemoryMapping::WritableSharedMemoryMapping(WritableSharedMemoryMapping&&) noexcept =
    default;
WritableSharedMemoryMapping& WritableSharedMemoryMapping::operator=(
    WritableSharedMemoryMapping&&) noexcept = default;
WritableSharedMemoryMapping::~WritableSharedMemoryMapping() = default;
WritableSharedMemoryMapping::WritableSharedMemoryMapping(void* memory,
                                                         size_t size,
                                                         void* mapped_base,
                                                         size_t mapped_length,
                                                         const UnguessableToken& guid)
    : SharedMemoryMapping(memory, size, mapped_base, mapped_length, guid) {}

}  // namespace base
