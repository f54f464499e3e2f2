/*
 * Reads, clips and fills pixels through a view that owns no memory. Addressed access goes through
 * addr(x, y), whose CHECK is the bounds guard; colour reads, readPixels and the erase overloads
 * leave format changes to KvConvertPixels. An erase converts one pixel first and then lets
 * FillArea replicate its bytes, so a failed conversion leaves the memory untouched.
 */
#include "kelvar/core/kv_pixmap.h"

#include <algorithm>
#include <cstring>

#include "base/check.h"
#include "base/check_op.h"
#include "kelvar/core/kv_convert_pixels.h"

namespace {

// Fills area (inside the pixmap) with one pixel of the pixmap's format: the
// first row by doubling copies, then every other row as one copy of it.
void FillArea(const KvPixmap& pm, const KvIRect& area, const uint8_t* pixel) {
  // area must not be empty, since the first pixel is written before the width is looked at. Both
  // callers pass a rectangle that intersect has accepted.
  const size_t bpp = static_cast<size_t>(pm.bytesPerPixel());
  const size_t row_size = bpp * static_cast<size_t>(area.width());
  uint8_t* first = static_cast<uint8_t*>(pm.writable_addr(area.fLeft, area.fTop));
  std::memcpy(first, pixel, bpp);
  // The filled prefix is the source, so the copies never overlap. With 4-byte pixels and a width
  // of 9, row_size is 36 and the copies are 4, 8, 16 and then the remaining 4 bytes.
  for (size_t filled = bpp; filled < row_size; filled *= 2) {
    std::memcpy(first + filled, first, std::min(filled, row_size - filled));
  }
  for (int y = area.fTop + 1; y < area.fBottom; ++y) {
    std::memcpy(pm.writable_addr(area.fLeft, y), first, row_size);
  }
}

}  // namespace

const void* KvPixmap::addr(int x, int y) const {
  CHECK(x >= 0 && x < width() && y >= 0 && y < height()) << "pixel (" << x << ", " << y
                                                         << ") outside the pixmap";
  return static_cast<const uint8_t*>(fPixels) + fInfo.computeOffset(x, y, fRowBytes);
}

const uint8_t* KvPixmap::addr8(int x, int y) const {
  DCHECK_EQ(bytesPerPixel(), 1);
  return static_cast<const uint8_t*>(addr(x, y));
}

const uint16_t* KvPixmap::addr16(int x, int y) const {
  DCHECK_EQ(bytesPerPixel(), 2);
  return static_cast<const uint16_t*>(addr(x, y));
}

const uint32_t* KvPixmap::addr32(int x, int y) const {
  DCHECK_EQ(bytesPerPixel(), 4);
  return static_cast<const uint32_t*>(addr(x, y));
}

const uint64_t* KvPixmap::addr64(int x, int y) const {
  DCHECK_EQ(bytesPerPixel(), 8);
  return static_cast<const uint64_t*>(addr(x, y));
}

KvColor KvPixmap::getColor(int x, int y) const {
  // Tested before addr, so a view without pixels yields transparent for any coordinates, while a
  // view with pixels still fails the CHECK for a point outside it.
  if (!fPixels || colorType() == kUnknown_KvColorType) return KV_ColorTRANSPARENT;
  uint32_t out = 0;
  KvImageInfo one = KvImageInfo::Make(1, 1, kBGRA_8888_KvColorType, kUnpremul_KvAlphaType);
  if (!KvConvertPixels(one, &out, 4, fInfo.makeWH(1, 1), addr(x, y), fRowBytes)) {
    return KV_ColorTRANSPARENT;
  }
  return out;  // bytes B, G, R, A read as a little-endian word: 0xAARRGGBB
}

KvColor4f KvPixmap::getColor4f(int x, int y) const {
  if (!fPixels || colorType() == kUnknown_KvColorType) return KvColors::kTransparent;
  float out[4] = {};
  KvImageInfo one = KvImageInfo::Make(1, 1, kRGBA_F32_KvColorType, kUnpremul_KvAlphaType);
  if (!KvConvertPixels(one, out, sizeof(out), fInfo.makeWH(1, 1), addr(x, y), fRowBytes)) {
    return KvColors::kTransparent;
  }
  return {out[0], out[1], out[2], out[3]};
}

float KvPixmap::getAlphaf(int x, int y) const {
  return getColor4f(x, y).fA;
}

bool KvPixmap::extractSubset(KvPixmap* subset, const KvIRect& area) const {
  KvIRect r = bounds();
  if (!fPixels || !r.intersect(area)) return false;
  // The parent's row stride is kept, so the subset's rows step through the same memory. On failure
  // subset is left as it was.
  subset->reset(fInfo.makeWH(r.width(), r.height()), addr(r.fLeft, r.fTop), fRowBytes);
  return true;
}

bool KvPixmap::readPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes,
                          int src_x, int src_y) const {
  if (!fPixels || !dst_pixels) return false;
  if (!dst_info.validRowBytes(dst_row_bytes) || dst_info.isEmpty()) return false;
  KvIRect src_rect = KvIRect::MakeXYWH(src_x, src_y, dst_info.width(), dst_info.height());
  if (!src_rect.intersect(bounds())) return false;
  // Where the clipped rectangle lands in the destination.
  int dx = static_cast<int>(static_cast<int64_t>(src_rect.fLeft) - src_x);
  // With src_y = -2 the clipped top is 0, so dy is 2 and the first two destination rows stay
  // unwritten. The subtraction is 64-bit because src_y may be near INT_MIN.
  int dy = static_cast<int>(static_cast<int64_t>(src_rect.fTop) - src_y);
  uint8_t* dst = static_cast<uint8_t*>(dst_pixels) + dst_info.computeOffset(dx, dy, dst_row_bytes);
  return KvConvertPixels(dst_info.makeWH(src_rect.width(), src_rect.height()), dst, dst_row_bytes,
                         fInfo, addr(src_rect.fLeft, src_rect.fTop), fRowBytes);
}

bool KvPixmap::erase(KvColor color, const KvIRect& subset) const {
  // Tagged sRGB only when the pixmap has a colour space; otherwise both sides are untagged.
  KvImageInfo src = KvImageInfo::Make(1, 1, kBGRA_8888_KvColorType, kUnpremul_KvAlphaType,
                                      fInfo.colorSpace() ? KvColorSpace::MakeSRGB() : nullptr);
  KvIRect area = bounds();
  if (!fPixels || !area.intersect(subset)) return false;
  // Sixteen bytes hold four 32-bit floats, the size of an RGBA_F32 pixel.
  uint8_t pixel[16] = {};
  if (!KvConvertPixels(fInfo.makeWH(1, 1), pixel, sizeof(pixel), src, &color, 4)) return false;
  FillArea(*this, area, pixel);
  return true;
}

bool KvPixmap::erase(const KvColor4f& color, const KvIRect* subset) const {
  KvImageInfo src = KvImageInfo::Make(1, 1, kRGBA_F32_KvColorType, kUnpremul_KvAlphaType,
                                      fInfo.colorSpace() ? KvColorSpace::MakeSRGB() : nullptr);
  KvIRect area = bounds();
  if (!fPixels || !area.intersect(subset ? *subset : bounds())) return false;
  uint8_t pixel[16] = {};
  if (!KvConvertPixels(fInfo.makeWH(1, 1), pixel, sizeof(pixel), src, color.vec(), 16)) return false;
  FillArea(*this, area, pixel);
  return true;
}
