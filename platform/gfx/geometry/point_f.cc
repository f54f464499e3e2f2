/*
 * Out-of-line arithmetic for a float point: per-axis minimum and maximum, squared distance,
 * scaling of a copy, and the text form that streaming reuses.
 */
#include "gfx/geometry/point_f.h"

#include <algorithm>
#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

void PointF::SetToMin(const PointF& other) {
  x_ = std::min(x_, other.x_);
  y_ = std::min(y_, other.y_);
}

void PointF::SetToMax(const PointF& other) {
  x_ = std::max(x_, other.x_);
  y_ = std::max(y_, other.y_);
}

double PointF::SquaredDistanceTo(const PointF& other) const {
  // Widening x_ first makes the subtraction run in double, so close or very large floats lose
  // nothing to float rounding before squaring.
  const double dx = static_cast<double>(x_) - other.x_;
  const double dy = static_cast<double>(y_) - other.y_;
  return dx * dx + dy * dy;
}

std::string PointF::ToString() const {
  return base::StringPrintf("%g,%g", x_, y_);
}

PointF ScalePoint(const PointF& p, float x_scale, float y_scale) {
  PointF r = p;
  r.Scale(x_scale, y_scale);
  return r;
}

std::ostream& operator<<(std::ostream& os, const PointF& p) {
  return os << p.ToString();
}

}  // namespace gfx
