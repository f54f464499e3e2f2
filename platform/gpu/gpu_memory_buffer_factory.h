#ifndef GPU_GPU_MEMORY_BUFFER_FACTORY_H_
#define GPU_GPU_MEMORY_BUFFER_FACTORY_H_

#include <stddef.h>

#include <map>
#include <memory>
#include <utility>

#include "base/synchronization/lock.h"
#include "gfx/buffer_types.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_memory_buffer.h"
#include "gpu/surface_handle.h"

namespace gpu {

// Allocates the backing of GPU memory buffers in the GPU process, for
// buffer ids chosen by each client. Thread-safe.
class GpuMemoryBufferFactory {
 public:
  // The factory of this platform's native buffers: shared memory here.
  static std::unique_ptr<GpuMemoryBufferFactory> CreateNativeType();

  virtual ~GpuMemoryBufferFactory() = default;

  // The handle of a new buffer |id| of |client_id|, or a null handle when
  // none can be made. |framebuffer_size| is the part that is drawn into.
  virtual gfx::GpuMemoryBufferHandle CreateGpuMemoryBuffer(gfx::GpuMemoryBufferId id,
                                                           const gfx::Size& size,
                                                           const gfx::Size& framebuffer_size,
                                                           gfx::BufferFormat format,
                                                           gfx::BufferUsage usage,
                                                           int client_id,
                                                           SurfaceHandle surface_handle) = 0;
  // Frees buffer |id| of |client_id|; nothing for an unknown buffer.
  virtual void DestroyGpuMemoryBuffer(gfx::GpuMemoryBufferId id, int client_id) = 0;
};

// Buffers in shared memory, one region per buffer with the planes one after
// the other (gfx::BufferOffsetForBufferFormat). The factory keeps each
// region until the buffer is destroyed. It refuses an empty size, a size
// whose byte count overflows, a framebuffer larger than the buffer, a
// format it cannot lay out and an id the client already uses.
class GpuMemoryBufferFactorySharedMemory : public GpuMemoryBufferFactory {
 public:
  GpuMemoryBufferFactorySharedMemory();
  GpuMemoryBufferFactorySharedMemory(const GpuMemoryBufferFactorySharedMemory&) = delete;
  GpuMemoryBufferFactorySharedMemory& operator=(const GpuMemoryBufferFactorySharedMemory&) =
      delete;
  ~GpuMemoryBufferFactorySharedMemory() override;

  gfx::GpuMemoryBufferHandle CreateGpuMemoryBuffer(gfx::GpuMemoryBufferId id,
                                                   const gfx::Size& size,
                                                   const gfx::Size& framebuffer_size,
                                                   gfx::BufferFormat format,
                                                   gfx::BufferUsage usage,
                                                   int client_id,
                                                   SurfaceHandle surface_handle) override;
  void DestroyGpuMemoryBuffer(gfx::GpuMemoryBufferId id, int client_id) override;

  bool HasBuffer(gfx::GpuMemoryBufferId id, int client_id) const;
  size_t buffer_count() const;

 private:
  using Key = std::pair<int, gfx::GpuMemoryBufferId>;

  mutable base::Lock lock_;
  std::map<Key, base::UnsafeSharedMemoryRegion> buffers_;
};

}  // namespace gpu

#endif  // GPU_GPU_MEMORY_BUFFER_FACTORY_H_
