#ifndef GFX_COLOR_MATH_H_
#define GFX_COLOR_MATH_H_

// Primaries, 3x3 matrices and parametric transfer functions are the 2D
// graphics library's (KvColorSpacePrimaries, KvcmsMatrix3x3,
// KvcmsTransferFunction); this adds the named primaries used here and the
// HDR curves that library does not model.
#include "kelvar/core/kv_color_space.h"

namespace gfx {

// The primaries of sRGB and BT.709 (D65 white).
inline constexpr KvColorSpacePrimaries kSRGBPrimaries = {0.64f, 0.33f, 0.30f, 0.60f,
                                                         0.15f, 0.06f, 0.3127f, 0.3290f};
// Display P3: the DCI-P3 primaries with a D65 white.
inline constexpr KvColorSpacePrimaries kDisplayP3Primaries = {
    0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f, 0.3127f, 0.3290f};
inline constexpr KvColorSpacePrimaries kBT2020Primaries = {0.708f, 0.292f, 0.170f, 0.797f,
                                                           0.131f, 0.046f, 0.3127f, 0.3290f};

// SMPTE ST 2084 (PQ): signal in [0, 1] to absolute luminance in nits
// (0 to 10000) and back. Inputs are clamped to the valid range.
float PQToNits(float signal);
float NitsToPQ(float nits);

// ARIB STD-B67 (HLG) opto-electrical transfer of BT.2100: scene-linear light
// in [0, 1] to signal in [0, 1], and its inverse. Inputs are clamped.
float HLGOETF(float scene_linear);
float HLGInverseOETF(float signal);

}  // namespace gfx

#endif  // GFX_COLOR_MATH_H_
