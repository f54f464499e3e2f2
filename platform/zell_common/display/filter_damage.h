#ifndef ZELL_COMMON_DISPLAY_FILTER_DAMAGE_H_
#define ZELL_COMMON_DISPLAY_FILTER_DAMAGE_H_

#include "gfx/geometry/rect.h"
#include "lamc/paint/filter_operations.h"
#include "zell_common/quads/draw_quad.h"

namespace zell {

// The area of the quad's target that the pass drawn by the render pass quad
// |rpdq| can reach once its foreground |filters| have moved its pixels: the
// quad's rect expanded by the filters (whose parameters are in the quad's
// space), mapped by the shared quad state's transform to the enclosing
// clipped rect, then cut to the state's clip rect when it has one.
gfx::Rect GetExpandedRectWithPixelMovingForegroundFilter(const DrawQuad& rpdq,
                                                         const lamc::FilterOperations& filters);

}  // namespace zell

#endif  // ZELL_COMMON_DISPLAY_FILTER_DAMAGE_H_
