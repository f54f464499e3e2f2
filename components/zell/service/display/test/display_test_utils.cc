/*
 * Builds a ready-made compositor frame and keeps a log of display callbacks for tests to compare.
 * SolidFrame assembles pass, shared quad state and quad from the inside out, then moves the pass
 * into the frame builder. The client's callbacks just append to or count in public fields, which
 * nothing here resets.
 */
#include "components/zell/service/display/test/display_test_utils.h"

#include <optional>
#include <utility>

#include "gfx/geometry/transform.h"
#include "gfx/geometry/mask_filter_info.h"
#include "kelvar/core/kv_blend_mode.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {

CompositorFrame SolidFrame(const gfx::Size& size, KvColor4f color, uint32_t frame_token) {
  auto pass = CompositorRenderPass::Create();
  pass->SetNew(CompositorRenderPassId::FromUnsafeValue(1), gfx::Rect(size), gfx::Rect(size),
               gfx::Transform());
  // The pass owns this state and the quad points to it, so both are made before the pass is moved
  // away.
  SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
  state->SetAll(gfx::Transform(), gfx::Rect(size), gfx::Rect(size), gfx::MaskFilterInfo(),
                std::nullopt, true, 1.0f, KvBlendMode::kSrcOver, 0, false);
  pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(state, gfx::Rect(size),
                                                              gfx::Rect(size), color, false);
  return CompositorFrameBuilder().AddRenderPass(std::move(pass)).SetFrameToken(frame_token).Build();
}

void RecordingDisplayClient::DisplayOutputSurfaceLost() {
  ++lost;
}

void RecordingDisplayClient::DisplayWillDrawAndSwap(bool will_draw_and_swap,
                                                    AggregatedRenderPassList* render_passes) {
  will_draw.push_back(will_draw_and_swap);
  // The root pass is last in the list. Skipped draws add no damage, so decisions true, false, true
  // over non-empty lists give three will_draw entries but two root_damage entries, and indexes
  // need not match.
  if (will_draw_and_swap && render_passes && !render_passes->empty())
    root_damage.push_back(render_passes->back()->damage_rect);
}

void RecordingDisplayClient::DisplayDidDrawAndSwap() {
  ++did_draw;
}

base::TimeDelta RecordingDisplayClient::GetPreferredFrameIntervalForFrameSinkId(
    const FrameSinkId&,
    wirram::CompositorFrameSinkType*) {
  return base::TimeDelta();
}

}  // namespace zell
