/*
 * Defines a 3D float displacement as a value type, following the pattern of the 2D float vector:
 * methods change the object in place, and the free operators and functions return new vectors.
 * Squared length is returned as double, while the dot product is narrowed to float.
 */
#ifndef GFX_GEOMETRY_VECTOR3D_F_H_
#define GFX_GEOMETRY_VECTOR3D_F_H_

#include <iosfwd>
#include <string>

#include "gfx/geometry/vector2d_f.h"

namespace gfx {

class Vector3dF {
 public:
  constexpr Vector3dF() = default;
  constexpr Vector3dF(float x, float y, float z) : x_(x), y_(y), z_(z) {}
  // z_ keeps its default of 0, so the vector lies in the z = 0 plane. Being explicit, this
  // prevents a 2D vector from silently becoming a 3D one.
  constexpr explicit Vector3dF(const Vector2dF& v) : x_(v.x()), y_(v.y()) {}

  constexpr float x() const { return x_; }
  constexpr float y() const { return y_; }
  constexpr float z() const { return z_; }
  void set_x(float x) { x_ = x; }
  void set_y(float y) { y_ = y; }
  void set_z(float z) { z_ = z; }

  constexpr bool IsZero() const { return x_ == 0 && y_ == 0 && z_ == 0; }

  void Add(const Vector3dF& o) {
    x_ += o.x_;
    y_ += o.y_;
    z_ += o.z_;
  }
  void Subtract(const Vector3dF& o) {
    x_ -= o.x_;
    y_ -= o.y_;
    z_ -= o.z_;
  }
  void operator+=(const Vector3dF& o) { Add(o); }
  void operator-=(const Vector3dF& o) { Subtract(o); }

  double LengthSquared() const;
  float Length() const;

  // Uniform scaling forwards to the three-factor overload, so both share one implementation.
  void Scale(float s) { Scale(s, s, s); }
  void Scale(float x_scale, float y_scale, float z_scale) {
    x_ *= x_scale;
    y_ *= y_scale;
    z_ *= z_scale;
  }

  // This becomes this x other.
  void Cross(const Vector3dF& other);

  // False (and *out untouched) for a vector too short to normalise.
  bool GetNormalized(Vector3dF* out) const;

  std::string ToString() const;

  // Exact comparison: rounding differences count as unequal, 0 equals -0, and NaN equals nothing.
  friend constexpr bool operator==(const Vector3dF&, const Vector3dF&) = default;

 private:
  float x_ = 0;
  float y_ = 0;
  float z_ = 0;
};

// Negating a zero component gives -0, which still compares equal to 0.
inline constexpr Vector3dF operator-(const Vector3dF& v) {
  return Vector3dF(-v.x(), -v.y(), -v.z());
}
inline Vector3dF operator+(Vector3dF a, const Vector3dF& b) {
  a.Add(b);
  return a;
}
inline Vector3dF operator-(Vector3dF a, const Vector3dF& b) {
  a.Subtract(b);
  return a;
}

float DotProduct(const Vector3dF& a, const Vector3dF& b);
// Order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them flips the sign.
// Parallel vectors give zero, up to rounding, so check before normalizing the result.
Vector3dF CrossProduct(const Vector3dF& a, const Vector3dF& b);
Vector3dF ScaleVector3d(const Vector3dF& v, float x_scale, float y_scale, float z_scale);
inline Vector3dF ScaleVector3d(const Vector3dF& v, float scale) {
  return ScaleVector3d(v, scale, scale, scale);
}

std::ostream& operator<<(std::ostream& os, const Vector3dF& v);

}  // namespace gfx

#endif  // GFX_GEOMETRY_VECTOR3D_F_H_
