#ifndef GFX_GPU_FENCE_HANDLE_H_
#define GFX_GPU_FENCE_HANDLE_H_

#include <utility>

#include "gfx/native_handle.h"

namespace gfx {

// A fence that signals when some GPU work is done, as an owned OS handle
// (a sync file descriptor on POSIX, an event or fence HANDLE on Windows).
// Move-only; Clone() duplicates the handle.
class GpuFenceHandle {
 public:
  GpuFenceHandle();
  explicit GpuFenceHandle(ScopedNativeHandle handle);
  GpuFenceHandle(GpuFenceHandle&& other) noexcept;
  GpuFenceHandle& operator=(GpuFenceHandle&& other) noexcept;
  GpuFenceHandle(const GpuFenceHandle&) = delete;
  GpuFenceHandle& operator=(const GpuFenceHandle&) = delete;
  ~GpuFenceHandle();

  bool is_null() const { return !owned_handle_.is_valid(); }
  // A handle of its own on the same fence; a null fence (or a failed
  // duplication) gives a null fence.
  GpuFenceHandle Clone() const;
  // Closes the handle.
  void Reset() { owned_handle_.reset(); }

  void Adopt(ScopedNativeHandle handle) { owned_handle_ = std::move(handle); }
  NativeHandle Peek() const { return owned_handle_.get(); }
  ScopedNativeHandle Release() { return std::move(owned_handle_); }

 private:
  ScopedNativeHandle owned_handle_;
};

}  // namespace gfx

#endif  // GFX_GPU_FENCE_HANDLE_H_
