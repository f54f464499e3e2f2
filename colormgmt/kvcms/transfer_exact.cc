/*
 * Does the parametric evaluation and inversion in double with std::pow, for sRGB-like parameters
 * only: g is a plain exponent here and selects no other kind. InvertTransferExact first asks
 * IsInvertibleTransfer and writes its output only on success.
 */
#include <cmath>
#include <initializer_list>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {

namespace {

bool AllFinite(const TransferParams& p) {
  for (float v : {p.g, p.a, p.b, p.c, p.d, p.e, p.f}) {
    if (!std::isfinite(v)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsInvertibleTransfer(const TransferParams& p) {
  if (!AllFinite(p)) {
    return false;
  }
  // Written as a negated conjunction; g and a must be above 0 because the inverse divides by both.
  if (!(p.g > 0 && p.a > 0 && p.c >= 0 && p.d >= 0)) {
    return false;
  }
  if (static_cast<double>(p.a) * p.d + p.b < 0) {
    return false;
  }
  // A flat linear segment cannot be inverted.
  return !(p.d > 0 && p.c == 0);
}

float EvaluateTransferExact(const TransferParams& p, float x) {
  if (std::isnan(x)) {
    return x;
  }
  const double sign = x < 0 ? -1.0 : 1.0;
  const double ax = std::fabs(static_cast<double>(x));
  double y;
  if (ax < p.d) {
    y = static_cast<double>(p.c) * ax + p.f;
  } else {
    const double base = static_cast<double>(p.a) * ax + p.b;
    // A base rounded below 0 would make std::pow return NaN for a fractional g.
    y = std::pow(base > 0 ? base : 0.0, static_cast<double>(p.g)) + p.e;
  }
  return static_cast<float>(sign * y);
}

bool InvertTransferExact(const TransferParams& p, TransferParams* out) {
  if (!IsInvertibleTransfer(p)) {
    return false;
  }
  // With d = 0 the zeros for c, d and f remain, so the inverse is all power piece.
  TransferParams r = {};
  // Linear piece: x = (y - f) / c below y = c * d + f.
  if (p.d > 0) {
    r.c = static_cast<float>(1.0 / p.c);
    r.f = static_cast<float>(-static_cast<double>(p.f) / p.c);
    r.d = static_cast<float>(static_cast<double>(p.c) * p.d + p.f);
  }
  // Power piece: x = ((y - e)^(1/g) - b) / a = (a^-g * y - e * a^-g)^(1/g) - b / a.
  const double a_pow = std::pow(static_cast<double>(p.a), -static_cast<double>(p.g));
  r.g = static_cast<float>(1.0 / p.g);
  r.a = static_cast<float>(a_pow);
  r.b = static_cast<float>(-static_cast<double>(p.e) * a_pow);
  r.e = static_cast<float>(-static_cast<double>(p.b) / p.a);
  // Narrowing to float can lose a^-g: a = 1e-20 with g = 2.4 gives 1e48, beyond float, and a =
  // 1e20 gives 1e-48, which becomes 0.
  if (!AllFinite(r) || !(r.g > 0 && r.a > 0)) {
    return false;
  }
  *out = r;
  return true;
}

}  // namespace kvcms
