#ifndef KELVAR_EXT_IMAGE_OPERATIONS_H_
#define KELVAR_EXT_IMAGE_OPERATIONS_H_

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_rect.h"

namespace kelvar {

class ImageOperations {
 public:
  enum ResizeMethod {
    // Bilinear.
    RESIZE_GOOD = 0,
    // Bilinear, meant for reductions.
    RESIZE_BETTER = 1,
    // Bicubic (Mitchell).
    RESIZE_BEST = 2,
  };

  ImageOperations() = delete;

  // `source` scaled to `dest_width` x `dest_height`, of which only
  // `dest_subset` (within the scaled size) is produced, as an N32 premul
  // bitmap in the source's colour space. An empty bitmap when the source has
  // no pixels, a size is empty or the subset lies outside.
  static KvBitmap Resize(const KvBitmap& source,
                         ResizeMethod method,
                         int dest_width,
                         int dest_height,
                         const KvIRect& dest_subset);
  static KvBitmap Resize(const KvBitmap& source,
                         ResizeMethod method,
                         int dest_width,
                         int dest_height);
};

}  // namespace kelvar

#endif  // KELVAR_EXT_IMAGE_OPERATIONS_H_
