/*
 * Evaluates the PQ and HLG curves in both directions, computing in double and returning float.
 * Each function clamps its input first, so out-of-range values give the result of the nearest end.
 */
#include "gfx/color_math.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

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

float PQToNits(float signal) {
  const double v = std::clamp(static_cast<double>(signal), 0.0, 1.0);
  const double p = std::pow(v, 1.0 / kPQm2);
  // Small signals make p - c1 negative, and a fractional power of that would be NaN. The
  // denominator stays positive, at least c2 - c3 = 0.164 at p = 1.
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
  // Both branches give 0.5 at 1/12, since sqrt(3 / 12) = 0.5 and kHLGc cancels the logarithm of
  // 4a; the inverse therefore splits at 0.5.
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
