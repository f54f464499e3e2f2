#ifndef GFX_GEOMETRY_POINT_H_
#define GFX_GEOMETRY_POINT_H_

#include <iosfwd>
#include <string>
#include <utility>

#include "base/numerics/clamped_math.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/vector2d.h"

namespace gfx {

// An integer point. Offsets saturate at the int range.
class Point {
 public:
  constexpr Point() = default;
  constexpr Point(int x, int y) : x_(x), y_(y) {}

  constexpr int x() const { return x_; }
  constexpr int y() const { return y_; }
  void set_x(int x) { x_ = x; }
  void set_y(int y) { y_ = y; }
  void SetPoint(int x, int y) {
    x_ = x;
    y_ = y;
  }

  void Offset(int dx, int dy) {
    x_ = base::ClampAdd(x_, dx);
    y_ = base::ClampAdd(y_, dy);
  }
  void operator+=(const Vector2d& v) { Offset(v.x(), v.y()); }
  void operator-=(const Vector2d& v) {
    x_ = base::ClampSub(x_, v.x());
    y_ = base::ClampSub(y_, v.y());
  }

  void SetToMin(const Point& other);
  void SetToMax(const Point& other);

  constexpr bool IsOrigin() const { return x_ == 0 && y_ == 0; }
  constexpr Vector2d OffsetFromOrigin() const { return Vector2d(x_, y_); }
  void Transpose() { std::swap(x_, y_); }

  std::string ToString() const;

  constexpr operator PointF() const {  // NOLINT: as the integer type widens
    return PointF(static_cast<float>(x_), static_cast<float>(y_));
  }

  friend constexpr bool operator==(const Point&, const Point&) = default;
  // Orders by y, then x, for use as a map key.
  friend constexpr bool operator<(const Point& a, const Point& b) {
    return a.y_ == b.y_ ? a.x_ < b.x_ : a.y_ < b.y_;
  }

 private:
  int x_ = 0;
  int y_ = 0;
};

inline Point operator+(Point p, const Vector2d& v) {
  p += v;
  return p;
}
inline Point operator-(Point p, const Vector2d& v) {
  p -= v;
  return p;
}
inline Vector2d operator-(const Point& a, const Point& b) {
  return Vector2d(base::ClampSub(a.x(), b.x()), base::ClampSub(a.y(), b.y()));
}
inline Point PointAtOffsetFromOrigin(const Vector2d& v) {
  return Point(v.x(), v.y());
}

std::ostream& operator<<(std::ostream& os, const Point& p);

}  // namespace gfx

#endif  // GFX_GEOMETRY_POINT_H_
