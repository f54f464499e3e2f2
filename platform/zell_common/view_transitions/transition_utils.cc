/*
 * Helpers for render passes: one multiplies the opacities along the chain of passes that draw a
 * given pass, the other copies a pass without the quads a callback picks out. Both read their
 * input and leave it unchanged.
 */
#include "zell_common/view_transitions/transition_utils.h"

#include "base/check.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"

namespace zell {

float TransitionUtils::ComputeAccumulatedOpacity(const CompositorRenderPassList& render_passes,
                                                 CompositorRenderPassId id) {
  float opacity = 1.f;
  // A pass is drawn only by a later pass, so the walk moves forward and
  // ends even for malformed lists that draw a pass twice or in a cycle.
  size_t index = 0;
  // If no pass has this id, index ends at the list size, the walk below is skipped and the result
  // is 1.
  for (; index < render_passes.size(); ++index) {
    if (render_passes[index]->id == id)
      break;
  }
  while (index < render_passes.size()) {
    const CompositorRenderPassId current = render_passes[index]->id;
    size_t parent = index + 1;
    const DrawQuad* drawing_quad = nullptr;
    for (; parent < render_passes.size() && !drawing_quad; ++parent) {
      for (const DrawQuad* quad : render_passes[parent]->quad_list) {
        if (quad->material == DrawQuad::Material::kCompositorRenderPass &&
            CompositorRenderPassDrawQuad::MaterialCast(quad)->render_pass_id == current) {
          // The first quad found decides the parent; later quads that draw the same pass are not
          // counted.
          drawing_quad = quad;
          break;
        }
      }
    }
    if (!drawing_quad)
      break;
    // Two nested draws at opacity 0.5 and 0.5 give 0.25.
    opacity *= drawing_quad->shared_quad_state->opacity;
    // The loop advances parent once more after a match: found at 2, it ends at 3, so the match is
    // parent - 1.
    index = parent - 1;
  }
  return opacity;
}

std::unique_ptr<CompositorRenderPass> TransitionUtils::CopyPassWithQuadFiltering(
    const CompositorRenderPass& source,
    const FilterCallback& filter) {
  std::unique_ptr<CompositorRenderPass> copy = source.Copy(source.id);
  const SharedQuadState* copied_from = nullptr;
  const SharedQuadState* last_copy = nullptr;
  for (const DrawQuad* quad : source.quad_list) {
    // True from the filter leaves the quad out of the copy.
    if (filter.Run(*quad, *copy))
      continue;
    // The filter is handed the copy and may have appended a state of its own. The quad's state is
    // then copied again, so that it is the last in the list when the quad is appended; otherwise
    // consecutive quads with the same state share one copy.
    const bool state_is_latest = !copy->shared_quad_state_list.empty() &&
                                 copy->shared_quad_state_list.back() == last_copy;
    if (quad->shared_quad_state != copied_from || !state_is_latest) {
      last_copy = copy->CopyAndAppendSharedQuadState(quad->shared_quad_state);
      copied_from = quad->shared_quad_state;
    }
    copy->CopyFromAndAppendDrawQuad(quad);
  }
  return copy;
}

}  // namespace zell
