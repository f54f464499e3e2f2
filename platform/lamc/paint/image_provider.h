#ifndef LAMC_PAINT_IMAGE_PROVIDER_H_
#define LAMC_PAINT_IMAGE_PROVIDER_H_

#include <stddef.h>

#include "gfx/geometry/size_f.h"
#include "gfx/geometry/vector2d_f.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/core/kv_sampling_options.h"
#include "lamc/paint/paint_image.h"

namespace lamc {

// One image draw of a display list, as the raster asks for its content.
struct DrawImage {
  PaintImage paint_image;
  // In the pixels of the paint image.
  KvRect src_rect;
  KvSamplingOptions sampling;
  // The frame the recording named.
  size_t frame_index = PaintImage::kDefaultFrameIndex;
};

// What a provider hands back for a DrawImage: the image to draw and how the
// recorded source rectangle maps into it (src' = (src + offset) * scale).
struct DecodedDrawImage {
  kv_sp<KvImage> image;
  gfx::Vector2dF src_rect_offset;
  gfx::SizeF scale_adjustment{1.f, 1.f};
  KvSamplingOptions sampling;
};

// Chooses the content of each image while a display list is rastered.
class ImageProvider {
 public:
  virtual ~ImageProvider() = default;
  // A null image draws nothing.
  virtual DecodedDrawImage GetRasterContent(const DrawImage& draw_image) = 0;
};

}  // namespace lamc

#endif  // LAMC_PAINT_IMAGE_PROVIDER_H_
