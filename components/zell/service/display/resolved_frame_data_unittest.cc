/*
 * Checks frame resolution against small hand-built frames submitted to a test surface. A test
 * submits a frame, resolves it with UpdateForActiveFrame and inspects the passes, ids or damage;
 * some submit again to the same surface id and resolve through the same object to see what carries
 * over. The id generator belongs to the fixture, which is new for each test, so exact aggregated
 * ids can be expected.
 */
#include "components/zell/service/display/resolved_frame_data.h"

#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/display/test/surface_aggregator_test_support.h"
#include "components/zell/service/surfaces/surface.h"
#include "zell_common/quads/compositor_render_pass.h"

namespace zell {
namespace {

using test::AddPass;
using test::AddPassQuad;
using test::AddSolid;
using test::AddSqs;
using test::AddSurfaceQuad;
using test::AddTexture;

class ResolvedFrameDataTest : public testing::Test, public test::AggregatorTestEnvironment {
 protected:
  // A frame of two passes: pass 1, drawn by the root pass `root_id`.
  Surface* SubmitTwoPasses(uint64_t frame_index, uint64_t root_id = 2) {
    CompositorRenderPassList passes;
    CompositorRenderPass* child = AddPass(passes, 1, gfx::Rect(0, 0, 20, 20));
    AddSolid(child, AddSqs(child, gfx::Rect(0, 0, 20, 20)), gfx::Rect(0, 0, 20, 20),
             KvColors::kRed);
    CompositorRenderPass* root = AddPass(passes, root_id, gfx::Rect(0, 0, 40, 40));
    // Differs from the output rect so that the damage test can tell partial damage from full
    // damage.
    root->damage_rect = gfx::Rect(1, 2, 3, 4);
    SharedQuadState* sqs = AddSqs(root, gfx::Rect(0, 0, 40, 40));
    AddPassQuad(root, sqs, gfx::Rect(0, 0, 20, 20), 1);
    AddTexture(root, sqs, gfx::Rect(20, 20, 10, 10), 9);
    // The list {9} brings the resource that the texture quad names; without it the frame would not
    // resolve.
    return Submit(id_, std::move(passes), 1.0f, {9}, {}, KvColors::kWhite, frame_index);
  }

  const SurfaceId id_ = MakeSurfaceId(kRootSink, 1);
  AggregatedRenderPassId::Generator generator_;
};

TEST_F(ResolvedFrameDataTest, ResolvesPassesQuadsAndResources) {
  Surface* surface = SubmitTwoPasses(1);
  ResolvedFrameData data(&provider(), surface, 0);
  data.UpdateForActiveFrame(generator_);
  ASSERT_TRUE(data.is_valid());
  ASSERT_EQ(data.GetResolvedPasses().size(), 2u);
  const ResolvedPassData& root = data.GetRootRenderPassData();
  EXPECT_TRUE(root.is_root());
  EXPECT_FALSE(data.GetResolvedPasses()[0].is_root());
  // Ids are generated in list order from 1, so the child pass takes 1 and the root 2.
  EXPECT_EQ(data.GetResolvedPasses()[0].remapped_id(), AggregatedRenderPassId::FromUnsafeValue(1));
  EXPECT_EQ(root.remapped_id(), AggregatedRenderPassId::FromUnsafeValue(2));
  // The render pass quad is a prewalk quad; the texture is not (no per-quad
  // damage in this pass).
  EXPECT_EQ(root.prewalk_quads().size(), 1u);
  ASSERT_EQ(root.draw_quads().size(), 2u);
  EXPECT_EQ(root.draw_quads()[0].remapped_resources.count, 0u);
  ASSERT_EQ(root.draw_quads()[1].remapped_resources.count, 1u);
  const auto& map = provider().GetChildToParentMap(data.child_id());
  // The map is keyed by the client's id, 9 here, and the quad must hold the value found under it.
  EXPECT_EQ(root.draw_quads()[1].remapped_resources.ids[0], map.at(ResourceId::FromUnsafeValue(9)));
  EXPECT_EQ(data.GetRenderPassDataById(CompositorRenderPassId::FromUnsafeValue(1)),
            &data.GetResolvedPasses()[0]);
  EXPECT_EQ(data.GetRenderPassDataById(CompositorRenderPassId::FromUnsafeValue(77)), nullptr);

  // The same client ids keep their aggregated ids; a new id gets a new one,
  // and a pass that comes back later gets a fresh id too.
  SubmitTwoPasses(2);
  // The object keeps its surface pointer, so submitting to the same surface id is enough for it to
  // see the new frame.
  data.UpdateForActiveFrame(generator_);
  EXPECT_EQ(data.GetRootRenderPassData().remapped_id(), AggregatedRenderPassId::FromUnsafeValue(2));
  SubmitTwoPasses(3, /*root_id=*/5);
  data.UpdateForActiveFrame(generator_);
  // Client id 5 takes the next value, 3, and the entry for 2 leaves the map with this frame. That
  // is why root 2 gets 4 below, not its earlier 2.
  EXPECT_EQ(data.GetRootRenderPassData().remapped_id(), AggregatedRenderPassId::FromUnsafeValue(3));
  SubmitTwoPasses(4);
  data.UpdateForActiveFrame(generator_);
  EXPECT_EQ(data.GetRootRenderPassData().remapped_id(), AggregatedRenderPassId::FromUnsafeValue(4));
}

// Ids out of list order: each pass is found by its id, and keeps its
// aggregated id when the next frame lists the passes in another order.
TEST_F(ResolvedFrameDataTest, PassesAreFoundByIdsInAnyOrder) {
  auto submit = [&](const std::vector<uint64_t>& ids, uint64_t frame_index) {
    CompositorRenderPassList passes;
    for (size_t i = 0; i < ids.size(); ++i) {
      CompositorRenderPass* pass = AddPass(passes, ids[i], gfx::Rect(0, 0, 10, 10));
      // Each pass after the first draws the one just before it, so the frame is valid whatever the
      // numeric order of the ids.
      if (i > 0)
        AddPassQuad(pass, AddSqs(pass, gfx::Rect(0, 0, 10, 10)), gfx::Rect(0, 0, 5, 5), ids[i - 1]);
    }
    return Submit(id_, std::move(passes), 1.0f, {}, {}, KvColors::kWhite, frame_index);
  };
  // Sorted by id the passes run 1, 4, 7, 9, 30, but their positions are 3, 1, 2, 0, 4; a lookup
  // that confused the two orders would return the wrong pass.
  ResolvedFrameData data(&provider(), submit({9, 4, 7, 1, 30}, 1), 0);
  data.UpdateForActiveFrame(generator_);
  ASSERT_TRUE(data.is_valid());
  std::map<uint64_t, AggregatedRenderPassId> first_ids;
  for (const ResolvedPassData& pass : data.GetResolvedPasses()) {
    const uint64_t id = pass.render_pass().id.GetUnsafeValue();
    EXPECT_EQ(data.GetRenderPassDataById(CompositorRenderPassId::FromUnsafeValue(id)), &pass);
    first_ids[id] = pass.remapped_id();
  }
  // Id 5 falls between the present 4 and 7, so a sorted search has a neighbour to land on and must
  // still report nothing.
  EXPECT_EQ(data.GetRenderPassDataById(CompositorRenderPassId::FromUnsafeValue(5)), nullptr);

  // Pass 30 moves from root to first and pass 4 becomes the root; the aggregated ids have to
  // follow the client ids, not the position or the root role.
  submit({30, 1, 9, 7, 4}, 2);
  data.UpdateForActiveFrame(generator_);
  ASSERT_TRUE(data.is_valid());
  for (const ResolvedPassData& pass : data.GetResolvedPasses()) {
    const uint64_t id = pass.render_pass().id.GetUnsafeValue();
    EXPECT_EQ(data.GetRenderPassDataById(CompositorRenderPassId::FromUnsafeValue(id)), &pass);
    EXPECT_EQ(pass.remapped_id(), first_ids[id]) << id;
  }
}

TEST_F(ResolvedFrameDataTest, SurfaceDamageFollowsFrameIndices) {
  struct Case {
    uint64_t frame_index;
    gfx::Rect damage;
  } cases[] = {{5, gfx::Rect()}, {6, gfx::Rect(1, 2, 3, 4)}, {7, gfx::Rect(0, 0, 40, 40)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame_index);
    Surface* surface = SubmitTwoPasses(c.frame_index);
    ResolvedFrameData data(&provider(), surface, 5);
    data.UpdateForActiveFrame(generator_);
    EXPECT_EQ(data.GetSurfaceDamage(), c.damage);
    // Sets the previous index to 0, which is neither equal to nor one less than 5, 6 or 7, so all
    // the cases now expect the full rect.
    data.SetFullDamageForNextAggregation();
    EXPECT_EQ(data.GetSurfaceDamage(), gfx::Rect(0, 0, 40, 40));
  }
}

TEST_F(ResolvedFrameDataTest, InconsistentFramesAreInvalid) {
  // One fault is planted per round and the rest of the frame stays consistent, so a failure points
  // to a single check.
  enum class Fault { kSelf, kLater, kUnknown, kDuplicateId, kMissingResource };
  for (Fault fault : {Fault::kSelf, Fault::kLater, Fault::kUnknown, Fault::kDuplicateId,
                      Fault::kMissingResource}) {
    SCOPED_TRACE(static_cast<int>(fault));
    CompositorRenderPassList passes;
    CompositorRenderPass* first = AddPass(passes, 1, gfx::Rect(0, 0, 10, 10));
    SharedQuadState* first_sqs = AddSqs(first, gfx::Rect(0, 0, 10, 10));
    // Pass 1 draws pass 2, which exists but comes later in the list.
    if (fault == Fault::kLater)
      AddPassQuad(first, first_sqs, gfx::Rect(0, 0, 10, 10), 2);
    CompositorRenderPass* root =
        AddPass(passes, fault == Fault::kDuplicateId ? 1 : 2, gfx::Rect(0, 0, 10, 10));
    SharedQuadState* sqs = AddSqs(root, gfx::Rect(0, 0, 10, 10));
    if (fault == Fault::kSelf)
      AddPassQuad(root, sqs, gfx::Rect(0, 0, 10, 10), 2);
    // No pass in the frame has id 3.
    if (fault == Fault::kUnknown)
      AddPassQuad(root, sqs, gfx::Rect(0, 0, 10, 10), 3);
    // The frame brings resource 9 alone, so naming 8 makes the lookup of the quad's resource fail.
    AddTexture(root, sqs, gfx::Rect(0, 0, 10, 10), fault == Fault::kMissingResource ? 8 : 9);
    Surface* surface = Submit(id_, std::move(passes), 1.0f, {9});
    ResolvedFrameData data(&provider(), surface, 0);
    data.UpdateForActiveFrame(generator_);
    EXPECT_FALSE(data.is_valid());
    EXPECT_TRUE(data.GetResolvedPasses().empty());
    // An invalid frame loses its passes but still records its index.
    EXPECT_EQ(data.frame_index(), surface->GetActiveFrameIndex());
  }
}

}  // namespace
}  // namespace zell
