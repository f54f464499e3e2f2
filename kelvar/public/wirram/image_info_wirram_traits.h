#ifndef KELVAR_PUBLIC_WIRRAM_IMAGE_INFO_WIRRAM_TRAITS_H_
#define KELVAR_PUBLIC_WIRRAM_IMAGE_INFO_WIRRAM_TRAITS_H_

#include <optional>
#include <vector>

#include "kelvar/core/kv_color_type.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/public/wirram/image_info.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The colour types the wire names; others go out as UNKNOWN. The
// deprecated index type is refused when read.
template <>
struct EnumTraits<kelvar::wirram::ColorType, KvColorType> {
  static kelvar::wirram::ColorType ToWirram(KvColorType type);
  static bool FromWirram(kelvar::wirram::ColorType input, KvColorType* out);
};

template <>
struct EnumTraits<kelvar::wirram::AlphaType, KvAlphaType> {
  static kelvar::wirram::AlphaType ToWirram(KvAlphaType type);
  static bool FromWirram(kelvar::wirram::AlphaType input, KvAlphaType* out);
};

// Refuses a width or height beyond int32 and a colour space that the 2D
// graphics library will not make; both arrays absent means no colour space.
template <>
struct StructTraits<kelvar::wirram::ImageInfoDataView, KvImageInfo> {
  static KvColorType color_type(const KvImageInfo& info) { return info.colorType(); }
  static KvAlphaType alpha_type(const KvImageInfo& info) { return info.alphaType(); }
  static uint32_t width(const KvImageInfo& info) { return static_cast<uint32_t>(info.width()); }
  static uint32_t height(const KvImageInfo& info) { return static_cast<uint32_t>(info.height()); }
  static std::optional<std::vector<float>> color_transfer_function(const KvImageInfo& info);
  static std::optional<std::vector<float>> color_to_xyz_matrix(const KvImageInfo& info);
  static bool Read(kelvar::wirram::ImageInfoDataView data, KvImageInfo* out);
};

}  // namespace wirra

#endif  // KELVAR_PUBLIC_WIRRAM_IMAGE_INFO_WIRRAM_TRAITS_H_
