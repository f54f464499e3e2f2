#ifndef GFX_GEOMETRY_POINT3_F_H_
#define GFX_GEOMETRY_POINT3_F_H_

#include <iosfwd>
#include <string>

#include "gfx/geometry/point_f.h"
#include "gfx/geometry/vector3d_f.h"

namespace gfx {

class Point3F {
 public:
  constexpr Point3F() = default;
  constexpr Point3F(float x, float y, float z) : x_(x), y_(y), z_(z) {}
  constexpr explicit Point3F(const PointF& p) : x_(p.x()), y_(p.y()) {}

  constexpr float x() const { return x_; }
  constexpr float y() const { return y_; }
  constexpr float z() const { return z_; }
  void set_x(float x) { x_ = x; }
  void set_y(float y) { y_ = y; }
  void set_z(float z) { z_ = z; }
  void SetPoint(float x, float y, float z) {
    x_ = x;
    y_ = y;
    z_ = z;
  }

  void Scale(float s) { Scale(s, s, s); }
  void Scale(float x_scale, float y_scale, float z_scale) {
    x_ *= x_scale;
    y_ *= y_scale;
    z_ *= z_scale;
  }

  void operator+=(const Vector3dF& v) {
    x_ += v.x();
    y_ += v.y();
    z_ += v.z();
  }
  void operator-=(const Vector3dF& v) {
    x_ -= v.x();
    y_ -= v.y();
    z_ -= v.z();
  }

  double SquaredDistanceTo(const Point3F& other) const;

  constexpr PointF AsPointF() const { return PointF(x_, y_); }
  constexpr Vector3dF OffsetFromOrigin() const { return Vector3dF(x_, y_, z_); }

  std::string ToString() const;

  friend constexpr bool operator==(const Point3F&, const Point3F&) = default;

 private:
  float x_ = 0;
  float y_ = 0;
  float z_ = 0;
};

inline Point3F operator+(Point3F p, const Vector3dF& v) {
  p += v;
  return p;
}
inline Point3F operator-(Point3F p, const Vector3dF& v) {
  p -= v;
  return p;
}
inline Vector3dF operator-(const Point3F& a, const Point3F& b) {
  return Vector3dF(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}

std::ostream& operator<<(std::ostream& os, const Point3F& p);

}  // namespace gfx

#endif  // GFX_GEOMETRY_POINT3_F_H_
