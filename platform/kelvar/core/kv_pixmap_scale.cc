/*
 * Resizes one pixmap into another by drawing it as an image on a canvas that wraps the
 * destination's memory; equal sizes go through readPixels instead, where sampling plays no part.
 */
#include <memory>

#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_pixmap.h"

bool KvPixmap::scalePixels(const KvPixmap& dst, const KvSamplingOptions& sampling) const {
  if (!addr() || !dst.addr() || colorType() == kUnknown_KvColorType ||
      dst.colorType() == kUnknown_KvColorType || width() <= 0 || height() <= 0 ||
      dst.width() <= 0 || dst.height() <= 0) {
    return false;
  }
  if (width() == dst.width() && height() == dst.height()) return readPixels(dst);
  kv_sp<KvImage> image = KvImage::MakeRasterCopy(*this);
  if (!image) return false;
  std::unique_ptr<KvCanvas> canvas =
      KvCanvas::MakeRasterDirect(dst.info(), dst.writable_addr(), dst.rowBytes());
  if (!canvas) return false;
  KvPaint paint;
  // Source mode replaces the destination, alpha included, so translucent pixels do not blend with
  // what dst held before.
  paint.setBlendMode(KvBlendMode::kSrc);
  canvas->drawImageRect(image.get(), KvRect::MakeIWH(width(), height()),
                        KvRect::MakeIWH(dst.width(), dst.height()), sampling, &paint,
                        KvCanvas::kStrict_SrcRectConstraint);
  return true;
}
