/*
 * Constructs, moves and duplicates the owned fence handle; each clone closes its own handle, so
 * resetting one side leaves the other open.
 */
#include "gfx/gpu_fence_handle.h"

#include <utility>

namespace gfx {

GpuFenceHandle::GpuFenceHandle() = default;
GpuFenceHandle::GpuFenceHandle(ScopedNativeHandle handle) : owned_handle_(std::move(handle)) {}
GpuFenceHandle::GpuFenceHandle(GpuFenceHandle&& other) noexcept = default;
GpuFenceHandle& GpuFenceHandle::operator=(GpuFenceHandle&& other) noexcept = default;
GpuFenceHandle::~GpuFenceHandle() = default;

GpuFenceHandle GpuFenceHandle::Clone() const {
  if (is_null())
    return GpuFenceHandle();
  return GpuFenceHandle(DuplicateNativeHandle(owned_handle_.get()));
}

}  // namespace gfx
