#include "base/memory/platform_shared_memory_region.h"

#include <utility>

#include "base/check.h"

namespace base::subtle {

PlatformSharedMemoryRegion::PlatformSharedMemoryRegion() = default;
PlatformSharedMemoryRegion::PlatformSharedMemoryRegion(PlatformSharedMemoryRegion&& other) noexcept
    : handle_(std::move(other.handle_)),
      mode_(other.mode_),
      size_(std::exchange(other.size_, 0)),
      guid_(std::exchange(other.guid_, UnguessableToken())) {}
PlatformSharedMemoryRegion& PlatformSharedMemoryRegion::operator=(
    PlatformSharedMemoryRegion&& other) noexcept {
  if (this != &other) {
    handle_ = std::move(other.handle_);
    mode_ = other.mode_;
    size_ = std::exchange(other.size_, 0);
    guid_ = std::exchange(other.guid_, UnguessableToken());
  }
  return *this;
}
PlatformSharedMemoryRegion::~PlatformSharedMemoryRegion() = default;

PlatformSharedMemoryRegion::PlatformSharedMemoryRegion(ScopedPlatformHandle handle,
                                                       Mode mode,
                                                       size_t size,
                                                       const UnguessableToken& guid)
    : handle_(std::move(handle)), mode_(mode), size_(size), guid_(guid) {}

// static
PlatformSharedMemoryRegion PlatformSharedMemoryRegion::CreateWritable(size_t size) {
  return Create(Mode::kWritable, size);
}

// static
PlatformSharedMemoryRegion PlatformSharedMemoryRegion::CreateUnsafe(size_t size) {
  return Create(Mode::kUnsafe, size);
}

PlatformSharedMemoryRegion::ScopedPlatformHandle PlatformSharedMemoryRegion::PassPlatformHandle() {
  size_ = 0;
  guid_ = UnguessableToken();
  return std::move(handle_);
}

}  // namespace base::subtle
