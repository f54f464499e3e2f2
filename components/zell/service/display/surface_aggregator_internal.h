#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_SURFACE_AGGREGATOR_INTERNAL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_SURFACE_AGGREGATOR_INTERNAL_H_

// Geometry shared by the aggregator's walks; for surface_aggregator*.cc only.

#include <cmath>

#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "lamc/base/math_util.h"
#include "zell_common/quads/surface_draw_quad.h"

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

// The scale from an embedded surface's content, `content_size` pixels, to
// the surface quad's space: the quad's size over the content's when it
// stretches the content (1 for empty content), otherwise the ratio of the
// two device scale factors; never 0, negative or not finite.
inline void ScaleToSurfaceQuad(const SurfaceDrawQuad& quad,
                               const gfx::Size& content_size,
                               float device_scale_ratio,
                               float* x_scale,
                               float* y_scale) {
  *x_scale = 1.0f;
  *y_scale = 1.0f;
  if (quad.stretch_content_to_fill_bounds) {
    if (content_size.width() > 0 && content_size.height() > 0) {
      *x_scale = static_cast<float>(quad.rect.width()) / content_size.width();
      *y_scale = static_cast<float>(quad.rect.height()) / content_size.height();
    }
  } else {
    *x_scale = *y_scale = device_scale_ratio;
  }
  *x_scale = SaneScale(*x_scale);
  *y_scale = SaneScale(*y_scale);
}

}  // namespace zell::aggregator_internal

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_SURFACE_AGGREGATOR_INTERNAL_H_
