/*
 * Converts colours between packed 8-bit, four-float and half-float forms. The packed premultiply
 * and unpremultiply functions work on integers through the header's rounding helpers, while the
 * KvRGBA4f members scale bytes by 1/255 and go back through KvUnitToByte, which clamps. No
 * function keeps state, so calls can come in any order. Narrowing to bytes or halves loses
 * precision; widening a half to float is exact.
 */
#include "kelvar/core/kv_color.h"

#include <bit>
#include <cmath>

namespace {

}  // namespace

KvPMColor KvPreMultiplyARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
  // Alpha is masked before it serves as a multiplier, since stray high bits would corrupt all
  // three products. With a = 128, a channel of 100 becomes 50.
  a &= 0xFF;
  return KvColorSetARGB(a, KvMulDiv255Round(r & 0xFF, a), KvMulDiv255Round(g & 0xFF, a),
                        KvMulDiv255Round(b & 0xFF, a));
}

KvPMColor KvPreMultiplyColor(KvColor c) {
  return KvPreMultiplyARGB(KvColorGetA(c), KvColorGetR(c), KvColorGetG(c), KvColorGetB(c));
}

// Low alpha loses detail for good: at a = 1 a channel can only come back as 0 or 255, and at a = 0
// the result is all zero.
KvColor KvUnPreMultiplyColor(KvPMColor c) {
  unsigned a = KvColorGetA(c);
  return KvColorSetARGB(a, KvUnpremulChannel(KvColorGetR(c), a),
                        KvUnpremulChannel(KvColorGetG(c), a), KvUnpremulChannel(KvColorGetB(c), a));
}

template <KvAlphaType kAT>
bool KvRGBA4f<kAT>::fitsInBytes() const {
  for (float v : array()) {
    // The negated test also rejects NaN, which fails both comparisons.
    if (!(v >= 0.0f && v <= 1.0f)) return false;
  }
  return true;
}

template <KvAlphaType kAT>
uint32_t KvRGBA4f<kAT>::toBytes_RGBA() const {
  return KvUnitToByte(fR) | (KvUnitToByte(fG) << 8) | (KvUnitToByte(fB) << 16) | (KvUnitToByte(fA) << 24);
}

template <KvAlphaType kAT>
KvRGBA4f<kAT> KvRGBA4f<kAT>::FromBytes_RGBA(uint32_t rgba) {
  constexpr float k = 1.0f / 255.0f;
  return {(rgba & 0xFF) * k, ((rgba >> 8) & 0xFF) * k, ((rgba >> 16) & 0xFF) * k,
          (rgba >> 24) * k};
}

template <KvAlphaType kAT>
KvRGBA4f<kAT> KvRGBA4f<kAT>::FromColor(KvColor color)
  requires(kAT == kUnpremul_KvAlphaType)
{
  constexpr float k = 1.0f / 255.0f;
  return {KvColorGetR(color) * k, KvColorGetG(color) * k, KvColorGetB(color) * k,
          KvColorGetA(color) * k};
}

template <KvAlphaType kAT>
KvColor KvRGBA4f<kAT>::toKvColor() const
  requires(kAT == kUnpremul_KvAlphaType)
{
  return KvColorSetARGB(KvUnitToByte(fA), KvUnitToByte(fR), KvUnitToByte(fG), KvUnitToByte(fB));
}

template <KvAlphaType kAT>
KvRGBA4f<kAT> KvRGBA4f<kAT>::FromPMColor(KvPMColor color)
  requires(kAT == kPremul_KvAlphaType)
{
  constexpr float k = 1.0f / 255.0f;
  return {KvColorGetR(color) * k, KvColorGetG(color) * k, KvColorGetB(color) * k,
          KvColorGetA(color) * k};
}

// The member bodies above are visible only here, so other translation units link against these two
// instantiations. Members whose requires clause does not hold are left out.
template struct KvRGBA4f<kUnpremul_KvAlphaType>;
template struct KvRGBA4f<kPremul_KvAlphaType>;

uint16_t KvFloatToHalf(float f) {
  uint32_t bits = std::bit_cast<uint32_t>(f);
  uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
  uint32_t exp = (bits >> 23) & 0xFF;
  uint32_t mant = bits & 0x7FFFFF;
  if (exp == 0xFF) {  // infinity or NaN
    // Setting 0x200 keeps a NaN from turning into infinity when its payload sits wholly in the 13
    // dropped bits.
    return static_cast<uint16_t>(sign | 0x7C00 | (mant ? 0x200 | (mant >> 13) : 0));
  }
  int e = static_cast<int>(exp) - 127 + 15;
  if (e >= 0x1F) return static_cast<uint16_t>(sign | 0x7C00);  // overflow to infinity
  if (e <= 0) {
    // At e = -10 the value is at least 2^-25, half the smallest subnormal, so it may still round
    // up to 1.
    if (e < -10) return sign;  // underflow to zero
    // Subnormal: shift the mantissa with its implicit bit, rounding to even.
    mant |= 0x800000;
    // For 2^-15, e is 0 and the shift 14, giving 0x200, or 512 * 2^-24.
    int shift = 14 - e;
    uint32_t half_mant = mant >> shift;
    uint32_t rem = mant & ((1u << shift) - 1);
    uint32_t halfway = 1u << (shift - 1);
    // A carry to 0x400 is still right: it encodes the smallest normal half.
    if (rem > halfway || (rem == halfway && (half_mant & 1))) ++half_mant;
    return static_cast<uint16_t>(sign | half_mant);
  }
  uint32_t half = (static_cast<uint32_t>(e) << 10) | (mant >> 13);
  uint32_t rem = mant & 0x1FFF;
  // 65520 gives 0x7BFF with a tie, and the odd low bit lifts it to 0x7C00.
  if (rem > 0x1000 || (rem == 0x1000 && (half & 1))) ++half;  // may carry into infinity
  return static_cast<uint16_t>(sign | half);
}

float KvHalfToFloat(uint16_t h) {
  uint32_t sign = static_cast<uint32_t>(h & 0x8000) << 16;
  uint32_t exp = (h >> 10) & 0x1F;
  uint32_t mant = h & 0x3FF;
  if (exp == 0) {
    float v = std::ldexp(static_cast<float>(mant), -24);
    // Negating the float, even at zero, preserves -0.
    return sign ? -v : v;
  }
  if (exp == 0x1F) return std::bit_cast<float>(sign | 0x7F800000 | (mant << 13));
  return std::bit_cast<float>(sign | ((exp - 15 + 127) << 23) | (mant << 13));
}
