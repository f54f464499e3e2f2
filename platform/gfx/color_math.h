#ifndef GFX_COLOR_MATH_H_
#define GFX_COLOR_MATH_H_

#include <array>
#include <string>

namespace gfx {

// The CIE xy chromaticities of the red, green and blue primaries and of the
// white point, in the order rX, rY, gX, gY, bX, bY, wX, wY.
struct ColorPrimaries {
  float rX = 0, rY = 0;
  float gX = 0, gY = 0;
  float bX = 0, bY = 0;
  float wX = 0, wY = 0;

  friend bool operator==(const ColorPrimaries&, const ColorPrimaries&) = default;
};

// The primaries of sRGB and BT.709 (D65 white).
inline constexpr ColorPrimaries kSRGBPrimaries = {0.64f, 0.33f, 0.30f, 0.60f,
                                                  0.15f, 0.06f, 0.3127f, 0.3290f};
// Display P3: the DCI-P3 primaries with a D65 white.
inline constexpr ColorPrimaries kDisplayP3Primaries = {0.680f, 0.320f, 0.265f, 0.690f,
                                                       0.150f, 0.060f, 0.3127f, 0.3290f};
inline constexpr ColorPrimaries kBT2020Primaries = {0.708f, 0.292f, 0.170f, 0.797f,
                                                    0.131f, 0.046f, 0.3127f, 0.3290f};

// A 3x3 float matrix, row-major: m[row][col].
struct Matrix3x3 {
  std::array<std::array<float, 3>, 3> m{};

  static Matrix3x3 Identity();
  // Product: (a * b) applies b first.
  friend Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b);
  std::array<float, 3> Apply(const std::array<float, 3>& v) const;
  // False (and |out| untouched) when the determinant is 0 or not finite.
  bool Invert(Matrix3x3* out) const;

  friend bool operator==(const Matrix3x3&, const Matrix3x3&) = default;
};

// The matrix that takes linear RGB in |primaries| to XYZ relative to a D50
// white, with Bradford chromatic adaptation from the primaries' white point.
// False when the primaries are degenerate (collinear, or a y of 0).
bool PrimariesToXYZD50(const ColorPrimaries& primaries, Matrix3x3* to_xyzd50);

// A parametric transfer function from encoded to linear values:
//   f(x) = (a*x + b)^g + e   for x >= d
//   f(x) = c*x + f           for 0 <= x < d
// and f(-x) = -f(x): negative inputs mirror the positive half, so
// extended-range values keep their sign.
struct TransferFunction {
  float g = 1, a = 1, b = 0, c = 0, d = 0, e = 0, f = 0;

  float Eval(float x) const;
  // The inverse function. False when the function cannot be inverted in this
  // form (not monotonic, g or a not positive, or the two pieces overlap
  // badly), in which case |out| is untouched.
  bool Invert(TransferFunction* out) const;
  // All seven parameters finite, g and a positive.
  bool IsValid() const;
  std::array<float, 7> ToArray() const { return {g, a, b, c, d, e, f}; }
  static TransferFunction FromArray(const std::array<float, 7>& p) {
    return {p[0], p[1], p[2], p[3], p[4], p[5], p[6]};
  }
  std::string ToString() const;

  friend bool operator==(const TransferFunction&, const TransferFunction&) = default;
};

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
