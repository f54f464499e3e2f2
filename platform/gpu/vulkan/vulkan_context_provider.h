#ifndef GPU_VULKAN_VULKAN_CONTEXT_PROVIDER_H_
#define GPU_VULKAN_VULKAN_CONTEXT_PROVIDER_H_

#include <cstdint>
#include <optional>

#include "base/memory/ref_counted.h"

class ZkxDirectContext;
struct ZkxFlushInfo;

namespace gpu {
class VulkanDeviceQueue;
class VulkanImplementation;
}  // namespace gpu

namespace zell {

// What the display compositor draws with on Vulkan: the implementation, a
// device queue and the 2D library's context over it.
class VulkanContextProvider : public base::RefCountedThreadSafe<VulkanContextProvider> {
 public:
  virtual gpu::VulkanImplementation* GetVulkanImplementation() = 0;
  virtual gpu::VulkanDeviceQueue* GetDeviceQueue() = 0;
  virtual ZkxDirectContext* GetZkxContext() = 0;
  // Staging memory in flight above which a submit waits for the GPU.
  virtual std::optional<uint32_t> GetSyncCpuMemoryLimit() const = 0;

 protected:
  friend class base::RefCountedThreadSafe<VulkanContextProvider>;
  virtual ~VulkanContextProvider() = default;
};

}  // namespace zell

namespace gpu {

// Adds to `flush_info` (after its own finished procedure, if any) a run of
// the provider's fence-helper clean-up; nothing without a provider.
void AddVulkanCleanupTaskForKelvarFlush(zell::VulkanContextProvider* provider,
                                        ZkxFlushInfo* flush_info);
// Whether a submit should wait for the GPU: the provider's staging memory
// in flight is above its sync-CPU limit. False without a provider.
bool ShouldVulkanSyncCpuForKelvarSubmit(zell::VulkanContextProvider* provider);

}  // namespace gpu

#endif  // GPU_VULKAN_VULKAN_CONTEXT_PROVIDER_H_
