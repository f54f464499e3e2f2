/*
 * Keeps a rounded rectangle's corner radii consistent with its size and classifies the resulting
 * shape. The constructors here, SetCornerRadii and Scale store raw values and then call Normalize,
 * which cleans the radii and shrinks them to fit. GetType relies on that having been done, since
 * it compares the stored radii without checking them again.
 */
#include "gfx/geometry/rrect_f.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

namespace {

float SanitizeRadius(float r) {
  if (!(r > 0))
    return 0;  // negative, zero or NaN
  // An infinite radius would make the fit factor 0, and infinity times 0 is NaN, so it is capped
  // at a finite value.
  return std::min(r, std::numeric_limits<float>::max());
}

}  // namespace

RRectF::RRectF(const RectF& rect, float x_radius, float y_radius) : rect_(rect) {
  for (Vector2dF& r : radii_)
    r = Vector2dF(x_radius, y_radius);
  Normalize();
}

RRectF::RRectF(const RectF& rect,
               const Vector2dF& upper_left,
               const Vector2dF& upper_right,
               const Vector2dF& lower_right,
               const Vector2dF& lower_left)
    : rect_(rect), radii_{upper_left, upper_right, lower_right, lower_left} {
  Normalize();
}

// Enlarging one corner can shrink the other three, because the fit factor applies to all of them.
// The earlier radii are not remembered, so the order of several calls can affect the result.
void RRectF::SetCornerRadii(Corner corner, float x_radius, float y_radius) {
  radii_[static_cast<int>(corner)] = Vector2dF(x_radius, y_radius);
  Normalize();
}

void RRectF::Normalize() {
  if (rect_.IsEmpty()) {
    for (Vector2dF& r : radii_)
      r = Vector2dF();
    return;
  }
  for (Vector2dF& r : radii_) {
    const float x = SanitizeRadius(r.x());
    const float y = SanitizeRadius(r.y());
    r = (x == 0 || y == 0) ? Vector2dF() : Vector2dF(x, y);
  }
  const Vector2dF& ul = radii_[0];
  const Vector2dF& ur = radii_[1];
  const Vector2dF& lr = radii_[2];
  const Vector2dF& ll = radii_[3];
  const double width = rect_.width();
  const double height = rect_.height();
  // The tightest side decides the factor. With a width of 100 and top radii of 80 and 120 the sum
  // is 200, so the factor is 0.5 and those radii become 40 and 60. Sums use double, where two of
  // the largest floats still add up to a finite value.
  double scale = 1.0;
  auto fit = [&scale](double side, double a, double b) {
    const double sum = a + b;
    if (sum > side)
      scale = std::min(scale, side / sum);
  };
  fit(width, ul.x(), ur.x());
  fit(width, ll.x(), lr.x());
  fit(height, ul.y(), ll.y());
  fit(height, ur.y(), lr.y());
  if (scale < 1.0) {
    for (Vector2dF& r : radii_) {
      const float x = static_cast<float>(r.x() * scale);
      const float y = static_cast<float>(r.y() * scale);
      // Shrinking may underflow one radius to 0, so the square-corner rule is applied a second
      // time.
      r = (x == 0 || y == 0) ? Vector2dF() : Vector2dF(x, y);
    }
  }
}

RRectF::Type RRectF::GetType() const {
  if (rect_.IsEmpty())
    return Type::kEmpty;
  const Vector2dF& r = radii_[0];
  const bool uniform = radii_[1] == r && radii_[2] == r && radii_[3] == r;
  if (uniform && r.IsZero())
    return Type::kRect;
  if (!uniform)
    return Type::kComplex;
  // Tested before kOval, so a 10x10 rectangle with radius 5, a full circle, is reported as
  // kSingle.
  if (r.x() == r.y())
    return Type::kSingle;
  if (r.x() == rect_.width() / 2 && r.y() == rect_.height() / 2)
    return Type::kOval;
  return Type::kSimple;
}

void RRectF::Scale(float x_scale, float y_scale) {
  // The negated comparisons also catch NaN. Clear resets the origin along with the size and radii.
  if (!(x_scale >= 0) || !(y_scale >= 0)) {
    Clear();
    return;
  }
  rect_.Scale(x_scale, y_scale);
  for (Vector2dF& r : radii_)
    r.Scale(x_scale, y_scale);
  // A zero factor empties the rectangle, and this call then drops the radii; it also refits radii
  // that float rounding has pushed past a side.
  Normalize();
}

std::string RRectF::ToString() const {
  return base::StringPrintf("%s, rounded corners: (%s) (%s) (%s) (%s)", rect_.ToString().c_str(),
                            radii_[0].ToString().c_str(), radii_[1].ToString().c_str(),
                            radii_[2].ToString().c_str(), radii_[3].ToString().c_str());
}

std::ostream& operator<<(std::ostream& os, const RRectF& rrect) {
  return os << rrect.ToString();
}

std::ostream& operator<<(std::ostream& os, RRectF::Type type) {
  switch (type) {
    case RRectF::Type::kEmpty:
      return os << "kEmpty";
    case RRectF::Type::kRect:
      return os << "kRect";
    case RRectF::Type::kSingle:
      return os << "kSingle";
    case RRectF::Type::kSimple:
      return os << "kSimple";
    case RRectF::Type::kOval:
      return os << "kOval";
    case RRectF::Type::kComplex:
      return os << "kComplex";
  }
  return os << "RRectF::Type(" << static_cast<int>(type) << ")";
}

}  // namespace gfx
