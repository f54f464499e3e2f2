#ifndef GPU_GPU_MEMORY_BUFFER_MANAGER_H_
#define GPU_GPU_MEMORY_BUFFER_MANAGER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/unguessable_token.h"
#include "gfx/buffer_types.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_memory_buffer.h"
#include "gpu/surface_handle.h"
#include "gpu/sync_token.h"

namespace base {
class WaitableEvent;
namespace trace_event {
class ProcessMemoryDump;
}
}  // namespace base

namespace gpu {

// Allocates GPU memory buffers for one process. Each implementation says on
// which threads it may be called; buffers may be destroyed on any thread.
class GpuMemoryBufferManager {
 public:
  // What a manager keeps of one buffer it allocated, for memory dumps.
  class AllocatedBufferInfo {
   public:
    AllocatedBufferInfo(const gfx::GpuMemoryBufferHandle& handle,
                        const gfx::Size& size,
                        gfx::BufferFormat format);
    ~AllocatedBufferInfo();

    gfx::GpuMemoryBufferType type() const { return type_; }
    size_t size_in_bytes() const { return size_in_bytes_; }

    // Adds "gpumemorybuffer/client_0x<tracing process id>/buffer_<id>" with
    // the buffer's size; a shared-memory buffer is tied to the global dump
    // of its region. |client_id| names the allocating client; buffers of
    // one process share the name space, so it is not part of the name.
    // False when the dump cannot be added (already there).
    bool OnMemoryDump(base::trace_event::ProcessMemoryDump* pmd,
                      int client_id,
                      uint64_t client_tracing_process_id) const;

   private:
    gfx::GpuMemoryBufferId buffer_id_;
    gfx::GpuMemoryBufferType type_;
    // 0 when the size overflows.
    size_t size_in_bytes_ = 0;
    base::UnguessableToken shared_memory_guid_;
  };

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

  // The GPU work that uses |buffer| ends with |sync_token|: its backing is
  // freed only after that token is released. |buffer| must come from this
  // manager.
  virtual void SetDestructionSyncToken(gfx::GpuMemoryBuffer* buffer,
                                       const SyncToken& sync_token) = 0;

  // Copies the buffer's pixels into |memory_region|; |callback| (or the
  // result) tells whether it succeeded.
  virtual void CopyGpuMemoryBufferAsync(gfx::GpuMemoryBufferHandle buffer_handle,
                                        base::UnsafeSharedMemoryRegion memory_region,
                                        base::OnceCallback<void(bool)> callback) = 0;
  virtual bool CopyGpuMemoryBufferSync(gfx::GpuMemoryBufferHandle buffer_handle,
                                       base::UnsafeSharedMemoryRegion memory_region) = 0;
};

}  // namespace gpu

#endif  // GPU_GPU_MEMORY_BUFFER_MANAGER_H_
