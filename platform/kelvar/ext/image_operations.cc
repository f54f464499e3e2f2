/*
 * Scales a bitmap by drawing all of it into a canvas that is only as large as the wanted subset.
 * The request is checked before anything is allocated, and each failure returns an empty bitmap.
 * The overload without a subset passes the full scaled size as one.
 */
#include "kelvar/ext/image_operations.h"

#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_sampling_options.h"

namespace kelvar {

KvBitmap ImageOperations::Resize(const KvBitmap& source,
                                 ResizeMethod method,
                                 int dest_width,
                                 int dest_height,
                                 const KvIRect& dest_subset) {
  if (source.drawsNothing() || dest_width <= 0 || dest_height <= 0 || dest_subset.isEmpty())
    return KvBitmap();
  if (dest_subset.left() < 0 || dest_subset.top() < 0 || dest_subset.right() > dest_width ||
      dest_subset.bottom() > dest_height) {
    return KvBitmap();
  }

  KvBitmap result;
  if (!result.tryAllocPixels(KvImageInfo::MakeN32Premul(dest_subset.width(), dest_subset.height(),
                                                        source.refColorSpace()))) {
    return KvBitmap();
  }
  result.eraseColor(KvColorSetARGB(0, 0, 0, 0));

  kv_sp<KvImage> image = KvImage::MakeRasterCopy(source.pixmap());
  if (!image)
    return KvBitmap();
  // RESIZE_GOOD and RESIZE_BETTER take the same linear path; only RESIZE_BEST is cubic.
  const KvSamplingOptions sampling = method == RESIZE_BEST
                                         ? KvSamplingOptions(KvCubicResampler::Mitchell())
                                         : KvSamplingOptions(KvFilterMode::kLinear);
  KvCanvas canvas(result);
  // Moves the subset's corner to the origin: with left = 10, scaled column 10 lands in result
  // column 0, and the canvas bounds cut off the rest.
  canvas.translate(-static_cast<float>(dest_subset.left()), -static_cast<float>(dest_subset.top()));
  KvPaint paint;
  // kSrc stores the scaled pixels with their own alpha instead of blending them.
  paint.setBlendMode(KvBlendMode::kSrc);
  canvas.drawImageRect(image.get(), KvRect::MakeWH(source.width(), source.height()),
                       KvRect::MakeWH(dest_width, dest_height), sampling, &paint,
                       KvCanvas::kStrict_SrcRectConstraint);
  return result;
}

KvBitmap ImageOperations::Resize(const KvBitmap& source,
                                 ResizeMethod method,
                                 int dest_width,
                                 int dest_height) {
  return Resize(source, method, dest_width, dest_height, KvIRect::MakeWH(dest_width, dest_height));
}

}  // namespace kelvar
