/*
 * Pins down the value behaviour of CompositorFrameMetadata and of two types it carries, transition
 * directives and region capture bounds. The copy and equality tests share FullMetadata(), which
 * fills several lists and the ink metadata so that copying and comparing have something to lose.
 * It generates new tokens on each call, so a test calls it once and works on copies of that one
 * value. The directive and bounds tests stand alone.
 */
#include "zell_common_frame/compositor_frame_metadata.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace zell {
namespace {

// The random token makes each id unique: two calls with the same |sink| and |parent| give unequal
// ids.
SurfaceId MakeSurfaceId(uint32_t sink, uint32_t parent) {
  return SurfaceId(FrameSinkId(1, sink),
                   LocalSurfaceId(parent, 1, base::UnguessableToken::Create()));
}

TEST(CompositorFrameMetadataTest, Defaults) {
  const CompositorFrameMetadata metadata;
  EXPECT_EQ(metadata.device_scale_factor, 0.0f);
  EXPECT_EQ(metadata.frame_token, 0u);
  EXPECT_EQ(metadata.root_background_color, KvColors::kTransparent);
  EXPECT_FALSE(metadata.top_controls_visible_height.has_value());
  EXPECT_FALSE(metadata.preferred_frame_interval.has_value());
  EXPECT_EQ(metadata.delegated_ink_metadata, nullptr);
  EXPECT_TRUE(metadata.referenced_surfaces.empty());
  EXPECT_TRUE(metadata.capture_bounds.empty());
  // The two records that do not start at zero.
  EXPECT_EQ(metadata.deadline.frame_interval(), base::Microseconds(16666));
  EXPECT_TRUE(metadata.deadline.use_default_lower_bound_deadline());
  EXPECT_EQ(metadata.deadline.deadline_in_frames(), 0u);
  EXPECT_FALSE(metadata.deadline.IsZero());
  EXPECT_EQ(metadata.begin_frame_ack.trace_id, -1);
}

// What is filled in here must stay non-empty: the equality test clears or resets several of these
// members, which would change nothing, and fail its EXPECT_NE, if they were empty already. Its new
// numbers must differ from these too, such as token 8 against 7.
CompositorFrameMetadata FullMetadata() {
  CompositorFrameMetadata m;
  m.device_scale_factor = 2.0f;
  m.frame_token = 7;
  m.referenced_surfaces.emplace_back(MakeSurfaceId(2, 1));
  m.activation_dependencies.push_back(MakeSurfaceId(3, 1));
  m.delegated_ink_metadata = std::make_unique<gfx::DelegatedInkMetadata>(
      gfx::PointF(1, 2), 3.0, 0xFF00FF00u, base::TimeTicks() + base::Milliseconds(5),
      gfx::RectF(0, 0, 10, 10), base::TimeTicks() + base::Milliseconds(6), false);
  m.transition_directives.push_back(CompositorFrameTransitionDirective::CreateSave(
      base::UnguessableToken::Create(), 4,
      {{CompositorRenderPassId::FromUnsafeValue(2), ViewTransitionElementResourceId(1)}}));
  m.capture_bounds.Set(base::Token(1, 2), gfx::Rect(1, 1, 5, 5));
  return m;
}

TEST(CompositorFrameMetadataTest, CopiesAreDeep) {
  const CompositorFrameMetadata original = FullMetadata();
  CompositorFrameMetadata copy = original;
  EXPECT_EQ(copy, original);
  // Equality cannot tell a clone from shared ink, so the pointers are compared as well, once it is
  // certain that the copy has an object at all.
  ASSERT_NE(copy.delegated_ink_metadata, nullptr);
  EXPECT_NE(copy.delegated_ink_metadata.get(), original.delegated_ink_metadata.get());

  CompositorFrameMetadata assigned;
  assigned = original;
  EXPECT_EQ(assigned, original);
  const CompositorFrameMetadata& self = assigned;
  assigned = self;  // self-assignment keeps the ink metadata
  ASSERT_NE(assigned.delegated_ink_metadata, nullptr);
  EXPECT_EQ(assigned, original);

  CompositorFrameMetadata clone = original.Clone();
  CompositorFrameMetadata moved = std::move(clone);
  EXPECT_EQ(moved, original);
}

TEST(CompositorFrameMetadataTest, EqualityLooksAtEveryField) {
  using Change = std::function<void(CompositorFrameMetadata&)>;
  // Each entry makes one change to a copy of FullMetadata(), with a value that differs from what
  // is there: a height of 0.0f differs from no height, and trace id 3 from the default -1. Ink
  // metadata appears twice, once removed and once replaced, because equality handles a missing
  // object and a different one in separate steps.
  const std::pair<const char*, Change> changes[] = {
      {"device_scale_factor", [](auto& m) { m.device_scale_factor = 1.5f; }},
      {"root_scroll_offset", [](auto& m) { m.root_scroll_offset = gfx::PointF(0, 1); }},
      {"page_scale_factor", [](auto& m) { m.page_scale_factor = 1; }},
      {"scrollable_viewport_size", [](auto& m) { m.scrollable_viewport_size = gfx::SizeF(1, 1); }},
      {"content_color_usage", [](auto& m) { m.content_color_usage = gfx::ContentColorUsage::kHDR; }},
      {"may_contain_video", [](auto& m) { m.may_contain_video = true; }},
      {"may_throttle_if_undrawn_frames", [](auto& m) { m.may_throttle_if_undrawn_frames = true; }},
      {"resourceless_software_draw",
       [](auto& m) { m.is_resourceless_software_draw_with_scroll_or_animation = true; }},
      {"root_background_color", [](auto& m) { m.root_background_color = KvColors::kWhite; }},
      {"referenced_surfaces", [](auto& m) { m.referenced_surfaces.clear(); }},
      {"deadline", [](auto& m) { m.deadline = FrameDeadline::MakeZero(); }},
      {"activation_dependencies", [](auto& m) { m.activation_dependencies.clear(); }},
      {"begin_frame_ack", [](auto& m) { m.begin_frame_ack.trace_id = 3; }},
      {"frame_token", [](auto& m) { m.frame_token = 8; }},
      {"send_frame_token_to_embedder", [](auto& m) { m.send_frame_token_to_embedder = true; }},
      {"top_controls_visible_height", [](auto& m) { m.top_controls_visible_height = 0.0f; }},
      {"min_page_scale_factor", [](auto& m) { m.min_page_scale_factor = 0.5f; }},
      {"preferred_frame_interval",
       [](auto& m) { m.preferred_frame_interval = base::Milliseconds(33); }},
      {"display_transform_hint",
       [](auto& m) { m.display_transform_hint = gfx::OVERLAY_TRANSFORM_ROTATE_90; }},
      {"delegated_ink_metadata (absent)", [](auto& m) { m.delegated_ink_metadata.reset(); }},
      {"delegated_ink_metadata (value)",
       [](auto& m) {
         // Default-constructed, so non-null but with other contents than FullMetadata() sets; this
         // gets past the null test and reaches the comparison by value.
         m.delegated_ink_metadata = std::make_unique<gfx::DelegatedInkMetadata>();
       }},
      {"transition_directives", [](auto& m) { m.transition_directives.clear(); }},
      {"capture_bounds", [](auto& m) { m.capture_bounds.Reset(); }},
      {"has_shared_element_resources", [](auto& m) { m.has_shared_element_resources = true; }},
  };
  const CompositorFrameMetadata original = FullMetadata();
  for (const auto& [name, change] : changes) {
    // A new copy for each entry keeps the changes from piling up; otherwise the first one would
    // make the later checks pass on their own.
    CompositorFrameMetadata changed = original;
    change(changed);
    EXPECT_NE(changed, original) << name;
    // Both orders are tried because operator== branches on the left side's ink pointer: with the
    // ink removed, the two calls take different branches.
    EXPECT_NE(original, changed) << name;
  }
}

TEST(CompositorFrameTransitionDirectiveTest, FactoriesAndText) {
  const auto token = base::UnguessableToken::Create();
  const auto save = CompositorFrameTransitionDirective::CreateSave(
      token, 3,
      {{CompositorRenderPassId::FromUnsafeValue(5), ViewTransitionElementResourceId(2)},
       {CompositorRenderPassId(), ViewTransitionElementResourceId(3)}});
  EXPECT_EQ(save.type(), CompositorFrameTransitionDirective::Type::kSave);
  EXPECT_EQ(save.navigation_id(), token);
  EXPECT_EQ(save.sequence_id(), 3u);
  ASSERT_EQ(save.shared_elements().size(), 2u);
  // An element without a render pass is kept with a null pass id and still counts, hence the 2
  // elements in the text below.
  EXPECT_TRUE(save.shared_elements()[1].render_pass_id.is_null());
  EXPECT_EQ(save.ToString(), "CompositorFrameTransitionDirective(kSave, sequence 3, 2 elements)");

  const auto animate = CompositorFrameTransitionDirective::CreateAnimate(token, 4);
  EXPECT_EQ(animate.type(), CompositorFrameTransitionDirective::Type::kAnimateRenderer);
  EXPECT_TRUE(animate.shared_elements().empty());
  const auto release = CompositorFrameTransitionDirective::CreateRelease(5);
  EXPECT_TRUE(release.navigation_id().is_empty());
  EXPECT_EQ(release.ToString(),
            "CompositorFrameTransitionDirective(kRelease, sequence 5, 0 elements)");
}

TEST(RegionCaptureBoundsTest, OrderedByCropIdLaterSetReplaces) {
  RegionCaptureBounds bounds;
  bounds.Set(base::Token(2, 0), gfx::Rect(0, 0, 2, 2));
  bounds.Set(base::Token(1, 9), gfx::Rect(0, 0, 1, 1));
  bounds.Set(base::Token(1, 3), gfx::Rect(0, 0, 3, 3));
  // Four calls leave three entries, since this one reuses the id (1, 9) and its 9x9 rect takes the
  // place of the 1x1.
  bounds.Set(base::Token(1, 9), gfx::Rect(0, 0, 9, 9));
  ASSERT_EQ(bounds.bounds().size(), 3u);
  auto it = bounds.bounds().begin();
  EXPECT_EQ(it->first, base::Token(1, 3));
  // The iterator moves inside the assertion, so the next line reads this same entry. Order goes by
  // the first number, then the second: (1, 3), (1, 9), (2, 0).
  EXPECT_EQ((++it)->first, base::Token(1, 9));
  EXPECT_EQ(it->second, gfx::Rect(0, 0, 9, 9));
  EXPECT_EQ((++it)->first, base::Token(2, 0));
  EXPECT_TRUE(RegionCaptureBounds::Empty().empty());
  EXPECT_NE(bounds, RegionCaptureBounds::Empty());
}

}  // namespace
}  // namespace zell
