#ifndef GPU_VULKAN_VULKAN_UTIL_H_
#define GPU_VULKAN_VULKAN_UTIL_H_

#include <vulkan/vulkan.h>

#include <cstddef>

#include "gpu/vulkan_ycbcr_info.h"
#include "kelvar/gpu/zkx_backend_surface.h"

namespace gpu {

class VulkanDeviceQueue;

// Records a barrier that moves `image` (one colour level) from `from` to
// `to`, ordering all earlier and later commands around it.
void TransitionImageLayout(VkCommandBuffer commands,
                           VkImage image,
                           VkImageLayout from,
                           VkImageLayout to);

// The sampler conversion for images of `ycbcr_info` on `physical_device`
// with `tiling`: the suggested model, range and chroma offsets, a linear
// chroma filter where the format allows one, and the features the device
// reports for the format. An external format (no image format) cannot be
// asked about: its conversion carries the features given. None (an invalid
// info) when the device cannot sample the format through a conversion.
ZkxVkYcbcrConversionInfo CreateZkxVkYcbcrConversionInfo(VkPhysicalDevice physical_device,
                                                        VkImageTiling tiling,
                                                        const VulkanYCbCrInfo& ycbcr_info);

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
