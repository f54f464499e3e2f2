#ifndef WIRRA_PUBLIC_CPP_SYSTEM_PLATFORM_HANDLE_H_
#define WIRRA_PUBLIC_CPP_SYSTEM_PLATFORM_HANDLE_H_

#include "base/memory/platform_shared_memory_region.h"
#include "wirra/public/cpp/system/handle.h"

namespace wirra {

// An owned operating-system handle (a file descriptor on POSIX, a HANDLE on
// Windows), as it travels in messages.
class PlatformHandle {
 public:
  using Scoped = base::subtle::PlatformSharedMemoryRegion::ScopedPlatformHandle;
  using Raw = base::subtle::PlatformSharedMemoryRegion::PlatformHandle;

  PlatformHandle();
  explicit PlatformHandle(Scoped handle);
  PlatformHandle(PlatformHandle&&) noexcept;
  PlatformHandle& operator=(PlatformHandle&&) noexcept;
  PlatformHandle(const PlatformHandle&) = delete;
  PlatformHandle& operator=(const PlatformHandle&) = delete;
  ~PlatformHandle();

  bool is_valid() const { return handle_.is_valid(); }
  Raw get() const { return handle_.get(); }
  [[nodiscard]] Scoped Take() { return std::move(handle_); }
  void reset() { handle_.reset(); }

 private:
  Scoped handle_;
};

// Moves a platform handle under a wirra handle; an invalid platform handle
// gives an invalid handle.
ScopedHandle WrapPlatformHandle(PlatformHandle handle);
// Takes the platform handle back out; gives an invalid one (and closes
// |handle|) when |handle| names something else.
PlatformHandle UnwrapPlatformHandle(ScopedHandle handle);

// The same for a shared memory region (its handle, mode, size and GUID).
ScopedHandle WrapPlatformSharedMemoryRegion(base::subtle::PlatformSharedMemoryRegion region);
base::subtle::PlatformSharedMemoryRegion UnwrapPlatformSharedMemoryRegion(ScopedHandle handle);

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_SYSTEM_PLATFORM_HANDLE_H_
