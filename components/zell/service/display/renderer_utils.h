#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_RENDERER_UTILS_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_RENDERER_UTILS_H_

#include "components/zell/service/service_export.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/transform.h"
#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/core/kv_rrect.h"

// Conversions between the geometry types of the compositor and those of the
// 2D library, shared by the renderers.
namespace zell {

// The 2D part of `transform` (rows and columns x, y and w; z dropped).
ZELL_SERVICE_EXPORT KvMatrix TransformToFlattenedKvMatrix(const gfx::Transform& transform);
ZELL_SERVICE_EXPORT KvRect RectFToKvRect(const gfx::RectF& rect);
ZELL_SERVICE_EXPORT KvRect RectToKvRect(const gfx::Rect& rect);
ZELL_SERVICE_EXPORT KvIRect RectToKvIRect(const gfx::Rect& rect);
ZELL_SERVICE_EXPORT gfx::Rect KvIRectToRect(const KvIRect& rect);
ZELL_SERVICE_EXPORT gfx::RectF KvRectToRectF(const KvRect& rect);
ZELL_SERVICE_EXPORT KvRRect RRectFToKvRRect(const gfx::RRectF& rrect);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_RENDERER_UTILS_H_
