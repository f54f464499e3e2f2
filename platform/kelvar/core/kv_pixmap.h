#ifndef KELVAR_CORE_KV_PIXMAP_H_
#define KELVAR_CORE_KV_PIXMAP_H_

#include <cstddef>
#include <cstdint>

#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_sampling_options.h"
#include "kelvar/core/kv_rect.h"

// A view of pixels: image info, address and row stride. It owns nothing;
// whoever made it keeps the pixels alive.
class KvPixmap {
 public:
  KvPixmap() = default;
  KvPixmap(const KvImageInfo& info, const void* addr, size_t row_bytes)
      : fPixels(addr), fRowBytes(row_bytes), fInfo(info) {}

  void reset() { *this = KvPixmap(); }
  void reset(const KvImageInfo& info, const void* addr, size_t row_bytes) {
    *this = KvPixmap(info, addr, row_bytes);
  }
  void setColorSpace(kv_sp<KvColorSpace> cs) { fInfo = fInfo.makeColorSpace(std::move(cs)); }

  const KvImageInfo& info() const { return fInfo; }
  size_t rowBytes() const { return fRowBytes; }
  const void* addr() const { return fPixels; }
  int width() const { return fInfo.width(); }
  int height() const { return fInfo.height(); }
  KvISize dimensions() const { return fInfo.dimensions(); }
  KvIRect bounds() const { return fInfo.bounds(); }
  KvColorType colorType() const { return fInfo.colorType(); }
  KvAlphaType alphaType() const { return fInfo.alphaType(); }
  KvColorSpace* colorSpace() const { return fInfo.colorSpace(); }
  kv_sp<KvColorSpace> refColorSpace() const { return fInfo.refColorSpace(); }
  bool isOpaque() const { return fInfo.isOpaque(); }
  int bytesPerPixel() const { return fInfo.bytesPerPixel(); }
  int shiftPerPixel() const { return fInfo.shiftPerPixel(); }
  size_t computeByteSize() const { return fInfo.computeByteSize(fRowBytes); }

  // Address of pixel (x, y); checks that it lies inside the pixmap.
  const void* addr(int x, int y) const;
  const uint8_t* addr8(int x, int y) const;
  const uint16_t* addr16(int x, int y) const;
  const uint32_t* addr32(int x, int y) const;
  const uint64_t* addr64(int x, int y) const;
  void* writable_addr() const { return const_cast<void*>(fPixels); }
  void* writable_addr(int x, int y) const { return const_cast<void*>(addr(x, y)); }
  uint32_t* writable_addr32(int x, int y) const { return const_cast<uint32_t*>(addr32(x, y)); }

  // Unpremultiplied colour of pixel (x, y) (transparent black when it has no
  // pixels or the colour type is unknown). The 8888 types give exact bytes.
  KvColor getColor(int x, int y) const;
  KvColor4f getColor4f(int x, int y) const;
  float getAlphaf(int x, int y) const;

  // A pixmap over the part of this one inside subset; false when they do not
  // overlap or there are no pixels.
  bool extractSubset(KvPixmap* subset, const KvIRect& area) const;

  // Copies the rectangle of dst_info's size at (src_x, src_y), clipped to
  // this pixmap, into dst, converting pixels (see KvConvertPixels). False
  // when nothing overlaps or the conversion is not supported.
  bool readPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes,
                  int src_x = 0, int src_y = 0) const;
  bool readPixels(const KvPixmap& dst, int src_x = 0, int src_y = 0) const {
    return readPixels(dst.info(), dst.writable_addr(), dst.rowBytes(), src_x, src_y);
  }

  // Resamples this pixmap's pixels to fill dst (converting colour types as
  // readPixels does), sampled as the raster engine draws images (pixel
  // centres, edges clamped, mipmaps unused). Equal sizes copy. False when either side has no pixels or an unknown colour type,
  // or when dst is immutable memory the raster engine cannot draw into.
  bool scalePixels(const KvPixmap& dst, const KvSamplingOptions& sampling) const;

  // Fills subset (or everything), converting the sRGB colour into the
  // pixmap's colour type and space. False without pixels or for an unknown
  // colour type.
  bool erase(KvColor color, const KvIRect& subset) const;
  bool erase(KvColor color) const { return erase(color, bounds()); }
  bool erase(const KvColor4f& color, const KvIRect* subset = nullptr) const;

 private:
  const void* fPixels = nullptr;
  size_t fRowBytes = 0;
  KvImageInfo fInfo;
};

#endif  // KELVAR_CORE_KV_PIXMAP_H_
