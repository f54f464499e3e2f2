// Surfaces, allocation groups, the reference difference and the dependency
// deadline.

#include "components/zell/service/surfaces/surface.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/simple_test_tick_clock.h"
#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/surfaces/surface_allocation_group.h"
#include "components/zell/service/surfaces/surface_dependency_deadline.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "components/zell/service/surfaces/surface_reference_difference.h"
#include "zell_common/resources/shared_bitmap.h"

namespace zell {
namespace {

constexpr FrameSinkId kSink(8, 1);

class SurfaceTest : public testing::Test {
 protected:
  explicit SurfaceTest(size_t max_uncommitted = 0)
      : manager_([max_uncommitted] {
          FrameSinkManagerImpl::InitParams params;
          params.max_uncommitted_frames = max_uncommitted;
          return params;
        }()) {
    support_ = std::make_unique<CompositorFrameSinkSupport>(&client_, &manager_, kSink, true);
  }
  Surface* GetSurface(const LocalSurfaceId& id) {
    return manager_.surface_manager()->GetSurfaceForId(SurfaceId(kSink, id));
  }
  CompositorFrame FrameWithResource(uint32_t token, uint32_t resource_id) {
    CompositorFrame frame = MakeTestFrame(token);
    auto resource = TransferableResource::MakeSoftware(
        SharedBitmap::GenerateId(), gfx::Size(20, 20), SharedImageFormat::SinglePlane(RGBA_8888));
    resource.id = ResourceId::FromUnsafeValue(resource_id);
    frame.resource_list = {resource};
    return frame;
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FrameSinkManagerImpl manager_;
  RecordingCompositorFrameSinkClient client_;
  std::unique_ptr<CompositorFrameSinkSupport> support_;
  TestLocalIds ids_;
};

class UncommittedQueueTest : public SurfaceTest {
 protected:
  UncommittedQueueTest() : SurfaceTest(2) {}
};

TEST_F(UncommittedQueueTest, FullQueueDropsTheOldestAndDestructionReleasesTheRest) {
  support_->SubmitCompositorFrame(ids_.Get(1), FrameWithResource(1, 11));
  EXPECT_EQ(client_.ack_count, 1);  // Queue below its limit: acknowledged.
  support_->SubmitCompositorFrame(ids_.Get(1), FrameWithResource(2, 12));
  EXPECT_EQ(client_.ack_count, 1);  // Full: no acknowledgement.
  support_->SubmitCompositorFrame(ids_.Get(1), FrameWithResource(3, 13));
  Surface* surface = GetSurface(ids_.Get(1));
  EXPECT_EQ(surface->uncommitted_frame_count(), 2u);
  // Destroying the surface releases the queued frames too: every resource
  // comes back and every frame is acknowledged.
  support_->EvictSurface(ids_.Get(1));
  manager_.surface_manager()->GarbageCollectSurfaces();
  EXPECT_FALSE(GetSurface(ids_.Get(1)));
  size_t returned = client_.acked_resources.size() + client_.reclaimed_resources.size();
  EXPECT_EQ(returned, 3u);
  EXPECT_EQ(support_->ack_pending_count_for_testing(), 0);
  EXPECT_EQ(support_->pending_received_frame_count_for_testing(), 0u);
}

// Collection keeps exactly what the root, an unmarked surface or a
// temporary reference leads to, through marked surfaces too, and follows
// references as they are removed and as parents go.
TEST(SurfaceManagerTest, GarbageCollectionKeepsWhatIsReachable) {
  base::test::TaskEnvironment env{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FrameSinkManagerImpl manager{FrameSinkManagerImpl::InitParams()};
  RecordingCompositorFrameSinkClient client;
  SurfaceManager* surfaces = manager.surface_manager();
  std::vector<std::unique_ptr<CompositorFrameSinkSupport>> supports;
  // One surface per sink (an embed token names one sink); all but the first are marked below, and only
  // `held` keeps its temporary reference.
  auto make = [&](uint32_t sink) {
    supports.push_back(std::make_unique<CompositorFrameSinkSupport>(
        &client, &manager, FrameSinkId(sink, 1), false));
    const LocalSurfaceId id = TestLocalIds().Get(1);
    supports.back()->SubmitCompositorFrame(id, MakeTestFrame());
    return SurfaceId(FrameSinkId(sink, 1), id);
  };
  const SurfaceId unmarked = make(1);
  const SurfaceId chain1 = make(2);
  const SurfaceId chain2 = make(3);
  const SurfaceId cycle1 = make(4);
  const SurfaceId cycle2 = make(5);
  const SurfaceId from_root = make(6);
  const SurfaceId held = make(7);
  const SurfaceId below_held = make(8);
  const SurfaceId orphan = make(9);
  const SurfaceId never_created(FrameSinkId(10, 1), TestLocalIds().Get(1));
  surfaces->AddSurfaceReferences({
      SurfaceReference(unmarked, chain1),
      SurfaceReference(chain1, chain2),
      SurfaceReference(cycle1, cycle2),
      SurfaceReference(cycle2, cycle1),
      SurfaceReference(surfaces->GetRootSurfaceId(), from_root),
      SurfaceReference(held, below_held),
      SurfaceReference(never_created, orphan),
  });
  for (const SurfaceId& id : {chain1, chain2, cycle1, cycle2, from_root, held, below_held, orphan}) {
    if (id != held)
      surfaces->DropTemporaryReference(id);
    surfaces->MarkSurfaceForDestruction(id);
  }
  surfaces->GarbageCollectSurfaces();
  for (const SurfaceId& id : {unmarked, chain1, chain2, from_root, held, below_held})
    EXPECT_TRUE(surfaces->GetSurfaceForId(id)) << id;
  for (const SurfaceId& id : {cycle1, cycle2, orphan})
    EXPECT_FALSE(surfaces->GetSurfaceForId(id)) << id;

  // Cutting the chain in its middle frees what hangs below.
  surfaces->RemoveSurfaceReferences({SurfaceReference(chain1, chain2)});
  surfaces->GarbageCollectSurfaces();
  EXPECT_TRUE(surfaces->GetSurfaceForId(chain1));
  EXPECT_FALSE(surfaces->GetSurfaceForId(chain2));

  // A destroyed parent holds nothing: marking the head frees the rest.
  surfaces->MarkSurfaceForDestruction(unmarked);
  surfaces->DropTemporaryReference(unmarked);
  surfaces->GarbageCollectSurfaces();
  EXPECT_FALSE(surfaces->GetSurfaceForId(unmarked));
  EXPECT_FALSE(surfaces->GetSurfaceForId(chain1));
  EXPECT_TRUE(surfaces->GetSurfaceForId(from_root));
}

TEST_F(SurfaceTest, CopyRequestsOfOneSourceReplaceEachOtherAndMoveToNewFrames) {
  support_->SubmitCompositorFrame(ids_.Get(1), MakeTestFrame(1));
  Surface* surface = GetSurface(ids_.Get(1));
  const base::UnguessableToken source = base::UnguessableToken::Create();
  int answered = 0;
  for (int i = 0; i < 2; ++i) {
    auto request = std::make_unique<CopyOutputRequest>(
        CopyOutputResult::Format::RGBA, CopyOutputResult::Destination::kSystemMemory,
        base::BindOnce([](int* n, std::unique_ptr<CopyOutputResult>) { ++*n; }, &answered));
    request->set_source(source);
    surface->RequestCopyOfOutputOnRootRenderPass(std::move(request));
  }
  // The first was replaced (and answered empty).
  EXPECT_EQ(answered, 1);
  support_->SubmitCompositorFrame(ids_.Get(1), MakeTestFrame(2));
  EXPECT_TRUE(surface->HasCopyOutputRequests());
  std::multimap<CompositorRenderPassId, std::unique_ptr<CopyOutputRequest>> requests;
  surface->TakeCopyOutputRequests(&requests);
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(SurfaceTest, PresentationHelperReportsOncePerActiveFrame) {
  support_->SubmitCompositorFrame(ids_.Get(1), MakeTestFrame(3));
  Surface* surface = GetSurface(ids_.Get(1));
  auto helper = surface->TakePresentationHelperForPresentNotification();
  ASSERT_TRUE(helper);
  EXPECT_FALSE(surface->TakePresentationHelperForPresentNotification());
  helper.reset();  // Destroyed unused: a failed presentation.
  support_->SetNeedsBeginFrame(true);
  ManualBeginFrameSource source;
  support_->SetBeginFrameSource(&source);
  source.Tick(base::TimeTicks::Now());
  ASSERT_TRUE(client_.timing_details.contains(3));
  EXPECT_TRUE(client_.timing_details[3].presentation_feedback.failed());
  support_->SetBeginFrameSource(nullptr);
}

TEST(SurfaceAllocationGroupTest, LatestSurfaceUpToAnIdByBisection) {
  base::test::TaskEnvironment env;
  FrameSinkManagerImpl manager{FrameSinkManagerImpl::InitParams()};
  RecordingCompositorFrameSinkClient client;
  CompositorFrameSinkSupport support(&client, &manager, kSink, false);
  TestLocalIds ids;
  support.SubmitCompositorFrame(ids.Get(1, 1), MakeTestFrame());
  support.SubmitCompositorFrame(ids.Get(3, 1), MakeTestFrame());
  SurfaceAllocationGroup* group =
      manager.surface_manager()->GetAllocationGroupForSurfaceId(SurfaceId(kSink, ids.Get(1)));
  ASSERT_TRUE(group);
  auto latest = [&](uint32_t parent) -> std::optional<uint32_t> {
    Surface* s = group->FindLatestSurfaceUpToForTesting(SurfaceId(kSink, ids.Get(parent, 1)));
    if (!s)
      return std::nullopt;
    return s->surface_id().local_surface_id().parent_sequence_number();
  };
  EXPECT_EQ(latest(2), 1u);
  EXPECT_EQ(latest(3), 3u);
  EXPECT_EQ(latest(9), 3u);
  support.SubmitCompositorFrame(ids.Get(4, 1), MakeTestFrame());
  EXPECT_FALSE(group->FindLatestSurfaceUpToForTesting(SurfaceId(kSink, LocalSurfaceId(0, 1, ids.token()))));
}

// One sink, three embedding tokens, each surface waiting on another:
// `older` (token 1) waits for a token-0 surface, `middle` (token 0) waits for
// `older`, and `newest` (token 2) waits for the token-0 surface and for a newer
// token-1 one. Registering `newest`'s wait on token 1 makes `older` a fallback
// that activates, which activates `middle`, which answers `newest`'s wait on
// token 0 in the middle of that registration.
class DependencyResolvedWhileRegisteringTest : public SurfaceTest {
 protected:
  DependencyResolvedWhileRegisteringTest() {
    manager_.surface_manager()->SetActivationDeadlineInFramesForTesting(std::nullopt);
    support_->SubmitCompositorFrame(older_, FrameDependingOn({Id(tokens_[0].Get(1))}));
    support_->SubmitCompositorFrame(middle_, FrameDependingOn({Id(older_)}));
    support_->SubmitCompositorFrame(newest_,
                                    FrameDependingOn({Id(tokens_[0].Get(1)), Id(awaited_)}));
  }

  static SurfaceId Id(const LocalSurfaceId& id) { return SurfaceId(kSink, id); }
  static CompositorFrame FrameDependingOn(std::vector<SurfaceId> dependencies) {
    CompositorFrame frame = MakeTestFrame();
    frame.metadata.activation_dependencies = std::move(dependencies);
    frame.metadata.deadline =
        FrameDeadline(base::TimeTicks::Now(), 100, BeginFrameArgs::DefaultInterval(), false);
    return frame;
  }

  const TestLocalIds tokens_[3];
  const LocalSurfaceId older_ = tokens_[1].Get(1);
  const LocalSurfaceId middle_ = tokens_[0].Get(2);
  const LocalSurfaceId newest_ = tokens_[2].Get(1);
  const LocalSurfaceId awaited_ = tokens_[1].Get(1, 2);
};

TEST_F(DependencyResolvedWhileRegisteringTest, TheAnsweredWaitIsDroppedAndItsGroupCanGo) {
  SurfaceManager* surfaces = manager_.surface_manager();
  ASSERT_TRUE(GetSurface(older_)->HasActiveFrame());
  ASSERT_TRUE(GetSurface(middle_)->HasActiveFrame());
  Surface* newest = GetSurface(newest_);
  EXPECT_TRUE(newest->HasPendingFrame());
  EXPECT_EQ(newest->activation_dependencies(), base::flat_set<SurfaceId>({Id(awaited_)}));

  // While the service runs: `middle` goes and a collection frees token 0's
  // group, then `newest` takes a new frame, which lets go of the groups it
  // waited on, and the awaited surface arrives.
  support_->EvictSurface(middle_);
  surfaces->GarbageCollectSurfaces();
  EXPECT_FALSE(GetSurface(middle_));
  EXPECT_FALSE(surfaces->GetAllocationGroupForSurfaceId(Id(middle_)));
  support_->SubmitCompositorFrame(newest_, FrameDependingOn({Id(awaited_)}));
  EXPECT_TRUE(newest->HasPendingFrame());
  support_->SubmitCompositorFrame(awaited_, MakeTestFrame());
  EXPECT_TRUE(newest->HasActiveFrame());
}

// The same state left to the manager's teardown. A newer surface of the sink
// leaves `newest` pending and unmarked by its owner, so it is destroyed after
// the teardown's collection, which frees token 0's group with the others.
TEST_F(DependencyResolvedWhileRegisteringTest, TeardownDestroysEveryGroupAfterItsEmbedders) {
  support_->SubmitCompositorFrame(tokens_[2].Get(2), MakeTestFrame());
  ASSERT_TRUE(GetSurface(newest_)->HasPendingFrame());
  support_.reset();
  EXPECT_FALSE(manager_.surface_manager()->IsMarkedForDestruction(Id(newest_)));
}

TEST(SurfaceReferenceDifferenceTest, AddsAndRemovesInOrder) {
  TestLocalIds ids;
  const SurfaceId p(FrameSinkId(1, 1), ids.Get(1));
  const SurfaceId a(FrameSinkId(2, 1), ids.Get(1));
  const SurfaceId b(FrameSinkId(3, 1), ids.Get(1));
  const SurfaceId c(FrameSinkId(4, 1), ids.Get(1));
  std::vector<SurfaceReference> add, remove;
  GetSurfaceReferenceDifference(p, {a, b}, {b, c}, &add, &remove);
  EXPECT_EQ(add, (std::vector<SurfaceReference>{SurfaceReference(p, c)}));
  EXPECT_EQ(remove, (std::vector<SurfaceReference>{SurfaceReference(p, a)}));
  add.clear();
  remove.clear();
  GetSurfaceReferenceDifference(p, {a}, {a}, &add, &remove);
  EXPECT_TRUE(add.empty() && remove.empty());
  EXPECT_EQ(SurfaceReference(p, a).ToString(),
            "SurfaceReference(" + p.ToString() + ", " + a.ToString() + ")");
}

TEST(SurfaceDependencyDeadlineTest, UnarmedCountsAsPassed) {
  base::SimpleTestTickClock clock;
  SurfaceDependencyDeadline deadline(&clock);
  EXPECT_TRUE(deadline.HasDeadlinePassed());
  EXPECT_FALSE(deadline.Cancel());
  deadline.Set(FrameDeadline(clock.NowTicks(), 2, base::Milliseconds(10), false));
  clock.Advance(base::Milliseconds(19));
  EXPECT_FALSE(deadline.HasDeadlinePassed());
  clock.Advance(base::Milliseconds(1));
  EXPECT_TRUE(deadline.HasDeadlinePassed());
  EXPECT_EQ(deadline.Cancel(), base::Milliseconds(20));
  EXPECT_TRUE(deadline.HasDeadlinePassed());
  EXPECT_FALSE(deadline.Cancel());
}

}  // namespace
}  // namespace zell
