#ifndef GPU_VULKAN_YCBCR_INFO_H_
#define GPU_VULKAN_YCBCR_INFO_H_

#include <stdint.h>

namespace gpu {

// What a Vulkan sampler needs to sample an external YCbCr image: the image
// format (or, for an external format, its 64-bit id), the suggested
// conversion model, range and chroma offsets, and the format features. The
// numbers are Vulkan enumeration values, kept as given.
struct VulkanYCbCrInfo {
  VulkanYCbCrInfo() = default;
  VulkanYCbCrInfo(uint32_t image_format,
                  uint64_t external_format,
                  uint32_t suggested_ycbcr_model,
                  uint32_t suggested_ycbcr_range,
                  uint32_t suggested_xchroma_offset,
                  uint32_t suggested_ychroma_offset,
                  uint32_t format_features)
      : image_format(image_format),
        external_format(external_format),
        suggested_ycbcr_model(suggested_ycbcr_model),
        suggested_ycbcr_range(suggested_ycbcr_range),
        suggested_xchroma_offset(suggested_xchroma_offset),
        suggested_ychroma_offset(suggested_ychroma_offset),
        format_features(format_features) {}

  friend bool operator==(const VulkanYCbCrInfo&, const VulkanYCbCrInfo&) = default;

  uint32_t image_format = 0;
  uint64_t external_format = 0;
  uint32_t suggested_ycbcr_model = 0;
  uint32_t suggested_ycbcr_range = 0;
  uint32_t suggested_xchroma_offset = 0;
  uint32_t suggested_ychroma_offset = 0;
  uint32_t format_features = 0;
};

}  // namespace gpu

#endif  // GPU_VULKAN_YCBCR_INFO_H_
