#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_SURFACE_AGGREGATOR_INTERNAL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_SURFACE_AGGREGATOR_INTERNAL_H_

// Geometry shared by the aggregator's walks; for surface_aggregator*.cc only.

#include <cmath>

#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "lamc/base/math_util.h"

namespace zell::aggregator_internal {

// `rect` mapped by a transform that keeps axis alignment, as the largest
// integer rectangle inside the image.
inline gfx::Rect MapEnclosed(const gfx::Transform& transform, const gfx::Rect& rect) {
  if (transform.IsIdentity())
    return rect;
  return lamc::MathUtil::MapEnclosedRectWith2dAxisAlignedTransform(transform, rect);
}

// A scale factor that is a finite positive number, or 1.
inline float SaneScale(float scale) {
  return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

}  // namespace zell::aggregator_internal

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_SURFACE_AGGREGATOR_INTERNAL_H_
