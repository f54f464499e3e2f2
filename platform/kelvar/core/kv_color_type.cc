/*
 * Answers questions about pixel formats from fixed tables: size, stored channels, and which alpha
 * types fit. Opacity and alpha checks are derived from the channel flags, so a new colour type
 * needs an entry in both the size and the channel switch, and kLastEnum_KvColorType must move with
 * it.
 */
#include "kelvar/core/kv_color_type.h"

// Takes an int so that a raw number can be checked before it is used as the enum. The range test
// relies on the values having no gaps.
bool KvColorTypeIsValid(int value) {
  return value >= kUnknown_KvColorType && value <= kLastEnum_KvColorType;
}

bool KvAlphaTypeIsValid(int value) {
  return value >= kUnknown_KvAlphaType && value <= kLastEnum_KvAlphaType;
}

int KvColorTypeBytesPerPixel(KvColorType ct) {
  switch (ct) {
    case kUnknown_KvColorType:
      return 0;
    case kAlpha_8_KvColorType:
    case kGray_8_KvColorType:
      return 1;
    case kRGB_565_KvColorType:
    case kARGB_4444_KvColorType:
    case kR8G8_unorm_KvColorType:
    case kA16_float_KvColorType:
    case kA16_unorm_KvColorType:
      return 2;
    case kRGBA_8888_KvColorType:
    case kRGB_888x_KvColorType:
    case kBGRA_8888_KvColorType:
    case kRGBA_1010102_KvColorType:
    case kBGRA_1010102_KvColorType:
    case kRGB_101010x_KvColorType:
    case kBGR_101010x_KvColorType:
    case kR16G16_float_KvColorType:
    case kR16G16_unorm_KvColorType:
      return 4;
    case kRGBA_F16Norm_KvColorType:
    case kRGBA_F16_KvColorType:
    case kR16G16B16A16_unorm_KvColorType:
      return 8;
    case kRGBA_F32_KvColorType:
      return 16;
  }
  // Reached only for values outside the enumeration, as the switch covers each enumerator.
  return 0;
}

int KvColorTypeShiftPerPixel(KvColorType ct) {
  switch (KvColorTypeBytesPerPixel(ct)) {
    case 2:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    case 16:
      return 4;
    // Covers 1 byte, whose log2 is 0, as well as unknown types, so a shift of 0 doesn't prove that
    // the type is known.
    default:
      return 0;
  }
}

uint32_t KvColorTypeChannelFlags(KvColorType ct) {
  switch (ct) {
    case kUnknown_KvColorType:
      return 0;
    case kAlpha_8_KvColorType:
    case kA16_float_KvColorType:
    case kA16_unorm_KvColorType:
      return kAlpha_KvColorChannelFlag;
    case kGray_8_KvColorType:
      return kGray_KvColorChannelFlag;
    case kR8G8_unorm_KvColorType:
    case kR16G16_float_KvColorType:
    case kR16G16_unorm_KvColorType:
      return kRG_KvColorChannelFlags;
    case kRGB_565_KvColorType:
    case kRGB_888x_KvColorType:
    case kRGB_101010x_KvColorType:
    case kBGR_101010x_KvColorType:
      return kRGB_KvColorChannelFlags;
    case kARGB_4444_KvColorType:
    case kRGBA_8888_KvColorType:
    case kBGRA_8888_KvColorType:
    case kRGBA_1010102_KvColorType:
    case kBGRA_1010102_KvColorType:
    case kRGBA_F16Norm_KvColorType:
    case kRGBA_F16_KvColorType:
    case kRGBA_F32_KvColorType:
    case kR16G16B16A16_unorm_KvColorType:
      return kRGBA_KvColorChannelFlags;
  }
  return 0;
}

bool KvColorTypeIsAlwaysOpaque(KvColorType ct) {
  // The unknown type has no channel flags and would pass as opaque without its own test.
  return KvColorTypeIsValid(ct) && ct != kUnknown_KvColorType &&
         !(KvColorTypeChannelFlags(ct) & kAlpha_KvColorChannelFlag);
}

bool KvColorTypeValidateAlphaType(KvColorType ct, KvAlphaType at, KvAlphaType* canonical) {
  if (!KvColorTypeIsValid(ct) || !KvAlphaTypeIsValid(at)) return false;
  KvAlphaType result = at;
  if (ct == kUnknown_KvColorType) {
    result = kUnknown_KvAlphaType;
  } else if (KvColorTypeChannelFlags(ct) == kAlpha_KvColorChannelFlag) {
    if (at == kUnknown_KvAlphaType) return false;
    // Without colour channels there is nothing to multiply by alpha, so both forms mean the same
    // and one is chosen. Opaque is kept as given.
    if (at == kUnpremul_KvAlphaType) result = kPremul_KvAlphaType;
  } else if (KvColorTypeIsAlwaysOpaque(ct)) {
    // Replaces whatever valid alpha type was passed: kRGB_565_KvColorType with premul becomes
    // opaque.
    result = kOpaque_KvAlphaType;
  } else if (at == kUnknown_KvAlphaType) {
    return false;
  }
  // Reached only on success, so a refused pair leaves *canonical as it was.
  if (canonical) *canonical = result;
  return true;
}
