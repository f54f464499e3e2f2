#ifndef MEDIA_BASE_VIDEO_TRANSFORMATION_H_
#define MEDIA_BASE_VIDEO_TRANSFORMATION_H_

#include <array>
#include <cstdint>
#include <string>

#include "media/base/media_export.h"

namespace media {

// Clockwise rotation in degrees.
enum VideoRotation : int32_t {
  VIDEO_ROTATION_0 = 0,
  VIDEO_ROTATION_90 = 90,
  VIDEO_ROTATION_180 = 180,
  VIDEO_ROTATION_270 = 270,
};

// "0°", "90°", "180°", "270°"; empty for any other value.
MEDIA_EXPORT std::string VideoRotationToString(VideoRotation rotation);

struct MEDIA_EXPORT VideoTransformation {
  constexpr VideoTransformation() = default;
  constexpr VideoTransformation(VideoRotation rotation, bool mirrored = false)
      : rotation(rotation), mirrored(mirrored) {}
  // From a 2x2 matrix in 16.16 fixed point, row-major. Matrices that are not
  // a rotation by a multiple of 90 degrees (optionally mirrored) give the
  // identity.
  explicit VideoTransformation(const std::array<int32_t, 4>& matrix);
  // From a 3x3 display matrix; elements 0, 1, 3 and 4 are used.
  static VideoTransformation FromFFmpegDisplayMatrix(const int32_t* matrix3x3);

  friend bool operator==(const VideoTransformation&, const VideoTransformation&) = default;

  VideoRotation rotation = VIDEO_ROTATION_0;
  bool mirrored = false;
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_TRANSFORMATION_H_
