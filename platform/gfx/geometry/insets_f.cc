#include "gfx/geometry/insets_f.h"

#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

std::string InsetsF::ToString() const {
  return base::StringPrintf("x:%g,%g y:%g,%g", left_, right_, top_, bottom_);
}

std::ostream& operator<<(std::ostream& os, const InsetsF& insets) {
  return os << insets.ToString();
}

}  // namespace gfx
