#ifndef GPU_VULKAN_VULKAN_UTIL_H_
#define GPU_VULKAN_VULKAN_UTIL_H_

#include <vulkan/vulkan.h>

#include <cstddef>

namespace gpu {

class VulkanDeviceQueue;

// Records a barrier that moves `image` (one colour level) from `from` to
// `to`, ordering all earlier and later commands around it.
void TransitionImageLayout(VkCommandBuffer commands,
                           VkImage image,
                           VkImageLayout from,
                           VkImageLayout to);

// A host-visible, coherent buffer for copies to and from images.
class StagingBuffer {
 public:
  StagingBuffer() = default;
  StagingBuffer(const StagingBuffer&) = delete;
  StagingBuffer& operator=(const StagingBuffer&) = delete;
  ~StagingBuffer();

  bool Initialize(VulkanDeviceQueue* device_queue, VkDeviceSize size, VkBufferUsageFlags usage);
  VkBuffer buffer() const { return buffer_; }
  VkDeviceSize size() const { return size_; }
  bool Write(const void* data, size_t bytes);
  bool Read(void* data, size_t bytes);

 private:
  VkDevice device_ = VK_NULL_HANDLE;
  VkBuffer buffer_ = VK_NULL_HANDLE;
  VkDeviceMemory memory_ = VK_NULL_HANDLE;
  VkDeviceSize size_ = 0;
};

}  // namespace gpu

#endif  // GPU_VULKAN_VULKAN_UTIL_H_
