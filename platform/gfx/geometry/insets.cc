/*
 * Does saturating arithmetic on the four edge distances and formats them as text.
 */
#include "gfx/geometry/insets.h"

#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

// Each edge saturates by itself, so one at the int limit does not disturb the other three.
void Insets::operator+=(const Insets& o) {
  top_ = base::ClampAdd(top_, o.top_);
  left_ = base::ClampAdd(left_, o.left_);
  bottom_ = base::ClampAdd(bottom_, o.bottom_);
  right_ = base::ClampAdd(right_, o.right_);
}

void Insets::operator-=(const Insets& o) {
  top_ = base::ClampSub(top_, o.top_);
  left_ = base::ClampSub(left_, o.left_);
  bottom_ = base::ClampSub(bottom_, o.bottom_);
  right_ = base::ClampSub(right_, o.right_);
}

// Clamped negation turns the lowest int into the highest instead of overflowing.
Insets Insets::operator-() const {
  return Insets(-base::MakeClampedNum(top_), -base::MakeClampedNum(left_),
                -base::MakeClampedNum(bottom_), -base::MakeClampedNum(right_));
}

// Prints by axis, left and right before top and bottom, unlike the argument order of TLBR.
std::string Insets::ToString() const {
  return base::StringPrintf("x:%d,%d y:%d,%d", left_, right_, top_, bottom_);
}

std::ostream& operator<<(std::ostream& os, const Insets& insets) {
  return os << insets.ToString();
}

}  // namespace gfx
