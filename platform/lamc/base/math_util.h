#ifndef LAMC_BASE_MATH_UTIL_H_
#define LAMC_BASE_MATH_UTIL_H_

#include <string_view>

#include "base/trace_event/traced_value.h"
#include "gfx/geometry/point3_f.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/quad_f.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/size_f.h"
#include "gfx/geometry/transform.h"
#include "gfx/geometry/vector2d_f.h"

namespace lamc {

// Mapping of rectangles and quads of the z = 0 plane through transforms that
// may carry perspective. "Clipped" mappings keep only the part in front of
// the eye (homogeneous w above a tiny fraction of the largest corner w);
// where an edge crosses the eye plane its image runs off towards infinity,
// and the coordinates saturate (half the float range for float results, the
// int range for integer ones).
class MathUtil {
 public:
  MathUtil() = delete;

  // Trace forms: rects and sizes as arrays [x, y, width, height] and
  // [width, height], points and vectors as [x, y], transforms as their 16
  // entries row by row, rounded rects as {"rect": [...], "radii": [8 values,
  // upper left first, clockwise]}.
  static void AddToTracedValue(std::string_view name, const gfx::Rect& rect,
                               base::trace_event::TracedValue* res);
  static void AddToTracedValue(std::string_view name, const gfx::RectF& rect,
                               base::trace_event::TracedValue* res);
  static void AddToTracedValue(std::string_view name, const gfx::Size& size,
                               base::trace_event::TracedValue* res);
  static void AddToTracedValue(std::string_view name, const gfx::SizeF& size,
                               base::trace_event::TracedValue* res);
  static void AddToTracedValue(std::string_view name, const gfx::PointF& point,
                               base::trace_event::TracedValue* res);
  static void AddToTracedValue(std::string_view name, const gfx::Vector2dF& vector,
                               base::trace_event::TracedValue* res);
  static void AddToTracedValue(std::string_view name, const gfx::Transform& transform,
                               base::trace_event::TracedValue* res);
  static void AddToTracedValue(std::string_view name, const gfx::RRectF& rrect,
                               base::trace_event::TracedValue* res);

  // The bounding box of the clipped image; empty when nothing lies in front.
  static gfx::RectF MapClippedRect(const gfx::Transform& transform, const gfx::RectF& rect);

  // The smallest integer rectangle enclosing the clipped image. Exact for
  // integer translations.
  static gfx::Rect MapEnclosingClippedRect(const gfx::Transform& transform, const gfx::Rect& rect);

  // The largest integer rectangle inside the image, for transforms that keep
  // axis-aligned rectangles axis-aligned (Preserves2dAxisAlignment). Edges
  // within 1e-6 of an integer are taken as that integer, and the result
  // saturates at the int range. Empty when the transform does not preserve
  // axis alignment or the plane lies behind the eye.
  static gfx::Rect MapEnclosedRectWith2dAxisAlignedTransform(const gfx::Transform& transform,
                                                             const gfx::Rect& rect);

  // The smallest integer rectangle enclosing the projection of |rect| through
  // |transform|: each corner is moved along the z axis onto the plane that
  // the transform maps to z = 0, so an inverse transform carries rectangles
  // back into the plane they came from. When a corner cannot be projected
  // (the plane is seen edge-on, or a corner lies behind the eye), the result
  // is the whole integer plane.
  static gfx::Rect ProjectEnclosingClippedRect(const gfx::Transform& transform,
                                               const gfx::Rect& rect);

  // MapEnclosingClippedRect, but edges within |error| of an integer are
  // taken as that integer.
  static gfx::Rect MapEnclosingClippedRectIgnoringError(const gfx::Transform& transform,
                                                        const gfx::Rect& rect,
                                                        float error);

  // Maps the quad's corners (z = 0) and clips the polygon against the eye
  // plane. Up to six points result, in the quad's order, projected to 3D;
  // none when the whole quad lies behind the eye.
  static void MapClippedQuad3d(const gfx::Transform& transform,
                               const gfx::QuadF& quad,
                               gfx::Point3F clipped_quad[6],
                               int* num_vertices_in_clipped_quad);
};

}  // namespace lamc

#endif  // LAMC_BASE_MATH_UTIL_H_
