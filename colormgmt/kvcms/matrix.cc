/*
 * Builds the 3x3 matrices that take linear RGB to XYZ relative to D50, from chromaticities.
 * PrimariesToPcsMatrix inverts the matrix of primaries to find how much of each makes the white,
 * scales the primaries by that, and applies the Bradford adaptation from AdaptWhiteToD50.
 * Degenerate input is let through the divisions and shows up as an infinity or NaN, which
 * AllFinite turns into a false return. Both builders write their output just on success.
 */
#include <cmath>
#include <initializer_list>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {

namespace {

constexpr Mat3 kBradford = {{{0.8951f, 0.2664f, -0.1614f},
                             {-0.7502f, 1.7135f, 0.0367f},
                             {0.0389f, -0.0685f, 1.0296f}}};
constexpr Mat3 kBradfordInverse = {{{0.9869929f, -0.1470543f, 0.1599627f},
                                    {0.4323053f, 0.5183603f, 0.0492912f},
                                    {-0.0085287f, 0.0400428f, 0.9684867f}}};
// The D50 white has Y = 1, which is why the Y terms below are added without a factor.
constexpr float kD50X = 0.96422f;
constexpr float kD50Z = 0.82521f;

bool InUnitRange(float v) {
  return v >= 0.0f && v <= 1.0f;
}

bool AllFinite(const Mat3& m) {
  for (const auto& row : m.vals) {
    for (float v : row) {
      // Zero times an infinity or a NaN is NaN, which compares unequal to 0; a finite value gives
      // 0.
      if (!(v * 0.0f == 0.0f)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Divides the adjugate by the determinant, in double to limit cancellation. A singular source
// leaves `dst` untouched, but a result with a non-finite entry is stored before false is returned.
bool InvertMat3(const Mat3& src, Mat3* dst) {
  const double m0 = src.vals[0][0], m1 = src.vals[0][1], m2 = src.vals[0][2];
  const double m3 = src.vals[1][0], m4 = src.vals[1][1], m5 = src.vals[1][2];
  const double m6 = src.vals[2][0], m7 = src.vals[2][1], m8 = src.vals[2][2];
  const double det =
      ((m0 * m4 - m1 * m3) * m8 - (m0 * m7 - m1 * m6) * m5) + (m3 * m7 - m4 * m6) * m2;
  if (det == 0.0) {
    return false;
  }
  const double k = 1.0 / det;
  // The bound is the largest finite float. A tiny determinant gives a reciprocal beyond it, which
  // must be caught before the cast to float.
  if (k > 3.4028234663852886e38 || k < -3.4028234663852886e38) {
    return false;
  }
  if (!(static_cast<float>(k) * 0.0f == 0.0f)) {
    return false;
  }
  Mat3 out;
  out.vals[0][0] = static_cast<float>((m4 * m8 - m5 * m7) * k);
  out.vals[0][1] = static_cast<float>((m2 * m7 - m1 * m8) * k);
  out.vals[0][2] = static_cast<float>((m1 * m5 - m2 * m4) * k);
  out.vals[1][0] = static_cast<float>((m5 * m6 - m3 * m8) * k);
  out.vals[1][1] = static_cast<float>((m0 * m8 - m2 * m6) * k);
  out.vals[1][2] = static_cast<float>((m2 * m3 - m0 * m5) * k);
  out.vals[2][0] = static_cast<float>((m3 * m7 - m4 * m6) * k);
  out.vals[2][1] = static_cast<float>((m1 * m6 - m0 * m7) * k);
  out.vals[2][2] = static_cast<float>((m0 * m4 - m1 * m3) * k);
  *dst = out;
  return AllFinite(out);
}

// The product applies `b` first and then `a` to a column vector.
Mat3 MultiplyMat3(const Mat3& a, const Mat3& b) {
  Mat3 c;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      c.vals[i][j] =
          (a.vals[i][0] * b.vals[0][j] + a.vals[i][1] * b.vals[1][j]) + a.vals[i][2] * b.vals[2][j];
    }
  }
  return c;
}

bool AdaptWhiteToD50(float wx, float wy, Mat3* to_d50) {
  if (!InUnitRange(wx) || !InUnitRange(wy) || !to_d50) {
    return false;
  }
  // Chromaticity to XYZ with Y = 1: a white of (0.3127, 0.3290) gives X = 0.9505 and Z = 1.0891.
  const float X = wx / wy;
  const float Z = ((1.0f - wx) - wy) / wy;
  const Mat3& B = kBradford;
  float src[3], dst[3];
  for (int i = 0; i < 3; ++i) {
    // Both whites are taken to cone responses, and their ratios form the diagonal that scales one
    // onto the other.
    src[i] = (B.vals[i][0] * X + B.vals[i][1]) + B.vals[i][2] * Z;
    dst[i] = (B.vals[i][0] * kD50X + B.vals[i][1]) + B.vals[i][2] * kD50Z;
  }
  Mat3 diag = {};
  for (int i = 0; i < 3; ++i) {
    diag.vals[i][i] = dst[i] / src[i];
  }
  const Mat3 out = MultiplyMat3(kBradfordInverse, MultiplyMat3(diag, B));
  // A white with y = 0 (or one adapting through a zero cone response) gives
  // no usable matrix.
  if (!AllFinite(out)) {
    return false;
  }
  *to_d50 = out;
  return true;
}

bool PrimariesToPcsMatrix(float rx, float ry, float gx, float gy, float bx, float by, float wx,
                          float wy, Mat3* to_xyzd50) {
  for (float v : {rx, ry, gx, gy, bx, by, wx, wy}) {
    if (!InUnitRange(v)) {
      return false;
    }
  }
  if (!to_xyzd50) {
    return false;
  }
  // Columns are the primaries, rows their x, y and z = 1 - x - y. Collinear primaries make this
  // singular.
  const Mat3 P = {{{rx, gx, bx},
                   {ry, gy, by},
                   {(1.0f - rx) - ry, (1.0f - gx) - gy, (1.0f - bx) - by}}};
  Mat3 P_inv;
  if (!InvertMat3(P, &P_inv)) {
    return false;
  }
  const float W[3] = {wx / wy, 1.0f, ((1.0f - wx) - wy) / wy};
  Mat3 S = {};
  for (int i = 0; i < 3; ++i) {
    // The scales solve P * s = W, so that RGB (1, 1, 1) lands on the white.
    S.vals[i][i] = (P_inv.vals[i][0] * W[0] + P_inv.vals[i][1]) + P_inv.vals[i][2] * W[2];
  }
  const Mat3 M = MultiplyMat3(P, S);
  Mat3 A;
  if (!AdaptWhiteToD50(wx, wy, &A)) {
    return false;
  }
  const Mat3 out = MultiplyMat3(A, M);
  if (!AllFinite(out)) {
    return false;
  }
  *to_xyzd50 = out;
  return true;
}

}  // namespace kvcms
