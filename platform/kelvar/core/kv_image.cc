/*
 * Makes raster images from pixels and serves reads, peeks and subsets of them. The public KvImage
 * methods handle the shared checks and shortcuts, then pass the work to the on-prefixed hooks,
 * which KvImage_Raster answers from the bitmap it holds. That bitmap has to be immutable, so
 * pixels are written first, then the bitmap is frozen, and only then wrapped in an image.
 */
#include "kelvar/core/kv_image.h"

#include "base/check.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image_raster.h"
#include "kelvar/core/kv_pixel_ref.h"
#include "kelvar/core/kv_pixmap.h"

namespace {

// An immutable bitmap holding a copy of pixmap's pixels at minimum row
// bytes; null bitmap on failure.
KvBitmap CopyToImmutableBitmap(const KvPixmap& pixmap) {
  KvBitmap bitmap;
  if (!pixmap.addr() || pixmap.info().isEmpty() ||
      pixmap.colorType() == kUnknown_KvColorType ||
      !pixmap.info().validRowBytes(pixmap.rowBytes())) {
    return bitmap;
  }
  if (!bitmap.tryAllocPixels(pixmap.info()) || !pixmap.readPixels(bitmap.pixmap(), 0, 0)) {
    // Allocation may have succeeded before the copy failed; the reset drops those pixels so that
    // callers testing isNull() see the failure.
    bitmap.reset();
    return bitmap;
  }
  bitmap.setImmutable();
  return bitmap;
}

}  // namespace

KvImage::KvImage(const KvImageInfo& info) : fInfo(info), fUniqueID(KvNextUniqueID()) {}

kv_sp<KvImage> KvImage::MakeRasterCopy(const KvPixmap& pixmap) {
  KvBitmap copy = CopyToImmutableBitmap(pixmap);
  if (copy.isNull()) return nullptr;
  return kv_make_sp<KvImage_Raster>(copy);
}

kv_sp<KvImage> KvImage::MakeFromBitmap(const KvBitmap& bitmap) {
  if (bitmap.drawsNothing() || bitmap.colorType() == kUnknown_KvColorType) return nullptr;
  // An immutable bitmap is wrapped as it is. A mutable one is copied below, so later writes to the
  // caller's bitmap cannot change the image.
  if (bitmap.isImmutable()) return kv_make_sp<KvImage_Raster>(bitmap);
  return MakeRasterCopy(bitmap.pixmap());
}

bool KvImage::readPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes,
                         int src_x, int src_y, CachingHint hint) const {
  return onReadPixels(dst_info, dst_pixels, dst_row_bytes, src_x, src_y, hint);
}

bool KvImage::readPixels(const KvPixmap& dst, int src_x, int src_y, CachingHint hint) const {
  return onReadPixels(dst.info(), dst.writable_addr(), dst.rowBytes(), src_x, src_y, hint);
}

bool KvImage::peekPixels(KvPixmap* pixmap) const {
  return onPeekPixels(pixmap);
}

bool KvImage::asLegacyBitmap(KvBitmap* bitmap) const {
  return onAsLegacyBitmap(bitmap);
}

kv_sp<KvImage> KvImage::makeRasterImage() const {
  KvPixmap pixmap;
  // Pixels that can be peeked are already in memory, so the image returns itself; otherwise, as
  // with a promise image, they are read into a new bitmap.
  if (onPeekPixels(&pixmap)) return kv_ref_sp(this);
  KvBitmap bitmap;
  if (!bitmap.tryAllocPixels(fInfo) || !readPixels(bitmap.pixmap(), 0, 0)) return nullptr;
  bitmap.setImmutable();
  return kv_make_sp<KvImage_Raster>(bitmap);
}

kv_sp<KvImage> KvImage::makeSubset(const KvIRect& subset) const {
  // The subset must lie wholly inside: on a 4x4 image, a 3x3 subset at (2, 2) would end at 5 and
  // gives null, not a cropped image.
  if (subset.isEmpty() || !bounds().contains(subset)) return nullptr;
  if (subset == bounds()) return kv_ref_sp(this);
  return onMakeSubset(subset);
}

KvImage_Raster::KvImage_Raster(const KvBitmap& bitmap) : KvImage(bitmap.info()), fBitmap(bitmap) {
  // Also reached from onMakeSubset, so an extracted part must be immutable too.
  CHECK(fBitmap.isImmutable() && !fBitmap.drawsNothing());
}

KvImage_Raster::~KvImage_Raster() = default;

bool KvImage_Raster::onReadPixels(const KvImageInfo& dst_info, void* dst_pixels,
                                  size_t dst_row_bytes, int src_x, int src_y, CachingHint) const {
  return fBitmap.readPixels(dst_info, dst_pixels, dst_row_bytes, src_x, src_y);
}

bool KvImage_Raster::onPeekPixels(KvPixmap* pixmap) const {
  return fBitmap.peekPixels(pixmap);
}

bool KvImage_Raster::onAsLegacyBitmap(KvBitmap* bitmap) const {
  *bitmap = fBitmap;
  return true;
}

kv_sp<KvImage> KvImage_Raster::onMakeSubset(const KvIRect& subset) const {
  KvBitmap part;
  if (!fBitmap.extractSubset(&part, subset)) return nullptr;
  return kv_make_sp<KvImage_Raster>(part);
}
