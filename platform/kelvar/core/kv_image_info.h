#ifndef KELVAR_CORE_KV_IMAGE_INFO_H_
#define KELVAR_CORE_KV_IMAGE_INFO_H_

#include <cstddef>
#include <cstdint>
#include <limits>

#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_color_type.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_size.h"

// Colour type, alpha type and colour space of pixels, without dimensions.
class KvColorInfo {
 public:
  KvColorInfo() = default;
  KvColorInfo(KvColorType ct, KvAlphaType at, kv_sp<KvColorSpace> cs)
      : fColorSpace(std::move(cs)), fColorType(ct), fAlphaType(at) {}

  KvColorSpace* colorSpace() const { return fColorSpace.get(); }
  kv_sp<KvColorSpace> refColorSpace() const { return fColorSpace; }
  KvColorType colorType() const { return fColorType; }
  KvAlphaType alphaType() const { return fAlphaType; }

  bool isOpaque() const {
    return KvAlphaTypeIsOpaque(fAlphaType) || KvColorTypeIsAlwaysOpaque(fColorType);
  }
  bool gammaCloseToSRGB() const { return fColorSpace && fColorSpace->gammaCloseToSRGB(); }

  KvColorInfo makeColorType(KvColorType ct) const { return {ct, fAlphaType, fColorSpace}; }
  KvColorInfo makeAlphaType(KvAlphaType at) const { return {fColorType, at, fColorSpace}; }
  KvColorInfo makeColorSpace(kv_sp<KvColorSpace> cs) const {
    return {fColorType, fAlphaType, std::move(cs)};
  }

  int bytesPerPixel() const { return KvColorTypeBytesPerPixel(fColorType); }
  int shiftPerPixel() const { return KvColorTypeShiftPerPixel(fColorType); }

  // Colour spaces compare by value.
  bool operator==(const KvColorInfo& o) const {
    return fColorType == o.fColorType && fAlphaType == o.fAlphaType &&
           KvColorSpace::Equals(fColorSpace.get(), o.fColorSpace.get());
  }

 private:
  kv_sp<KvColorSpace> fColorSpace;
  KvColorType fColorType = kUnknown_KvColorType;
  KvAlphaType fAlphaType = kUnknown_KvAlphaType;
};

// Dimensions plus colour information: everything needed to interpret a
// block of pixels except its address and row stride. Width and height are
// stored as given; negative values make an info that validates nothing.
class KvImageInfo {
 public:
  KvImageInfo() = default;

  static KvImageInfo Make(int width, int height, KvColorType ct, KvAlphaType at,
                          kv_sp<KvColorSpace> cs = nullptr) {
    return KvImageInfo({width, height}, KvColorInfo(ct, at, std::move(cs)));
  }
  static KvImageInfo Make(KvISize dimensions, KvColorType ct, KvAlphaType at,
                          kv_sp<KvColorSpace> cs = nullptr) {
    return KvImageInfo(dimensions, KvColorInfo(ct, at, std::move(cs)));
  }
  static KvImageInfo Make(KvISize dimensions, const KvColorInfo& color_info) {
    return KvImageInfo(dimensions, color_info);
  }
  static KvImageInfo MakeN32(int width, int height, KvAlphaType at,
                             kv_sp<KvColorSpace> cs = nullptr) {
    return Make(width, height, kN32_KvColorType, at, std::move(cs));
  }
  static KvImageInfo MakeN32Premul(int width, int height, kv_sp<KvColorSpace> cs = nullptr) {
    return Make(width, height, kN32_KvColorType, kPremul_KvAlphaType, std::move(cs));
  }
  static KvImageInfo MakeN32Premul(KvISize dimensions, kv_sp<KvColorSpace> cs = nullptr) {
    return Make(dimensions, kN32_KvColorType, kPremul_KvAlphaType, std::move(cs));
  }
  static KvImageInfo MakeA8(int width, int height) {
    return Make(width, height, kAlpha_8_KvColorType, kPremul_KvAlphaType);
  }
  static KvImageInfo MakeUnknown(int width, int height) {
    return Make(width, height, kUnknown_KvColorType, kUnknown_KvAlphaType);
  }
  static KvImageInfo MakeUnknown() { return KvImageInfo(); }

  int width() const { return fDimensions.width(); }
  int height() const { return fDimensions.height(); }
  KvISize dimensions() const { return fDimensions; }
  KvIRect bounds() const { return KvIRect::MakeSize(fDimensions); }
  KvColorType colorType() const { return fColorInfo.colorType(); }
  KvAlphaType alphaType() const { return fColorInfo.alphaType(); }
  KvColorSpace* colorSpace() const { return fColorInfo.colorSpace(); }
  kv_sp<KvColorSpace> refColorSpace() const { return fColorInfo.refColorSpace(); }
  const KvColorInfo& colorInfo() const { return fColorInfo; }

  bool isEmpty() const { return fDimensions.isEmpty(); }
  bool isOpaque() const { return fColorInfo.isOpaque(); }
  bool gammaCloseToSRGB() const { return fColorInfo.gammaCloseToSRGB(); }

  KvImageInfo makeWH(int width, int height) const { return KvImageInfo({width, height}, fColorInfo); }
  KvImageInfo makeDimensions(KvISize dimensions) const { return KvImageInfo(dimensions, fColorInfo); }
  KvImageInfo makeColorType(KvColorType ct) const {
    return KvImageInfo(fDimensions, fColorInfo.makeColorType(ct));
  }
  KvImageInfo makeAlphaType(KvAlphaType at) const {
    return KvImageInfo(fDimensions, fColorInfo.makeAlphaType(at));
  }
  KvImageInfo makeColorSpace(kv_sp<KvColorSpace> cs) const {
    return KvImageInfo(fDimensions, fColorInfo.makeColorSpace(std::move(cs)));
  }

  int bytesPerPixel() const { return fColorInfo.bytesPerPixel(); }
  int shiftPerPixel() const { return fColorInfo.shiftPerPixel(); }

  // width * bytesPerPixel in 64 bits (0 for a negative width).
  uint64_t minRowBytes64() const;
  // minRowBytes64, or 0 when it does not fit in an int32.
  size_t minRowBytes() const;
  // Byte offset of pixel (x, y) for the given row stride; no bounds check.
  size_t computeOffset(int x, int y, size_t row_bytes) const;
  // Bytes needed for the pixels with the given row stride:
  // (height - 1) * row_bytes + width * bytesPerPixel, 0 when the height or
  // width is 0, SIZE_MAX when a dimension is negative or the value
  // overflows size_t.
  size_t computeByteSize(size_t row_bytes) const;
  size_t computeMinByteSize() const { return computeByteSize(minRowBytes()); }
  static bool ByteSizeOverflowed(size_t byte_size) { return byte_size == SIZE_MAX; }

  // True when row_bytes covers a row and is a multiple of the pixel size.
  bool validRowBytes(size_t row_bytes) const;

  void reset() { *this = KvImageInfo(); }

  bool operator==(const KvImageInfo& o) const {
    return fDimensions == o.fDimensions && fColorInfo == o.fColorInfo;
  }
  bool operator!=(const KvImageInfo& o) const { return !(*this == o); }

 private:
  KvImageInfo(KvISize dimensions, KvColorInfo color_info)
      : fColorInfo(std::move(color_info)), fDimensions(dimensions) {}

  KvColorInfo fColorInfo;
  KvISize fDimensions;
};

#endif  // KELVAR_CORE_KV_IMAGE_INFO_H_
