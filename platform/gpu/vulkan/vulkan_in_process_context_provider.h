#ifndef GPU_VULKAN_VULKAN_IN_PROCESS_CONTEXT_PROVIDER_H_
#define GPU_VULKAN_VULKAN_IN_PROCESS_CONTEXT_PROVIDER_H_

#include <cstdint>
#include <memory>
#include <optional>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "gpu/vulkan/vulkan_context_provider.h"
#include "kelvar/core/kv_ref_cnt.h"

namespace gpu {
struct GPUInfo;
}

namespace zell {

// The GPU process's Vulkan context provider: owns its device queue and the
// 2D library's context. Destroyed on the queue's thread, after the work
// submitted through the queue has finished.
class VulkanInProcessContextProvider : public VulkanContextProvider {
 public:
  // Over a new device queue of `implementation`; null when none can be
  // made. A zero limit means none.
  static scoped_refptr<VulkanInProcessContextProvider> Create(
      gpu::VulkanImplementation* implementation,
      uint32_t heap_memory_limit,
      uint32_t sync_cpu_memory_limit,
      const gpu::GPUInfo* gpu_info,
      base::TimeDelta cooldown_duration_at_memory_pressure_critical);
  // Over the compositor GPU thread's device queue; null without an
  // initialised queue.
  static scoped_refptr<VulkanInProcessContextProvider> CreateForCompositorGpuThread(
      gpu::VulkanImplementation* implementation,
      std::unique_ptr<gpu::VulkanDeviceQueue> device_queue,
      uint32_t sync_cpu_memory_limit,
      base::TimeDelta cooldown_duration_at_memory_pressure_critical);

  // VulkanContextProvider:
  gpu::VulkanImplementation* GetVulkanImplementation() override { return implementation_; }
  gpu::VulkanDeviceQueue* GetDeviceQueue() override { return device_queue_.get(); }
  ZkxDirectContext* GetZkxContext() override;
  std::optional<uint32_t> GetSyncCpuMemoryLimit() const override;

  uint32_t heap_memory_limit() const { return heap_memory_limit_; }
  base::TimeDelta cooldown_duration() const { return cooldown_duration_; }

 private:
  VulkanInProcessContextProvider(gpu::VulkanImplementation* implementation,
                                 std::unique_ptr<gpu::VulkanDeviceQueue> device_queue,
                                 uint32_t heap_memory_limit,
                                 uint32_t sync_cpu_memory_limit,
                                 base::TimeDelta cooldown_duration);
  ~VulkanInProcessContextProvider() override;

  gpu::VulkanImplementation* const implementation_;
  std::unique_ptr<gpu::VulkanDeviceQueue> device_queue_;
  const uint32_t heap_memory_limit_;
  const uint32_t sync_cpu_memory_limit_;
  const base::TimeDelta cooldown_duration_;
  kv_sp<ZkxDirectContext> zkx_context_;
};

}  // namespace zell

#endif  // GPU_VULKAN_VULKAN_IN_PROCESS_CONTEXT_PROVIDER_H_
