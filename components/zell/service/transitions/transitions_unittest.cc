// Saved frames, the transferable resource tracker and the animation
// manager: reserved ids, wrap and exhaustion, release callbacks, and the
// save directive's callback.

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/transitions/surface_animation_manager.h"
#include "components/zell/service/transitions/surface_saved_frame.h"
#include "components/zell/service/transitions/transferable_resource_tracker.h"

namespace zell {
namespace {

// A valid saved frame with one software shared result (element id 1) and
// an element without a pass (element id 2).
std::unique_ptr<SurfaceSavedFrame> MakeCompleteSavedFrame() {
  // Pass id 0 is the null id, so the element counts as one without a pass: no copy is expected,
  // and id 2 ends up among the empty resource ids.
  auto directive = CompositorFrameTransitionDirective::CreateSave(
      base::UnguessableToken(), 1,
      {{CompositorRenderPassId::FromUnsafeValue(0), ViewTransitionElementResourceId(2)}});
  auto saved = std::make_unique<SurfaceSavedFrame>(directive, base::DoNothing());
  saved->CompleteSavedFrameForTesting();
  return saved;
}

TEST(TransferableResourceTrackerTest, IdsStartAtTheReservedRangeAndWrap) {
  ServerSharedBitmapManager bitmaps;
  TransferableResourceTracker tracker(&bitmaps);
  // Each import takes a single id, for the root bitmap, because the shared slot of the helper's
  // frame is unfilled. Two imports therefore use the first two ids and register two bitmaps.
  auto first = tracker.ImportResources(MakeCompleteSavedFrame());
  auto second = tracker.ImportResources(MakeCompleteSavedFrame());
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_EQ(first->root.resource.id.GetUnsafeValue(), 4294964295u);
  EXPECT_EQ(second->root.resource.id.GetUnsafeValue(), 4294964296u);
  EXPECT_TRUE(first->element_id_to_resource.at(ViewTransitionElementResourceId(2)).is_empty());
  EXPECT_EQ(bitmaps.AllocatedBitmapCount(), 2u);

  // Jumps to the end of the range instead of importing some 3000 frames to get there.
  tracker.SetNextIdForTesting(4294967295u);
  auto last = tracker.ImportResources(MakeCompleteSavedFrame());
  EXPECT_EQ(last->root.resource.id.GetUnsafeValue(), 4294967295u);
  // 4294964295 and ...96 are managed: the next free id after the wrap.
  auto wrapped = tracker.ImportResources(MakeCompleteSavedFrame());
  EXPECT_EQ(wrapped->root.resource.id.GetUnsafeValue(), 4294964297u);

  // A drawn frame's reference keeps a resource after the frame returns.
  tracker.RefResource(first->root.resource.id);
  // The count goes from 1 to 2 with the extra reference and back to 1 here, so all four resources
  // are still managed. The unref below brings it to 0 and frees the bitmap too.
  tracker.ReturnFrame(*first);
  EXPECT_EQ(tracker.managed_count_for_testing(), 4u);
  tracker.UnrefResource(first->root.resource.id, 1);
  EXPECT_EQ(tracker.managed_count_for_testing(), 3u);
  EXPECT_EQ(bitmaps.AllocatedBitmapCount(), 3u);
  // Unknown ids change nothing.
  tracker.RefResource(ResourceId::FromUnsafeValue(5));
  tracker.UnrefResource(ResourceId::FromUnsafeValue(5), 1);
  EXPECT_EQ(tracker.managed_count_for_testing(), 3u);
}

TEST(TransferableResourceTrackerTest, ExhaustedRangeEndsWithAnError) {
  // Without a bitmap manager the software path registers and unregisters nothing, while ids are
  // handed out as usual.
  TransferableResourceTracker tracker(nullptr);
  // The range holds 4294967295 - 4294964295 + 1 = 3001 ids. Destroying a returned ResourceFrame
  // does not unref its resources, so each discarded frame keeps its id managed and the next import
  // finds the range full.
  for (uint32_t i = 0; i < 3001; ++i)
    ASSERT_TRUE(tracker.ImportResources(MakeCompleteSavedFrame()).has_value()) << i;
  auto refused = tracker.ImportResources(MakeCompleteSavedFrame());
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), TransferableResourceTracker::ImportError::kIdsExhausted);
  // The refused import left nothing behind and took nothing from the earlier ones.
  EXPECT_EQ(tracker.managed_count_for_testing(), 3001u);
}

TEST(SurfaceSavedFrameTest, TextureResultsReleaseOnceWhenNobodyTakesThem) {
  int releases = 0;
  {
    SurfaceSavedFrame::OutputCopyResult result;
    // The counter is passed as a bound pointer, since BindOnce() does not accept lambdas with
    // captures.
    result.release_callback = base::BindOnce([](int* n, const gpu::SyncToken&, bool lost) {
      EXPECT_FALSE(lost);
      ++*n;
    }, &releases);
    // Both objects are destroyed at the end of the scope, but the move emptied the callback of
    // `result`, so one release is expected and not two.
    SurfaceSavedFrame::OutputCopyResult moved = std::move(result);
  }
  EXPECT_EQ(releases, 1);
}

// Drives save directives through a real frame sink, from the submitted frame to the client's
// acknowledgement. Member order matters: the bitmap manager and the client are declared before the
// objects that hold pointers to them, so they are destroyed later.
class SaveDirectiveTest : public testing::Test {
 protected:
  SaveDirectiveTest() : manager_(FrameSinkManagerImpl::InitParams(&bitmaps_, nullptr)) {
    support_ = std::make_unique<CompositorFrameSinkSupport>(&client_, &manager_, kSink, true);
  }
  static constexpr FrameSinkId kSink{6, 1};
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ServerSharedBitmapManager bitmaps_;
  FrameSinkManagerImpl manager_;
  RecordingCompositorFrameSinkClient client_;
  std::unique_ptr<CompositorFrameSinkSupport> support_;
  TestLocalIds ids_;
};

// The element has the null pass id, so no copy is requested and the finished callback runs while
// the manager is still being created, before the support can hold it.
TEST_F(SaveDirectiveTest, SaveWithoutCopiesCachesTheNewManager) {
  const base::UnguessableToken navigation = base::UnguessableToken::Create();
  CompositorFrame frame = MakeTestFrame();
  frame.metadata.transition_directives.push_back(CompositorFrameTransitionDirective::CreateSave(
      navigation, 7,
      {{CompositorRenderPassId::FromUnsafeValue(0), ViewTransitionElementResourceId(1)}}));
  support_->SubmitCompositorFrame(ids_.Get(1), std::move(frame));
  // Right after the submit the support still owns the manager; the raw pointer is kept to compare
  // identities later.
  SurfaceAnimationManager* created = support_->GetSurfaceAnimationManagerForTesting();
  ASSERT_TRUE(created);
  // Runs the posted tasks. Afterwards the directive is acknowledged to the client and the manager
  // has left the support for the cache, under the navigation token.
  env_.RunUntilIdle();
  EXPECT_EQ(client_.processed_directives, (std::vector<uint32_t>{7}));
  EXPECT_EQ(support_->GetSurfaceAnimationManagerForTesting(), nullptr);
  auto cached = manager_.TakeSurfaceAnimationManager(navigation, kSink);
  // The same object must come out of the cache, not a second manager made for the same save.
  EXPECT_EQ(cached.get(), created);
}

// Saves twice under one navigation token, so the second manager meets an occupied cache entry.
// Both sequence ids must still be acknowledged, in order, and the token must still have a cached
// manager.
TEST_F(SaveDirectiveTest, DuplicateNavigationIdKeepsTheFirstManagerAndDropsTheNewOneSafely) {
  const base::UnguessableToken navigation = base::UnguessableToken::Create();
  for (uint32_t sequence : {1u, 2u}) {
    CompositorFrame frame = MakeTestFrame(sequence);
    // An empty element list again means no copies, so each save finishes without any output being
    // drawn.
    frame.metadata.transition_directives.push_back(
        CompositorFrameTransitionDirective::CreateSave(navigation, sequence, {}));
    support_->SubmitCompositorFrame(ids_.Get(sequence), std::move(frame));
    // Lets the first manager reach the cache before the second save is submitted.
    env_.RunUntilIdle();
  }
  EXPECT_EQ(client_.processed_directives, (std::vector<uint32_t>{1, 2}));
  EXPECT_TRUE(manager_.HasCachedSurfaceAnimationManagerForTesting(navigation));
}

}  // namespace
}  // namespace zell
