#ifndef KELVAR_CORE_KV_BLEND_MODE_H_
#define KELVAR_CORE_KV_BLEND_MODE_H_

// How a source colour combines with the destination. Values are fixed: the
// Porter-Duff modes come first (0 .. 14 are the "coefficient" modes whose
// result is a weighted sum of source and destination), then the separable
// and non-separable blend modes.
enum class KvBlendMode : int {
  kClear = 0,       // 0
  kSrc = 1,         // S
  kDst = 2,         // D
  kSrcOver = 3,     // S + D * (1 - Sa)
  kDstOver = 4,     // D + S * (1 - Da)
  kSrcIn = 5,       // S * Da
  kDstIn = 6,       // D * Sa
  kSrcOut = 7,      // S * (1 - Da)
  kDstOut = 8,      // D * (1 - Sa)
  kSrcATop = 9,     // S * Da + D * (1 - Sa)
  kDstATop = 10,    // D * Sa + S * (1 - Da)
  kXor = 11,        // S * (1 - Da) + D * (1 - Sa)
  kPlus = 12,       // min(S + D, 1)
  kModulate = 13,   // S * D
  kScreen = 14,     // S + D - S * D
  kLastCoeffMode = kScreen,
  kOverlay = 15,
  kDarken = 16,
  kLighten = 17,
  kColorDodge = 18,
  kColorBurn = 19,
  kHardLight = 20,
  kSoftLight = 21,
  kDifference = 22,
  kExclusion = 23,
  kMultiply = 24,
  kLastSeparableMode = kMultiply,
  kHue = 25,
  kSaturation = 26,
  kColor = 27,
  kLuminosity = 28,
  kLastMode = kLuminosity,
};

constexpr int kKvBlendModeCount = static_cast<int>(KvBlendMode::kLastMode) + 1;

// True for the values listed above.
bool KvBlendModeIsValid(int value);
// Lower-case name ("src-over", "modulate" ...); "unknown" for invalid values.
const char* KvBlendMode_Name(KvBlendMode mode);

// The factors of a coefficient mode: result = S * src + D * dst.
enum class KvBlendModeCoeff : int {
  kZero = 0,
  kOne = 1,
  kSC = 2,   // source colour
  kISC = 3,  // one minus source colour
  kDC = 4,   // destination colour
  kIDC = 5,  // one minus destination colour
  kSA = 6,   // source alpha
  kISA = 7,  // one minus source alpha
  kDA = 8,   // destination alpha
  kIDA = 9,  // one minus destination alpha
};

// For the coefficient modes (0 .. kLastCoeffMode) writes the source and
// destination factors (either pointer may be null) and answers true; false
// for every other mode. kPlus answers (one, one): its clamp is not a factor.
bool KvBlendMode_AsCoeff(KvBlendMode mode, KvBlendModeCoeff* src, KvBlendModeCoeff* dst);

// Applies mode to one premultiplied source and destination colour (floats
// in [0, 1], red, green, blue, alpha). The reference the raster engine's
// results are checked against.
void KvBlendModeApply(KvBlendMode mode, const float src[4], const float dst[4], float out[4]);

#endif  // KELVAR_CORE_KV_BLEND_MODE_H_
