/*
 * Checks pass rewriting, filter damage and bitmap ids on small hand-built data, without drawing
 * anything. The builders are used in a fixed order: a pass is made, a shared state is appended to
 * it, and quads are then appended that point at that state. The passes own their states and quads,
 * so the raw pointers the builders return are good only while the pass lives. The opacity test
 * puts its passes in a list with the drawn pass before the one that draws it, because the walk
 * looks only at later passes.
 */
#include "zell_common/view_transitions/transition_utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "zell_common/display/filter_damage.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/resources/shared_bitmap.h"

namespace zell {
namespace {

CompositorRenderPassId PassId(uint64_t value) {
  return CompositorRenderPassId::FromUnsafeValue(value);
}

std::unique_ptr<CompositorRenderPass> MakePass(uint64_t id) {
  auto pass = CompositorRenderPass::Create();
  pass->SetNew(PassId(id), gfx::Rect(100, 100), gfx::Rect(), gfx::Transform());
  return pass;
}

SharedQuadState* AddState(CompositorRenderPass* pass, float opacity) {
  SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
  state->opacity = opacity;
  state->quad_layer_rect = gfx::Rect(100, 100);
  return state;
}

// The quad covers 10x10 at the origin, the size the filter damage numbers start from. The drawn
// pass is named by id alone and need not exist: the filter damage test passes 2 without making
// such a pass.
CompositorRenderPassDrawQuad* AddPassQuad(CompositorRenderPass* pass,
                                          const SharedQuadState* state,
                                          uint64_t drawn) {
  auto* quad = pass->CreateAndAppendDrawQuad<CompositorRenderPassDrawQuad>();
  quad->SetNew(state, gfx::Rect(10, 10), gfx::Rect(10, 10), PassId(drawn), kInvalidResourceId,
               gfx::RectF(), gfx::Size(), gfx::Vector2dF(1, 1), gfx::PointF(), gfx::RectF(10, 10),
               false, 1.f);
  return quad;
}

// The tests' filter tells the solid quads apart by their x.
void AddSolid(CompositorRenderPass* pass, const SharedQuadState* state, int x) {
  pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(
      state, gfx::Rect(x, 0, 5, 5), gfx::Rect(x, 0, 5, 5), KvColors::kRed, false);
}

TEST(TransitionUtilsTest, AccumulatedOpacityFollowsTheDrawingChain) {
  // 1 is drawn by 2 at 0.5; 2 by the root 3 at 0.4 (and again, later, by a
  // quad the walk never reaches).
  CompositorRenderPassList passes;
  passes.push_back(MakePass(1));
  passes.push_back(MakePass(2));
  // The state is built as an argument, so it is in the pass before the quad that points at it is
  // appended.
  AddPassQuad(passes.back().get(), AddState(passes.back().get(), 0.5f), 1);
  passes.push_back(MakePass(3));
  AddPassQuad(passes.back().get(), AddState(passes.back().get(), 0.4f), 2);
  AddPassQuad(passes.back().get(), AddState(passes.back().get(), 0.1f), 2);

  // Pass 1 gets 0.5 * 0.4 = 0.2. Had the walk taken the last quad that draws pass 2, the result
  // would be 0.5 * 0.1 = 0.05.
  EXPECT_FLOAT_EQ(TransitionUtils::ComputeAccumulatedOpacity(passes, PassId(1)), 0.2f);
  EXPECT_FLOAT_EQ(TransitionUtils::ComputeAccumulatedOpacity(passes, PassId(2)), 0.4f);
  EXPECT_FLOAT_EQ(TransitionUtils::ComputeAccumulatedOpacity(passes, PassId(3)), 1.f);
  EXPECT_FLOAT_EQ(TransitionUtils::ComputeAccumulatedOpacity(passes, PassId(42)), 1.f);
}

TEST(TransitionUtilsTest, CopyWithFilteringSkipsHandledQuadsAndKeepsStatesLatest) {
  auto source = MakePass(7);
  source->has_per_quad_damage = true;
  const SharedQuadState* state = AddState(source.get(), 0.75f);
  AddSolid(source.get(), state, 0);
  AddSolid(source.get(), state, 10);  // handled: replaced by the filter
  AddSolid(source.get(), state, 20);

  int calls = 0;
  // The counter is bound as a pointer because the lambda captures nothing; it has to outlive the
  // filter, which it does as an earlier local.
  auto filter = base::BindRepeating(
      [](int* calls, const DrawQuad& quad, CompositorRenderPass& pass) {
        ++*calls;
        if (quad.rect.x() != 10)
          return false;
        // Appending a state here is what makes the copied source state stop being the latest one,
        // forcing a second copy for the quad at x = 20.
        SharedQuadState* own = pass.CreateAndAppendSharedQuadState();
        own->opacity = 0.25f;
        pass.CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(
            own, quad.rect, quad.visible_rect, KvColors::kBlue, false);
        return true;
      },
      &calls);
  std::unique_ptr<CompositorRenderPass> copy =
      TransitionUtils::CopyPassWithQuadFiltering(*source, filter);

  // The filter is asked once per source quad, the handled one included.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(copy->id, PassId(7));
  EXPECT_TRUE(copy->has_per_quad_damage);
  ASSERT_EQ(copy->quad_list.size(), 3u);
  ASSERT_EQ(copy->shared_quad_state_list.size(), 3u);
  std::vector<float> opacities;
  std::vector<KvColor4f> colors;
  for (const DrawQuad* quad : copy->quad_list) {
    opacities.push_back(quad->shared_quad_state->opacity);
    colors.push_back(SolidColorDrawQuad::MaterialCast(quad)->color);
    // A quad still pointing at the source's state would dangle once the source pass is destroyed.
    EXPECT_NE(quad->shared_quad_state, state);
  }
  EXPECT_EQ(opacities, (std::vector<float>{0.75f, 0.25f, 0.75f}));
  EXPECT_EQ(colors, (std::vector<KvColor4f>{KvColors::kRed, KvColors::kBlue, KvColors::kRed}));
  // The third quad got a fresh copy appended after the filter's state.
  EXPECT_EQ(copy->quad_list.back()->shared_quad_state, copy->shared_quad_state_list.back());
}

TEST(FilterDamageTest, ExpandsMapsAndClips) {
  auto pass = MakePass(1);
  SharedQuadState* state = AddState(pass.get(), 1.f);
  state->quad_to_target_transform = gfx::Transform::MakeTranslation(100, 0);
  CompositorRenderPassDrawQuad* quad = AddPassQuad(pass.get(), state, 2);
  lamc::FilterOperations blur;
  blur.Append(lamc::FilterOperation::CreateBlurFilter(2));  // reaches 6 pixels

  // The translation moves the quad to (100, 0, 10, 10); growing it by 6 on every side gives x =
  // 94, y = -6 and a size of 10 + 12 = 22.
  EXPECT_EQ(GetExpandedRectWithPixelMovingForegroundFilter(*quad, blur), gfx::Rect(94, -6, 22, 22));
  // The quad refers to this state by pointer, so the clip applies without rebuilding the quad. It
  // cuts the expanded rect, which ends at x = 116 and y = 16, to 116 - 95 = 21 by 16.
  state->clip_rect = gfx::Rect(95, 0, 100, 100);
  EXPECT_EQ(GetExpandedRectWithPixelMovingForegroundFilter(*quad, blur), gfx::Rect(95, 0, 21, 16));
  EXPECT_EQ(GetExpandedRectWithPixelMovingForegroundFilter(*quad, lamc::FilterOperations()),
            gfx::Rect(100, 0, 10, 10));
}

TEST(SharedBitmapTest, GeneratedIdsAreDistinctPlainMailboxes) {
  const SharedBitmapId a = SharedBitmap::GenerateId();
  const SharedBitmapId b = SharedBitmap::GenerateId();
  EXPECT_NE(a, b);
  EXPECT_FALSE(a.IsZero());
  EXPECT_FALSE(a.IsSharedImage());
}

}  // namespace
}  // namespace zell
