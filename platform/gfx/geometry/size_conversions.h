/*
 * Turns a floating-point size into an integer one, applying one rounding mode to width and height
 * separately. SizeF has already turned NaN and negatives into 0, so clamping matters only for
 * large extents.
 */
#ifndef GFX_GEOMETRY_SIZE_CONVERSIONS_H_
#define GFX_GEOMETRY_SIZE_CONVERSIONS_H_

#include "base/numerics/safe_conversions.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/size_f.h"

namespace gfx {

// Rounded and saturated to the int range.
inline Size ToFlooredSize(const SizeF& s) {
  return Size(base::ClampFloor(s.width()), base::ClampFloor(s.height()));
}
inline Size ToCeiledSize(const SizeF& s) {
  return Size(base::ClampCeil(s.width()), base::ClampCeil(s.height()));
}
inline Size ToRoundedSize(const SizeF& s) {
  return Size(base::ClampRound(s.width()), base::ClampRound(s.height()));
}

}  // namespace gfx

#endif  // GFX_GEOMETRY_SIZE_CONVERSIONS_H_
