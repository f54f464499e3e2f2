/*
 * Runs the annotator on a pass holding one quad and checks the resulting quad order, border
 * geometry and damage.
 */
#include "components/zell/service/display/damage_frame_annotator.h"

#include <memory>

#include <gtest/gtest.h>

#include "components/zell/service/display/aggregated_frame.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"

namespace zell {
namespace {

TEST(DamageFrameAnnotatorTest, BorderAboveContentAndFullDamage) {
  // The empty rect stands for a frame without damage: a border quad of size zero is still
  // inserted, and the whole 100x100 pass still ends up damaged.
  for (const gfx::Rect& damage : {gfx::Rect(10, 20, 30, 40), gfx::Rect()}) {
    AggregatedFrame frame;
    auto pass = std::make_unique<AggregatedRenderPass>();
    pass->SetNew(AggregatedRenderPassId::FromUnsafeValue(1), gfx::Rect(0, 0, 100, 100), damage,
                 gfx::Transform());
    SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
    pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(
        state, gfx::Rect(0, 0, 100, 100), gfx::Rect(0, 0, 100, 100), KvColors::kBlue, false);
    frame.render_pass_list.push_back(std::move(pass));

    DamageFrameAnnotator annotator;
    annotator.AnnotateFrame(&frame);
    const AggregatedRenderPass& root = *frame.render_pass_list.back();
    EXPECT_EQ(gfx::Rect(0, 0, 100, 100), root.damage_rect);
    // One blue quad plus one inserted border. These are asserts because the element access and the
    // cast below depend on them.
    ASSERT_EQ(2u, root.quad_list.size());
    const DrawQuad* first = root.quad_list.ElementAt(0);
    ASSERT_EQ(DrawQuad::Material::kDebugBorder, first->material);
    const auto* border = DebugBorderDrawQuad::MaterialCast(first);
    EXPECT_EQ(gfx::Rect(damage.size()), border->rect);
    EXPECT_EQ(4, border->width);
    EXPECT_EQ(0.5f, border->color.fA);
    // The fallback rect equals neither damage value, so a missing clip fails the comparison
    // instead of passing as an empty one.
    EXPECT_EQ(damage, border->shared_quad_state->clip_rect.value_or(gfx::Rect(1, 1, 1, 1)));
    EXPECT_EQ(gfx::Vector2dF(damage.x(), damage.y()),
              border->shared_quad_state->quad_to_target_transform.To2dTranslation());
  }
}

}  // namespace
}  // namespace zell
