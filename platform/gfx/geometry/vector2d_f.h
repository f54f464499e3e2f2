/*
 * Defines a float 2D displacement as a plain value type with in-place arithmetic. The free
 * operators work on a by-value copy and reuse those methods, leaving their operands unchanged.
 * Lengths, products and printing are only declared here. Unlike the integer vector, nothing is
 * clamped, so results follow ordinary float rules.
 */
#ifndef GFX_GEOMETRY_VECTOR2D_F_H_
#define GFX_GEOMETRY_VECTOR2D_F_H_

#include <iosfwd>
#include <string>
#include <utility>

namespace gfx {

// A floating-point displacement.
class Vector2dF {
 public:
  constexpr Vector2dF() = default;
  constexpr Vector2dF(float x, float y) : x_(x), y_(y) {}

  constexpr float x() const { return x_; }
  constexpr float y() const { return y_; }
  void set_x(float x) { x_ = x; }
  void set_y(float y) { y_ = y; }

  // Exact test: negative zero counts as zero, while a tiny nonzero component or a NaN doesn't.
  constexpr bool IsZero() const { return x_ == 0 && y_ == 0; }

  void Add(const Vector2dF& other) {
    x_ += other.x_;
    y_ += other.y_;
  }
  void Subtract(const Vector2dF& other) {
    x_ -= other.x_;
    y_ -= other.y_;
  }
  void operator+=(const Vector2dF& other) { Add(other); }
  void operator-=(const Vector2dF& other) { Subtract(other); }

  void SetToMin(const Vector2dF& other);
  void SetToMax(const Vector2dF& other);

  // Computed in double precision.
  double LengthSquared() const;
  float Length() const;

  void Scale(float scale) { Scale(scale, scale); }
  // Zero and negative factors are accepted; a negative one flips its axis, so (2, 3) scaled by
  // (-1, 2) becomes (-2, 6).
  void Scale(float x_scale, float y_scale) {
    x_ *= x_scale;
    y_ *= y_scale;
  }
  void Transpose() { std::swap(x_, y_); }

  std::string ToString() const;

  // Compares components exactly, with no tolerance. A vector holding NaN isn't equal to itself.
  friend constexpr bool operator==(const Vector2dF&, const Vector2dF&) = default;

 private:
  float x_ = 0;
  float y_ = 0;
};

inline constexpr Vector2dF operator-(const Vector2dF& v) {
  return Vector2dF(-v.x(), -v.y());
}
inline Vector2dF operator+(Vector2dF a, const Vector2dF& b) {
  a.Add(b);
  return a;
}
inline Vector2dF operator-(Vector2dF a, const Vector2dF& b) {
  a.Subtract(b);
  return a;
}

// Both in double precision.
double DotProduct(const Vector2dF& a, const Vector2dF& b);
// Returns a scalar, the z component of the 3D cross product of the two vectors taken at z = 0.
double CrossProduct(const Vector2dF& a, const Vector2dF& b);

Vector2dF ScaleVector2d(const Vector2dF& v, float x_scale, float y_scale);
inline Vector2dF ScaleVector2d(const Vector2dF& v, float scale) {
  return ScaleVector2d(v, scale, scale);
}

std::ostream& operator<<(std::ostream& os, const Vector2dF& v);

}  // namespace gfx

#endif  // GFX_GEOMETRY_VECTOR2D_F_H_
