/*
 * Blends one premultiplied source colour with a destination, and looks up mode names and
 * coefficient pairs. The weighted-sum modes, plus, modulate and screen work directly on the
 * premultiplied values. The remaining modes unpremultiply first, blend channel by channel or as a
 * whole colour, and weight the result by both alphas. Both tables are indexed by the enum's
 * numeric value, so their order must follow it.
 */
#include "kelvar/core/kv_blend_mode.h"

#include <algorithm>
#include <cmath>

namespace {

// The size comes from the enum, so a mode added at its end without a name here compiles and leaves
// a null pointer.
constexpr const char* kNames[kKvBlendModeCount] = {
    "clear",    "src",         "dst",        "src-over",   "dst-over",  "src-in",
    "dst-in",   "src-out",     "dst-out",    "src-atop",   "dst-atop",  "xor",
    "plus",     "modulate",    "screen",     "overlay",    "darken",    "lighten",
    "color-dodge", "color-burn", "hard-light", "soft-light", "difference", "exclusion",
    "multiply", "hue",         "saturation", "color",      "luminosity",
};

// Separable blend functions B(cs, cd) on unpremultiplied channels.
float Separable(KvBlendMode mode, float cs, float cd) {
  switch (mode) {
    case KvBlendMode::kMultiply:
      return cs * cd;
    case KvBlendMode::kScreen:
      return cs + cd - cs * cd;
    case KvBlendMode::kOverlay:
      // Overlay is hard light with the roles swapped, so the destination picks the branch: cs 0.5
      // and cd 0.25 give 0.5 * 2 * 0.25 = 0.25.
      return Separable(KvBlendMode::kHardLight, cd, cs);
    case KvBlendMode::kDarken:
      return std::min(cs, cd);
    case KvBlendMode::kLighten:
      return std::max(cs, cd);
    case KvBlendMode::kColorDodge:
      // The order decides the corner case: a black destination stays 0 even under a full source.
      // The next test keeps 1 - cs from being zero in the division.
      if (cd == 0) return 0;
      if (cs >= 1) return 1;
      return std::min(1.0f, cd / (1 - cs));
    case KvBlendMode::kColorBurn:
      // Tested first so that a white destination stays 1 even when cs is 0; the next test guards
      // the division by cs.
      if (cd >= 1) return 1;
      if (cs <= 0) return 0;
      return 1 - std::min(1.0f, (1 - cd) / cs);
    case KvBlendMode::kHardLight:
      return cs <= 0.5f ? cd * 2 * cs : Separable(KvBlendMode::kScreen, cd, 2 * cs - 1);
    case KvBlendMode::kSoftLight: {
      if (cs <= 0.5f) return cd - (1 - 2 * cs) * cd * (1 - cd);
      // The two curves meet at cd 0.25, where both give 0.5.
      float d = cd <= 0.25f ? ((16 * cd - 12) * cd + 4) * cd : std::sqrt(cd);
      return cd + (2 * cs - 1) * (d - cd);
    }
    case KvBlendMode::kDifference:
      return std::fabs(cs - cd);
    case KvBlendMode::kExclusion:
      return cs + cd - 2 * cs * cd;
    default:
      return cs;
  }
}

float Lum(const float c[3]) {
  return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

void ClipColor(float c[3]) {
  float l = Lum(c);
  float n = std::min({c[0], c[1], c[2]});
  float x = std::max({c[0], c[1], c[2]});
  for (int i = 0; i < 3; ++i) {
    if (n < 0 && l - n != 0) c[i] = l + (c[i] - l) * l / (l - n);
    if (x > 1 && x - l != 0) c[i] = l + (c[i] - l) * (1 - l) / (x - l);
  }
}

// Adding the same amount to each channel keeps their differences; the clip then handles values
// pushed out of range.
void SetLum(float c[3], float l) {
  float d = l - Lum(c);
  for (int i = 0; i < 3; ++i) c[i] += d;
  ClipColor(c);
}

float Sat(const float c[3]) {
  return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

// Stretches the channels so that the lowest is 0 and the highest s, with the middle one in
// proportion: (0.2, 0.6, 0.4) with s 0.8 becomes (0, 0.8, 0.4).
void SetSat(float c[3], float s) {
  int imax = 0, imin = 0;
  for (int i = 1; i < 3; ++i) {
    if (c[i] > c[imax]) imax = i;
    if (c[i] < c[imin]) imin = i;
  }
  // The indices are equal only when all three channels are, a grey whose range of 0 could not be
  // divided by.
  if (imax == imin) {
    c[0] = c[1] = c[2] = 0;
    return;
  }
  // The indices 0, 1 and 2 add up to 3, so this is the one left over.
  int imid = 3 - imax - imin;
  float range = c[imax] - c[imin];
  c[imid] = (c[imid] - c[imin]) * s / range;
  c[imax] = s;
  c[imin] = 0;
}

}  // namespace

bool KvBlendModeIsValid(int value) {
  return value >= 0 && value < kKvBlendModeCount;
}

const char* KvBlendMode_Name(KvBlendMode mode) {
  int v = static_cast<int>(mode);
  return KvBlendModeIsValid(v) ? kNames[v] : "unknown";
}

void KvBlendModeApply(KvBlendMode mode, const float s[4], const float d[4], float out[4]) {
  // Both alphas are read up front and each channel is read before it is written, so out may be the
  // same array as s or d.
  const float sa = s[3], da = d[3];
  auto coeff = [&](float fs, float fd) {
    for (int i = 0; i < 4; ++i) out[i] = s[i] * fs + d[i] * fd;
  };
  switch (mode) {
    case KvBlendMode::kClear: coeff(0, 0); return;
    case KvBlendMode::kSrc: coeff(1, 0); return;
    case KvBlendMode::kDst: coeff(0, 1); return;
    case KvBlendMode::kSrcOver: coeff(1, 1 - sa); return;
    case KvBlendMode::kDstOver: coeff(1 - da, 1); return;
    case KvBlendMode::kSrcIn: coeff(da, 0); return;
    case KvBlendMode::kDstIn: coeff(0, sa); return;
    case KvBlendMode::kSrcOut: coeff(1 - da, 0); return;
    case KvBlendMode::kDstOut: coeff(0, 1 - sa); return;
    case KvBlendMode::kSrcATop: coeff(da, 1 - sa); return;
    case KvBlendMode::kDstATop: coeff(1 - da, sa); return;
    case KvBlendMode::kXor: coeff(1 - da, 1 - sa); return;
    case KvBlendMode::kPlus:
      for (int i = 0; i < 4; ++i) out[i] = std::min(1.0f, s[i] + d[i]);
      return;
    case KvBlendMode::kModulate:
      for (int i = 0; i < 4; ++i) out[i] = s[i] * d[i];
      return;
    case KvBlendMode::kScreen:
      for (int i = 0; i < 4; ++i) out[i] = s[i] + d[i] - s[i] * d[i];
      return;
    default:
      break;
  }
  // Blend modes: result = S * (1 - Da) + D * (1 - Sa) + Sa * Da * B(Cs, Cd).
  float cs[3], cd[3], b[3];
  for (int i = 0; i < 3; ++i) {
    // With zero alpha the colour is unknown; 0 avoids the division, and the sa * da weight below
    // cancels the blend term anyway.
    cs[i] = sa > 0 ? s[i] / sa : 0;
    cd[i] = da > 0 ? d[i] / da : 0;
  }
  if (static_cast<int>(mode) <= static_cast<int>(KvBlendMode::kLastSeparableMode)) {
    for (int i = 0; i < 3; ++i) b[i] = Separable(mode, cs[i], cd[i]);
  } else {
    // Saturation and luminosity start from the destination colour; hue and colour replace it with
    // the source.
    for (int i = 0; i < 3; ++i) b[i] = cd[i];
    switch (mode) {
      case KvBlendMode::kHue:
        for (int i = 0; i < 3; ++i) b[i] = cs[i];
        SetSat(b, Sat(cd));
        SetLum(b, Lum(cd));
        break;
      case KvBlendMode::kSaturation:
        SetSat(b, Sat(cs));
        SetLum(b, Lum(cd));
        break;
      case KvBlendMode::kColor:
        for (int i = 0; i < 3; ++i) b[i] = cs[i];
        SetLum(b, Lum(cd));
        break;
      default:  // kLuminosity
        SetLum(b, Lum(cs));
        break;
    }
  }
  // For multiply with both alphas 0.5, s 0.5 and d 0.25, B is 1 * 0.5, and the sum is 0.25 + 0.125
  // + 0.125 = 0.5.
  for (int i = 0; i < 3; ++i) out[i] = s[i] * (1 - da) + d[i] * (1 - sa) + sa * da * b[i];
  out[3] = sa + da - sa * da;
}

bool KvBlendMode_AsCoeff(KvBlendMode mode, KvBlendModeCoeff* src, KvBlendModeCoeff* dst) {
  using C = KvBlendModeCoeff;
  struct Pair {
    C src;
    C dst;
  };
  // Modulate and screen fit the form through the source colour as a factor: D * S, and S + D * (1
  // - S).
  static constexpr Pair kCoeffs[] = {
      {C::kZero, C::kZero},  // clear
      {C::kOne, C::kZero},   // src
      {C::kZero, C::kOne},   // dst
      {C::kOne, C::kISA},    // src-over
      {C::kIDA, C::kOne},    // dst-over
      {C::kDA, C::kZero},    // src-in
      {C::kZero, C::kSA},    // dst-in
      {C::kIDA, C::kZero},   // src-out
      {C::kZero, C::kISA},   // dst-out
      {C::kDA, C::kISA},     // src-atop
      {C::kIDA, C::kSA},     // dst-atop
      {C::kIDA, C::kISA},    // xor
      {C::kOne, C::kOne},    // plus
      {C::kZero, C::kSC},    // modulate
      {C::kOne, C::kISC},    // screen
  };
  const int index = static_cast<int>(mode);
  if (index < 0 || index > static_cast<int>(KvBlendMode::kLastCoeffMode)) return false;
  if (src) *src = kCoeffs[index].src;
  if (dst) *dst = kCoeffs[index].dst;
  return true;
}
