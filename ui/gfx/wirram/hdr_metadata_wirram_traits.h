#ifndef UI_GFX_WIRRAM_HDR_METADATA_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_HDR_METADATA_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "gfx/content_color_usage.h"
#include "gfx/hdr_metadata.h"
#include "kelvar/public/wirram/color_space_primaries_wirram_traits.h"
#include "ui/gfx/wirram/gfx_enum_wirram_traits.h"
#include "ui/gfx/wirram/hdr_metadata.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct EnumTraits<gfx::wirram::ContentColorUsage, gfx::ContentColorUsage>
    : SameNumberEnumTraits<gfx::wirram::ContentColorUsage,
                           gfx::ContentColorUsage,
                           static_cast<int>(gfx::ContentColorUsage::kMaxValue)> {};

template <>
struct EnumTraits<gfx::wirram::HDRMode, gfx::HDRMode>
    : SameNumberEnumTraits<gfx::wirram::HDRMode,
                           gfx::HDRMode,
                           static_cast<int>(gfx::HDRMode::kMaxValue)> {};

// Never refused: the luminances and light levels are copied as they stand.
template <>
struct StructTraits<gfx::wirram::ColorVolumeMetadataDataView, gfx::ColorVolumeMetadata> {
  static const KvColorSpacePrimaries& primaries(const gfx::ColorVolumeMetadata& m) {
    return m.primaries;
  }
  static float luminance_max(const gfx::ColorVolumeMetadata& m) { return m.luminance_max; }
  static float luminance_min(const gfx::ColorVolumeMetadata& m) { return m.luminance_min; }
  static bool Read(gfx::wirram::ColorVolumeMetadataDataView data, gfx::ColorVolumeMetadata* out) {
    out->luminance_max = data.luminance_max();
    out->luminance_min = data.luminance_min();
    return data.ReadPrimaries(&out->primaries);
  }
};

template <>
struct StructTraits<gfx::wirram::HDRMetadataDataView, gfx::HDRMetadata> {
  static const gfx::ColorVolumeMetadata& color_volume_metadata(const gfx::HDRMetadata& m) {
    return m.color_volume_metadata;
  }
  static uint32_t max_content_light_level(const gfx::HDRMetadata& m) {
    return m.max_content_light_level;
  }
  static uint32_t max_frame_average_light_level(const gfx::HDRMetadata& m) {
    return m.max_frame_average_light_level;
  }
  static bool Read(gfx::wirram::HDRMetadataDataView data, gfx::HDRMetadata* out) {
    out->max_content_light_level = data.max_content_light_level();
    out->max_frame_average_light_level = data.max_frame_average_light_level();
    return data.ReadColorVolumeMetadata(&out->color_volume_metadata);
  }
};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_HDR_METADATA_WIRRAM_TRAITS_H_
