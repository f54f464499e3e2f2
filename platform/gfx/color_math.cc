#include "gfx/color_math.h"

#include <algorithm>
#include <cmath>

#include "base/strings/stringprintf.h"

namespace gfx {

namespace {

using M3 = std::array<std::array<double, 3>, 3>;

M3 Mul(const M3& a, const M3& b) {
  M3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        r[i][j] += a[i][k] * b[k][j];
  return r;
}

std::array<double, 3> Apply(const M3& m, const std::array<double, 3>& v) {
  std::array<double, 3> r{};
  for (int i = 0; i < 3; ++i)
    r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return r;
}

bool Invert(const M3& m, M3* out) {
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (det == 0 || !std::isfinite(det))
    return false;
  const double inv = 1.0 / det;
  M3 r;
  r[0][0] = c00 * inv;
  r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
  r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
  r[1][0] = c01 * inv;
  r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
  r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
  r[2][0] = c02 * inv;
  r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
  r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
  for (const auto& row : r)
    for (double v : row)
      if (!std::isfinite(v))
        return false;
  *out = r;
  return true;
}

// XYZ of a chromaticity at luminance 1.
bool XYZFromXY(double x, double y, std::array<double, 3>* xyz) {
  if (!(y > 0) || !std::isfinite(x) || !std::isfinite(y))
    return false;
  *xyz = {x / y, 1.0, (1.0 - x - y) / y};
  return true;
}

// The D50 white of the profile connection space.
constexpr std::array<double, 3> kD50 = {0.96422, 1.0, 0.82521};

constexpr M3 kBradford = {{{0.8951, 0.2664, -0.1614},
                           {-0.7502, 1.7135, 0.0367},
                           {0.0389, -0.0685, 1.0296}}};

// PQ constants of SMPTE ST 2084.
constexpr double kPQm1 = 2610.0 / 16384.0;
constexpr double kPQm2 = 2523.0 / 4096.0 * 128.0;
constexpr double kPQc1 = 3424.0 / 4096.0;
constexpr double kPQc2 = 2413.0 / 4096.0 * 32.0;
constexpr double kPQc3 = 2392.0 / 4096.0 * 32.0;

// HLG constants of BT.2100.
constexpr double kHLGa = 0.17883277;
constexpr double kHLGb = 1.0 - 4.0 * kHLGa;
const double kHLGc = 0.5 - kHLGa * std::log(4.0 * kHLGa);

}  // namespace

Matrix3x3 Matrix3x3::Identity() {
  Matrix3x3 r;
  r.m[0][0] = r.m[1][1] = r.m[2][2] = 1;
  return r;
}

Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b) {
  Matrix3x3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k)
        sum += static_cast<double>(a.m[i][k]) * b.m[k][j];
      r.m[i][j] = static_cast<float>(sum);
    }
  return r;
}

std::array<float, 3> Matrix3x3::Apply(const std::array<float, 3>& v) const {
  std::array<float, 3> r{};
  for (int i = 0; i < 3; ++i)
    r[i] = static_cast<float>(static_cast<double>(m[i][0]) * v[0] +
                              static_cast<double>(m[i][1]) * v[1] +
                              static_cast<double>(m[i][2]) * v[2]);
  return r;
}

bool Matrix3x3::Invert(Matrix3x3* out) const {
  M3 d, inv;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      d[i][j] = m[i][j];
  if (!gfx::Invert(d, &inv))
    return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out->m[i][j] = static_cast<float>(inv[i][j]);
  return true;
}

bool PrimariesToXYZD50(const ColorPrimaries& p, Matrix3x3* to_xyzd50) {
  // Only the direction of each primary matters (its scale is solved for
  // below), so a primary with y = 0, such as the Z axis, is fine.
  const auto direction = [](double x, double y) {
    return std::array<double, 3>{x, y, 1.0 - x - y};
  };
  const std::array<double, 3> r = direction(p.rX, p.rY), g = direction(p.gX, p.gY),
                              b = direction(p.bX, p.bY);
  std::array<double, 3> w;
  if (!XYZFromXY(p.wX, p.wY, &w))
    return false;
  const M3 prim = {{{r[0], g[0], b[0]}, {r[1], g[1], b[1]}, {r[2], g[2], b[2]}}};
  M3 prim_inv;
  if (!Invert(prim, &prim_inv))
    return false;
  // Scale each primary so that RGB (1, 1, 1) lands on the white point.
  const std::array<double, 3> s = gfx::Apply(prim_inv, w);
  M3 to_xyz;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      to_xyz[i][j] = prim[i][j] * s[j];

  // Bradford adaptation from the white point to D50.
  M3 bradford_inv;
  if (!Invert(kBradford, &bradford_inv))
    return false;
  const std::array<double, 3> src = gfx::Apply(kBradford, w);
  const std::array<double, 3> dst = gfx::Apply(kBradford, kD50);
  M3 scale{};
  for (int i = 0; i < 3; ++i) {
    if (src[i] == 0)
      return false;
    scale[i][i] = dst[i] / src[i];
  }
  const M3 result = Mul(Mul(Mul(bradford_inv, scale), kBradford), to_xyz);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (!std::isfinite(result[i][j]))
        return false;
      to_xyzd50->m[i][j] = static_cast<float>(result[i][j]);
    }
  return true;
}

float TransferFunction::Eval(float x) const {
  if (std::isnan(x))
    return x;
  const double sign = x < 0 ? -1.0 : 1.0;
  const double ax = std::fabs(static_cast<double>(x));
  double y;
  if (ax < d) {
    y = static_cast<double>(c) * ax + f;
  } else {
    const double base = std::max(0.0, static_cast<double>(a) * ax + b);
    y = std::pow(base, static_cast<double>(g)) + e;
  }
  return static_cast<float>(sign * y);
}

bool TransferFunction::IsValid() const {
  for (float v : ToArray())
    if (!std::isfinite(v))
      return false;
  return g > 0 && a > 0;
}

bool TransferFunction::Invert(TransferFunction* out) const {
  if (!IsValid() || !(g > 0) || !(a > 0))
    return false;
  if (d > 0 && !(c > 0))
    return false;
  TransferFunction inv;
  const double a_pow = std::pow(static_cast<double>(a), -static_cast<double>(g));
  inv.g = static_cast<float>(1.0 / g);
  inv.a = static_cast<float>(a_pow);
  inv.b = static_cast<float>(-static_cast<double>(e) * a_pow);
  inv.e = static_cast<float>(-static_cast<double>(b) / a);
  if (d > 0) {
    inv.c = static_cast<float>(1.0 / c);
    inv.f = static_cast<float>(-static_cast<double>(f) / c);
    inv.d = static_cast<float>(static_cast<double>(c) * d + f);
  }
  if (!inv.IsValid())
    return false;
  *out = inv;
  return true;
}

std::string TransferFunction::ToString() const {
  return base::StringPrintf("{g:%g, a:%g, b:%g, c:%g, d:%g, e:%g, f:%g}", g, a, b, c, d, e, f);
}

float PQToNits(float signal) {
  const double v = std::clamp(static_cast<double>(signal), 0.0, 1.0);
  const double p = std::pow(v, 1.0 / kPQm2);
  const double num = std::max(p - kPQc1, 0.0);
  const double den = kPQc2 - kPQc3 * p;
  return static_cast<float>(10000.0 * std::pow(num / den, 1.0 / kPQm1));
}

float NitsToPQ(float nits) {
  const double y = std::clamp(static_cast<double>(nits) / 10000.0, 0.0, 1.0);
  const double p = std::pow(y, kPQm1);
  return static_cast<float>(std::pow((kPQc1 + kPQc2 * p) / (1.0 + kPQc3 * p), kPQm2));
}

float HLGOETF(float scene_linear) {
  const double e = std::clamp(static_cast<double>(scene_linear), 0.0, 1.0);
  if (e <= 1.0 / 12.0)
    return static_cast<float>(std::sqrt(3.0 * e));
  return static_cast<float>(kHLGa * std::log(12.0 * e - kHLGb) + kHLGc);
}

float HLGInverseOETF(float signal) {
  const double v = std::clamp(static_cast<double>(signal), 0.0, 1.0);
  if (v <= 0.5)
    return static_cast<float>(v * v / 3.0);
  return static_cast<float>((std::exp((v - kHLGc) / kHLGa) + kHLGb) / 12.0);
}

}  // namespace gfx
