/*
 * Holds a rectangle as a float origin and a size, and computes the right and bottom edges from
 * them on request. Extents pass through SizeF on construction and in the setters, which is where
 * the lower limit on sizes is applied; the origin has no such filter. Insets, offsets and scaling
 * reduce to SetRect or to moving the origin, and the free functions at the end return results by
 * value instead of changing an operand.
 */
#ifndef GFX_GEOMETRY_RECT_F_H_
#define GFX_GEOMETRY_RECT_F_H_

#include <iosfwd>
#include <string>

#include "gfx/geometry/insets_f.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size_f.h"
#include "gfx/geometry/vector2d_f.h"

namespace gfx {

// A floating-point rectangle. The size follows SizeF: a width or height not
// greater than 2^-20 (NaN included) is 0. The origin is kept as given.
class RectF {
 public:
  constexpr RectF() = default;
  constexpr RectF(float width, float height) : size_(width, height) {}
  constexpr RectF(float x, float y, float width, float height)
      : origin_(x, y), size_(width, height) {}
  constexpr explicit RectF(const SizeF& size) : size_(size) {}
  constexpr RectF(const PointF& origin, const SizeF& size) : origin_(origin), size_(size) {}
  // A float has 24 significant bits, so integers beyond 2^24 may be rounded here: 16777217 becomes
  // 16777216.
  constexpr explicit RectF(const Rect& r)
      : RectF(static_cast<float>(r.x()), static_cast<float>(r.y()),
              static_cast<float>(r.width()), static_cast<float>(r.height())) {}

  constexpr float x() const { return origin_.x(); }
  constexpr float y() const { return origin_.y(); }
  constexpr float width() const { return size_.width(); }
  constexpr float height() const { return size_.height(); }
  constexpr const PointF& origin() const { return origin_; }
  constexpr const SizeF& size() const { return size_; }

  void set_x(float x) { origin_.set_x(x); }
  void set_y(float y) { origin_.set_y(y); }
  void set_width(float width) { size_.set_width(width); }
  void set_height(float height) { size_.set_height(height); }
  void set_origin(const PointF& origin) { origin_ = origin; }
  void set_size(const SizeF& size) { size_ = size; }

  // The sum is rounded to float, so a small width can vanish next to a large origin: with x = 1e20
  // and width 1, right() equals x() although IsEmpty() is false. For the same reason right() may
  // differ slightly from the value given to SetByBounds.
  constexpr float right() const { return x() + width(); }
  constexpr float bottom() const { return y() + height(); }
  constexpr PointF top_right() const { return PointF(right(), y()); }
  constexpr PointF bottom_left() const { return PointF(x(), bottom()); }
  constexpr PointF bottom_right() const { return PointF(right(), bottom()); }
  constexpr Vector2dF OffsetFromOrigin() const { return Vector2dF(x(), y()); }

  void SetRect(float x, float y, float width, float height) {
    origin_.SetPoint(x, y);
    size_.SetSize(width, height);
  }
  // A reversed span gives 0.
  void SetByBounds(float left, float top, float right, float bottom);

  void Inset(float all) { Inset(InsetsF(all)); }
  void Inset(const InsetsF& insets);
  // Outsetting is insetting by the negated amounts, so a negative outset shrinks the rectangle and
  // can empty it.
  void Outset(float all) { Inset(-InsetsF(all)); }
  void Outset(const InsetsF& outsets) { Inset(-outsets); }

  void Offset(float dx, float dy) { origin_.Offset(dx, dy); }
  void Offset(const Vector2dF& d) { Offset(d.x(), d.y()); }
  void operator+=(const Vector2dF& d) { Offset(d); }
  void operator-=(const Vector2dF& d) { Offset(-d); }

  constexpr bool IsEmpty() const { return size_.IsEmpty(); }

  // Half-open, as Rect.
  bool Contains(float px, float py) const {
    // An empty rectangle contains no point, since px cannot be both >= x() and < right() when the
    // two are equal. A NaN coordinate fails the comparisons too.
    return px >= x() && px < right() && py >= y() && py < bottom();
  }
  bool Contains(const PointF& p) const { return Contains(p.x(), p.y()); }
  bool Contains(const RectF& rect) const;
  // Closed: points on the right and bottom edges count.
  bool InclusiveContains(const PointF& p) const {
    // Unlike Contains, this accepts the origin of an empty rectangle, because both comparisons
    // allow equality.
    return p.x() >= x() && p.x() <= right() && p.y() >= y() && p.y() <= bottom();
  }

  bool Intersects(const RectF& rect) const;
  void Intersect(const RectF& rect);
  void Union(const RectF& rect);
  void UnionEvenIfEmpty(const RectF& rect);
  void Subtract(const RectF& rect);

  // Scales origin and size (a negative scale gives an empty size).
  void Scale(float scale) { Scale(scale, scale); }
  // The axes are independent and the edges are not swapped for a negative factor: (3,3 3x3) scaled
  // by (-1, 1) has origin (-3,3), width 0 and height 3.
  void Scale(float x_scale, float y_scale) {
    SetRect(x() * x_scale, y() * y_scale, width() * x_scale, height() * y_scale);
  }

  // Whether the rectangle is finite and its edges fit an int.
  bool IsExpressibleAsRect() const;

  float ManhattanDistanceToPoint(const PointF& point) const;

  // Halving is done in float, so an odd extent keeps its half: (0,0 5x5) has its centre at
  // (2.5,2.5).
  PointF CenterPoint() const { return PointF(x() + width() / 2, y() + height() / 2); }

  std::string ToString() const;

  // Compares origin as well as size, so two empty rectangles at different origins are unequal. Use
  // IsEmpty() to test for emptiness.
  friend constexpr bool operator==(const RectF&, const RectF&) = default;

 private:
  PointF origin_;
  SizeF size_;
};

// The rectangle is taken by value, so the offset is applied to a copy and the caller's rectangle
// stays put.
inline RectF operator+(RectF r, const Vector2dF& d) {
  r.Offset(d);
  return r;
}
inline RectF operator-(RectF r, const Vector2dF& d) {
  r -= d;
  return r;
}

RectF IntersectRects(const RectF& a, const RectF& b);
RectF UnionRects(const RectF& a, const RectF& b);
RectF UnionRectsEvenIfEmpty(const RectF& a, const RectF& b);
RectF SubtractRects(const RectF& a, const RectF& b);
RectF BoundingRect(const PointF& p1, const PointF& p2);

RectF ScaleRect(const RectF& r, float x_scale, float y_scale);
inline RectF ScaleRect(const RectF& r, float scale) {
  return ScaleRect(r, scale, scale);
}

std::ostream& operator<<(std::ostream& os, const RectF& rect);

}  // namespace gfx

#endif  // GFX_GEOMETRY_RECT_F_H_
