/*
 * Checks what CompositorFrame derives from its passes and what CompositorFrameBuilder puts into a
 * frame. The frames come from the builder, through its chained calls or
 * MakeEmptyCompositorFrame(), so a change of the builder's defaults shows up here too. The last
 * test feeds the passes of one built frame back into the same builder, which works because Build()
 * leaves it ready for a new frame.
 */
#include "zell_common_frame/compositor_frame.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {
namespace {

TEST(CompositorFrameTest, SizeScaleAndCopyRequestsComeFromThePasses) {
  CompositorFrame empty = MakeEmptyCompositorFrame();
  EXPECT_TRUE(empty.render_pass_list.empty());
  EXPECT_EQ(empty.size_in_pixels(), gfx::Size());
  EXPECT_FALSE(empty.HasCopyOutputRequests());

  CompositorFrame frame = CompositorFrameBuilder()
                              .AddRenderPass(gfx::Rect(0, 0, 300, 200), gfx::Rect(10, 10))
                              .AddDefaultRenderPass(gfx::Rect(0, 0, 64, 48))
                              .SetDeviceScaleFactor(2.0f)
                              .Build();
  // The root pass is the last one.
  EXPECT_EQ(frame.size_in_pixels(), gfx::Size(64, 48));
  EXPECT_EQ(frame.device_scale_factor(), 2.0f);
  EXPECT_FALSE(frame.HasCopyOutputRequests());

  // The request goes on the first pass, not the root, so a check of the root alone would miss it.
  frame.render_pass_list.front()->copy_requests.push_back(std::make_unique<CopyOutputRequest>(
      CopyOutputRequest::ResultFormat::RGBA, CopyOutputRequest::ResultDestination::kSystemMemory,
      base::BindOnce([](std::unique_ptr<CopyOutputResult>) {})));
  EXPECT_TRUE(frame.HasCopyOutputRequests());

  // Moving the frame moves the list of owned passes, and the request goes along with its pass.
  CompositorFrame moved = std::move(frame);
  EXPECT_EQ(moved.render_pass_list.size(), 2u);
  EXPECT_TRUE(moved.HasCopyOutputRequests());
}

TEST(CompositorFrameBuilderTest, DefaultFrameIsComplete) {
  CompositorFrameBuilder builder;
  CompositorFrame frame = builder.AddDefaultRenderPass().AddDefaultRenderPass().Build();
  EXPECT_EQ(frame.metadata.device_scale_factor, 1.0f);
  EXPECT_EQ(frame.metadata.frame_token, 1u);
  EXPECT_TRUE(frame.metadata.begin_frame_ack.has_damage);
  ASSERT_EQ(frame.render_pass_list.size(), 2u);
  // Distinct valid ids; each pass has a quad on a state of its own.
  EXPECT_TRUE(frame.render_pass_list[0]->id);
  EXPECT_NE(frame.render_pass_list[0]->id, frame.render_pass_list[1]->id);
  for (const auto& pass : frame.render_pass_list) {
    ASSERT_EQ(pass->quad_list.size(), 1u);
    EXPECT_EQ(pass->quad_list.front()->shared_quad_state, pass->shared_quad_state_list.front());
    EXPECT_EQ(pass->damage_rect, pass->output_rect);
  }

  // The builder starts over after Build().
  CompositorFrame next = builder.Build();
  EXPECT_TRUE(next.render_pass_list.empty());
  EXPECT_EQ(next.metadata.frame_token, 1u);
}

TEST(CompositorFrameBuilderTest, PopulateResourcesListsEveryNamedIdOnce) {
  CompositorFrameBuilder builder;
  builder.AddDefaultRenderPass(gfx::Rect(0, 0, 32, 16));
  CompositorFrame frame = builder.Build();
  CompositorRenderPass* pass = frame.render_pass_list.back().get();
  const SharedQuadState* state = pass->shared_quad_state_list.front();
  // The two quads name 3, then 3, 4, 5 and an invalid id, which covers a repeated id and an empty
  // slot in one go.
  auto* texture = pass->CreateAndAppendDrawQuad<TextureDrawQuad>();
  texture->SetNew(state, gfx::Rect(4, 4), gfx::Rect(4, 4), false, ResourceId::FromUnsafeValue(3),
                  true, gfx::PointF(), gfx::PointF(1, 1), KvColors::kTransparent, {1, 1, 1, 1},
                  false, false, false, gfx::ProtectedVideoType::kClear);
  auto* video = pass->CreateAndAppendDrawQuad<YUVVideoDrawQuad>();
  video->SetNew(state, gfx::Rect(4, 4), gfx::Rect(4, 4), false, gfx::Size(4, 4), gfx::Rect(4, 4), 1,
                1, ResourceId::FromUnsafeValue(3), ResourceId::FromUnsafeValue(4),
                ResourceId::FromUnsafeValue(5), kInvalidResourceId, gfx::ColorSpace(), 0, 1, 8,
                gfx::ProtectedVideoType::kClear, std::nullopt);

  TransferableResource listed =
      TransferableResource::MakeSoftware(gpu::Mailbox::GenerateForSharedImage(), gfx::Size(2, 2),
                                         SharedImageFormat::SinglePlane(RGBA_8888));
  // Id 4 is listed beforehand with its own size of 2x2, so PopulateResources() has to leave it
  // alone and add just 3 and 5.
  listed.id = ResourceId::FromUnsafeValue(4);
  // PopulateResources() comes after both the passes and the listed resource, because it looks at
  // what the builder holds at that moment.
  CompositorFrame populated = builder.SetRenderPassList(std::move(frame.render_pass_list))
                                  .AddTransferableResource(listed)
                                  .PopulateResources()
                                  .Build();
  // A multiset keeps duplicates, so a second entry for 3 or 4 would fail the comparison; a set
  // would hide it.
  std::multiset<uint32_t> ids;
  for (const TransferableResource& resource : populated.resource_list)
    ids.insert(resource.id.GetUnsafeValue());
  EXPECT_EQ(ids, (std::multiset<uint32_t>{3, 4, 5}));
  for (const TransferableResource& resource : populated.resource_list) {
    if (resource.id != listed.id) {
      // Added entries take the root pass's size, here the 32x16 given to AddDefaultRenderPass().
      EXPECT_EQ(resource.size, gfx::Size(32, 16));
    }
  }
}

}  // namespace
}  // namespace zell
