/*
 * Turns a quad of a client's frame into one of the aggregated frame, keeping the shared content
 * but not the pass id.
 */
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"

#include "base/check.h"

namespace zell {

void AggregatedRenderPassDrawQuad::SetFromCompositorQuad(const CompositorRenderPassDrawQuad& quad,
                                                         const SharedQuadState* shared_quad_state,
                                                         AggregatedRenderPassId id) {
  CHECK(id);
  CHECK(shared_quad_state);
  RenderPassDrawQuadInternal::operator=(quad);
  // Follows the assignment, which would otherwise put back the source's material and state
  // pointer.
  material = kMaterial;
  this->shared_quad_state = shared_quad_state;
  render_pass_id = id;
}

}  // namespace zell
