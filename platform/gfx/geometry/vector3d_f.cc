/*
 * Implements the 3D float vector's lengths, products, normalization and text form. Intermediate
 * results are kept in double and narrowed at the end, and the free functions copy an operand and
 * apply the in-place method.
 */
#include "gfx/geometry/vector3d_f.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

double Vector3dF::LengthSquared() const {
  return static_cast<double>(x_) * x_ + static_cast<double>(y_) * y_ +
         static_cast<double>(z_) * z_;
}

float Vector3dF::Length() const {
  // Even the largest float squared is about 1e77, well within double, so a plain square root needs
  // no rescaling.
  return static_cast<float>(std::sqrt(LengthSquared()));
}

void Vector3dF::Cross(const Vector3dF& o) {
  // All three results are computed before any is stored, since each needs the old components. This
  // also lets o be this same vector, which gives zero for finite components.
  const double x = static_cast<double>(y_) * o.z_ - static_cast<double>(z_) * o.y_;
  const double y = static_cast<double>(z_) * o.x_ - static_cast<double>(x_) * o.z_;
  const double z = static_cast<double>(x_) * o.y_ - static_cast<double>(y_) * o.x_;
  x_ = static_cast<float>(x);
  y_ = static_cast<float>(y);
  z_ = static_cast<float>(z);
}

bool Vector3dF::GetNormalized(Vector3dF* out) const {
  const double length_squared = LengthSquared();
  // Below this the reciprocal of the length is not a usable float.
  if (!(length_squared > std::numeric_limits<double>::epsilon() *
                             std::numeric_limits<double>::epsilon()) ||
      !std::isfinite(length_squared))
    return false;
  // For (3, 0, 4) the squared length is 25 and inv is 0.2, giving (0.6, 0, 0.8). The negated
  // comparison above also turns NaN away, so the root here is finite and nonzero.
  const double inv = 1.0 / std::sqrt(length_squared);
  *out = Vector3dF(static_cast<float>(x_ * inv), static_cast<float>(y_ * inv),
                   static_cast<float>(z_ * inv));
  return true;
}

std::string Vector3dF::ToString() const {
  return base::StringPrintf("[%g %g %g]", x_, y_, z_);
}

float DotProduct(const Vector3dF& a, const Vector3dF& b) {
  // The sum is formed in double and rounded to float once, so large terms that cancel lose less.
  return static_cast<float>(static_cast<double>(a.x()) * b.x() +
                            static_cast<double>(a.y()) * b.y() +
                            static_cast<double>(a.z()) * b.z());
}

Vector3dF CrossProduct(const Vector3dF& a, const Vector3dF& b) {
  Vector3dF r = a;
  r.Cross(b);
  return r;
}

Vector3dF ScaleVector3d(const Vector3dF& v, float x_scale, float y_scale, float z_scale) {
  Vector3dF r = v;
  r.Scale(x_scale, y_scale, z_scale);
  return r;
}

std::ostream& operator<<(std::ostream& os, const Vector3dF& v) {
  return os << v.ToString();
}

}  // namespace gfx
