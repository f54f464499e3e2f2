#include "gfx/geometry/point.h"

#include <algorithm>
#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

void Point::SetToMin(const Point& other) {
  x_ = std::min(x_, other.x_);
  y_ = std::min(y_, other.y_);
}

void Point::SetToMax(const Point& other) {
  x_ = std::max(x_, other.x_);
  y_ = std::max(y_, other.y_);
}

std::string Point::ToString() const {
  return base::StringPrintf("%d,%d", x_, y_);
}

std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << p.ToString();
}

}  // namespace gfx
