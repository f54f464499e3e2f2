/*
 * Carries the seven fields of a Vulkan YCbCr description over the wire one to one. None is checked
 * or translated, so Read cannot fail, and the numbers reach the receiver exactly as the sender set
 * them.
 */
#ifndef GPU_WIRRAM_VULKAN_YCBCR_INFO_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_VULKAN_YCBCR_INFO_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "gpu/vulkan_ycbcr_info.h"
#include "platform/gpu/wirram/vulkan_ycbcr_info.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct StructTraits<gpu::wirram::VulkanYCbCrInfoDataView, gpu::VulkanYCbCrInfo> {
  static uint32_t image_format(const gpu::VulkanYCbCrInfo& i) { return i.image_format; }
  // The only 64-bit field; the other six travel as 32 bits, and narrowing this one on either side
  // would cut off the upper half of a large value.
  static uint64_t external_format(const gpu::VulkanYCbCrInfo& i) { return i.external_format; }
  static uint32_t suggested_ycbcr_model(const gpu::VulkanYCbCrInfo& i) {
    return i.suggested_ycbcr_model;
  }
  static uint32_t suggested_ycbcr_range(const gpu::VulkanYCbCrInfo& i) {
    return i.suggested_ycbcr_range;
  }
  static uint32_t suggested_xchroma_offset(const gpu::VulkanYCbCrInfo& i) {
    return i.suggested_xchroma_offset;
  }
  static uint32_t suggested_ychroma_offset(const gpu::VulkanYCbCrInfo& i) {
    return i.suggested_ychroma_offset;
  }
  static uint32_t format_features(const gpu::VulkanYCbCrInfo& i) { return i.format_features; }
  static bool Read(gpu::wirram::VulkanYCbCrInfoDataView data, gpu::VulkanYCbCrInfo* out) {
    // Each field needs its own line here: one that has a getter but is left out of this list would
    // keep whatever out held before the call.
    out->image_format = data.image_format();
    out->external_format = data.external_format();
    out->suggested_ycbcr_model = data.suggested_ycbcr_model();
    out->suggested_ycbcr_range = data.suggested_ycbcr_range();
    out->suggested_xchroma_offset = data.suggested_xchroma_offset();
    out->suggested_ychroma_offset = data.suggested_ychroma_offset();
    out->format_features = data.format_features();
    return true;
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_VULKAN_YCBCR_INFO_WIRRAM_TRAITS_H_
