#ifndef GPU_VULKAN_VULKAN_DEVICE_QUEUE_H_
#define GPU_VULKAN_VULKAN_DEVICE_QUEUE_H_

#include <vulkan/vulkan.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"

namespace gpu {

class VulkanFenceHelper;

// A logical device and one of its queues, with a command pool and the
// fence helper of the work submitted through it. Made and used on one
// thread. The device queue of the compositor GPU thread shares the device
// and queue of another one (InitializeForCompositorGpuThread) and destroys
// neither; submissions to a shared queue are serialised process-wide.
class VulkanDeviceQueue {
 public:
  explicit VulkanDeviceQueue(VkInstance instance);
  VulkanDeviceQueue(const VulkanDeviceQueue&) = delete;
  VulkanDeviceQueue& operator=(const VulkanDeviceQueue&) = delete;
  ~VulkanDeviceQueue();

  // Takes the first physical device with a graphics queue, makes a device
  // with the external-semaphore extensions it offers, and its first queue.
  bool Initialize();
  // Over the device and queue of another device queue; false (and nothing
  // kept) when a handle is null or the command pool cannot be made.
  bool InitializeForCompositorGpuThread(VkPhysicalDevice physical_device,
                                        VkDevice device,
                                        VkQueue queue,
                                        uint32_t queue_index,
                                        std::vector<std::string> enabled_extensions,
                                        const VkPhysicalDeviceFeatures& enabled_device_features,
                                        void* memory_allocator);
  // Waits for the submitted work and destroys what this queue owns.
  void Destroy();

  bool initialized() const { return device_ != VK_NULL_HANDLE; }
  VkInstance GetVulkanInstance() const { return instance_; }
  VkPhysicalDevice GetVulkanPhysicalDevice() const { return physical_device_; }
  VkDevice GetVulkanDevice() const { return device_; }
  VkQueue GetVulkanQueue() const { return queue_; }
  uint32_t GetVulkanQueueIndex() const { return queue_index_; }
  const std::vector<std::string>& enabled_extensions() const { return enabled_extensions_; }
  const VkPhysicalDeviceFeatures& enabled_device_features() const { return enabled_features_; }
  void* memory_allocator() const { return memory_allocator_; }
  VulkanFenceHelper* GetFenceHelper() const { return fence_helper_.get(); }

  // Records commands with `record` (none when null) into a one-time command
  // buffer and submits them, waiting on `wait_semaphores` and signalling
  // `signal_semaphores`. `on_done` runs through the fence helper once the
  // work has finished (or can no longer finish). Once the device is lost
  // nothing is submitted and VK_ERROR_DEVICE_LOST is answered.
  VkResult Submit(const std::function<void(VkCommandBuffer)>& record,
                  const std::vector<VkSemaphore>& wait_semaphores,
                  const std::vector<VkSemaphore>& signal_semaphores,
                  base::OnceClosure on_done = base::OnceClosure());
  // A submission without commands that waits on `wait_semaphores` and
  // signals `fence`, which stays the caller's.
  VkResult SubmitWithFence(const std::vector<VkSemaphore>& wait_semaphores, VkFence fence);
  // Waits until the work submitted through this queue has finished.
  void WaitIdle();

  // A memory type of the physical device with `properties` among the
  // `type_bits`, or -1.
  int FindMemoryType(uint32_t type_bits, VkMemoryPropertyFlags properties) const;

  // Bytes of staging memory held by submitted work until it finishes.
  void AddPendingTransferBytes(int64_t bytes) { pending_transfer_bytes_ += bytes; }
  int64_t pending_transfer_bytes() const { return pending_transfer_bytes_; }

  bool device_lost() const { return device_lost_; }
  // The next submit answers `result` without submitting; after
  // VK_ERROR_DEVICE_LOST the device stays lost.
  void SetSubmitResultForTesting(VkResult result) { submit_result_for_testing_ = result; }

 private:
  bool CreateCommandPool();

  const VkInstance instance_;
  VkPhysicalDevice physical_device_ = VK_NULL_HANDLE;
  VkDevice device_ = VK_NULL_HANDLE;
  VkQueue queue_ = VK_NULL_HANDLE;
  uint32_t queue_index_ = 0;
  bool owns_device_ = false;
  std::vector<std::string> enabled_extensions_;
  VkPhysicalDeviceFeatures enabled_features_{};
  void* memory_allocator_ = nullptr;
  VkCommandPool command_pool_ = VK_NULL_HANDLE;
  std::unique_ptr<VulkanFenceHelper> fence_helper_;
  bool device_lost_ = false;
  int64_t pending_transfer_bytes_ = 0;
  VkResult submit_result_for_testing_ = VK_SUCCESS;
};

}  // namespace gpu

#endif  // GPU_VULKAN_VULKAN_DEVICE_QUEUE_H_
