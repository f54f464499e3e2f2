/*
 * Implements the float vector's limits, lengths, products and text form, doing the products in
 * double so that squaring large floats doesn't overflow.
 */
#include "gfx/geometry/vector2d_f.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

void Vector2dF::SetToMin(const Vector2dF& other) {
  // std::min returns its first argument when the comparison is false, so a NaN on either side
  // leaves x_ as it was.
  x_ = std::min(x_, other.x_);
  y_ = std::min(y_, other.y_);
}

void Vector2dF::SetToMax(const Vector2dF& other) {
  x_ = std::max(x_, other.x_);
  y_ = std::max(y_, other.y_);
}

double Vector2dF::LengthSquared() const {
  // Casting one factor makes the whole product double; 1e30 squared is then 1e60, where float
  // would overflow.
  return static_cast<double>(x_) * x_ + static_cast<double>(y_) * y_;
}

float Vector2dF::Length() const {
  return static_cast<float>(std::hypot(static_cast<double>(x_), static_cast<double>(y_)));
}

std::string Vector2dF::ToString() const {
  return base::StringPrintf("[%g %g]", x_, y_);
}

double DotProduct(const Vector2dF& a, const Vector2dF& b) {
  return static_cast<double>(a.x()) * b.x() + static_cast<double>(a.y()) * b.y();
}

double CrossProduct(const Vector2dF& a, const Vector2dF& b) {
  // The sign gives the turn from a to b: (1, 0) with (0, 1) gives 1, and swapping them gives -1.
  return static_cast<double>(a.x()) * b.y() - static_cast<double>(a.y()) * b.x();
}

Vector2dF ScaleVector2d(const Vector2dF& v, float x_scale, float y_scale) {
  Vector2dF r = v;
  r.Scale(x_scale, y_scale);
  return r;
}

std::ostream& operator<<(std::ostream& os, const Vector2dF& v) {
  return os << v.ToString();
}

}  // namespace gfx
