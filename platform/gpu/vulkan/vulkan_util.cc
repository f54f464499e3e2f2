/*
 * Derives a sampler conversion from the YCbCr description of an image, records image layout
 * changes, and moves bytes between the host and a Vulkan buffer. The conversion and the layout
 * change keep no state between calls. A StagingBuffer holds its device, buffer and memory from
 * Initialize until its destructor, and Write and Read map that memory only for the length of one
 * copy.
 */
#include "gpu/vulkan/vulkan_util.h"

#include <cstring>

#include "gpu/vulkan/vulkan_device_queue.h"

namespace gpu {

ZkxVkYcbcrConversionInfo CreateZkxVkYcbcrConversionInfo(VkPhysicalDevice physical_device,
                                                        VkImageTiling tiling,
                                                        const VulkanYCbCrInfo& ycbcr_info) {
  ZkxVkYcbcrConversionInfo info;
  // The supplied features stand only for an external format; a known image format replaces them
  // below with what the device reports.
  VkFormatFeatureFlags features = ycbcr_info.format_features;
  if (ycbcr_info.image_format != VK_FORMAT_UNDEFINED) {
    if (physical_device == VK_NULL_HANDLE)
      return {};
    VkFormatProperties properties{};
    vkGetPhysicalDeviceFormatProperties(
        physical_device, static_cast<VkFormat>(ycbcr_info.image_format), &properties);
    features = tiling == VK_IMAGE_TILING_LINEAR ? properties.linearTilingFeatures
                                                : properties.optimalTilingFeatures;
    const VkFormatFeatureFlags chroma = VK_FORMAT_FEATURE_MIDPOINT_CHROMA_SAMPLES_BIT |
                                        VK_FORMAT_FEATURE_COSITED_CHROMA_SAMPLES_BIT;
    // The format must be sampleable with this tiling and have at least one of the two chroma
    // siting bits, without which Vulkan permits no conversion. Midpoint alone is enough.
    if (!(features & VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT) || !(features & chroma))
      return {};
  } else if (ycbcr_info.external_format == 0) {
    return {};
  }
  info.fFormat = ycbcr_info.image_format;
  info.fExternalFormat = ycbcr_info.external_format;
  info.fYcbcrModel = ycbcr_info.suggested_ycbcr_model;
  info.fYcbcrRange = ycbcr_info.suggested_ycbcr_range;
  info.fXChromaOffset = ycbcr_info.suggested_xchroma_offset;
  info.fYChromaOffset = ycbcr_info.suggested_ychroma_offset;
  // Vulkan forbids a linear chroma filter when this feature bit is absent, so nearest is the
  // fallback.
  info.fChromaFilter =
      (features & VK_FORMAT_FEATURE_SAMPLED_IMAGE_YCBCR_CONVERSION_LINEAR_FILTER_BIT)
          ? VK_FILTER_LINEAR
          : VK_FILTER_NEAREST;
  info.fFormatFeatures = features;
  return info;
}

void TransitionImageLayout(VkCommandBuffer commands,
                           VkImage image,
                           VkImageLayout from,
                           VkImageLayout to) {
  VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
  barrier.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
  barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
  barrier.oldLayout = from;
  barrier.newLayout = to;
  // Ignoring both families means the barrier transfers no queue ownership.
  barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.image = image;
  // Mip level 0 and array layer 0 only; other levels and layers keep their layout.
  barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
                       VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

StagingBuffer::~StagingBuffer() {
  // A null device means Initialize never ran. If it stopped before allocating, memory_ is still
  // null, which vkFreeMemory accepts.
  if (device_ == VK_NULL_HANDLE)
    return;
  vkDestroyBuffer(device_, buffer_, nullptr);
  vkFreeMemory(device_, memory_, nullptr);
}

bool StagingBuffer::Initialize(VulkanDeviceQueue* device_queue,
                               VkDeviceSize size,
                               VkBufferUsageFlags usage) {
  device_ = device_queue->GetVulkanDevice();
  size_ = size;
  VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
  info.size = size;
  info.usage = usage;
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  if (vkCreateBuffer(device_, &info, nullptr, &buffer_) != VK_SUCCESS)
    return false;
  VkMemoryRequirements requirements{};
  vkGetBufferMemoryRequirements(device_, buffer_, &requirements);
  // The type must be one this buffer can bind to. Coherent memory lets Write and Read work without
  // flush or invalidate calls.
  const int type = device_queue->FindMemoryType(
      requirements.memoryTypeBits,
      VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
  if (type < 0)
    return false;
  VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
  // The required size can exceed the requested one, so the allocation uses the former while size_
  // keeps the latter as the copy limit.
  allocate.allocationSize = requirements.size;
  allocate.memoryTypeIndex = static_cast<uint32_t>(type);
  if (vkAllocateMemory(device_, &allocate, nullptr, &memory_) != VK_SUCCESS)
    return false;
  return vkBindBufferMemory(device_, buffer_, memory_, 0) == VK_SUCCESS;
}

bool StagingBuffer::Write(const void* data, size_t bytes) {
  void* mapped = nullptr;
  if (bytes > size_ || vkMapMemory(device_, memory_, 0, bytes, 0, &mapped) != VK_SUCCESS)
    return false;
  memcpy(mapped, data, bytes);
  vkUnmapMemory(device_, memory_);
  return true;
}

// Nothing here waits for the GPU, so commands that fill the buffer must have finished first.
bool StagingBuffer::Read(void* data, size_t bytes) {
  void* mapped = nullptr;
  if (bytes > size_ || vkMapMemory(device_, memory_, 0, bytes, 0, &mapped) != VK_SUCCESS)
    return false;
  memcpy(data, mapped, bytes);
  vkUnmapMemory(device_, memory_);
  return true;
}

}  // namespace gpu
