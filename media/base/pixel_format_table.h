#ifndef MEDIA_BASE_PIXEL_FORMAT_TABLE_H_
#define MEDIA_BASE_PIXEL_FORMAT_TABLE_H_

#include <cstddef>
#include <cstdint>

#include "media/base/video_types.h"

namespace media::internal {

// One row of the per-format plane table: plane count, whether allocation
// sizes round up to even dimensions, bytes per element of each plane and the
// sample size (width x height) of planes 1 and 2.
struct PixelFormatPlanes {
  uint8_t planes;
  bool even_sizes;
  uint8_t bytes_per_element[4];
  uint8_t sample_w[2];
  uint8_t sample_h[2];
};

// The row of `format`; the all-zero row for unused and out-of-range values.
const PixelFormatPlanes& PlanesOf(VideoPixelFormat format);

}  // namespace media::internal

#endif  // MEDIA_BASE_PIXEL_FORMAT_TABLE_H_
