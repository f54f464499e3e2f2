/*
 * A mutable pair of floats that keeps positions and displacements apart by type: subtracting two
 * points yields a Vector2dF, while adding a vector to a point yields a point. The compound
 * operators go through Offset, and the free operators take their point by value, change that copy
 * and return it. Values are neither clamped nor checked, so infinities and NaN pass through the
 * arithmetic.
 */
#ifndef GFX_GEOMETRY_POINT_F_H_
#define GFX_GEOMETRY_POINT_F_H_

#include <iosfwd>
#include <string>
#include <utility>

#include "gfx/geometry/vector2d_f.h"

namespace gfx {

class PointF {
 public:
  constexpr PointF() = default;
  constexpr PointF(float x, float y) : x_(x), y_(y) {}

  constexpr float x() const { return x_; }
  constexpr float y() const { return y_; }
  void set_x(float x) { x_ = x; }
  void set_y(float y) { y_ = y; }
  void SetPoint(float x, float y) {
    x_ = x;
    y_ = y;
  }

  void Offset(float dx, float dy) {
    x_ += dx;
    y_ += dy;
  }
  void operator+=(const Vector2dF& v) { Offset(v.x(), v.y()); }
  void operator-=(const Vector2dF& v) { Offset(-v.x(), -v.y()); }

  void SetToMin(const PointF& other);
  void SetToMax(const PointF& other);

  // Negative zero counts as zero here, since -0.0f == 0.
  constexpr bool IsOrigin() const { return x_ == 0 && y_ == 0; }
  constexpr Vector2dF OffsetFromOrigin() const { return Vector2dF(x_, y_); }

  void Scale(float scale) { Scale(scale, scale); }
  void Scale(float x_scale, float y_scale) {
    x_ *= x_scale;
    y_ *= y_scale;
  }
  void Transpose() { std::swap(x_, y_); }

  // Squared Euclidean distance, in double precision.
  double SquaredDistanceTo(const PointF& other) const;

  std::string ToString() const;

  friend constexpr bool operator==(const PointF&, const PointF&) = default;
  // Orders by y and looks at x only when y is equal, so (5, 1) comes before (1, 2). Keys of a
  // sorted container must not hold NaN, which would break the strict ordering.
  friend constexpr bool operator<(const PointF& a, const PointF& b) {
    return a.y_ == b.y_ ? a.x_ < b.x_ : a.y_ < b.y_;
  }

 private:
  float x_ = 0;
  float y_ = 0;
};

inline PointF operator+(PointF p, const Vector2dF& v) {
  p += v;
  return p;
}
inline PointF operator-(PointF p, const Vector2dF& v) {
  p -= v;
  return p;
}
inline Vector2dF operator-(const PointF& a, const PointF& b) {
  return Vector2dF(a.x() - b.x(), a.y() - b.y());
}
inline PointF PointAtOffsetFromOrigin(const Vector2dF& v) {
  return PointF(v.x(), v.y());
}

PointF ScalePoint(const PointF& p, float x_scale, float y_scale);
inline PointF ScalePoint(const PointF& p, float scale) {
  return ScalePoint(p, scale, scale);
}

std::ostream& operator<<(std::ostream& os, const PointF& p);

}  // namespace gfx

#endif  // GFX_GEOMETRY_POINT_F_H_
