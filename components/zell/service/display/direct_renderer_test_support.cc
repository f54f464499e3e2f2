/*
 * Lets tests install a current frame without running DrawFrame and ask the subclass whether a pass
 * has a backing.
 */
#include "components/zell/service/display/direct_renderer.h"

namespace zell {

void DirectRenderer::SetCurrentFrameForTesting(const DrawingFrame& frame) {
  current_frame_valid_ = true;
  current_frame_ = frame;
}

bool DirectRenderer::HasAllocatedResourcesForTesting(
    const AggregatedRenderPassId& render_pass_id) const {
  return IsRenderPassResourceAllocated(render_pass_id);
}

}  // namespace zell
