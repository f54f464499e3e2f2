/*
 * Bounds a filtered render pass quad in its target by growing, mapping, then clipping its rect.
 */
#include "zell_common/display/filter_damage.h"

#include "base/check.h"
#include "lamc/base/math_util.h"
#include "zell_common/quads/shared_quad_state.h"

namespace zell {

gfx::Rect GetExpandedRectWithPixelMovingForegroundFilter(const DrawQuad& rpdq,
                                                         const lamc::FilterOperations& filters) {
  CHECK(rpdq.material == DrawQuad::Material::kCompositorRenderPass ||
        rpdq.material == DrawQuad::Material::kAggregatedRenderPass)
      << "not a render pass quad";
  const SharedQuadState* state = rpdq.shared_quad_state;
  CHECK(state);
  const gfx::Rect expanded = filters.MapRect(rpdq.rect);
  // Mapping after the expansion scales it too: under a 2x scale, 10 pixels of growth become 20 in
  // the target.
  gfx::Rect in_target =
      lamc::MathUtil::MapEnclosingClippedRect(state->quad_to_target_transform, expanded);
  // Clipping comes last so that it also cuts the area the filters added.
  if (state->clip_rect)
    in_target.Intersect(*state->clip_rect);
  return in_target;
}

}  // namespace zell
