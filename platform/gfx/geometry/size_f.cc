/*
 * Grows, combines, scales and prints floating-point sizes. Growth and scaling go through SetSize,
 * which clamps both extents again; the min and max operations write the fields directly.
 */
#include "gfx/geometry/size_f.h"

#include <algorithm>
#include <ostream>

#include "base/strings/stringprintf.h"

namespace gfx {

void SizeF::Enlarge(float grow_width, float grow_height) {
  SetSize(width_ + grow_width, height_ + grow_height);
}

// Both operands are already clamped, so the smaller extent needs no new clamp.
void SizeF::SetToMin(const SizeF& other) {
  width_ = std::min(width_, other.width_);
  height_ = std::min(height_, other.height_);
}

void SizeF::SetToMax(const SizeF& other) {
  width_ = std::max(width_, other.width_);
  height_ = std::max(height_, other.height_);
}

std::string SizeF::ToString() const {
  return base::StringPrintf("%gx%g", width_, height_);
}

SizeF ScaleSize(const SizeF& size, float x_scale, float y_scale) {
  SizeF r = size;
  r.Scale(x_scale, y_scale);
  return r;
}

std::ostream& operator<<(std::ostream& os, const SizeF& size) {
  return os << size.ToString();
}

}  // namespace gfx
