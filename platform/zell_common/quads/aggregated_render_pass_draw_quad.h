#ifndef ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_DRAW_QUAD_H_

#include "zell_common/quads/aggregated_render_pass_id.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/render_pass_draw_quad_internal.h"

namespace zell {

class AggregatedRenderPassDrawQuad;
extern template class RenderPassDrawQuadWithId<AggregatedRenderPassDrawQuad,
                                               AggregatedRenderPassId>;

// Draws the output of another render pass of the same aggregated frame.
class AggregatedRenderPassDrawQuad
    : public RenderPassDrawQuadWithId<AggregatedRenderPassDrawQuad, AggregatedRenderPassId> {
 public:
  static constexpr Material kMaterial = Material::kAggregatedRenderPass;
  // Every field, the bases' included, is trivially destructible: quad lists
  // need not run the destructor.
  using SkippableDestructor = AggregatedRenderPassDrawQuad;

  // The content of |quad| (its shared quad state replaced by
  // |shared_quad_state|) drawing the aggregated pass |id|.
  void SetFromCompositorQuad(const CompositorRenderPassDrawQuad& quad,
                             const SharedQuadState* shared_quad_state,
                             AggregatedRenderPassId id);
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_DRAW_QUAD_H_
