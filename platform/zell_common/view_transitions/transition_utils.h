#ifndef ZELL_COMMON_VIEW_TRANSITIONS_TRANSITION_UTILS_H_
#define ZELL_COMMON_VIEW_TRANSITIONS_TRANSITION_UTILS_H_

#include <memory>

#include "base/functional/callback.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/compositor_render_pass_id.h"
#include "zell_common/quads/draw_quad.h"

namespace zell {

// Helpers for frames that view transitions rewrite.
class TransitionUtils {
 public:
  // Given a quad of the source pass and the pass being built, answers
  // whether it has handled the quad itself (appending whatever stands in for
  // it); an unhandled quad is copied.
  using FilterCallback = base::RepeatingCallback<bool(const DrawQuad&, CompositorRenderPass&)>;

  TransitionUtils() = delete;

  // The opacity with which the pass |id| reaches the root: the product of
  // the opacities of the render pass quads that draw it, of those that draw
  // their pass, and so on, each pass's drawing quad searched in the passes
  // after it (the first found). 1 for a pass that no later pass draws (the
  // root, or an unknown id).
  static float ComputeAccumulatedOpacity(const CompositorRenderPassList& render_passes,
                                         CompositorRenderPassId id);

  // A copy of |source| (its fields, without copy requests) whose quads are
  // copies of the source's quads that |filter| did not handle, in order,
  // each with a copy of its shared quad state; a state is copied again
  // whenever something else was appended to the state list after its last
  // copy, so every quad points at the pass's latest state when it is
  // appended.
  static std::unique_ptr<CompositorRenderPass> CopyPassWithQuadFiltering(
      const CompositorRenderPass& source,
      const FilterCallback& filter);
};

}  // namespace zell

#endif  // ZELL_COMMON_VIEW_TRANSITIONS_TRANSITION_UTILS_H_
