/*
 * Allocates GPU memory buffers as shared memory and keeps a table of them by client and buffer id.
 * Creation validates the sizes, makes a region, stores it and hands out a duplicate; destruction
 * removes the table entry. One lock guards the table, so these calls may come from different
 * threads.
 */
#include "gpu/gpu_memory_buffer_factory.h"

#include <limits>

#include "gfx/buffer_format_util.h"

namespace gpu {

// static
std::unique_ptr<GpuMemoryBufferFactory> GpuMemoryBufferFactory::CreateNativeType() {
  return std::make_unique<GpuMemoryBufferFactorySharedMemory>();
}

GpuMemoryBufferFactorySharedMemory::GpuMemoryBufferFactorySharedMemory() = default;
GpuMemoryBufferFactorySharedMemory::~GpuMemoryBufferFactorySharedMemory() = default;

gfx::GpuMemoryBufferHandle GpuMemoryBufferFactorySharedMemory::CreateGpuMemoryBuffer(
    gfx::GpuMemoryBufferId id,
    const gfx::Size& size,
    const gfx::Size& framebuffer_size,
    gfx::BufferFormat format,
    gfx::BufferUsage /*usage*/,
    int client_id,
    SurfaceHandle /*surface_handle*/) {
  if (size.IsEmpty() || framebuffer_size.width() > size.width() ||
      framebuffer_size.height() > size.height()) {
    return gfx::GpuMemoryBufferHandle();
  }
  size_t bytes = 0;
  size_t stride = 0;
  // Both computations report overflow instead of wrapping. The extra limit on the stride is needed
  // because the handle stores it in 32 bits, and the cast below would otherwise cut it off.
  if (!gfx::BufferSizeForBufferFormatChecked(size, format, &bytes) ||
      !gfx::RowSizeForBufferFormatChecked(static_cast<size_t>(size.width()), format, 0,
                                          &stride) ||
      stride > std::numeric_limits<uint32_t>::max()) {
    return gfx::GpuMemoryBufferHandle();
  }

  // Held from the duplicate check to the insertion, so two threads cannot both create the same
  // buffer.
  base::AutoLock lock(lock_);
  // The client is part of the key, so two clients may use the same buffer id.
  const Key key(client_id, id);
  if (buffers_.count(key))
    return gfx::GpuMemoryBufferHandle();
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Create(bytes);
  if (!region.IsValid())
    return gfx::GpuMemoryBufferHandle();
  // The caller gets a second handle to the same memory, while the original stays in the table.
  gfx::GpuMemoryBufferHandle handle(region.Duplicate());
  if (!handle.region.IsValid())
    return gfx::GpuMemoryBufferHandle();
  handle.id = id;
  handle.offset = 0;
  handle.stride = static_cast<uint32_t>(stride);
  // Inserted last, so a failure above leaves no entry behind and the id can be tried again.
  buffers_.emplace(key, std::move(region));
  return handle;
}

void GpuMemoryBufferFactorySharedMemory::DestroyGpuMemoryBuffer(gfx::GpuMemoryBufferId id,
                                                                int client_id) {
  // Declared outside the locked scope, so the region is released after the lock is dropped and
  // other threads do not wait for it.
  base::UnsafeSharedMemoryRegion region;
  {
    base::AutoLock lock(lock_);
    auto it = buffers_.find(Key(client_id, id));
    if (it == buffers_.end())
      return;
    region = std::move(it->second);
    buffers_.erase(it);
  }
}

bool GpuMemoryBufferFactorySharedMemory::HasBuffer(gfx::GpuMemoryBufferId id,
                                                   int client_id) const {
  base::AutoLock lock(lock_);
  return buffers_.count(Key(client_id, id)) > 0;
}

size_t GpuMemoryBufferFactorySharedMemory::buffer_count() const {
  base::AutoLock lock(lock_);
  return buffers_.size();
}

}  // namespace gpu
