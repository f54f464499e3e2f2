#ifndef GFX_HDR_METADATA_H_
#define GFX_HDR_METADATA_H_

#include <stdint.h>

#include <iosfwd>
#include <string>

#include "gfx/color_math.h"

namespace gfx {

// How a texture's HDR values are meant: as they are, or extended beyond the
// display's SDR range.
enum class HDRMode : uint8_t {
  kDefault = 0,
  kExtended = 1,
  kMaxValue = kExtended,
};

// The mastering display colour volume (SMPTE ST 2086): the primaries and
// white point of the mastering display and its luminance range in nits.
struct ColorVolumeMetadata {
  KvColorSpacePrimaries primaries;
  float luminance_max = 0;
  float luminance_min = 0;

  // Chromaticities within [0, 1] with a white point of positive y, and
  // 0 <= luminance_min < luminance_max, all finite. A default value (all
  // zero) is not valid: it means "not given".
  bool IsValid() const;
  std::string ToString() const;

  friend bool operator==(const ColorVolumeMetadata&, const ColorVolumeMetadata&) = default;
};

// Static HDR metadata of content: the mastering colour volume plus the
// content light levels of CTA 861.3, in nits (0 means unknown).
struct HDRMetadata {
  ColorVolumeMetadata color_volume_metadata;
  uint32_t max_content_light_level = 0;
  uint32_t max_frame_average_light_level = 0;

  HDRMetadata() = default;
  HDRMetadata(const ColorVolumeMetadata& color_volume_metadata,
              uint32_t max_content_light_level,
              uint32_t max_frame_average_light_level);

  // Something was given: a valid colour volume or a light level.
  bool IsValid() const;
  // The frame average may not exceed the content maximum when both are known.
  bool HasConsistentLightLevels() const;
  std::string ToString() const;

  friend bool operator==(const HDRMetadata&, const HDRMetadata&) = default;
};

std::ostream& operator<<(std::ostream& out, const HDRMetadata& metadata);

}  // namespace gfx

#endif  // GFX_HDR_METADATA_H_
