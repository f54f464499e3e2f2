#ifndef KELVAR_CORE_KV_BITMAP_H_
#define KELVAR_CORE_KV_BITMAP_H_

#include <cstddef>
#include <cstdint>

#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_pixel_ref.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/core/kv_ref_cnt.h"

// An image info, a row stride and (optionally) a shared pixel store. Copies
// share the store: writing through one copy is seen by all of them. A
// bitmap made immutable promises that its pixels never change again.
class KvBitmap {
 public:
  KvBitmap() = default;
  KvBitmap(const KvBitmap&) = default;
  KvBitmap& operator=(const KvBitmap&) = default;
  KvBitmap(KvBitmap&& other) noexcept;
  KvBitmap& operator=(KvBitmap&& other) noexcept;
  ~KvBitmap() = default;

  const KvImageInfo& info() const { return fPixmap.info(); }
  const KvPixmap& pixmap() const { return fPixmap; }
  int width() const { return info().width(); }
  int height() const { return info().height(); }
  KvISize dimensions() const { return info().dimensions(); }
  KvIRect bounds() const { return info().bounds(); }
  KvColorType colorType() const { return info().colorType(); }
  KvAlphaType alphaType() const { return info().alphaType(); }
  KvColorSpace* colorSpace() const { return info().colorSpace(); }
  kv_sp<KvColorSpace> refColorSpace() const { return info().refColorSpace(); }
  int bytesPerPixel() const { return info().bytesPerPixel(); }
  size_t rowBytes() const { return fPixmap.rowBytes(); }
  bool isOpaque() const { return info().isOpaque(); }
  size_t computeByteSize() const { return fPixmap.computeByteSize(); }

  // No width or height.
  bool empty() const { return info().isEmpty(); }
  // No pixel store.
  bool isNull() const { return !fPixelRef; }
  bool drawsNothing() const { return empty() || isNull(); }

  void* getPixels() const { return fPixmap.writable_addr(); }

  // Sets the description and drops the pixels. row_bytes 0 means the
  // minimum. False (and the bitmap reset) for negative dimensions, an alpha
  // type that does not suit the colour type, a row of more than INT32_MAX
  // bytes when row_bytes is 0, or row_bytes shorter than a row or not a
  // multiple of the pixel size. The alpha type is stored in canonical form.
  bool setInfo(const KvImageInfo& info, size_t row_bytes = 0);
  bool setAlphaType(KvAlphaType alpha_type);
  void reset();

  // Zero-filled pixels for info. The try forms answer false (and reset the
  // bitmap) when the info is refused, the colour type is unknown, the byte
  // size overflows or memory runs out; the others treat that as fatal.
  [[nodiscard]] bool tryAllocPixels(const KvImageInfo& info, size_t row_bytes);
  [[nodiscard]] bool tryAllocPixels(const KvImageInfo& info) { return tryAllocPixels(info, 0); }
  [[nodiscard]] bool tryAllocPixels() { return tryAllocPixels(info(), rowBytes()); }
  [[nodiscard]] bool tryAllocN32Pixels(int width, int height, bool is_opaque = false);
  void allocPixels(const KvImageInfo& info, size_t row_bytes);
  void allocPixels(const KvImageInfo& info) { allocPixels(info, 0); }
  void allocPixels() { allocPixels(info(), rowBytes()); }
  void allocN32Pixels(int width, int height, bool is_opaque = false);

  // Uses memory owned elsewhere. release (may be null) runs with pixels and
  // context once no bitmap uses the memory any more. On failure (false) the
  // bitmap is reset and release is not called: the caller still owns the
  // memory. Null pixels set the info only and succeed.
  bool installPixels(const KvImageInfo& info, void* pixels, size_t row_bytes,
                     KvReleaseProc release = nullptr, void* context = nullptr);
  bool installPixels(const KvPixmap& pixmap);
  // Replaces the pixel store by unowned memory described by the current info
  // (null drops the pixels).
  void setPixels(void* pixels);

  KvPixelRef* pixelRef() const { return fPixelRef.get(); }
  KvIPoint pixelRefOrigin() const { return fOrigin; }
  // Shares pixel_ref at offset (dx, dy); the info's size must fit inside it
  // there, otherwise the pixels are dropped.
  void setPixelRef(kv_sp<KvPixelRef> pixel_ref, int dx, int dy);

  bool isImmutable() const { return fPixelRef && fPixelRef->isImmutable(); }
  // Marks the shared store immutable (seen by every bitmap sharing it).
  void setImmutable();
  // 0 without pixels.
  uint32_t getGenerationID() const;
  void notifyPixelsChanged() const;

  bool peekPixels(KvPixmap* pixmap) const;

  void* getAddr(int x, int y) const { return fPixmap.writable_addr(x, y); }
  uint32_t* getAddr32(int x, int y) const { return fPixmap.writable_addr32(x, y); }
  uint16_t* getAddr16(int x, int y) const { return const_cast<uint16_t*>(fPixmap.addr16(x, y)); }
  uint8_t* getAddr8(int x, int y) const { return const_cast<uint8_t*>(fPixmap.addr8(x, y)); }
  KvColor getColor(int x, int y) const { return fPixmap.getColor(x, y); }
  KvColor4f getColor4f(int x, int y) const { return fPixmap.getColor4f(x, y); }
  float getAlphaf(int x, int y) const { return fPixmap.getAlphaf(x, y); }

  // Fill with an sRGB colour. Nothing happens without pixels; immutable
  // pixels are never written.
  void eraseColor(KvColor color) const { erase(color, bounds()); }
  void eraseColor(const KvColor4f& color) const;
  void eraseARGB(unsigned a, unsigned r, unsigned g, unsigned b) const {
    eraseColor(KvColorSetARGB(a, r, g, b));
  }
  void erase(KvColor color, const KvIRect& area) const;

  // dst shares the pixels inside subset (clipped to the bounds). False when
  // there are no pixels or nothing overlaps.
  bool extractSubset(KvBitmap* dst, const KvIRect& subset) const;

  // Copy with conversion, as KvPixmap::readPixels.
  bool readPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes,
                  int src_x = 0, int src_y = 0) const;
  bool readPixels(const KvPixmap& dst, int src_x = 0, int src_y = 0) const;
  // Converts src into this bitmap at (dst_x, dst_y), clipped. False without
  // pixels, for immutable pixels, when nothing overlaps or the conversion is
  // not supported.
  bool writePixels(const KvPixmap& src, int dst_x = 0, int dst_y = 0) const;

 private:
  void updatePixmapAddress();

  kv_sp<KvPixelRef> fPixelRef;
  KvIPoint fOrigin;
  KvPixmap fPixmap;
};

#endif  // KELVAR_CORE_KV_BITMAP_H_
