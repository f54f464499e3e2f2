/*
 * Gives tests read access to the bitmap kept for a render pass.
 */
#include "components/zell/service/display/software_renderer.h"

namespace zell {

const KvBitmap* SoftwareRenderer::GetRenderPassBitmapForTesting(
    AggregatedRenderPassId render_pass_id) const {
  return FindRenderPassBitmap(render_pass_id);
}

}  // namespace zell
