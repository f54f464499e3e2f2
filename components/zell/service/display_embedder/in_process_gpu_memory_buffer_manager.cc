/*
 * Allocates GPU memory buffers through the factory and frees each backing only after the buffer
 * object is gone and its destruction sync token has been released. A creation takes a fresh id,
 * gives the buffer a callback bound to that id and records an entry for it. When the buffer dies,
 * the callback moves to the manager's thread if needed, waits for the token, then erases the entry
 * and tells the factory. The same entries supply the memory dumps.
 */
#include "components/zell/service/display_embedder/in_process_gpu_memory_buffer_manager.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/trace_event/memory_dump_manager.h"
#include "gpu/gpu_memory_buffer_factory.h"
#include "gpu/sync_point_manager.h"

namespace zell {

InProcessGpuMemoryBufferManager::InProcessGpuMemoryBufferManager(
    gpu::GpuMemoryBufferFactory* gpu_memory_buffer_factory,
    gpu::SyncPointManager* sync_point_manager)
    : pool_(base::MakeRefCounted<base::UnsafeSharedMemoryPool>()),
      gpu_memory_buffer_factory_(gpu_memory_buffer_factory),
      sync_point_manager_(sync_point_manager),
      task_runner_(base::SingleThreadTaskRunner::GetCurrentDefault()) {
  // Made once here so that callbacks and waits can copy it. A copy may travel through another
  // thread but is tested and dereferenced only on this one.
  weak_ptr_ = weak_ptr_factory_.GetWeakPtr();
  // Passing the task runner makes dumps run on this thread, so OnMemoryDump can walk the map
  // without a lock.
  base::trace_event::MemoryDumpManager::GetInstance()->RegisterDumpProvider(
      this, "InProcessGpuMemoryBufferManager", task_runner_);
}

InProcessGpuMemoryBufferManager::~InProcessGpuMemoryBufferManager() {
  base::trace_event::MemoryDumpManager::GetInstance()->UnregisterDumpProvider(this);
}

std::unique_ptr<gfx::GpuMemoryBuffer> InProcessGpuMemoryBufferManager::CreateGpuMemoryBuffer(
    const gfx::Size& size,
    gfx::BufferFormat format,
    gfx::BufferUsage usage,
    gpu::SurfaceHandle surface_handle,
    base::WaitableEvent* /*shutdown_event*/) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  const gfx::GpuMemoryBufferId id = gfx::GpuMemoryBufferId::FromUnsafeValue(
      next_gpu_memory_buffer_id_++);
  gfx::GpuMemoryBufferHandle handle = gpu_memory_buffer_factory_->CreateGpuMemoryBuffer(
      id, size, /*framebuffer_size=*/size, format, usage, client_id_, surface_handle);
  if (handle.is_null())
    return nullptr;
  // Built before the handle is moved into the buffer below, but stored only once the buffer
  // exists, so a failure leaves no entry.
  AllocatedBufferInfo info(handle, size, format);

  // The task runner is bound beside the weak pointer because the callback may run on another
  // thread or after the manager is gone, when it could not be read from the manager.
  auto callback = base::BindOnce(&InProcessGpuMemoryBufferManager::DestroyOnThread, task_runner_,
                                 weak_ptr_, id);
  std::unique_ptr<gpu::GpuMemoryBufferImpl> buffer =
      gpu_memory_buffer_support_.CreateGpuMemoryBufferImplFromHandle(
          std::move(handle), size, format, usage, std::move(callback), this, pool_);
  if (!buffer) {
    // The factory made the backing: free it rather than leave it allocated.
    gpu_memory_buffer_factory_->DestroyGpuMemoryBuffer(id, client_id_);
    return nullptr;
  }
  allocated_buffers_.emplace(id, std::move(info));
  return buffer;
}

void InProcessGpuMemoryBufferManager::SetDestructionSyncToken(gfx::GpuMemoryBuffer* buffer,
                                                              const gpu::SyncToken& sync_token) {
  static_cast<gpu::GpuMemoryBufferImpl*>(buffer)->set_destruction_sync_token(sync_token);
}

void InProcessGpuMemoryBufferManager::CopyGpuMemoryBufferAsync(
    gfx::GpuMemoryBufferHandle /*buffer_handle*/,
    base::UnsafeSharedMemoryRegion /*memory_region*/,
    base::OnceCallback<void(bool)> callback) {
  // The callback runs before this returns, not from a later task.
  std::move(callback).Run(false);
}

bool InProcessGpuMemoryBufferManager::CopyGpuMemoryBufferSync(
    gfx::GpuMemoryBufferHandle /*buffer_handle*/,
    base::UnsafeSharedMemoryRegion /*memory_region*/) {
  return false;
}

bool InProcessGpuMemoryBufferManager::OnMemoryDump(
    const base::trace_event::MemoryDumpArgs& /*args*/,
    base::trace_event::ProcessMemoryDump* pmd) {
  const uint64_t tracing_process_id =
      base::trace_event::MemoryDumpManager::GetInstance()->GetTracingProcessId();
  for (const auto& [id, info] : allocated_buffers_) {
    // The first entry that cannot be written ends the dump, for example when the record already
    // holds it.
    if (!info.OnMemoryDump(pmd, client_id_, tracing_process_id))
      return false;
  }
  return true;
}

// static
void InProcessGpuMemoryBufferManager::DestroyOnThread(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    base::WeakPtr<InProcessGpuMemoryBufferManager> manager,
    gfx::GpuMemoryBufferId id,
    const gpu::SyncToken& sync_token) {
  // The weak pointer may only be tested on the manager's thread, so other threads post the call
  // with it; the task is dropped if the manager has died by then.
  if (!task_runner->BelongsToCurrentThread()) {
    task_runner->PostTask(
        FROM_HERE,
        base::BindOnce(&InProcessGpuMemoryBufferManager::ShouldDestroyGpuMemoryBuffer,
                       std::move(manager), id, sync_token));
    return;
  }
  if (manager)
    manager->ShouldDestroyGpuMemoryBuffer(id, sync_token);
}

void InProcessGpuMemoryBufferManager::ShouldDestroyGpuMemoryBuffer(
    gfx::GpuMemoryBufferId id,
    const gpu::SyncToken& sync_token) {
  // The wait returns false when the token is empty or already released. Its callback then never
  // runs, so the backing is freed directly below. Otherwise the release posts the callback to
  // task_runner_.
  const bool waiting = sync_point_manager_->WaitNonThreadSafe(
      sync_token, gpu::SequenceId(), gpu::SyncPointManager::kMaxOrderNum, task_runner_,
      base::BindOnce(&InProcessGpuMemoryBufferManager::DestroyGpuMemoryBuffer, weak_ptr_, id));
  if (!waiting)
    DestroyGpuMemoryBuffer(id);
}

void InProcessGpuMemoryBufferManager::DestroyGpuMemoryBuffer(gfx::GpuMemoryBufferId id) {
  allocated_buffers_.erase(id);
  gpu_memory_buffer_factory_->DestroyGpuMemoryBuffer(id, client_id_);
}

}  // namespace zell
