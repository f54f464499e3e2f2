#ifndef GFX_GEOMETRY_RECT_H_
#define GFX_GEOMETRY_RECT_H_

#include <iosfwd>
#include <string>

#include "gfx/geometry/insets.h"
#include "gfx/geometry/point.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/vector2d.h"

namespace gfx {

// An integer rectangle: an origin and a non-negative size.
//
// Invariant: right() and bottom() always fit an int. Whenever the origin or
// the size changes, a width that would carry x + width past INT_MAX is cut to
// INT_MAX - x (likewise the height), so the right edge sits at INT_MAX.
// Negative widths and heights become 0. Offsets and insets saturate.
class Rect {
 public:
  constexpr Rect() = default;
  Rect(int width, int height) : size_(width, height) {}
  Rect(int x, int y, int width, int height) { SetRect(x, y, width, height); }
  explicit Rect(const Size& size) : size_(size) {}
  Rect(const Point& origin, const Size& size) { SetRect(origin.x(), origin.y(), size.width(), size.height()); }

  constexpr int x() const { return origin_.x(); }
  constexpr int y() const { return origin_.y(); }
  constexpr int width() const { return size_.width(); }
  constexpr int height() const { return size_.height(); }
  constexpr const Point& origin() const { return origin_; }
  constexpr const Size& size() const { return size_; }

  void set_x(int x);
  void set_y(int y);
  void set_width(int width);
  void set_height(int height);
  void set_origin(const Point& origin);
  void set_size(const Size& size);

  constexpr int right() const { return x() + width(); }
  constexpr int bottom() const { return y() + height(); }
  constexpr Point top_right() const { return Point(right(), y()); }
  constexpr Point bottom_left() const { return Point(x(), bottom()); }
  constexpr Point bottom_right() const { return Point(right(), bottom()); }
  constexpr Vector2d OffsetFromOrigin() const { return Vector2d(x(), y()); }

  void SetRect(int x, int y, int width, int height);

  // Sets the rectangle spanning [left, right) x [top, bottom); a reversed
  // span gives 0. A span longer than INT_MAX keeps its centre: the width
  // becomes INT_MAX and the origin moves inward by half the excess.
  void SetByBounds(int left, int top, int right, int bottom);

  // Shrinks by the insets: the origin moves by (left, top), the size by the
  // insets' width and height; negative insets grow the rectangle.
  void Inset(int all) { Inset(Insets(all)); }
  void Inset(const Insets& insets);
  // Grows by the given outward distances.
  void Outset(int all) { Inset(-Insets(all)); }
  void Outset(const Insets& outsets) { Inset(-outsets); }

  void Offset(int dx, int dy);
  void Offset(const Vector2d& d) { Offset(d.x(), d.y()); }
  void operator+=(const Vector2d& d) { Offset(d); }
  void operator-=(const Vector2d& d) { Offset(-d); }

  constexpr bool IsEmpty() const { return size_.IsEmpty(); }

  // Half-open: the right and bottom edges are outside.
  bool Contains(int px, int py) const {
    return px >= x() && px < right() && py >= y() && py < bottom();
  }
  bool Contains(const Point& p) const { return Contains(p.x(), p.y()); }
  // True when every point of |rect| lies in this one; an empty |rect| is
  // contained when its origin lies within the closed bounds.
  bool Contains(const Rect& rect) const;

  // Both rectangles must be non-empty to intersect.
  bool Intersects(const Rect& rect) const;

  // An empty result is (0, 0, 0, 0).
  void Intersect(const Rect& rect);
  // Ignores an empty side.
  void Union(const Rect& rect);
  // Bounding box of both, empty ones included.
  void UnionEvenIfEmpty(const Rect& rect);
  // Removes |rect| when what remains is a rectangle; otherwise keeps the
  // bounding box of the remainder, which is this rectangle unchanged.
  void Subtract(const Rect& rect);

  // True when the two rectangles lie side by side along a whole edge: the
  // same top and height with one's right at the other's left, or the same
  // left and width with one's bottom at the other's top.
  bool SharesEdgeWith(const Rect& rect) const;

  // Shrinks to at most |size| (per axis), keeping the centre (rounded to the
  // left and top).
  void ClampToCenteredSize(const Size& size);

  // The city-block distance from the point to the nearest point of the
  // closed rectangle; 0 inside. Saturates.
  int ManhattanDistanceToPoint(const Point& point) const;
  // The city-block distance between the closest points of the two
  // rectangles (right and bottom edges count as inside); saturates.
  int ManhattanInternalDistance(const Rect& rect) const;

  constexpr Point CenterPoint() const {
    return Point(x() + width() / 2, y() + height() / 2);
  }

  // "<x>,<y> <width>x<height>".
  std::string ToString() const;

  friend constexpr bool operator==(const Rect&, const Rect&) = default;

 private:
  Point origin_;
  Size size_;
};

inline Rect operator+(Rect r, const Vector2d& d) {
  r.Offset(d);
  return r;
}
inline Rect operator-(Rect r, const Vector2d& d) {
  r -= d;
  return r;
}

Rect IntersectRects(const Rect& a, const Rect& b);
Rect UnionRects(const Rect& a, const Rect& b);
Rect UnionRectsEvenIfEmpty(const Rect& a, const Rect& b);
Rect SubtractRects(const Rect& a, const Rect& b);

// The smallest rectangle holding both points (as a half-open span, so the
// larger corner lies on the right and bottom edges).
Rect BoundingRect(const Point& p1, const Point& p2);

// Scales each edge and rounds outward (enclosing), inward (enclosed) or to
// the nearest integer (rounded), saturating to the int range (NaN gives 0).
// A zero width or height stays zero; a scale of exactly 1 on both axes
// returns the rectangle unchanged.
Rect ScaleToEnclosingRect(const Rect& rect, float x_scale, float y_scale);
Rect ScaleToEnclosingRect(const Rect& rect, float scale);
Rect ScaleToEnclosedRect(const Rect& rect, float x_scale, float y_scale);
Rect ScaleToEnclosedRect(const Rect& rect, float scale);
Rect ScaleToRoundedRect(const Rect& rect, float x_scale, float y_scale);
Rect ScaleToRoundedRect(const Rect& rect, float scale);

std::ostream& operator<<(std::ostream& os, const Rect& rect);

}  // namespace gfx

#endif  // GFX_GEOMETRY_RECT_H_
