#include "gfx/geometry/linear_gradient.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "base/check.h"
#include "base/check_op.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/stringprintf.h"
#include "gfx/geometry/axis_transform2d.h"
#include "gfx/geometry/transform.h"

namespace gfx {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

LinearGradient::LinearGradient(const StepArray& steps, size_t step_count, int16_t angle)
    : angle_(angle), step_count_(step_count), steps_(steps) {
  CHECK_LE(step_count, kMaxStepCount);
}

void LinearGradient::AddStep(float fraction, uint8_t alpha) {
  CHECK_LT(step_count_, kMaxStepCount) << "a linear gradient holds at most " << kMaxStepCount
                                       << " steps";
  steps_[step_count_++] = Step{fraction, alpha};
}

void LinearGradient::ReverseSteps() {
  std::reverse(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(step_count_));
  for (size_t i = 0; i < step_count_; ++i)
    steps_[i].fraction = 1.0f - steps_[i].fraction;
}

void LinearGradient::ApplyTransform(const Transform& transform) {
  ApplyLinear(transform.rc(0, 0), transform.rc(1, 0), transform.rc(0, 1), transform.rc(1, 1));
}

void LinearGradient::ApplyTransform(const AxisTransform2d& transform) {
  ApplyLinear(transform.scale().x(), 0, 0, transform.scale().y());
}

// The 2D linear part maps (x, y) to (a x + c y, b x + d y).
void LinearGradient::ApplyLinear(double a, double b, double c, double d) {
  if (b == 0 && c == 0 && a == d && a > 0)
    return;
  const double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det))
    return;
  // The on-screen direction (y down) of the current angle.
  const double radians = angle_ * kPi / 180.0;
  const double dx = std::cos(radians);
  const double dy = -std::sin(radians);
  // Inverse transpose of [a c; b d] is [d -b; -c a] / det; the positive
  // factor 1/|det| does not change the direction.
  const double sign = det > 0 ? 1.0 : -1.0;
  const double nx = sign * (d * dx - b * dy);
  const double ny = sign * (-c * dx + a * dy);
  double degrees = std::atan2(-ny, nx) * 180.0 / kPi;
  degrees = std::round(degrees);
  if (degrees < 0)
    degrees += 360;
  if (degrees >= 360)
    degrees -= 360;
  angle_ = base::saturated_cast<int16_t>(degrees);
}

std::string LinearGradient::ToString() const {
  std::string s = base::StringPrintf("LinearGradient{angle=%d, step_count=%zu [", angle_,
                                     step_count_);
  for (size_t i = 0; i < step_count_; ++i) {
    base::StringAppendF(&s, "%s%g:%u", i ? ", " : "", steps_[i].fraction,
                        static_cast<unsigned>(steps_[i].alpha));
  }
  s += "]}";
  return s;
}

bool operator==(const LinearGradient& a, const LinearGradient& b) {
  if (a.angle_ != b.angle_ || a.step_count_ != b.step_count_)
    return false;
  return std::equal(a.steps_.begin(),
                    a.steps_.begin() + static_cast<std::ptrdiff_t>(a.step_count_),
                    b.steps_.begin());
}

std::ostream& operator<<(std::ostream& os, const LinearGradient& g) {
  return os << g.ToString();
}

}  // namespace gfx
