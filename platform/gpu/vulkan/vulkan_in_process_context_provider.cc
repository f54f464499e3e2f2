/*
 * Ties a Vulkan device queue to a 2D library context and hooks that library's flushes and submits
 * into the queue's bookkeeping. Both factories end in the one private constructor, which takes
 * over the queue and makes the context. The free functions at the end take the
 * VulkanContextProvider interface: one chains a cleanup step onto a flush, the other compares
 * pending transfer bytes with the provider's limit.
 */
#include "gpu/vulkan/vulkan_in_process_context_provider.h"

#include <utility>

#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_fence_helper.h"
#include "gpu/vulkan/vulkan_implementation.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {

// static
scoped_refptr<VulkanInProcessContextProvider> VulkanInProcessContextProvider::Create(
    gpu::VulkanImplementation* implementation,
    uint32_t heap_memory_limit,
    uint32_t sync_cpu_memory_limit,
    const gpu::GPUInfo* gpu_info,
    base::TimeDelta cooldown_duration_at_memory_pressure_critical) {
  std::unique_ptr<gpu::VulkanDeviceQueue> queue = gpu::CreateVulkanDeviceQueue(implementation);
  if (!queue)
    return nullptr;
  return base::WrapRefCounted(new VulkanInProcessContextProvider(
      implementation, std::move(queue), heap_memory_limit, sync_cpu_memory_limit,
      cooldown_duration_at_memory_pressure_critical));
}

// static
scoped_refptr<VulkanInProcessContextProvider>
VulkanInProcessContextProvider::CreateForCompositorGpuThread(
    gpu::VulkanImplementation* implementation,
    std::unique_ptr<gpu::VulkanDeviceQueue> device_queue,
    uint32_t sync_cpu_memory_limit,
    base::TimeDelta cooldown_duration_at_memory_pressure_critical) {
  // The destructor calls Destroy on the queue unconditionally, so a null queue must be turned away
  // here. The queue is taken by value and is therefore freed on this path too.
  if (!implementation || !device_queue || !device_queue->initialized())
    return nullptr;
  return base::WrapRefCounted(new VulkanInProcessContextProvider(
      implementation, std::move(device_queue), /*heap_memory_limit=*/0, sync_cpu_memory_limit,
      cooldown_duration_at_memory_pressure_critical));
}

VulkanInProcessContextProvider::VulkanInProcessContextProvider(
    gpu::VulkanImplementation* implementation,
    std::unique_ptr<gpu::VulkanDeviceQueue> device_queue,
    uint32_t heap_memory_limit,
    uint32_t sync_cpu_memory_limit,
    base::TimeDelta cooldown_duration)
    : implementation_(implementation),
      device_queue_(std::move(device_queue)),
      heap_memory_limit_(heap_memory_limit),
      sync_cpu_memory_limit_(sync_cpu_memory_limit),
      cooldown_duration_(cooldown_duration),
      zkx_context_(ZkxDirectContext::MakeInProcess()) {}

VulkanInProcessContextProvider::~VulkanInProcessContextProvider() {
  // The destructor body runs before the members are destroyed, so without this reset the context
  // would still exist while its queue is torn down.
  zkx_context_.reset();
  device_queue_->Destroy();
}

ZkxDirectContext* VulkanInProcessContextProvider::GetZkxContext() {
  return zkx_context_.get();
}

std::optional<uint32_t> VulkanInProcessContextProvider::GetSyncCpuMemoryLimit() const {
  if (sync_cpu_memory_limit_ == 0)
    return std::nullopt;
  return sync_cpu_memory_limit_;
}

}  // namespace zell

namespace gpu {

namespace {

// Keeps the finished callback a flush already had, so that RunCleanup can stand in for it. The
// queue is borrowed and must outlive the flush.
struct CleanupContext {
  VulkanDeviceQueue* queue;
  ZkxGpuFinishedProc previous_proc;
  ZkxGpuFinishedContext previous_context;
};

// Takes ownership of the heap-allocated context, so it must run once per flush: a second call
// would use freed memory, and no call would leak it.
void RunCleanup(ZkxGpuFinishedContext raw) {
  std::unique_ptr<CleanupContext> context(static_cast<CleanupContext*>(raw));
  if (context->previous_proc)
    context->previous_proc(context->previous_context);
  if (VulkanFenceHelper* helper = context->queue->GetFenceHelper())
    helper->ProcessCleanupTasks();
}

}  // namespace

void AddVulkanCleanupTaskForKelvarFlush(zell::VulkanContextProvider* provider,
                                        ZkxFlushInfo* flush_info) {
  if (!provider || !provider->GetDeviceQueue())
    return;
  // The old callback and its context are read into the new object before either field is
  // overwritten; the order of these two assignments matters.
  flush_info->fFinishedContext = new CleanupContext{
      provider->GetDeviceQueue(), flush_info->fFinishedProc, flush_info->fFinishedContext};
  flush_info->fFinishedProc = &RunCleanup;
}

bool ShouldVulkanSyncCpuForKelvarSubmit(zell::VulkanContextProvider* provider) {
  if (!provider || !provider->GetDeviceQueue())
    return false;
  const std::optional<uint32_t> limit = provider->GetSyncCpuMemoryLimit();
  // The comparison is strict: with a limit of 100, 100 pending bytes ask for no sync and 101 do.
  return limit && provider->GetDeviceQueue()->pending_transfer_bytes() > *limit;
}

}  // namespace gpu
