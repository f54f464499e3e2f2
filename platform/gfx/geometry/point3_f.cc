#include "gfx/geometry/point3_f.h"

#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

double Point3F::SquaredDistanceTo(const Point3F& other) const {
  const double dx = static_cast<double>(x_) - other.x_;
  const double dy = static_cast<double>(y_) - other.y_;
  const double dz = static_cast<double>(z_) - other.z_;
  return dx * dx + dy * dy + dz * dz;
}

std::string Point3F::ToString() const {
  return base::StringPrintf("%g,%g,%g", x_, y_, z_);
}

std::ostream& operator<<(std::ostream& os, const Point3F& p) {
  return os << p.ToString();
}

}  // namespace gfx
