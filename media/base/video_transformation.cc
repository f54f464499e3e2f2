/*
 * Turns fixed-point matrix entries into a quarter turn and a mirror flag. The angle is taken from
 * both an arccosine and an arcsine, which must agree; an early return leaves the default members
 * in place.
 */
#include "media/base/video_transformation.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace media {

std::string VideoRotationToString(VideoRotation rotation) {
  switch (rotation) {
    case VIDEO_ROTATION_0:
      return "0°";
    case VIDEO_ROTATION_90:
      return "90°";
    case VIDEO_ROTATION_180:
      return "180°";
    case VIDEO_ROTATION_270:
      return "270°";
  }
  return "";
}

VideoTransformation::VideoTransformation(const std::array<int32_t, 4>& m) {
  // 64-bit magnitudes: |INT32_MIN| does not fit 32 bits.
  const int64_t m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3];
  if (std::llabs(m0) != std::llabs(m3) || std::llabs(m1) != std::llabs(m2))
    return;
  constexpr double kToDegrees = 180.0 / std::numbers::pi;
  double r = std::acos(static_cast<double>(m0) / 65536.0) * kToDegrees;
  const double c = std::asin(static_cast<double>(m1) / 65536.0) * kToDegrees;
  // Out of [-1, 1] the inverse functions give NaN, which matches nothing.
  double d = std::fabs(std::fabs(r) - std::fabs(c));
  // A half turn gives r = 180 and c = 0, so a difference of 180 counts as agreement.
  while (d >= 180)
    d -= 180;
  if (!(d <= 0.001))
    return;

  bool flip = false;
  if (m0 != 0 && m0 != m3) {
    // For m0 = -65536 and m3 = 65536, r goes from 180 to 360 and wraps to 0, mirrored.
    flip = true;
    r += 180;
  }
  if (m1 != 0 && m1 == m3)
    flip = !flip;
  while (r < 0)
    r += 360;
  while (r >= 360)
    r -= 360;

  if (std::fabs(r) < 0.0001) {
    rotation = VIDEO_ROTATION_0;
  } else if (std::fabs(r - 180) < 0.0001) {
    rotation = VIDEO_ROTATION_180;
  } else if (std::fabs(r - 90) < 0.0001) {
    // The arccosine is 90 for both quarter turns; only the sign of the arcsine separates them.
    rotation = c > 0 ? VIDEO_ROTATION_90 : VIDEO_ROTATION_270;
  } else {
    return;
  }
  mirrored = flip;
}

VideoTransformation VideoTransformation::FromFFmpegDisplayMatrix(const int32_t* matrix3x3) {
  return VideoTransformation(
      std::array<int32_t, 4>{matrix3x3[0], matrix3x3[1], matrix3x3[3], matrix3x3[4]});
}

}  // namespace media
