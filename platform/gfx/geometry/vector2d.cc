/*
 * Implements the integer vector's component-wise minimum and maximum, its lengths and its text
 * form.
 */
#include "gfx/geometry/vector2d.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

// Components are treated separately: (1, 5) and (3, 2) give (1, 2), which is neither input.
void Vector2d::SetToMin(const Vector2d& other) {
  x_ = std::min(x_, other.x_);
  y_ = std::min(y_, other.y_);
}

void Vector2d::SetToMax(const Vector2d& other) {
  x_ = std::max(x_, other.x_);
  y_ = std::max(y_, other.y_);
}

int64_t Vector2d::LengthSquared() const {
  // |INT_MIN|^2 * 2 is 2^63: use unsigned arithmetic, then saturate.
  const uint64_t ax = static_cast<uint64_t>(std::abs(static_cast<int64_t>(x_)));
  // Widening comes before abs because abs(INT_MIN) overflows an int.
  const uint64_t ay = static_cast<uint64_t>(std::abs(static_cast<int64_t>(y_)));
  // Only INT_MIN in both components reaches 2^63, one past the int64_t maximum.
  return base::saturated_cast<int64_t>(ax * ax + ay * ay);
}

float Vector2d::Length() const {
  return static_cast<float>(std::hypot(static_cast<double>(x_), static_cast<double>(y_)));
}

std::string Vector2d::ToString() const {
  return base::StringPrintf("[%d %d]", x_, y_);
}

std::ostream& operator<<(std::ostream& os, const Vector2d& v) {
  return os << v.ToString();
}

}  // namespace gfx
