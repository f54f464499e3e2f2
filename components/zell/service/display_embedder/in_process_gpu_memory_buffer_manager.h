#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_IN_PROCESS_GPU_MEMORY_BUFFER_MANAGER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_IN_PROCESS_GPU_MEMORY_BUFFER_MANAGER_H_

#include <stdint.h>

#include <memory>

#include "base/containers/flat_map.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/unsafe_shared_memory_pool.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/trace_event/memory_dump_provider.h"
#include "components/zell/service/service_export.h"
#include "gpu/gpu_memory_buffer_manager.h"
#include "gpu/gpu_memory_buffer_support.h"

namespace gpu {
class GpuMemoryBufferFactory;
class SyncPointManager;
}  // namespace gpu

namespace zell {

// Allocates GPU memory buffers for code inside the GPU process straight from
// the process's GPU memory buffer factory. Lives on the thread that made it,
// where buffers are created (the display compositor thread of the video
// frame pools).
// Buffers may be destroyed on any thread and may outlive the manager: the
// backing is freed on the manager's thread once the buffer's destruction
// sync token is released, and not at all once the manager is gone.
class ZELL_SERVICE_EXPORT InProcessGpuMemoryBufferManager
    : public gpu::GpuMemoryBufferManager,
      public base::trace_event::MemoryDumpProvider {
 public:
  // The id under which this manager allocates from the factory.
  static constexpr int kClientId = -1;

  // Both must outlive the manager.
  InProcessGpuMemoryBufferManager(gpu::GpuMemoryBufferFactory* gpu_memory_buffer_factory,
                                  gpu::SyncPointManager* sync_point_manager);
  InProcessGpuMemoryBufferManager(const InProcessGpuMemoryBufferManager&) = delete;
  InProcessGpuMemoryBufferManager& operator=(const InProcessGpuMemoryBufferManager&) = delete;
  ~InProcessGpuMemoryBufferManager() override;

  // gpu::GpuMemoryBufferManager:
  // Each call takes the next id (from 1), also when it fails. The shutdown
  // event is not used.
  std::unique_ptr<gfx::GpuMemoryBuffer> CreateGpuMemoryBuffer(
      const gfx::Size& size,
      gfx::BufferFormat format,
      gfx::BufferUsage usage,
      gpu::SurfaceHandle surface_handle,
      base::WaitableEvent* shutdown_event) override;
  void SetDestructionSyncToken(gfx::GpuMemoryBuffer* buffer,
                               const gpu::SyncToken& sync_token) override;
  // Copying is not supported: false.
  void CopyGpuMemoryBufferAsync(gfx::GpuMemoryBufferHandle buffer_handle,
                                base::UnsafeSharedMemoryRegion memory_region,
                                base::OnceCallback<void(bool)> callback) override;
  bool CopyGpuMemoryBufferSync(gfx::GpuMemoryBufferHandle buffer_handle,
                               base::UnsafeSharedMemoryRegion memory_region) override;

  // base::trace_event::MemoryDumpProvider:
  bool OnMemoryDump(const base::trace_event::MemoryDumpArgs& args,
                    base::trace_event::ProcessMemoryDump* pmd) override;

  // Whether buffer |id| is allocated and not yet destroyed.
  bool IsAllocatedForTesting(gfx::GpuMemoryBufferId id) const;
  size_t allocated_count_for_testing() const { return allocated_buffers_.size(); }

 private:
  // Called by a buffer object's destruction, on any thread.
  static void DestroyOnThread(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                              base::WeakPtr<InProcessGpuMemoryBufferManager> manager,
                              gfx::GpuMemoryBufferId id,
                              const gpu::SyncToken& sync_token);
  void ShouldDestroyGpuMemoryBuffer(gfx::GpuMemoryBufferId id, const gpu::SyncToken& sync_token);
  void DestroyGpuMemoryBuffer(gfx::GpuMemoryBufferId id);

  gpu::GpuMemoryBufferSupport gpu_memory_buffer_support_;
  const int client_id_ = kClientId;
  int next_gpu_memory_buffer_id_ = 1;
  const scoped_refptr<base::UnsafeSharedMemoryPool> pool_;
  gpu::GpuMemoryBufferFactory* const gpu_memory_buffer_factory_;
  gpu::SyncPointManager* const sync_point_manager_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  base::flat_map<gfx::GpuMemoryBufferId, AllocatedBufferInfo> allocated_buffers_;
  base::WeakPtr<InProcessGpuMemoryBufferManager> weak_ptr_;
  base::WeakPtrFactory<InProcessGpuMemoryBufferManager> weak_ptr_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_IN_PROCESS_GPU_MEMORY_BUFFER_MANAGER_H_
