/*
 * Builds, moves and clones buffer handles; only the region and the DXGI handle need duplicating,
 * the rest are plain values.
 */
#include "gfx/gpu_memory_buffer.h"

#include <utility>

namespace gfx {

GpuMemoryBufferHandle::GpuMemoryBufferHandle() = default;

// is_null() looks at the type alone, so a handle built from an invalid region still counts as
// non-null.
GpuMemoryBufferHandle::GpuMemoryBufferHandle(base::UnsafeSharedMemoryRegion region)
    : type(SHARED_MEMORY_BUFFER), region(std::move(region)) {}

GpuMemoryBufferHandle::GpuMemoryBufferHandle(GpuMemoryBufferHandle&& other) noexcept = default;
GpuMemoryBufferHandle& GpuMemoryBufferHandle::operator=(GpuMemoryBufferHandle&& other) noexcept =
    default;
GpuMemoryBufferHandle::~GpuMemoryBufferHandle() = default;

GpuMemoryBufferHandle GpuMemoryBufferHandle::Clone() const {
  GpuMemoryBufferHandle clone;
  clone.type = type;
  clone.id = id;
  clone.offset = offset;
  clone.stride = stride;
  if (region.IsValid())
    clone.region = region.Duplicate();
  if (dxgi_handle.is_valid())
    clone.dxgi_handle = DuplicateNativeHandle(dxgi_handle.get());
  clone.dxgi_token = dxgi_token;
  return clone;
}

}  // namespace gfx
