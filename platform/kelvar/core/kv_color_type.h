#ifndef KELVAR_CORE_KV_COLOR_TYPE_H_
#define KELVAR_CORE_KV_COLOR_TYPE_H_

#include <cstdint>

// How the alpha channel of a pixel is to be read. The values are fixed: they
// travel in messages and configuration tables.
enum KvAlphaType : int {
  kUnknown_KvAlphaType = 0,
  kOpaque_KvAlphaType = 1,    // every pixel is opaque; alpha bits are ignored
  kPremul_KvAlphaType = 2,    // colour channels are multiplied by alpha
  kUnpremul_KvAlphaType = 3,  // colour channels are independent of alpha
  kLastEnum_KvAlphaType = kUnpremul_KvAlphaType,
};

// Memory layout of one pixel. Channel names list bytes (8-bit channels) or
// bit fields from the least significant end of a little-endian word. The
// values are fixed.
enum KvColorType : int {
  kUnknown_KvColorType = 0,
  kAlpha_8_KvColorType = 1,             // one 8-bit alpha (or single) channel
  kRGB_565_KvColorType = 2,             // 16-bit: blue in bits 0-4, red in 11-15
  kARGB_4444_KvColorType = 3,           // 16-bit: alpha 0-3, blue 4-7, green 8-11, red 12-15
  kRGBA_8888_KvColorType = 4,           // bytes R, G, B, A
  kRGB_888x_KvColorType = 5,            // bytes R, G, B, ignored
  kBGRA_8888_KvColorType = 6,           // bytes B, G, R, A (the word reads 0xAARRGGBB)
  kRGBA_1010102_KvColorType = 7,        // 32-bit: R 0-9, G 10-19, B 20-29, A 30-31
  kBGRA_1010102_KvColorType = 8,        // 32-bit: B 0-9, G 10-19, R 20-29, A 30-31
  kRGB_101010x_KvColorType = 9,         // as RGBA_1010102, alpha ignored
  kBGR_101010x_KvColorType = 10,        // as BGRA_1010102, alpha ignored
  kGray_8_KvColorType = 11,             // one 8-bit luminance channel
  kRGBA_F16Norm_KvColorType = 12,       // four half floats, clamped to [0, 1]
  kRGBA_F16_KvColorType = 13,           // four half floats
  kRGBA_F32_KvColorType = 14,           // four floats
  kR8G8_unorm_KvColorType = 15,         // two 8-bit channels
  kA16_float_KvColorType = 16,          // one half-float alpha channel
  kR16G16_float_KvColorType = 17,       // two half floats
  kA16_unorm_KvColorType = 18,          // one 16-bit alpha channel
  kR16G16_unorm_KvColorType = 19,       // two 16-bit channels
  kR16G16B16A16_unorm_KvColorType = 20, // four 16-bit channels
  kLastEnum_KvColorType = kR16G16B16A16_unorm_KvColorType,

  // The native 32-bit colour type of the platform.
  kN32_KvColorType = kBGRA_8888_KvColorType,
};

// Bit set of the channels a colour type stores.
enum KvColorChannelFlag : uint32_t {
  kRed_KvColorChannelFlag = 1 << 0,
  kGreen_KvColorChannelFlag = 1 << 1,
  kBlue_KvColorChannelFlag = 1 << 2,
  kAlpha_KvColorChannelFlag = 1 << 3,
  kGray_KvColorChannelFlag = 1 << 4,
  kRG_KvColorChannelFlags = kRed_KvColorChannelFlag | kGreen_KvColorChannelFlag,
  kRGB_KvColorChannelFlags = kRG_KvColorChannelFlags | kBlue_KvColorChannelFlag,
  kRGBA_KvColorChannelFlags = kRGB_KvColorChannelFlags | kAlpha_KvColorChannelFlag,
};

// True for the values listed in KvColorType / KvAlphaType.
bool KvColorTypeIsValid(int value);
bool KvAlphaTypeIsValid(int value);

// 0 for kUnknown_KvColorType and for values outside the enumeration.
int KvColorTypeBytesPerPixel(KvColorType ct);
// log2 of the bytes per pixel (0 for unknown).
int KvColorTypeShiftPerPixel(KvColorType ct);
uint32_t KvColorTypeChannelFlags(KvColorType ct);
// True when the type stores no alpha, so its pixels are always opaque.
bool KvColorTypeIsAlwaysOpaque(KvColorType ct);

// Checks that at suits ct and gives the canonical alpha type in *canonical
// (may be null): types without alpha become opaque, alpha-only types read
// unpremul as premul, kUnknown_KvColorType takes kUnknown_KvAlphaType.
// False when ct or at is out of range, or at is unknown for a known ct.
bool KvColorTypeValidateAlphaType(KvColorType ct, KvAlphaType at, KvAlphaType* canonical);

inline bool KvAlphaTypeIsOpaque(KvAlphaType at) {
  return at == kOpaque_KvAlphaType;
}

#endif  // KELVAR_CORE_KV_COLOR_TYPE_H_
