/*
 * Provides area, growth, per-axis min and max, and scaling for integer sizes, with overflow
 * handled explicitly. GetArea stops the program when the product does not fit an int, while
 * GetCheckedArea hands the invalid state to the caller. The scaling functions differ in the
 * rounding step they pass to one shared template.
 */
#include "gfx/geometry/size.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "base/check.h"
#include "base/numerics/clamped_math.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/stringprintf.h"

namespace gfx {

int Size::GetArea() const {
  int area = 0;
  // A 50000x50000 size has an area of 2.5 billion, above the int maximum of 2147483647, and fails
  // here.
  CHECK(GetCheckedArea().AssignIfValid(&area)) << "area of " << ToString() << " overflows";
  return area;
}

base::CheckedNumeric<int> Size::GetCheckedArea() const {
  base::CheckedNumeric<int> area = width_;
  // The multiplication happens in the checked type, so overflow is recorded in the result instead
  // of being undefined behaviour.
  area *= height_;
  return area;
}

void Size::Enlarge(int grow_width, int grow_height) {
  SetSize(base::ClampAdd(width_, grow_width), base::ClampAdd(height_, grow_height));
}

void Size::SetToMin(const Size& other) {
  width_ = std::min(width_, other.width_);
  height_ = std::min(height_, other.height_);
}

void Size::SetToMax(const Size& other) {
  width_ = std::max(width_, other.width_);
  height_ = std::max(height_, other.height_);
}

std::string Size::ToString() const {
  return base::StringPrintf("%dx%d", width_, height_);
}

namespace {

template <typename Round>
Size ScaleAndRound(const Size& size, float x_scale, float y_scale, Round round) {
  // Skipping the float round trip keeps large extents exact: 16777217 would otherwise come back as
  // 16777216.
  if (x_scale == 1.0f && y_scale == 1.0f)
    return size;
  // Rounding precedes the cast, which clamps products beyond the int range. An extent of 5 scaled
  // by 1.5 is 7.5, giving 8 when ceiled, 7 when floored and 8 when rounded.
  return Size(base::saturated_cast<int>(round(static_cast<float>(size.width()) * x_scale)),
              base::saturated_cast<int>(round(static_cast<float>(size.height()) * y_scale)));
}

}  // namespace

Size ScaleToCeiledSize(const Size& size, float x_scale, float y_scale) {
  return ScaleAndRound(size, x_scale, y_scale, [](float v) { return std::ceil(v); });
}
Size ScaleToCeiledSize(const Size& size, float scale) {
  return ScaleToCeiledSize(size, scale, scale);
}
Size ScaleToFlooredSize(const Size& size, float x_scale, float y_scale) {
  return ScaleAndRound(size, x_scale, y_scale, [](float v) { return std::floor(v); });
}
Size ScaleToFlooredSize(const Size& size, float scale) {
  return ScaleToFlooredSize(size, scale, scale);
}
Size ScaleToRoundedSize(const Size& size, float x_scale, float y_scale) {
  return ScaleAndRound(size, x_scale, y_scale, [](float v) { return std::round(v); });
}
Size ScaleToRoundedSize(const Size& size, float scale) {
  return ScaleToRoundedSize(size, scale, scale);
}

std::ostream& operator<<(std::ostream& os, const Size& size) {
  return os << size.ToString();
}

}  // namespace gfx
