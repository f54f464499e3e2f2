#ifndef GPU_VULKAN_VULKAN_IMPLEMENTATION_H_
#define GPU_VULKAN_VULKAN_IMPLEMENTATION_H_

#include <vulkan/vulkan.h>

#include <memory>

#include "gfx/native_handle.h"
#include "gpu/surface_handle.h"

namespace gpu {

class VulkanDeviceQueue;
class VulkanSurface;

// The process's Vulkan instance and what is made from it: device queues,
// window surfaces and semaphores that can be exported as OS handles.
class VulkanImplementation {
 public:
  VulkanImplementation();
  VulkanImplementation(const VulkanImplementation&) = delete;
  VulkanImplementation& operator=(const VulkanImplementation&) = delete;
  virtual ~VulkanImplementation();

  // False when no Vulkan loader or driver answers.
  bool InitializeVulkanInstance();
  VkInstance instance() const { return instance_; }

  // The surface of a window; none for the null handle.
  virtual std::unique_ptr<VulkanSurface> CreateViewSurface(SurfaceHandle window);
  // A semaphore that can be exported; null when the device cannot export
  // semaphores (its driver lacks the extension).
  virtual VkSemaphore CreateExternalSemaphore(VkDevice device);
  // The OS handle of a semaphore made by CreateExternalSemaphore; invalid
  // when it cannot be exported.
  virtual gfx::ScopedNativeHandle GetSemaphoreHandle(VkDevice device, VkSemaphore semaphore);

 private:
  VkInstance instance_ = VK_NULL_HANDLE;
};

// A device queue over the implementation's first usable device; null when
// none can be made.
std::unique_ptr<VulkanDeviceQueue> CreateVulkanDeviceQueue(VulkanImplementation* implementation);

}  // namespace gpu

#endif  // GPU_VULKAN_VULKAN_IMPLEMENTATION_H_
