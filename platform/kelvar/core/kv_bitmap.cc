/*
 * Keeps a shared pixel store, this bitmap's origin inside it, and a pixmap with the info, stride
 * and resulting address in step. Allocating and installing go through setInfo, which validates and
 * drops the old pixels, and then setPixelRef, which checks the fit and recomputes the address.
 * Reads, erases and writes work through that address, and successful writes are reported to the
 * store so that its generation ID can change.
 */
#include "kelvar/core/kv_bitmap.h"

#include <limits>
#include <utility>

#include "base/check.h"
#include "kelvar/core/kv_convert_pixels.h"

KvBitmap::KvBitmap(KvBitmap&& other) noexcept
    : fPixelRef(std::move(other.fPixelRef)), fOrigin(other.fOrigin), fPixmap(other.fPixmap) {
  // The origin and pixmap were only copied, so without this reset other would keep an address into
  // a store it no longer holds.
  other.reset();
}

KvBitmap& KvBitmap::operator=(KvBitmap&& other) noexcept {
  // On self-move the reset below would wipe the bitmap's own state.
  if (this != &other) {
    fPixelRef = std::move(other.fPixelRef);
    fOrigin = other.fOrigin;
    fPixmap = other.fPixmap;
    other.reset();
  }
  return *this;
}

void KvBitmap::reset() {
  fPixelRef.reset();
  fOrigin = {};
  fPixmap.reset();
}

bool KvBitmap::setInfo(const KvImageInfo& info, size_t row_bytes) {
  KvAlphaType canonical;
  if (info.width() < 0 || info.height() < 0 ||
      !KvColorTypeValidateAlphaType(info.colorType(), info.alphaType(), &canonical)) {
    reset();
    return false;
  }
  KvImageInfo canonical_info = info.makeAlphaType(canonical);
  if (row_bytes == 0) {
    row_bytes = canonical_info.minRowBytes();
    // A minimum of 0 is fine for an empty row, but if the 64-bit figure is not 0 the row is too
    // long: 1073741823 pixels of 4 bytes need 4294967292 bytes.
    if (row_bytes == 0 && canonical_info.minRowBytes64() != 0) {
      reset();
      return false;
    }
  }
  if (!canonical_info.validRowBytes(row_bytes)) {
    reset();
    return false;
  }
  fPixelRef.reset();
  fOrigin = {};
  fPixmap.reset(canonical_info, nullptr, row_bytes);
  return true;
}

// Relabels the pixels in place: address, stride and stored values stay as they are. A refused
// alpha type leaves the bitmap unchanged.
bool KvBitmap::setAlphaType(KvAlphaType alpha_type) {
  KvAlphaType canonical;
  if (!KvColorTypeValidateAlphaType(colorType(), alpha_type, &canonical)) return false;
  fPixmap.reset(info().makeAlphaType(canonical), fPixmap.addr(), rowBytes());
  return true;
}

bool KvBitmap::tryAllocPixels(const KvImageInfo& requested, size_t row_bytes) {
  KvImageInfo wanted = requested;  // requested may alias our own info
  if (!setInfo(wanted, row_bytes)) return false;
  if (colorType() == kUnknown_KvColorType) {
    reset();
    return false;
  }
  kv_sp<KvPixelRef> pr = KvPixelRef::MakeAllocate(info(), rowBytes());
  if (!pr) {
    reset();
    return false;
  }
  setPixelRef(std::move(pr), 0, 0);
  return true;
}

bool KvBitmap::tryAllocN32Pixels(int width, int height, bool is_opaque) {
  return tryAllocPixels(KvImageInfo::MakeN32(
      width, height, is_opaque ? kOpaque_KvAlphaType : kPremul_KvAlphaType));
}

void KvBitmap::allocPixels(const KvImageInfo& info, size_t row_bytes) {
  // A failed try resets this bitmap, and info may refer to its own info, so the message is printed
  // from a copy.
  KvImageInfo wanted = info;
  CHECK(tryAllocPixels(wanted, row_bytes))
      << "KvBitmap::allocPixels failed for " << wanted.width() << "x" << wanted.height()
      << " colour type " << wanted.colorType();
}

void KvBitmap::allocN32Pixels(int width, int height, bool is_opaque) {
  allocPixels(KvImageInfo::MakeN32(width, height,
                                   is_opaque ? kOpaque_KvAlphaType : kPremul_KvAlphaType));
}

bool KvBitmap::installPixels(const KvImageInfo& info, void* pixels, size_t row_bytes,
                             KvReleaseProc release, void* context) {
  if (!setInfo(info, row_bytes)) return false;
  // No store is built here, so release is not kept and will not run.
  if (!pixels) return true;
  setPixelRef(kv_make_sp<KvPixelRef>(width(), height(), pixels, rowBytes(), release, context), 0,
              0);
  return true;
}

bool KvBitmap::installPixels(const KvPixmap& pixmap) {
  return installPixels(pixmap.info(), pixmap.writable_addr(), pixmap.rowBytes());
}

void KvBitmap::setPixels(void* pixels) {
  if (!pixels) {
    setPixelRef(nullptr, 0, 0);
    return;
  }
  setPixelRef(kv_make_sp<KvPixelRef>(width(), height(), pixels, rowBytes()), 0, 0);
}

void KvBitmap::setPixelRef(kv_sp<KvPixelRef> pixel_ref, int dx, int dy) {
  if (pixel_ref) {
    // The sums use 64 bits so that an offset near INT_MAX cannot wrap and seem to fit. Strides
    // must be equal because this bitmap steps through the store's rows with its own rowBytes.
    bool fits = dx >= 0 && dy >= 0 &&
                static_cast<int64_t>(dx) + width() <= pixel_ref->width() &&
                static_cast<int64_t>(dy) + height() <= pixel_ref->height() &&
                pixel_ref->rowBytes() == rowBytes();
    if (!fits) pixel_ref.reset();
  }
  fPixelRef = std::move(pixel_ref);
  fOrigin = fPixelRef ? KvIPoint{dx, dy} : KvIPoint{};
  updatePixmapAddress();
}

void KvBitmap::updatePixmapAddress() {
  void* addr = nullptr;
  if (fPixelRef) {
    // Address of this bitmap's pixel (0, 0). With origin (1, 1), 4-byte pixels and a stride of 16
    // it lies 16 + 4 = 20 bytes into the store.
    addr = static_cast<uint8_t*>(fPixelRef->pixels()) +
           info().computeOffset(fOrigin.fX, fOrigin.fY, rowBytes());
  }
  fPixmap.reset(info(), addr, rowBytes());
}

void KvBitmap::setImmutable() {
  if (fPixelRef) fPixelRef->setImmutable();
}

uint32_t KvBitmap::getGenerationID() const {
  return fPixelRef ? fPixelRef->getGenerationID() : 0;
}

void KvBitmap::notifyPixelsChanged() const {
  if (fPixelRef) fPixelRef->notifyPixelsChanged();
}

bool KvBitmap::peekPixels(KvPixmap* pixmap) const {
  if (!fPixmap.addr()) return false;
  if (pixmap) *pixmap = fPixmap;
  return true;
}

void KvBitmap::eraseColor(const KvColor4f& color) const {
  if (drawsNothing()) return;
  DCHECK(!isImmutable()) << "erasing immutable pixels";
  // DCHECK stops only builds that enable it; elsewhere this return keeps the immutable pixels from
  // being written.
  if (isImmutable()) return;
  if (fPixmap.erase(color)) notifyPixelsChanged();
}

void KvBitmap::erase(KvColor color, const KvIRect& area) const {
  if (drawsNothing()) return;
  DCHECK(!isImmutable()) << "erasing immutable pixels";
  if (isImmutable()) return;
  if (fPixmap.erase(color, area)) notifyPixelsChanged();
}

bool KvBitmap::extractSubset(KvBitmap* dst, const KvIRect& subset) const {
  if (isNull()) return false;
  KvIRect r = bounds();
  if (!r.intersect(subset)) return false;
  // Built separately so that dst is untouched on failure and may be this bitmap itself. The new
  // origin adds to fOrigin, which keeps subsets of subsets correct.
  KvBitmap result;
  if (!result.setInfo(info().makeWH(r.width(), r.height()), rowBytes())) return false;
  result.setPixelRef(fPixelRef, fOrigin.fX + r.fLeft, fOrigin.fY + r.fTop);
  if (result.isNull()) return false;
  *dst = std::move(result);
  return true;
}

bool KvBitmap::readPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes,
                          int src_x, int src_y) const {
  return fPixmap.readPixels(dst_info, dst_pixels, dst_row_bytes, src_x, src_y);
}

bool KvBitmap::readPixels(const KvPixmap& dst, int src_x, int src_y) const {
  return fPixmap.readPixels(dst, src_x, src_y);
}

bool KvBitmap::writePixels(const KvPixmap& src, int dst_x, int dst_y) const {
  if (drawsNothing() || isImmutable() || !src.addr()) return false;
  KvIRect area = KvIRect::MakeXYWH(dst_x, dst_y, src.width(), src.height());
  if (!area.intersect(bounds())) return false;
  // Clipping on the left or top skips source pixels: with dst_x -2, area.fLeft becomes 0 and sx is
  // 2, so the first two source columns are left out.
  int sx = static_cast<int>(static_cast<int64_t>(area.fLeft) - dst_x);
  int sy = static_cast<int>(static_cast<int64_t>(area.fTop) - dst_y);
  if (!KvConvertPixels(info().makeWH(area.width(), area.height()), getAddr(area.fLeft, area.fTop),
                       rowBytes(), src.info(), src.addr(sx, sy), src.rowBytes())) {
    return false;
  }
  notifyPixelsChanged();
  return true;
}
