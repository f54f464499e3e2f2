#ifndef GPU_GPU_MEMORY_BUFFER_MANAGER_H_
#define GPU_GPU_MEMORY_BUFFER_MANAGER_H_

#include <memory>

#include "gfx/buffer_types.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_memory_buffer.h"
#include "gpu/surface_handle.h"

namespace base {
class WaitableEvent;
}

namespace gpu {

// Allocates GPU memory buffers for one process. Thread-safe.
class GpuMemoryBufferManager {
 public:
  virtual ~GpuMemoryBufferManager() = default;

  // A new buffer of |size| and |format| for |usage|, or null when none can
  // be made. |surface_handle| names the window a scanout buffer is for
  // (kNullSurfaceHandle for none); |shutdown_event|, when given, ends a wait
  // for the allocation early.
  virtual std::unique_ptr<gfx::GpuMemoryBuffer> CreateGpuMemoryBuffer(
      const gfx::Size& size,
      gfx::BufferFormat format,
      gfx::BufferUsage usage,
      SurfaceHandle surface_handle,
      base::WaitableEvent* shutdown_event) = 0;
};

}  // namespace gpu

#endif  // GPU_GPU_MEMORY_BUFFER_MANAGER_H_
