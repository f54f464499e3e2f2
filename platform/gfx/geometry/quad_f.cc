/*
 * Answers geometric questions about four ordered corners, and moves, scales or prints them
 * together. Winding and containment rest on the signs of cross products, computed in double
 * because float products would lose the small differences that decide a sign. The test for
 * axis-aligned edges works in float with a tolerance instead.
 */
#include "gfx/geometry/quad_f.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

namespace {

// The tolerance is fixed at about 4.8e-7 for magnitudes up to 1 and grows with the larger value
// beyond that: near 1e6 it is about 0.48. A NaN on either side gives false.
bool NearlyEqual(float a, float b) {
  const float scale = std::max({1.0f, std::fabs(a), std::fabs(b)});
  return std::fabs(a - b) <= scale * 4 * std::numeric_limits<float>::epsilon();
}

// Twice the signed area of (a, b, c), positive when clockwise on screen.
double Orientation(const PointF& a, const PointF& b, const PointF& c) {
  return (static_cast<double>(b.x()) - a.x()) * (static_cast<double>(c.y()) - a.y()) -
         (static_cast<double>(b.y()) - a.y()) * (static_cast<double>(c.x()) - a.x());
}

// The point is inside or on an edge unless two orientations have opposite signs, which makes the
// test work for either winding. For (0, 0), (10, 0), (10, 10) and the point (9, 1) they are 10, 10
// and 80, so the point is inside.
bool TriangleContains(const PointF& a, const PointF& b, const PointF& c, const PointF& p) {
  const double d1 = Orientation(a, b, p);
  const double d2 = Orientation(b, c, p);
  const double d3 = Orientation(c, a, p);
  const bool has_negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool has_positive = d1 > 0 || d2 > 0 || d3 > 0;
  if (has_negative && has_positive)
    return false;
  // A degenerate triangle contains only points on its segments.
  if (!has_negative && !has_positive) {
    // With all three orientations zero, the point is in line with the corners or the corners
    // coincide, so a range check on both axes is enough to limit it to the segment.
    const double min_x = std::min({a.x(), b.x(), c.x()});
    const double max_x = std::max({a.x(), b.x(), c.x()});
    const double min_y = std::min({a.y(), b.y(), c.y()});
    const double max_y = std::max({a.y(), b.y(), c.y()});
    return p.x() >= min_x && p.x() <= max_x && p.y() >= min_y && p.y() <= max_y;
  }
  return true;
}

}  // namespace

bool QuadF::IsRectilinear() const {
  // Both patterns are needed because the edge p1-p2 is horizontal in a plain rectangle but
  // vertical after a quarter turn.
  const bool horizontal_first = NearlyEqual(p1_.y(), p2_.y()) && NearlyEqual(p2_.x(), p3_.x()) &&
                                NearlyEqual(p3_.y(), p4_.y()) && NearlyEqual(p4_.x(), p1_.x());
  const bool vertical_first = NearlyEqual(p1_.x(), p2_.x()) && NearlyEqual(p2_.y(), p3_.y()) &&
                              NearlyEqual(p3_.x(), p4_.x()) && NearlyEqual(p4_.y(), p1_.y());
  return horizontal_first || vertical_first;
}

bool QuadF::IsCounterClockwise() const {
  // Shoelace sum; with y pointing down a positive sum is clockwise.
  const PointF pts[] = {p1_, p2_, p3_, p4_};
  double sum = 0;
  for (int i = 0; i < 4; ++i) {
    const PointF& a = pts[i];
    const PointF& b = pts[(i + 1) % 4];
    // The corners (0, 0), (10, 0), (10, 10), (0, 10) contribute 0, 100, 100 and 0; the sum of 200
    // is twice the area.
    sum += static_cast<double>(a.x()) * b.y() - static_cast<double>(b.x()) * a.y();
  }
  // A self-crossing quad whose two halves cancel also sums to 0 and gives false.
  return sum < 0;
}

bool QuadF::Contains(const PointF& point) const {
  return TriangleContains(p1_, p2_, p3_, point) || TriangleContains(p1_, p3_, p4_, point);
}

RectF QuadF::BoundingBox() const {
  const float left = std::min({p1_.x(), p2_.x(), p3_.x(), p4_.x()});
  const float right = std::max({p1_.x(), p2_.x(), p3_.x(), p4_.x()});
  const float top = std::min({p1_.y(), p2_.y(), p3_.y(), p4_.y()});
  const float bottom = std::max({p1_.y(), p2_.y(), p3_.y(), p4_.y()});
  RectF r;
  r.SetByBounds(left, top, right, bottom);
  return r;
}

void QuadF::operator+=(const Vector2dF& v) {
  p1_ += v;
  p2_ += v;
  p3_ += v;
  p4_ += v;
}

void QuadF::operator-=(const Vector2dF& v) {
  p1_ -= v;
  p2_ -= v;
  p3_ -= v;
  p4_ -= v;
}

void QuadF::Scale(float x_scale, float y_scale) {
  p1_.Scale(x_scale, y_scale);
  p2_.Scale(x_scale, y_scale);
  p3_.Scale(x_scale, y_scale);
  p4_.Scale(x_scale, y_scale);
}

std::string QuadF::ToString() const {
  return base::StringPrintf("%s;%s;%s;%s", p1_.ToString().c_str(), p2_.ToString().c_str(),
                            p3_.ToString().c_str(), p4_.ToString().c_str());
}

std::ostream& operator<<(std::ostream& os, const QuadF& quad) {
  return os << quad.ToString();
}

}  // namespace gfx
