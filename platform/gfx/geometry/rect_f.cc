/*
 * Carries out the RectF operations that are more than a line or two. Containment, intersection,
 * union and subtraction are handed to helpers in gfx::internal, while bounds and insets go through
 * SetRect, so SizeF turns a negative extent into 0. The free functions copy their first operand,
 * run the matching member on the copy and return it, which leaves both inputs unchanged.
 */
#include "gfx/geometry/rect_f.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "base/strings/stringprintf.h"
#include "gfx/geometry/rect_algorithms.h"

namespace gfx {

void RectF::SetByBounds(float left, float top, float right, float bottom) {
  SetRect(left, top, right - left, bottom - top);
}

// The origin moves even when the insets use up the whole size: (2,1 4x6) inset by 5 becomes an
// empty rectangle at (7,6).
void RectF::Inset(const InsetsF& insets) {
  SetRect(x() + insets.left(), y() + insets.top(), width() - insets.width(),
          height() - insets.height());
}

bool RectF::Contains(const RectF& rect) const {
  return internal::RectContains(*this, rect);
}

bool RectF::Intersects(const RectF& rect) const {
  return internal::RectsIntersect(*this, rect);
}

void RectF::Intersect(const RectF& rect) {
  internal::IntersectRect(this, rect);
}

void RectF::Union(const RectF& rect) {
  internal::UnionRect(this, rect);
}

void RectF::UnionEvenIfEmpty(const RectF& rect) {
  internal::UnionRectEvenIfEmpty(this, rect);
}

void RectF::Subtract(const RectF& rect) {
  internal::SubtractRect(this, rect);
}

bool RectF::IsExpressibleAsRect() const {
  // 2^31 as a float; every float below it fits an int.
  constexpr float kLimit = 2147483648.0f;
  // The upper test is strict because 2^31 itself does not fit an int, while -2^31 does. NaN fails
  // both comparisons and is rejected.
  auto fits = [](float v) { return v >= -kLimit && v < kLimit; };
  return fits(x()) && fits(y()) && fits(width()) && fits(height()) && fits(right()) &&
         fits(bottom());
}

float RectF::ManhattanDistanceToPoint(const PointF& point) const {
  // At most one of the two differences is positive on an axis, and neither is when the point lies
  // within the span, so the outer max gives 0 there.
  const float dx = std::max(0.0f, std::max(x() - point.x(), point.x() - right()));
  const float dy = std::max(0.0f, std::max(y() - point.y(), point.y() - bottom()));
  return dx + dy;
}

std::string RectF::ToString() const {
  return base::StringPrintf("%s %s", origin_.ToString().c_str(), size_.ToString().c_str());
}

RectF IntersectRects(const RectF& a, const RectF& b) {
  RectF r = a;
  r.Intersect(b);
  return r;
}

RectF UnionRects(const RectF& a, const RectF& b) {
  RectF r = a;
  r.Union(b);
  return r;
}

RectF UnionRectsEvenIfEmpty(const RectF& a, const RectF& b) {
  RectF r = a;
  r.UnionEvenIfEmpty(b);
  return r;
}

RectF SubtractRects(const RectF& a, const RectF& b) {
  RectF r = a;
  r.Subtract(b);
  return r;
}

RectF BoundingRect(const PointF& p1, const PointF& p2) {
  RectF r;
  r.SetByBounds(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y()), std::max(p1.x(), p2.x()),
                std::max(p1.y(), p2.y()));
  return r;
}

RectF ScaleRect(const RectF& r, float x_scale, float y_scale) {
  RectF result = r;
  result.Scale(x_scale, y_scale);
  return result;
}

std::ostream& operator<<(std::ostream& os, const RectF& rect) {
  return os << rect.ToString();
}

}  // namespace gfx
