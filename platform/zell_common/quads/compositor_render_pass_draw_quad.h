#ifndef ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_DRAW_QUAD_H_

#include "zell_common/quads/compositor_render_pass_id.h"
#include "zell_common/quads/render_pass_draw_quad_internal.h"

namespace zell {

class CompositorRenderPassDrawQuad;
extern template class RenderPassDrawQuadWithId<CompositorRenderPassDrawQuad,
                                               CompositorRenderPassId>;

// Draws the output of another render pass of the same client frame, named by
// its compositor render pass id.
class CompositorRenderPassDrawQuad
    : public RenderPassDrawQuadWithId<CompositorRenderPassDrawQuad, CompositorRenderPassId> {
 public:
  static constexpr Material kMaterial = Material::kCompositorRenderPass;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_DRAW_QUAD_H_
