/*
 * Builds and compares RGB colour spaces and wraps the kvcms curve and matrix routines they need.
 * MakeRGB is the gate: it refuses curves and matrices that can't be inverted and folds values
 * close to sRGB or linear sRGB into two shared instances. Later steps rely on this, as
 * gamutTransformTo inverts a stored matrix under CHECK and isSRGB compares addresses. Hashes taken
 * at construction let Equals reject different spaces early.
 */
#include "kelvar/core/kv_color_space.h"

#include <array>
#include <cmath>
#include <cstring>

#include "base/hash/hash.h"
#include "base/no_destructor.h"

namespace {

constexpr float kCanonicalTolerance = 0.001f;

// False when either value is NaN, since that comparison fails.
bool Near(float a, float b, float tolerance) {
  return std::fabs(a - b) <= tolerance;
}

// Compares parameters, not curve shapes. {1, 1, 0, 1, 0.5, 0, 0} draws the same straight line as
// kLinear, yet c differs by 1 and the answer is false.
bool TransferFnNear(const KvcmsTransferFunction& x, const KvcmsTransferFunction& y,
                    float tolerance) {
  float a[7], b[7];
  KvcmsTransferFunctionGet7(x, a);
  KvcmsTransferFunctionGet7(y, b);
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

// Hashes the raw bytes, so 0.0f and -0.0f hash apart. Equals compares bytes too, which keeps
// equality and hash in step.
template <typename T>
uint32_t HashBytes(const T& value) {
  return base::PersistentHash(
      base::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&value), sizeof(value)));
}

// For built-in curves only, where failure is a programming error and ends the process.
KvcmsTransferFunction InverseOrDie(const KvcmsTransferFunction& tf) {
  KvcmsTransferFunction inv = {};
  CHECK(KvcmsTransferFunctionInvert(tf, &inv));
  return inv;
}

}  // namespace

void KvcmsTransferFunctionGet7(const KvcmsTransferFunction& tf, float out[7]) {
  out[0] = tf.g;
  out[1] = tf.a;
  out[2] = tf.b;
  out[3] = tf.c;
  out[4] = tf.d;
  out[5] = tf.e;
  out[6] = tf.f;
}

KvcmsTransferFunction KvcmsTransferFunctionFrom7(const float in[7]) {
  return {in[0], in[1], in[2], in[3], in[4], in[5], in[6]};
}

void KvcmsMatrix3x3Get9(const KvcmsMatrix3x3& m, float out[9]) {
  for (int r = 0; r < 3; ++r) {
    // Entry [1][2] lands at index 5; KvcmsMatrix3x3From9 must use the same order.
    for (int c = 0; c < 3; ++c) out[r * 3 + c] = m.vals[r][c];
  }
}

KvcmsMatrix3x3 KvcmsMatrix3x3From9(const float in[9]) {
  KvcmsMatrix3x3 m = {};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m.vals[r][c] = in[r * 3 + c];
  }
  return m;
}

KvcmsMatrix3x3 KvcmsMatrix3x3Concat(const KvcmsMatrix3x3& a, const KvcmsMatrix3x3& b) {
  return kvcms::MultiplyMat3(a, b);
}

bool KvcmsMatrix3x3Invert(const KvcmsMatrix3x3& src, KvcmsMatrix3x3* inverse) {
  // The local result keeps |inverse| unchanged on failure and lets src and |inverse| be the same
  // object.
  KvcmsMatrix3x3 out = {};
  if (!kvcms::InvertMat3(src, &out)) return false;
  *inverse = out;
  return true;
}

bool KvcmsTransferFunctionIsValid(const KvcmsTransferFunction& tf) {
  return kvcms::IsInvertibleTransfer(tf);
}

float KvcmsTransferFunctionEval(const KvcmsTransferFunction& tf, float x) {
  return kvcms::EvaluateTransferExact(tf, x);
}

bool KvcmsTransferFunctionInvert(const KvcmsTransferFunction& tf, KvcmsTransferFunction* inv) {
  return kvcms::InvertTransferExact(tf, inv);
}

bool KvColorSpacePrimaries::toXYZD50(KvcmsMatrix3x3* to_xyzd50) const {
  KvcmsMatrix3x3 out = {};
  // Written as a negation so that NaN is refused along with zero and negative values; fWY <= 0
  // would let NaN through.
  if (!(fWY > 0) ||
      !kvcms::PrimariesToPcsMatrix(fRX, fRY, fGX, fGY, fBX, fBY, fWX, fWY, &out)) {
    return false;
  }
  *to_xyzd50 = out;
  return true;
}

// Checks nothing: callers pass an invertible matrix and the matching inverse curve.
KvColorSpace::KvColorSpace(const KvcmsTransferFunction& transfer_fn,
                           const KvcmsMatrix3x3& to_xyzd50,
                           const KvcmsTransferFunction& inv_transfer_fn)
    : fTransferFn(transfer_fn),
      fInvTransferFn(inv_transfer_fn),
      fToXYZD50(to_xyzd50),
      fTransferFnHash(HashBytes(transfer_fn)),
      fToXYZD50Hash(HashBytes(to_xyzd50)) {}

kv_sp<KvColorSpace> KvColorSpace::MakeSRGB() {
  // Built once, on first use, and never deleted, so its address can stand for sRGB throughout the
  // process.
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
  KvcmsTransferFunction inv = {};
  // This is the validity test for the curve as well as the source of the inverse that the new
  // space stores.
  if (!KvcmsTransferFunctionInvert(transfer_fn, &inv)) return nullptr;
  float flat[9];
  KvcmsMatrix3x3Get9(to_xyzd50, flat);
  KvcmsMatrix3x3 unused = {};
  // The inverse is thrown away; only its existence matters here.
  if (!AllFinite(flat, 9) || !KvcmsMatrix3x3Invert(to_xyzd50, &unused)) return nullptr;
  // A match returns the shared instance with its exact values, so a g of 2.4005 comes back as 2.4.
  // Both gamut and curve must match.
  if (MatrixNear(to_xyzd50, KvNamedGamut::kSRGB, kCanonicalTolerance)) {
    if (TransferFnNear(transfer_fn, KvNamedTransferFn::kSRGB, kCanonicalTolerance))
      return MakeSRGB();
    if (TransferFnNear(transfer_fn, KvNamedTransferFn::kLinear, kCanonicalTolerance))
      return MakeSRGBLinear();
  }
  return kv_sp<KvColorSpace>(new KvColorSpace(transfer_fn, to_xyzd50, inv));
}

void KvColorSpace::gamutTransformTo(const KvColorSpace* dst, KvcmsMatrix3x3* src_to_dst) const {
  // Goes from source RGB to XYZ and then to dst RGB; Concat applies its right operand first. dst
  // must not be null.
  KvcmsMatrix3x3 dst_from_xyz = {};
  // The constructor only accepts invertible matrices.
  CHECK(KvcmsMatrix3x3Invert(dst->fToXYZD50, &dst_from_xyz));
  *src_to_dst = KvcmsMatrix3x3Concat(dst_from_xyz, fToXYZD50);
}

bool KvColorSpace::isSRGB() const {
  // Comparing addresses is enough because MakeRGB never creates a second object for values this
  // close to sRGB.
  return this == MakeSRGB().get();
}

bool KvColorSpace::gammaIsLinear() const {
  return TransferFnNear(fTransferFn, KvNamedTransferFn::kLinear, kCanonicalTolerance);
}

bool KvColorSpace::gammaCloseToSRGB() const {
  // Ten times looser than the folding tolerance: a g of 2.405 counts as close here, but MakeRGB
  // keeps it as a separate space.
  return TransferFnNear(fTransferFn, KvNamedTransferFn::kSRGB, 0.01f);
}

kv_sp<KvColorSpace> KvColorSpace::makeLinearGamma() const {
  // Going through MakeRGB yields the shared linear instance when the gamut is sRGB.
  return MakeRGB(KvNamedTransferFn::kLinear, fToXYZD50);
}

kv_sp<KvColorSpace> KvColorSpace::makeSRGBGamma() const {
  return MakeRGB(KvNamedTransferFn::kSRGB, fToXYZD50);
}

bool KvColorSpace::Equals(const KvColorSpace* a, const KvColorSpace* b) {
  // Also covers two nulls, so the next line only meets a single null.
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->hash() != b->hash()) return false;
  // Equal hashes may be a collision, so the bytes decide.
  return std::memcmp(&a->fTransferFn, &b->fTransferFn, sizeof(a->fTransferFn)) == 0 &&
         std::memcmp(&a->fToXYZD50, &b->fToXYZD50, sizeof(a->fToXYZD50)) == 0;
}
