#ifndef KELVAR_CORE_KV_COLOR_H_
#define KELVAR_CORE_KV_COLOR_H_

#include <array>
#include <cstdint>

#include "base/numerics/safe_conversions.h"
#include "kelvar/core/kv_color_type.h"

// Unpremultiplied 8-bit-per-channel colour packed as 0xAARRGGBB.
using KvColor = uint32_t;
// Premultiplied colour in the same packing (the native 32-bit pixel).
using KvPMColor = uint32_t;
using KvAlpha = uint8_t;

constexpr KvColor KvColorSetARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
  return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr KvColor KvColorSetRGB(unsigned r, unsigned g, unsigned b) {
  return KvColorSetARGB(0xFF, r, g, b);
}
constexpr unsigned KvColorGetA(KvColor c) { return (c >> 24) & 0xFF; }
constexpr unsigned KvColorGetR(KvColor c) { return (c >> 16) & 0xFF; }
constexpr unsigned KvColorGetG(KvColor c) { return (c >> 8) & 0xFF; }
constexpr unsigned KvColorGetB(KvColor c) { return c & 0xFF; }
constexpr KvColor KvColorSetA(KvColor c, unsigned a) {
  return (c & 0x00FFFFFFu) | ((a & 0xFFu) << 24);
}

constexpr KvColor KV_ColorTRANSPARENT = KvColorSetARGB(0, 0, 0, 0);
constexpr KvColor KV_ColorBLACK = KvColorSetARGB(0xFF, 0, 0, 0);
constexpr KvColor KV_ColorWHITE = KvColorSetARGB(0xFF, 0xFF, 0xFF, 0xFF);
constexpr KvColor KV_ColorRED = KvColorSetARGB(0xFF, 0xFF, 0, 0);
constexpr KvColor KV_ColorGREEN = KvColorSetARGB(0xFF, 0, 0xFF, 0);
constexpr KvColor KV_ColorBLUE = KvColorSetARGB(0xFF, 0, 0, 0xFF);

// `v` limited to [0, 1]; NaN stays NaN.
constexpr float KvClamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// A unit value as 0..255, rounded to nearest; NaN is 0.
inline uint32_t KvUnitToByte(float v) { return base::ClampRound<uint32_t>(KvClamp01(v) * 255.0f); }

// x * a / 255 rounded to nearest, exact for all 8-bit inputs.
constexpr unsigned KvMulDiv255Round(unsigned x, unsigned a) {
  unsigned prod = x * a + 128;
  return (prod + (prod >> 8)) >> 8;
}
// x * 255 / a rounded to nearest and clamped to 255; 0 when a is 0.
constexpr unsigned KvUnpremulChannel(unsigned x, unsigned a) {
  if (a == 0) return 0;
  unsigned v = (x * 255 + a / 2) / a;
  return v > 255 ? 255 : v;
}

KvPMColor KvPreMultiplyColor(KvColor c);
KvPMColor KvPreMultiplyARGB(unsigned a, unsigned r, unsigned g, unsigned b);
KvColor KvUnPreMultiplyColor(KvPMColor c);

// Four float channels, red first; kAT says whether they are premultiplied.
template <KvAlphaType kAT>
struct KvRGBA4f {
  float fR = 0;
  float fG = 0;
  float fB = 0;
  float fA = 0;

  bool operator==(const KvRGBA4f& o) const {
    return fR == o.fR && fG == o.fG && fB == o.fB && fA == o.fA;
  }
  bool operator!=(const KvRGBA4f& o) const { return !(*this == o); }

  KvRGBA4f operator*(float scale) const { return {fR * scale, fG * scale, fB * scale, fA * scale}; }

  const float* vec() const { return &fR; }
  float* vec() { return &fR; }
  std::array<float, 4> array() const { return {fR, fG, fB, fA}; }
  float operator[](int index) const { return vec()[index]; }
  float& operator[](int index) { return vec()[index]; }

  bool isOpaque() const { return fA == 1.0f; }
  // True when every channel lies in [0, 1].
  bool fitsInBytes() const;

  KvRGBA4f makeOpaque() const { return {fR, fG, fB, 1.0f}; }

  // Premultiplies (or unpremultiplies) the colour channels by alpha.
  KvRGBA4f<kPremul_KvAlphaType> premul() const
    requires(kAT == kUnpremul_KvAlphaType)
  {
    return {fR * fA, fG * fA, fB * fA, fA};
  }
  KvRGBA4f<kUnpremul_KvAlphaType> unpremul() const
    requires(kAT == kPremul_KvAlphaType)
  {
    if (fA == 0.0f) return {0, 0, 0, 0};
    float inv = 1.0f / fA;
    return {fR * inv, fG * inv, fB * inv, fA};
  }

  // Channels scaled by 255, clamped and rounded to nearest.
  uint32_t toBytes_RGBA() const;  // R in the low byte
  static KvRGBA4f FromBytes_RGBA(uint32_t rgba);

  // Only for unpremultiplied colours (KvColor4f).
  static KvRGBA4f FromColor(KvColor color)
    requires(kAT == kUnpremul_KvAlphaType);
  KvColor toKvColor() const
    requires(kAT == kUnpremul_KvAlphaType);

  // Only for premultiplied colours.
  static KvRGBA4f FromPMColor(KvPMColor color)
    requires(kAT == kPremul_KvAlphaType);
};

using KvColor4f = KvRGBA4f<kUnpremul_KvAlphaType>;
using KvPMColor4f = KvRGBA4f<kPremul_KvAlphaType>;

namespace KvColors {
constexpr KvColor4f kTransparent = {0, 0, 0, 0};
constexpr KvColor4f kBlack = {0, 0, 0, 1};
constexpr KvColor4f kWhite = {1, 1, 1, 1};
constexpr KvColor4f kRed = {1, 0, 0, 1};
constexpr KvColor4f kGreen = {0, 1, 0, 1};
constexpr KvColor4f kBlue = {0, 0, 1, 1};
}  // namespace KvColors

// IEEE half-precision conversions (round to nearest even; NaN kept).
uint16_t KvFloatToHalf(float f);
float KvHalfToFloat(uint16_t h);

#endif  // KELVAR_CORE_KV_COLOR_H_
