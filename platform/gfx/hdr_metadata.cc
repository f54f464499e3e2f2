/*
 * Checks and prints HDR metadata. HDRMetadata::IsValid() relies on the colour volume's own check
 * but also accepts a light level alone, and both ToString() methods nest the same way.
 */
#include "gfx/hdr_metadata.h"

#include <cmath>
#include <initializer_list>
#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

namespace {

bool IsChromaticity(float v) {
  return std::isfinite(v) && v >= 0 && v <= 1;
}

}  // namespace

bool ColorVolumeMetadata::IsValid() const {
  const KvColorSpacePrimaries& p = primaries;
  for (float v : {p.fRX, p.fRY, p.fGX, p.fGY, p.fBX, p.fBY, p.fWX, p.fWY})
    if (!IsChromaticity(v))
      return false;
  // The white point's y is the divisor when xy chromaticity is turned into XYZ, so zero is refused
  // although the range check above lets it through.
  if (!(p.fWY > 0))
    return false;
  // The strict comparison rejects an empty range: 0.005 to 1000 nits passes, the default 0 to 0
  // does not.
  return std::isfinite(luminance_max) && std::isfinite(luminance_min) && luminance_min >= 0 &&
         luminance_min < luminance_max;
}

std::string ColorVolumeMetadata::ToString() const {
  const KvColorSpacePrimaries& p = primaries;
  // The minimum is printed before the maximum, the reverse of the field order.
  return base::StringPrintf(
      "{r:(%.4g, %.4g), g:(%.4g, %.4g), b:(%.4g, %.4g), wp:(%.4g, %.4g), "
      "luminance:[%.4g, %.4g]}",
      p.fRX, p.fRY, p.fGX, p.fGY, p.fBX, p.fBY, p.fWX, p.fWY, luminance_min, luminance_max);
}

HDRMetadata::HDRMetadata(const ColorVolumeMetadata& color_volume_metadata,
                         uint32_t max_content_light_level,
                         uint32_t max_frame_average_light_level)
    : color_volume_metadata(color_volume_metadata),
      max_content_light_level(max_content_light_level),
      max_frame_average_light_level(max_frame_average_light_level) {}

bool HDRMetadata::IsValid() const {
  return color_volume_metadata.IsValid() || max_content_light_level != 0 ||
         max_frame_average_light_level != 0;
}

bool HDRMetadata::HasConsistentLightLevels() const {
  // Zero means unknown, so it cannot conflict: 1000 with 400 passes, 400 with 1000 fails, 0 with
  // 1000 passes.
  return max_content_light_level == 0 || max_frame_average_light_level == 0 ||
         max_frame_average_light_level <= max_content_light_level;
}

std::string HDRMetadata::ToString() const {
  return base::StringPrintf("{color_volume:%s, max_content_light_level:%u, "
                            "max_frame_average_light_level:%u}",
                            color_volume_metadata.ToString().c_str(), max_content_light_level,
                            max_frame_average_light_level);
}

std::ostream& operator<<(std::ostream& out, const HDRMetadata& metadata) {
  return out << metadata.ToString();
}

}  // namespace gfx
