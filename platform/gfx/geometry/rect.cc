/*
 * Keeps an integer rectangle's far edges within the int range while it is built, moved, inset,
 * combined and scaled. Setters trim the size against the origin with ClampedExtent, while
 * SetByBounds starts from edges and uses SpanFromBounds. Set operations go to shared templates,
 * and the free functions run the matching member on a copy. Scaling rounds float edges with the
 * functors it is given and also ends in SetByBounds. A size is clamped against the new origin,
 * because the room left depends on it.
 */
#include "gfx/geometry/rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "base/numerics/clamped_math.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/stringprintf.h"
#include "gfx/geometry/rect_algorithms.h"

namespace gfx {

namespace {

// The largest extent no greater than |extent| that keeps origin + extent
// within the int range. |extent| is non-negative.
int ClampedExtent(int origin, int extent) {
  // For an origin of INT_MAX - 5 and an extent of 10 the end saturates at INT_MAX, which leaves 5.
  // With a negative origin the sum always fits and the extent comes back unchanged.
  const int end = base::ClampAdd(origin, extent);
  return std::max(0, static_cast<int>(base::ClampSub(end, origin)));
}

// Turns [min, max) into an origin and an extent that fits an int; a span
// too long keeps its centre.
void SpanFromBounds(int min, int max, int* origin, int* extent) {
  if (max <= min) {
    *origin = min;
    *extent = 0;
    return;
  }
  // The span can reach 2^32 - 1, so it is computed in 64 bits. From INT_MIN to INT_MAX the excess
  // over kMax is 2^31, half of which moves the origin to -2^30, and the end lands on 2^30 - 1.
  const int64_t span = static_cast<int64_t>(max) - min;
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  if (span <= kMax) {
    *origin = min;
    *extent = static_cast<int>(span);
    return;
  }
  *origin = static_cast<int>(min + (span - kMax) / 2);
  *extent = static_cast<int>(kMax);
}

}  // namespace

// A cut made here is lasting: with width 10, moving to INT_MAX - 5 leaves 5, and moving back to 0
// does not restore the 10.
void Rect::set_x(int x) {
  origin_.set_x(x);
  size_.set_width(ClampedExtent(x, width()));
}

void Rect::set_y(int y) {
  origin_.set_y(y);
  size_.set_height(ClampedExtent(y, height()));
}

void Rect::set_width(int width) {
  // ClampedExtent expects a non-negative extent, so a negative width is raised to 0 first.
  size_.set_width(ClampedExtent(x(), std::max(0, width)));
}

void Rect::set_height(int height) {
  size_.set_height(ClampedExtent(y(), std::max(0, height)));
}

void Rect::set_origin(const Point& origin) {
  origin_ = origin;
  size_.SetSize(ClampedExtent(origin.x(), width()), ClampedExtent(origin.y(), height()));
}

void Rect::set_size(const Size& size) {
  size_.SetSize(ClampedExtent(x(), size.width()), ClampedExtent(y(), size.height()));
}

void Rect::SetRect(int x, int y, int width, int height) {
  origin_.SetPoint(x, y);
  size_.SetSize(ClampedExtent(x, std::max(0, width)), ClampedExtent(y, std::max(0, height)));
}

void Rect::SetByBounds(int left, int top, int right, int bottom) {
  int x, y, width, height;
  SpanFromBounds(left, right, &x, &width);
  SpanFromBounds(top, bottom, &y, &height);
  origin_.SetPoint(x, y);
  // No further clamping is needed, since SpanFromBounds returns an origin and extent whose sum
  // fits an int.
  size_.SetSize(width, height);
}

// The origin moves by the full left and top even when the insets exceed the size: (0, 0, 10, 10)
// inset by 3 gives (3, 3, 4, 4), and inset by 8 gives (8, 8, 0, 0). SetRect raises the negative
// size to 0 and trims it against the moved origin.
void Rect::Inset(const Insets& insets) {
  origin_ += Vector2d(insets.left(), insets.top());
  const int w = base::ClampSub(width(), insets.width());
  const int h = base::ClampSub(height(), insets.height());
  SetRect(origin_.x(), origin_.y(), w, h);
}

void Rect::Offset(int dx, int dy) {
  origin_.Offset(dx, dy);
  // Storing the size again clamps it to the new origin; without this, a move towards INT_MAX could
  // make right() or bottom() overflow.
  set_size(size_);
}

bool Rect::Contains(const Rect& rect) const {
  return internal::RectContains(*this, rect);
}

bool Rect::SharesEdgeWith(const Rect& rect) const {
  return (y() == rect.y() && height() == rect.height() &&
          (x() == rect.right() || right() == rect.x())) ||
         (x() == rect.x() && width() == rect.width() &&
          (y() == rect.bottom() || bottom() == rect.y()));
}

bool Rect::Intersects(const Rect& rect) const {
  return internal::RectsIntersect(*this, rect);
}

void Rect::Intersect(const Rect& rect) {
  internal::IntersectRect(this, rect);
}

void Rect::Union(const Rect& rect) {
  internal::UnionRect(this, rect);
}

void Rect::UnionEvenIfEmpty(const Rect& rect) {
  internal::UnionRectEvenIfEmpty(this, rect);
}

void Rect::Subtract(const Rect& rect) {
  internal::SubtractRect(this, rect);
}

void Rect::ClampToCenteredSize(const Size& to_size) {
  const int new_width = std::min(width(), to_size.width());
  const int new_height = std::min(height(), to_size.height());
  // Cutting a width of 10 to 5 moves x by 5 / 2 = 2, which leaves 2 units on the left and 3 on the
  // right.
  const int new_x = x() + (width() - new_width) / 2;
  const int new_y = y() + (height() - new_height) / 2;
  SetRect(new_x, new_y, new_width, new_height);
}

int Rect::ManhattanDistanceToPoint(const Point& point) const {
  // The first difference is positive when the point is left of the rectangle, the second when it
  // is right of it, and neither when it is between the edges. For (0, 0, 10, 10) and the point
  // (13, -2) the axes give 3 and 2, so the distance is 5.
  const int dx = std::max(0, std::max(static_cast<int>(base::ClampSub(x(), point.x())),
                                      static_cast<int>(base::ClampSub(point.x(), right()))));
  const int dy = std::max(0, std::max(static_cast<int>(base::ClampSub(y(), point.y())),
                                      static_cast<int>(base::ClampSub(point.y(), bottom()))));
  return base::ClampAdd(dx, dy);
}

int Rect::ManhattanInternalDistance(const Rect& rect) const {
  Rect c = *this;
  // The gap on an axis is what the bounding box has beyond both extents: widths of 10 at x 0 and
  // 25 span 35, so the gap is 15. Overlap makes this negative and it becomes 0. A plain Union
  // would lose the position of an empty rectangle.
  c.UnionEvenIfEmpty(rect);
  const int dx = std::max(0, static_cast<int>(base::ClampSub(
                                 c.width(), base::ClampAdd(width(), rect.width()))));
  const int dy = std::max(0, static_cast<int>(base::ClampSub(
                                 c.height(), base::ClampAdd(height(), rect.height()))));
  return base::ClampAdd(dx, dy);
}

std::string Rect::ToString() const {
  return base::StringPrintf("%s %s", origin_.ToString().c_str(), size_.ToString().c_str());
}

Rect IntersectRects(const Rect& a, const Rect& b) {
  Rect r = a;
  r.Intersect(b);
  return r;
}

Rect UnionRects(const Rect& a, const Rect& b) {
  Rect r = a;
  r.Union(b);
  return r;
}

Rect UnionRectsEvenIfEmpty(const Rect& a, const Rect& b) {
  Rect r = a;
  r.UnionEvenIfEmpty(b);
  return r;
}

Rect SubtractRects(const Rect& a, const Rect& b) {
  Rect r = a;
  r.Subtract(b);
  return r;
}

Rect BoundingRect(const Point& p1, const Point& p2) {
  Rect r;
  // The points may come in any order, so each axis is sorted first; SetByBounds would collapse a
  // reversed span to 0.
  r.SetByBounds(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y()), std::max(p1.x(), p2.x()),
                std::max(p1.y(), p2.y()));
  return r;
}

namespace {

// Scales [origin, origin + extent) on one axis and rounds its low end with
// |round_low| and its high end with |round_high|. A zero extent stays zero.
template <typename RoundLow, typename RoundHigh>
void ScaleSpan(int origin, int extent, float scale, RoundLow round_low, RoundHigh round_high,
               int* low, int* high) {
  const float a = static_cast<float>(origin) * scale;
  // Rounding the two ends of an empty span separately could open it: 3 scaled by 0.5 is 1.5, which
  // would become 1 and 2.
  if (extent == 0) {
    *low = *high = round_low(a);
    return;
  }
  // The sum cannot overflow because Rect keeps its far edges within int. A negative scale swaps
  // the ends, hence the sorting below: [1, 3) scaled by -1 becomes [-3, -1).
  const float b = static_cast<float>(origin + extent) * scale;
  *low = round_low(std::min(a, b));
  *high = round_high(std::max(a, b));
}

template <typename RoundLow, typename RoundHigh>
Rect ScaleRectEdges(const Rect& rect, float x_scale, float y_scale, RoundLow round_low,
                    RoundHigh round_high) {
  // This also keeps large coordinates exact, since a float cannot hold every int above 2^24 and
  // the conversion alone could change them.
  if (x_scale == 1.0f && y_scale == 1.0f)
    return rect;
  int left, right, top, bottom;
  ScaleSpan(rect.x(), rect.width(), x_scale, round_low, round_high, &left, &right);
  ScaleSpan(rect.y(), rect.height(), y_scale, round_low, round_high, &top, &bottom);
  Rect r;
  // Inward rounding can carry left past right: [1, 2) scaled by 0.3 rounds to 1 and 0, which
  // SetByBounds turns into a zero width.
  r.SetByBounds(left, top, right, bottom);
  return r;
}

using internal::CeilToInt;
using internal::FloorToInt;
using internal::RoundToInt;

}  // namespace

// [1, 4) scaled by 0.5 runs from 0.5 to 2 and becomes [0, 2); the enclosed variant gives [1, 2).
Rect ScaleToEnclosingRect(const Rect& rect, float x_scale, float y_scale) {
  return ScaleRectEdges(rect, x_scale, y_scale, FloorToInt, CeilToInt);
}

Rect ScaleToEnclosingRect(const Rect& rect, float scale) {
  return ScaleToEnclosingRect(rect, scale, scale);
}

Rect ScaleToEnclosedRect(const Rect& rect, float x_scale, float y_scale) {
  return ScaleRectEdges(rect, x_scale, y_scale, CeilToInt, FloorToInt);
}

Rect ScaleToEnclosedRect(const Rect& rect, float scale) {
  return ScaleToEnclosedRect(rect, scale, scale);
}

// Both ends round the same way, so non-empty rectangles that share an edge still share it after
// the same positive scaling.
Rect ScaleToRoundedRect(const Rect& rect, float x_scale, float y_scale) {
  return ScaleRectEdges(rect, x_scale, y_scale, RoundToInt, RoundToInt);
}

Rect ScaleToRoundedRect(const Rect& rect, float scale) {
  return ScaleToRoundedRect(rect, scale, scale);
}

std::ostream& operator<<(std::ostream& os, const Rect& rect) {
  return os << rect.ToString();
}

}  // namespace gfx
