#include "kelvar/core/kv_color_space.h"

#include <array>
#include <cmath>
#include <cstring>

#include "base/hash/hash.h"
#include "base/no_destructor.h"

namespace {

constexpr float kCanonicalTolerance = 0.001f;

bool Near(float a, float b, float tolerance) {
  return std::fabs(a - b) <= tolerance;
}

bool TransferFnNear(const KvcmsTransferFunction& x, const KvcmsTransferFunction& y,
                    float tolerance) {
  float a[7], b[7];
  x.get7(a);
  y.get7(b);
  for (int i = 0; i < 7; ++i) {
    if (!Near(a[i], b[i], tolerance)) return false;
  }
  return true;
}

bool MatrixNear(const KvcmsMatrix3x3& x, const KvcmsMatrix3x3& y, float tolerance) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (!Near(x.vals[r][c], y.vals[r][c], tolerance)) return false;
    }
  }
  return true;
}

bool AllFinite(const float* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

using M3 = std::array<std::array<double, 3>, 3>;
using Vec3 = std::array<double, 3>;

M3 Mul(const M3& a, const M3& b) {
  M3 r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
    }
  }
  return r;
}

Vec3 Apply(const M3& m, const Vec3& v) {
  Vec3 r{};
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return r;
}

// False when m is singular (or nearly so) or not finite.
bool Invert(const M3& m, M3* out) {
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  const double inv = 1.0 / det;
  const M3 adj = {{
      {c00, m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][1] * m[1][2] - m[0][2] * m[1][1]},
      {c01, m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][2] * m[1][0] - m[0][0] * m[1][2]},
      {c02, m[0][1] * m[2][0] - m[0][0] * m[2][1], m[0][0] * m[1][1] - m[0][1] * m[1][0]},
  }};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) (*out)[i][j] = adj[i][j] * inv;
  }
  return true;
}

// False when some entry is not finite as a float.
bool ToFloat(const M3& m, KvcmsMatrix3x3* out) {
  KvcmsMatrix3x3 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const float v = static_cast<float>(m[i][j]);
      if (!std::isfinite(v)) return false;
      r.vals[i][j] = v;
    }
  }
  *out = r;
  return true;
}

template <typename T>
uint32_t HashBytes(const T& value) {
  return base::PersistentHash(
      base::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&value), sizeof(value)));
}

KvcmsTransferFunction InverseOrDie(const KvcmsTransferFunction& tf) {
  KvcmsTransferFunction inv;
  CHECK(KvcmsTransferFunctionInvert(tf, &inv));
  return inv;
}

}  // namespace

void KvcmsTransferFunction::get7(float out[7]) const {
  out[0] = g;
  out[1] = a;
  out[2] = b;
  out[3] = c;
  out[4] = d;
  out[5] = e;
  out[6] = f;
}

KvcmsTransferFunction KvcmsTransferFunction::From7(const float in[7]) {
  return {in[0], in[1], in[2], in[3], in[4], in[5], in[6]};
}

void KvcmsMatrix3x3::get9(float out[9]) const {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) out[r * 3 + c] = vals[r][c];
  }
}

KvcmsMatrix3x3 KvcmsMatrix3x3::From9(const float in[9]) {
  KvcmsMatrix3x3 m;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m.vals[r][c] = in[r * 3 + c];
  }
  return m;
}

KvcmsMatrix3x3 KvcmsMatrix3x3Concat(const KvcmsMatrix3x3& a, const KvcmsMatrix3x3& b) {
  KvcmsMatrix3x3 out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += static_cast<double>(a.vals[r][k]) * b.vals[k][c];
      out.vals[r][c] = static_cast<float>(sum);
    }
  }
  return out;
}

bool KvcmsMatrix3x3Invert(const KvcmsMatrix3x3& src, KvcmsMatrix3x3* inverse) {
  M3 m, r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = src.vals[i][j];
  }
  if (!Invert(m, &r)) return false;
  KvcmsMatrix3x3 out;
  if (!ToFloat(r, &out)) return false;
  *inverse = out;
  return true;
}

bool KvcmsTransferFunctionIsValid(const KvcmsTransferFunction& tf) {
  float p[7];
  tf.get7(p);
  if (!AllFinite(p, 7)) return false;
  if (!(tf.g > 0 && tf.a > 0 && tf.c >= 0 && tf.d >= 0)) return false;
  if (static_cast<double>(tf.a) * tf.d + tf.b < 0) return false;
  // A flat linear segment cannot be inverted.
  if (tf.d > 0 && tf.c == 0) return false;
  return true;
}

float KvcmsTransferFunctionEval(const KvcmsTransferFunction& tf, float x) {
  if (std::isnan(x)) return x;
  const double sign = x < 0 ? -1.0 : 1.0;
  const double ax = std::fabs(static_cast<double>(x));
  double y;
  if (ax < tf.d) {
    y = static_cast<double>(tf.c) * ax + tf.f;
  } else {
    const double base = static_cast<double>(tf.a) * ax + tf.b;
    y = std::pow(base > 0 ? base : 0.0, static_cast<double>(tf.g)) + tf.e;
  }
  return static_cast<float>(sign * y);
}

bool KvcmsTransferFunctionInvert(const KvcmsTransferFunction& tf, KvcmsTransferFunction* inv) {
  if (!KvcmsTransferFunctionIsValid(tf)) return false;
  KvcmsTransferFunction r;
  // Linear piece: x = (y - f) / c below y = c * d + f.
  if (tf.d > 0) {
    r.c = static_cast<float>(1.0 / tf.c);
    r.f = static_cast<float>(-static_cast<double>(tf.f) / tf.c);
    r.d = static_cast<float>(static_cast<double>(tf.c) * tf.d + tf.f);
  }
  // Power piece: x = ((y - e)^(1/g) - b) / a = (a^-g * y - e * a^-g)^(1/g) - b / a.
  const double a_pow = std::pow(static_cast<double>(tf.a), -static_cast<double>(tf.g));
  r.g = static_cast<float>(1.0 / tf.g);
  r.a = static_cast<float>(a_pow);
  r.b = static_cast<float>(-static_cast<double>(tf.e) * a_pow);
  r.e = static_cast<float>(-static_cast<double>(tf.b) / tf.a);
  float params[7];
  r.get7(params);
  if (!AllFinite(params, 7) || !(r.g > 0 && r.a > 0)) return false;
  *inv = r;
  return true;
}

bool KvColorSpacePrimaries::toXYZD50(KvcmsMatrix3x3* to_xyzd50) const {
  const float xy[8] = {fRX, fRY, fGX, fGY, fBX, fBY, fWX, fWY};
  for (int i = 0; i < 8; ++i) {
    if (!(xy[i] >= 0.0f && xy[i] <= 1.0f)) return false;
  }
  if (!(fWY > 0)) return false;

  // Each primary as a direction (x, y, z); its scale is solved for below.
  const double xs[3] = {fRX, fGX, fBX}, ys[3] = {fRY, fGY, fBY};
  M3 primaries;
  for (int c = 0; c < 3; ++c) {
    primaries[0][c] = xs[c];
    primaries[1][c] = ys[c];
    primaries[2][c] = 1.0 - xs[c] - ys[c];
  }
  M3 primaries_inv;
  if (!Invert(primaries, &primaries_inv)) return false;
  const Vec3 white = {fWX / static_cast<double>(fWY), 1.0, (1.0 - fWX - fWY) / fWY};

  // Scale each primary so that RGB (1, 1, 1) maps to the white point.
  const Vec3 scale = Apply(primaries_inv, white);
  M3 to_xyz_native;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) to_xyz_native[r][c] = primaries[r][c] * scale[c];
  }

  // Bradford adaptation from the white point to D50.
  constexpr M3 kBradford = {{{0.8951, 0.2664, -0.1614},
                             {-0.7502, 1.7135, 0.0367},
                             {0.0389, -0.0685, 1.0296}}};
  constexpr Vec3 kD50 = {0.96422, 1.0, 0.82521};
  M3 bradford_inv;
  if (!Invert(kBradford, &bradford_inv)) return false;
  const Vec3 src_cone = Apply(kBradford, white);
  const Vec3 dst_cone = Apply(kBradford, kD50);
  M3 cone_scale{};
  for (int r = 0; r < 3; ++r) {
    if (src_cone[r] == 0) return false;
    cone_scale[r][r] = dst_cone[r] / src_cone[r];
  }
  const M3 result = Mul(Mul(Mul(bradford_inv, cone_scale), kBradford), to_xyz_native);
  KvcmsMatrix3x3 out;
  if (!ToFloat(result, &out)) return false;
  *to_xyzd50 = out;
  return true;
}

KvColorSpace::KvColorSpace(const KvcmsTransferFunction& transfer_fn,
                           const KvcmsMatrix3x3& to_xyzd50,
                           const KvcmsTransferFunction& inv_transfer_fn)
    : fTransferFn(transfer_fn),
      fInvTransferFn(inv_transfer_fn),
      fToXYZD50(to_xyzd50),
      fTransferFnHash(HashBytes(transfer_fn)),
      fToXYZD50Hash(HashBytes(to_xyzd50)) {}

kv_sp<KvColorSpace> KvColorSpace::MakeSRGB() {
  static KvColorSpace* const srgb =
      new KvColorSpace(KvNamedTransferFn::kSRGB, KvNamedGamut::kSRGB,
                       InverseOrDie(KvNamedTransferFn::kSRGB));
  return kv_ref_sp(srgb);
}

kv_sp<KvColorSpace> KvColorSpace::MakeSRGBLinear() {
  static KvColorSpace* const linear =
      new KvColorSpace(KvNamedTransferFn::kLinear, KvNamedGamut::kSRGB,
                       InverseOrDie(KvNamedTransferFn::kLinear));
  return kv_ref_sp(linear);
}

kv_sp<KvColorSpace> KvColorSpace::MakeRGB(const KvcmsTransferFunction& transfer_fn,
                                          const KvcmsMatrix3x3& to_xyzd50) {
  KvcmsTransferFunction inv;
  if (!KvcmsTransferFunctionInvert(transfer_fn, &inv)) return nullptr;
  float flat[9];
  to_xyzd50.get9(flat);
  KvcmsMatrix3x3 unused;
  if (!AllFinite(flat, 9) || !KvcmsMatrix3x3Invert(to_xyzd50, &unused)) return nullptr;
  if (MatrixNear(to_xyzd50, KvNamedGamut::kSRGB, kCanonicalTolerance)) {
    if (TransferFnNear(transfer_fn, KvNamedTransferFn::kSRGB, kCanonicalTolerance))
      return MakeSRGB();
    if (TransferFnNear(transfer_fn, KvNamedTransferFn::kLinear, kCanonicalTolerance))
      return MakeSRGBLinear();
  }
  return kv_sp<KvColorSpace>(new KvColorSpace(transfer_fn, to_xyzd50, inv));
}

void KvColorSpace::gamutTransformTo(const KvColorSpace* dst, KvcmsMatrix3x3* src_to_dst) const {
  KvcmsMatrix3x3 dst_from_xyz;
  // The constructor only accepts invertible matrices.
  CHECK(KvcmsMatrix3x3Invert(dst->fToXYZD50, &dst_from_xyz));
  *src_to_dst = KvcmsMatrix3x3Concat(dst_from_xyz, fToXYZD50);
}

bool KvColorSpace::isSRGB() const {
  return this == MakeSRGB().get();
}

bool KvColorSpace::gammaIsLinear() const {
  return TransferFnNear(fTransferFn, KvNamedTransferFn::kLinear, kCanonicalTolerance);
}

bool KvColorSpace::gammaCloseToSRGB() const {
  return TransferFnNear(fTransferFn, KvNamedTransferFn::kSRGB, 0.01f);
}

kv_sp<KvColorSpace> KvColorSpace::makeLinearGamma() const {
  return MakeRGB(KvNamedTransferFn::kLinear, fToXYZD50);
}

kv_sp<KvColorSpace> KvColorSpace::makeSRGBGamma() const {
  return MakeRGB(KvNamedTransferFn::kSRGB, fToXYZD50);
}

bool KvColorSpace::Equals(const KvColorSpace* a, const KvColorSpace* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->hash() != b->hash()) return false;
  return std::memcmp(&a->fTransferFn, &b->fTransferFn, sizeof(a->fTransferFn)) == 0 &&
         std::memcmp(&a->fToXYZD50, &b->fToXYZD50, sizeof(a->fToXYZD50)) == 0;
}
