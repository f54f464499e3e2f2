/*
 * Converts a block of pixels between colour types, alpha types and colour spaces. After checking
 * its arguments, the entry point picks the cheapest route that gives the right answer: a row copy
 * when nothing changes, integer arithmetic between the 8-bit four-channel formats, or a general
 * float route. The float route unpacks a pixel into Px, adjusts colour space and alpha there, and
 * packs it again. Load and Store know the memory layouts but nothing of alpha types, so the loop
 * between them must leave colours in the destination's alpha form before storing.
 */
#include "kelvar/core/kv_convert_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kelvar/core/kv_color.h"

namespace {

// One pixel in float, with 1.0 as full intensity. Float formats can put values outside 0 to 1
// here, and Store clamps them where the destination needs it. Whether the colour is premultiplied
// is not recorded in the struct; the conversion loop tracks it.
struct Px {
  float r, g, b, a;
};

// Goes through memcpy because a row may start at an address that is not aligned for T, where a
// direct typed read would be undefined. The value is read in the host's byte order, as StoreAs
// writes it.
template <typename T>
T LoadAs(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

template <typename T>
void StoreAs(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof(T));
}

float Unit(float v) {
  // The negated test is true for NaN as well, so NaN becomes 0. Written as v <= 0 it would let NaN
  // through, and ToUnorm's cast of NaN to an integer would be undefined.
  if (!(v > 0.0f)) return 0.0f;
  return v < 1.0f ? v : 1.0f;
}

uint32_t ToUnorm(float v, uint32_t max) {
  return static_cast<uint32_t>(Unit(v) * static_cast<float>(max) + 0.5f);
}

// Unpacks one pixel without interpreting its alpha type. Channels the format lacks get fixed
// values: colour is 0 for alpha-only formats, alpha is 1 for formats without it, and blue is 0 for
// the two-channel ones.
Px Load(KvColorType ct, const uint8_t* p) {
  constexpr float k8 = 1.0f / 255.0f;
  constexpr float k16 = 1.0f / 65535.0f;
  constexpr float k10 = 1.0f / 1023.0f;
  switch (ct) {
    case kAlpha_8_KvColorType:
      return {0, 0, 0, p[0] * k8};
    case kA16_unorm_KvColorType:
      return {0, 0, 0, LoadAs<uint16_t>(p) * k16};
    case kA16_float_KvColorType:
      return {0, 0, 0, KvHalfToFloat(LoadAs<uint16_t>(p))};
    case kGray_8_KvColorType:
      return {p[0] * k8, p[0] * k8, p[0] * k8, 1};
    case kRGB_565_KvColorType: {
      uint16_t v = LoadAs<uint16_t>(p);
      return {((v >> 11) & 31) / 31.0f, ((v >> 5) & 63) / 63.0f, (v & 31) / 31.0f, 1};
    }
    case kARGB_4444_KvColorType: {
      uint16_t v = LoadAs<uint16_t>(p);
      return {((v >> 12) & 15) / 15.0f, ((v >> 8) & 15) / 15.0f, ((v >> 4) & 15) / 15.0f,
              (v & 15) / 15.0f};
    }
    case kRGBA_8888_KvColorType:
      return {p[0] * k8, p[1] * k8, p[2] * k8, p[3] * k8};
    case kRGB_888x_KvColorType:
      return {p[0] * k8, p[1] * k8, p[2] * k8, 1};
    case kBGRA_8888_KvColorType:
      return {p[2] * k8, p[1] * k8, p[0] * k8, p[3] * k8};
    case kRGBA_1010102_KvColorType:
    case kRGB_101010x_KvColorType: {
      uint32_t v = LoadAs<uint32_t>(p);
      // Two alpha bits give the steps 0, 1/3, 2/3 and 1. The x format ignores those bits and reads
      // as opaque.
      float a = ct == kRGB_101010x_KvColorType ? 1.0f : (v >> 30) / 3.0f;
      return {(v & 1023) * k10, ((v >> 10) & 1023) * k10, ((v >> 20) & 1023) * k10, a};
    }
    case kBGRA_1010102_KvColorType:
    case kBGR_101010x_KvColorType: {
      uint32_t v = LoadAs<uint32_t>(p);
      float a = ct == kBGR_101010x_KvColorType ? 1.0f : (v >> 30) / 3.0f;
      return {((v >> 20) & 1023) * k10, ((v >> 10) & 1023) * k10, (v & 1023) * k10, a};
    }
    case kRGBA_F16Norm_KvColorType:
    case kRGBA_F16_KvColorType:
      return {KvHalfToFloat(LoadAs<uint16_t>(p)), KvHalfToFloat(LoadAs<uint16_t>(p + 2)),
              KvHalfToFloat(LoadAs<uint16_t>(p + 4)), KvHalfToFloat(LoadAs<uint16_t>(p + 6))};
    case kRGBA_F32_KvColorType:
      return {LoadAs<float>(p), LoadAs<float>(p + 4), LoadAs<float>(p + 8),
              LoadAs<float>(p + 12)};
    case kR8G8_unorm_KvColorType:
      return {p[0] * k8, p[1] * k8, 0, 1};
    case kR16G16_unorm_KvColorType:
      return {LoadAs<uint16_t>(p) * k16, LoadAs<uint16_t>(p + 2) * k16, 0, 1};
    case kR16G16_float_KvColorType:
      return {KvHalfToFloat(LoadAs<uint16_t>(p)), KvHalfToFloat(LoadAs<uint16_t>(p + 2)), 0, 1};
    case kR16G16B16A16_unorm_KvColorType:
      return {LoadAs<uint16_t>(p) * k16, LoadAs<uint16_t>(p + 2) * k16,
              LoadAs<uint16_t>(p + 4) * k16, LoadAs<uint16_t>(p + 6) * k16};
    case kUnknown_KvColorType:
      break;
  }
  return {0, 0, 0, 0};
}

// Packs one pixel whose colour must already be in the destination's alpha form. Integer formats
// clamp and round through ToUnorm; channels the format lacks are dropped.
void Store(KvColorType ct, const Px& px, uint8_t* p) {
  switch (ct) {
    case kAlpha_8_KvColorType:
      p[0] = static_cast<uint8_t>(ToUnorm(px.a, 255));
      return;
    case kA16_unorm_KvColorType:
      StoreAs<uint16_t>(p, static_cast<uint16_t>(ToUnorm(px.a, 65535)));
      return;
    case kA16_float_KvColorType:
      StoreAs<uint16_t>(p, KvFloatToHalf(px.a));
      return;
    case kGray_8_KvColorType:
      // The weights add up to 1, so white stays at 255. Pure green gives 0.7152 * 255 = 182.4,
      // stored as 182.
      p[0] = static_cast<uint8_t>(ToUnorm(0.2126f * px.r + 0.7152f * px.g + 0.0722f * px.b, 255));
      return;
    case kRGB_565_KvColorType:
      StoreAs<uint16_t>(p, static_cast<uint16_t>((ToUnorm(px.r, 31) << 11) |
                                                 (ToUnorm(px.g, 63) << 5) | ToUnorm(px.b, 31)));
      return;
    case kARGB_4444_KvColorType:
      StoreAs<uint16_t>(p, static_cast<uint16_t>((ToUnorm(px.r, 15) << 12) |
                                                 (ToUnorm(px.g, 15) << 8) |
                                                 (ToUnorm(px.b, 15) << 4) | ToUnorm(px.a, 15)));
      return;
    case kRGBA_8888_KvColorType:
    case kRGB_888x_KvColorType:
      p[0] = static_cast<uint8_t>(ToUnorm(px.r, 255));
      p[1] = static_cast<uint8_t>(ToUnorm(px.g, 255));
      p[2] = static_cast<uint8_t>(ToUnorm(px.b, 255));
      // The unused byte is written as 255 so the pixel also reads as opaque if it is taken for
      // RGBA.
      p[3] = ct == kRGB_888x_KvColorType ? 255 : static_cast<uint8_t>(ToUnorm(px.a, 255));
      return;
    case kBGRA_8888_KvColorType:
      p[0] = static_cast<uint8_t>(ToUnorm(px.b, 255));
      p[1] = static_cast<uint8_t>(ToUnorm(px.g, 255));
      p[2] = static_cast<uint8_t>(ToUnorm(px.r, 255));
      p[3] = static_cast<uint8_t>(ToUnorm(px.a, 255));
      return;
    case kRGBA_1010102_KvColorType:
    case kRGB_101010x_KvColorType: {
      uint32_t a = ct == kRGB_101010x_KvColorType ? 3 : ToUnorm(px.a, 3);
      StoreAs<uint32_t>(p, ToUnorm(px.r, 1023) | (ToUnorm(px.g, 1023) << 10) |
                               (ToUnorm(px.b, 1023) << 20) | (a << 30));
      return;
    }
    case kBGRA_1010102_KvColorType:
    case kBGR_101010x_KvColorType: {
      uint32_t a = ct == kBGR_101010x_KvColorType ? 3 : ToUnorm(px.a, 3);
      StoreAs<uint32_t>(p, ToUnorm(px.b, 1023) | (ToUnorm(px.g, 1023) << 10) |
                               (ToUnorm(px.r, 1023) << 20) | (a << 30));
      return;
    }
    case kRGBA_F16Norm_KvColorType:
    case kRGBA_F16_KvColorType: {
      // The Norm variant limits values to 0 to 1; plain F16 keeps extended values such as 2.0 or
      // -1.0.
      bool clamp = ct == kRGBA_F16Norm_KvColorType;
      const float v[4] = {px.r, px.g, px.b, px.a};
      for (int i = 0; i < 4; ++i) StoreAs<uint16_t>(p + 2 * i, KvFloatToHalf(clamp ? Unit(v[i]) : v[i]));
      return;
    }
    case kRGBA_F32_KvColorType:
      StoreAs<float>(p, px.r);
      StoreAs<float>(p + 4, px.g);
      StoreAs<float>(p + 8, px.b);
      StoreAs<float>(p + 12, px.a);
      return;
    case kR8G8_unorm_KvColorType:
      p[0] = static_cast<uint8_t>(ToUnorm(px.r, 255));
      p[1] = static_cast<uint8_t>(ToUnorm(px.g, 255));
      return;
    case kR16G16_unorm_KvColorType:
      StoreAs<uint16_t>(p, static_cast<uint16_t>(ToUnorm(px.r, 65535)));
      StoreAs<uint16_t>(p + 2, static_cast<uint16_t>(ToUnorm(px.g, 65535)));
      return;
    case kR16G16_float_KvColorType:
      StoreAs<uint16_t>(p, KvFloatToHalf(px.r));
      StoreAs<uint16_t>(p + 2, KvFloatToHalf(px.g));
      return;
    case kR16G16B16A16_unorm_KvColorType:
      StoreAs<uint16_t>(p, static_cast<uint16_t>(ToUnorm(px.r, 65535)));
      StoreAs<uint16_t>(p + 2, static_cast<uint16_t>(ToUnorm(px.g, 65535)));
      StoreAs<uint16_t>(p + 4, static_cast<uint16_t>(ToUnorm(px.b, 65535)));
      StoreAs<uint16_t>(p + 6, static_cast<uint16_t>(ToUnorm(px.a, 65535)));
      return;
    case kUnknown_KvColorType:
      return;
  }
}

bool Is8888(KvColorType ct) {
  return ct == kRGBA_8888_KvColorType || ct == kBGRA_8888_KvColorType ||
         ct == kRGB_888x_KvColorType;
}

// False for formats whose sole channel is alpha; a colour space conversion would have nothing to
// act on there.
bool HasColor(KvColorType ct) {
  return KvColorTypeChannelFlags(ct) != kAlpha_KvColorChannelFlag;
}

// Byte order (r, g, b, a) of a 32-bit 8888 pixel.
void Swizzle(KvColorType ct, int idx[4]) {
  if (ct == kBGRA_8888_KvColorType) {
    idx[0] = 2, idx[1] = 1, idx[2] = 0, idx[3] = 3;
  } else {
    idx[0] = 0, idx[1] = 1, idx[2] = 2, idx[3] = 3;
  }
}

// Integer route between the four-byte formats, for when no colour space conversion is needed.
// Bytes are picked through the index tables, so one loop serves both channel orders together with
// any alpha change.
void Convert8888(int width, int height, KvColorType dct, KvAlphaType dat, uint8_t* dst,
                 size_t drb, KvColorType sct, KvAlphaType sat, const uint8_t* src, size_t srb) {
  int si[4], di[4];
  Swizzle(sct, si);
  Swizzle(dct, di);
  bool src_alpha_one = sat == kOpaque_KvAlphaType || sct == kRGB_888x_KvColorType;
  bool dst_opaque = dat == kOpaque_KvAlphaType || dct == kRGB_888x_KvColorType;
  bool unpremul = sat == kPremul_KvAlphaType && dat == kUnpremul_KvAlphaType;
  // An opaque destination counts as premultiplied here, because it takes the colour over black:
  // white at alpha 128 becomes 128 grey and is then stored with alpha 255. At most one of the two
  // flags is set, and an opaque source sets neither, since at full alpha both forms are equal.
  bool premul = sat == kUnpremul_KvAlphaType && dat != kUnpremul_KvAlphaType;
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = src + static_cast<size_t>(y) * srb;
    uint8_t* d = dst + static_cast<size_t>(y) * drb;
    for (int x = 0; x < width; ++x, s += 4, d += 4) {
      unsigned r = s[si[0]], g = s[si[1]], b = s[si[2]];
      unsigned a = src_alpha_one ? 255 : s[si[3]];
      if (unpremul) {
        r = KvUnpremulChannel(r, a);
        g = KvUnpremulChannel(g, a);
        b = KvUnpremulChannel(b, a);
      } else if (premul) {
        r = KvMulDiv255Round(r, a);
        g = KvMulDiv255Round(g, a);
        b = KvMulDiv255Round(b, a);
      }
      d[di[0]] = static_cast<uint8_t>(r);
      d[di[1]] = static_cast<uint8_t>(g);
      d[di[2]] = static_cast<uint8_t>(b);
      d[di[3]] = static_cast<uint8_t>(dst_opaque ? 255 : a);
    }
  }
}

}  // namespace

// The checks all come before the first write, so a refused call leaves dst untouched. The routes
// that follow are ordered from cheapest to most general, and each earlier one relies on its
// conditions to rule out work it cannot do.
bool KvConvertPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_rb,
                     const KvImageInfo& src_info, const void* src_pixels, size_t src_rb) {
  KvColorType dct = dst_info.colorType();
  KvColorType sct = src_info.colorType();
  KvAlphaType dat, sat;
  if (dct == kUnknown_KvColorType || sct == kUnknown_KvColorType) return false;
  // Besides validating, these calls fill dat and sat, which the rest of the function uses in place
  // of the alpha types in the infos.
  if (!KvColorTypeValidateAlphaType(dct, dst_info.alphaType(), &dat) ||
      !KvColorTypeValidateAlphaType(sct, src_info.alphaType(), &sat)) {
    return false;
  }
  if (!dst_pixels || !src_pixels) return false;
  int width = dst_info.width();
  int height = dst_info.height();
  if (width <= 0 || height <= 0) return false;
  // The source stride is measured against the destination's width, since that many pixels are read
  // from each source row. With a width of 10 and four bytes per pixel, both strides must be at
  // least 40.
  if (dst_rb < dst_info.minRowBytes64() || src_rb < src_info.makeWH(width, 1).minRowBytes64())
    return false;

  auto* dst = static_cast<uint8_t*>(dst_pixels);
  auto* src = static_cast<const uint8_t*>(src_pixels);
  const KvColorSpace* scs = src_info.colorSpace();
  const KvColorSpace* dcs = dst_info.colorSpace();
  bool convert_space = scs && dcs && !KvColorSpace::Equals(scs, dcs) && HasColor(sct) &&
                       HasColor(dct);

  // Equal formats need no arithmetic, so bits such as NaN payloads survive. Just the pixel bytes
  // of each row are copied, which leaves any padding in the destination rows alone.
  if (!convert_space && dct == sct && dat == sat) {
    size_t row = static_cast<size_t>(dst_info.minRowBytes64());
    for (int y = 0; y < height; ++y) {
      std::memcpy(dst + static_cast<size_t>(y) * dst_rb, src + static_cast<size_t>(y) * src_rb,
                  row);
    }
    return true;
  }
  if (!convert_space && Is8888(dct) && Is8888(sct)) {
    Convert8888(width, height, dct, dat, dst, dst_rb, sct, sat, src, src_rb);
    return true;
  }

  // The transfer functions are filled in just when convert_space is set, and the loop reads them
  // under the same flag.
  KvcmsTransferFunction src_tf, dst_inv_tf;
  KvcmsMatrix3x3 gamut = {};
  if (convert_space) {
    scs->transferFn(&src_tf);
    dcs->invTransferFn(&dst_inv_tf);
    scs->gamutTransformTo(dcs, &gamut);
  }
  // Opaque sources count as premultiplied: their alpha is forced to 1 below, so dividing by it
  // changes nothing.
  bool src_premul = sat != kUnpremul_KvAlphaType;
  bool dst_unpremul = dat == kUnpremul_KvAlphaType;
  int sbpp = src_info.bytesPerPixel();
  int dbpp = dst_info.bytesPerPixel();
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = src + static_cast<size_t>(y) * src_rb;
    uint8_t* d = dst + static_cast<size_t>(y) * dst_rb;
    for (int x = 0; x < width; ++x, s += sbpp, d += dbpp) {
      Px px = Load(sct, s);
      // Must come before any alpha arithmetic, or a stale alpha byte in an opaque source would
      // scale the colour.
      if (sat == kOpaque_KvAlphaType) px.a = 1;
      bool premul = src_premul;
      // Divides the colour by alpha at most once per pixel. It clears premul, so the second
      // possible call below does nothing after the colour space step has already made it.
      auto to_unpremul = [&] {
        if (!premul) return;
        // With zero alpha the division would give infinity or NaN, so the colour becomes black.
        if (px.a == 0) {
          px.r = px.g = px.b = 0;
        } else {
          float inv = 1.0f / px.a;
          px.r *= inv;
          px.g *= inv;
          px.b *= inv;
        }
        premul = false;
      };
      // Transfer curves are not linear, so they must see the colour without alpha mixed in. The
      // colour is decoded to linear light, moved to the destination's primaries by the matrix, and
      // encoded with the destination's inverse curve. Alpha passes through unchanged.
      if (convert_space) {
        to_unpremul();
        float lin[3] = {KvcmsTransferFunctionEval(src_tf, px.r),
                        KvcmsTransferFunctionEval(src_tf, px.g),
                        KvcmsTransferFunctionEval(src_tf, px.b)};
        float out[3];
        for (int r = 0; r < 3; ++r) {
          out[r] = gamut.vals[r][0] * lin[0] + gamut.vals[r][1] * lin[1] + gamut.vals[r][2] * lin[2];
        }
        px.r = KvcmsTransferFunctionEval(dst_inv_tf, out[0]);
        px.g = KvcmsTransferFunctionEval(dst_inv_tf, out[1]);
        px.b = KvcmsTransferFunctionEval(dst_inv_tf, out[2]);
      }
      if (dst_unpremul) {
        to_unpremul();
      } else if (!premul) {
        px.r *= px.a;
        px.g *= px.a;
        px.b *= px.a;
      }
      // Has to follow the multiplication above, which needs the real alpha to put the colour over
      // black.
      if (dat == kOpaque_KvAlphaType) px.a = 1;
      Store(dct, px, d);
    }
  }
  return true;
}
