#ifndef GFX_GEOMETRY_KV_CONVERSIONS_H_
#define GFX_GEOMETRY_KV_CONVERSIONS_H_

#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/transform.h"
#include "kelvar/core/kv_m44.h"
#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/core/kv_rrect.h"

namespace gfx {

// Geometry between the graphics types and the 2D library's.
KvPoint PointFToKvPoint(const PointF& point);
KvRect RectToKvRect(const Rect& rect);
KvIRect RectToKvIRect(const Rect& rect);
KvRect RectFToKvRect(const RectF& rect);
RectF KvRectToRectF(const KvRect& rect);
// Corners in the same order (upper left, upper right, lower right, lower left).
KvRRect RRectFToKvRRect(const RRectF& rrect);

// The 3x3 matrix of a flattened transform: z dropped (third row and column
// ignored), perspective row kept.
KvMatrix TransformToFlattenedKvMatrix(const Transform& transform);
// All 16 entries.
KvM44 TransformToKvM44(const Transform& transform);

}  // namespace gfx

#endif  // GFX_GEOMETRY_KV_CONVERSIONS_H_
