// Two clients on one frame sink manager, on the mock clock: activation by
// dependency, deadline, fallback and inherited deadline; references and
// garbage collection; resources, acknowledgements and presentation; the
// begin-frame decision table; latency checks; refusals.

#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "ui/latency/latency_info.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {
namespace {

constexpr FrameSinkId kEmbedder(1, 1);
constexpr FrameSinkId kChild(2, 1);
constexpr FrameSinkId kGrandchild(3, 1);

// Holds a root embedder and a non-root child, both fed by one hand-ticked begin-frame source. The
// grandchild is created only by tests that need a surface which never arrives. Time moves only
// when a test advances the mock clock or passes a time to the source.
class CompositorFrameSinkSupportTest : public testing::Test {
 protected:
  CompositorFrameSinkSupportTest()
      : manager_(FrameSinkManagerImpl::InitParams(&bitmaps_, nullptr)) {
    embedder_ = MakeSupport(kEmbedder, &embedder_client_, /*is_root=*/true);
    child_ = MakeSupport(kChild, &child_client_, /*is_root=*/false);
  }

  // The id is registered before the support is built on it. The client and the manager are passed
  // as raw pointers, so both must outlive the returned support.
  std::unique_ptr<CompositorFrameSinkSupport> MakeSupport(const FrameSinkId& id,
                                                          RecordingCompositorFrameSinkClient* client,
                                                          bool is_root) {
    manager_.RegisterFrameSinkId(id, true);
    auto support = std::make_unique<CompositorFrameSinkSupport>(client, &manager_, id, is_root);
    support->SetBeginFrameSource(&source_);
    return support;
  }

  SurfaceManager* surfaces() { return manager_.surface_manager(); }
  Surface* GetSurface(const FrameSinkId& sink, const LocalSurfaceId& id) {
    return surfaces()->GetSurfaceForId(SurfaceId(sink, id));
  }

  // A frame with activation dependencies on `deps` and a deadline of
  // `frames` begin frames.
  CompositorFrame FrameDependingOn(std::vector<SurfaceId> deps, uint32_t frames,
                                   uint32_t token = 1) {
    // Each dependency is also listed as a referenced surface, so the frame both waits for the
    // surface and embeds it. The deadline counts from the current mock time: 2 frames means two
    // default intervals from now.
    CompositorFrame frame = MakeTestFrame(token);
    frame.metadata.activation_dependencies = deps;
    std::vector<SurfaceRange> ranges;
    for (const SurfaceId& id : deps)
      ranges.emplace_back(std::nullopt, id);
    frame.metadata.referenced_surfaces = ranges;
    frame.metadata.deadline =
        FrameDeadline(base::TimeTicks::Now(), frames, BeginFrameArgs::DefaultInterval(), false);
    return frame;
  }

  // Without a manager deadline, the child's surface (1) waits for a
  // grandchild that never submits.
  Surface* ChildWaitingForGrandchild() {
    // The grandchild's sink exists but submits nothing, so the dependency stays unmet. With the
    // manager deadline removed and 100 frames on the frame itself, time cannot activate the
    // surface either; whatever activates it later is the effect under test. The manager setting
    // stays in force for the rest of the test.
    grandchild_ = MakeSupport(kGrandchild, &grandchild_client_, false);
    surfaces()->SetActivationDeadlineInFramesForTesting(std::nullopt);
    child_->SubmitCompositorFrame(
        child_ids_.Get(1), FrameDependingOn({SurfaceId(kGrandchild, TestLocalIds().Get(1))}, 100));
    return GetSurface(kChild, child_ids_.Get(1));
  }

  // Declaration order matters here. The environment comes first, so the mock clock exists before
  // anything reads it; bitmaps, source, manager and clients precede the supports that point to
  // them. Destruction runs in reverse, so each support goes before the objects it uses.
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ServerSharedBitmapManager bitmaps_;
  ManualBeginFrameSource source_;
  FrameSinkManagerImpl manager_;
  RecordingCompositorFrameSinkClient embedder_client_;
  RecordingCompositorFrameSinkClient child_client_;
  std::unique_ptr<CompositorFrameSinkSupport> embedder_;
  std::unique_ptr<CompositorFrameSinkSupport> child_;
  RecordingCompositorFrameSinkClient grandchild_client_;
  std::unique_ptr<CompositorFrameSinkSupport> grandchild_;
  TestLocalIds embedder_ids_;
  TestLocalIds child_ids_;
};

TEST_F(CompositorFrameSinkSupportTest, PendingFrameActivatesWhenItsDependencyArrives) {
  const SurfaceId child_id(kChild, child_ids_.Get(1));
  // The child has submitted nothing yet, so the embedder's frame is accepted but held as pending.
  EXPECT_EQ(embedder_->MaybeSubmitCompositorFrame(embedder_ids_.Get(1),
                                                  FrameDependingOn({child_id}, 10), std::nullopt,
                                                  0, {}),
            SubmitResult::kAccepted);
  Surface* embedder_surface = GetSurface(kEmbedder, embedder_ids_.Get(1));
  ASSERT_TRUE(embedder_surface);
  EXPECT_TRUE(embedder_surface->HasPendingFrame());
  EXPECT_FALSE(embedder_surface->HasActiveFrame());
  // The embedder waits on the child: the child is sent begin frames.
  EXPECT_TRUE(surfaces()->HasBlockedEmbedder(kChild));

  // Submitting under exactly the id the embedder depends on must activate the embedder's frame
  // within this call; no tick or clock advance follows.
  child_->SubmitCompositorFrame(child_ids_.Get(1), MakeTestFrame());
  EXPECT_TRUE(embedder_surface->HasActiveFrame());
  EXPECT_FALSE(embedder_surface->HasPendingFrame());
  EXPECT_TRUE(embedder_surface->active_referenced_surfaces().contains(child_id));
  EXPECT_FALSE(surfaces()->HasBlockedEmbedder(kChild));
  // The child is referenced: its temporary reference is gone.
  EXPECT_FALSE(surfaces()->HasTemporaryReference(child_id));
}

TEST_F(CompositorFrameSinkSupportTest, PendingFrameActivatesAtItsDeadline) {
  const SurfaceId child_id(kChild, child_ids_.Get(1));
  surfaces()->SetActivationDeadlineInFramesForTesting(std::nullopt);
  // Without a manager deadline, the frame waits however long it takes...
  embedder_->SubmitCompositorFrame(embedder_ids_.Get(1), FrameDependingOn({child_id}, 2));
  Surface* surface = GetSurface(kEmbedder, embedder_ids_.Get(1));
  // Ten intervals are five times the frame's own deadline of two. The embedder never asked for
  // begin frames: its pending surface alone makes the support observe the source, so these ticks
  // reach the deadline check.
  for (int i = 0; i < 10; ++i) {
    env_.FastForwardBy(BeginFrameArgs::DefaultInterval());
    source_.Tick(base::TimeTicks::Now());
  }
  EXPECT_TRUE(surface->HasPendingFrame());

  // ...with one, it activates when the deadline of its frames has passed.
  surfaces()->SetActivationDeadlineInFramesForTesting(1u);
  // Replaces the pending frame on the same surface, with a deadline counted from the current time.
  // It must outlast the first tick, one interval later, and activate at the second. The manager's
  // value of 1 therefore does not shorten the frame's own 2.
  embedder_->SubmitCompositorFrame(embedder_ids_.Get(1), FrameDependingOn({child_id}, 2, 2));
  EXPECT_TRUE(surface->HasPendingFrame());
  env_.FastForwardBy(BeginFrameArgs::DefaultInterval());
  source_.Tick(base::TimeTicks::Now());
  EXPECT_TRUE(surface->HasPendingFrame());
  env_.FastForwardBy(BeginFrameArgs::DefaultInterval());
  source_.Tick(base::TimeTicks::Now());
  EXPECT_TRUE(surface->HasActiveFrame());
  EXPECT_FALSE(surface->HasPendingFrame());
}

TEST_F(CompositorFrameSinkSupportTest, OlderSurfaceBecomesFallbackWhenANewerOneIsReferenced) {
  // Surface (1) is held by a grandchild that never arrives, so only the embedder's move to (2) can
  // activate it. No tick is sent, which rules out a deadline.
  Surface* child_surface = ChildWaitingForGrandchild();
  ASSERT_TRUE(child_surface->HasPendingFrame());

  // The embedder moves on to child surface (2): surface (1) is a fallback.
  embedder_->SubmitCompositorFrame(embedder_ids_.Get(1),
                                   FrameDependingOn({SurfaceId(kChild, child_ids_.Get(2))}, 100));
  EXPECT_TRUE(child_surface->is_fallback());
  EXPECT_TRUE(child_surface->HasActiveFrame());
}

TEST_F(CompositorFrameSinkSupportTest, EmbedderShowingASurfaceInheritsItsDeadline) {
  Surface* child_surface = ChildWaitingForGrandchild();
  ASSERT_TRUE(child_surface->HasPendingFrame());

  // An active embedder frame that shows the child's surface, without
  // waiting for it, activates the child's pending frame.
  CompositorFrame frame = MakeTestFrame();
  // Listed as referenced but not as an activation dependency, so the embedder's frame activates at
  // once. That leaves no deadline to pass on, and the child's frame must activate without waiting
  // for the grandchild.
  frame.metadata.referenced_surfaces = {SurfaceRange(SurfaceId(kChild, child_ids_.Get(1)))};
  embedder_->SubmitCompositorFrame(embedder_ids_.Get(1), std::move(frame));
  EXPECT_TRUE(child_surface->HasActiveFrame());
  // Separates this path from the previous test: the surface is activated because it is shown, not
  // because a newer one was referenced.
  EXPECT_FALSE(child_surface->is_fallback());
}

TEST_F(CompositorFrameSinkSupportTest, ReferencesAndTemporaryReferencesDecideWhatLives) {
  const SurfaceId child1(kChild, child_ids_.Get(1));
  const SurfaceId child2(kChild, child_ids_.Get(2));
  // No one embeds the child yet, so only a temporary reference keeps its new surface alive.
  child_->SubmitCompositorFrame(child_ids_.Get(1), MakeTestFrame());
  EXPECT_TRUE(surfaces()->HasTemporaryReference(child1));

  CompositorFrame frame = MakeTestFrame();
  frame.metadata.referenced_surfaces = {SurfaceRange(child1)};
  embedder_->SubmitCompositorFrame(embedder_ids_.Get(1), std::move(frame));
  // The embedder's active frame now holds a real reference, which takes over from the temporary
  // one.
  EXPECT_FALSE(surfaces()->HasTemporaryReference(child1));
  EXPECT_TRUE(surfaces()->GetSurfacesReferencedByParent(
                  SurfaceId(kEmbedder, embedder_ids_.Get(1))).contains(child1));
  // The root sink's surface is referenced from the root.
  EXPECT_TRUE(surfaces()->GetSurfacesReferencedByParent(surfaces()->GetRootSurfaceId())
                  .contains(SurfaceId(kEmbedder, embedder_ids_.Get(1))));

  // A newer child surface replaces (1), which stays alive while embedded.
  child_->SubmitCompositorFrame(child_ids_.Get(2), MakeTestFrame());
  // Marking and deletion are separate steps: the mark says the client is done with (1), but the
  // collection must leave it while the embedder's active frame references it.
  EXPECT_TRUE(surfaces()->IsMarkedForDestruction(child1));
  surfaces()->GarbageCollectSurfaces();
  EXPECT_TRUE(surfaces()->GetSurfaceForId(child1));

  // Once the embedder shows (2), (1) goes at the next collection.
  frame = MakeTestFrame(2);
  frame.metadata.referenced_surfaces = {SurfaceRange(child2)};
  // The new frame on the same embedder surface replaces the old set of references, so (1) loses
  // its last one and (2) gains its first.
  embedder_->SubmitCompositorFrame(embedder_ids_.Get(1), std::move(frame));
  surfaces()->GarbageCollectSurfaces();
  EXPECT_FALSE(surfaces()->GetSurfaceForId(child1));
  EXPECT_TRUE(surfaces()->GetSurfaceForId(child2));
}

TEST_F(CompositorFrameSinkSupportTest, UnembeddedMarkedSurfaceExpiresAfterOneToTwoPeriods) {
  const SurfaceId child1(kChild, child_ids_.Get(1));
  child_->SubmitCompositorFrame(child_ids_.Get(1), MakeTestFrame());
  // Eviction marks the surface, and with the temporary reference gone nothing keeps it, so the
  // next collection removes it without any clock advance.
  child_->EvictSurface(child_ids_.Get(1));
  // Evicting drops the temporary reference at once.
  EXPECT_FALSE(surfaces()->HasTemporaryReference(child1));
  surfaces()->GarbageCollectSurfaces();
  EXPECT_FALSE(surfaces()->GetSurfaceForId(child1));

  // A surface replaced without embedding keeps its reference one to two
  // periods.
  child_->SubmitCompositorFrame(child_ids_.Get(5), MakeTestFrame());
  const SurfaceId child5(kChild, child_ids_.Get(5));
  // Activating (6) marks (5), which no frame embeds. Unlike eviction, this leaves the temporary
  // reference of (5) in place until it expires.
  child_->SubmitCompositorFrame(child_ids_.Get(6), MakeTestFrame());
  ASSERT_TRUE(surfaces()->IsMarkedForDestruction(child5));
  // Advancing the mock clock also runs the expiry task. After the first period (5) must still be
  // there; after the second its reference is gone and the collection can take it.
  env_.FastForwardBy(SurfaceManager::kExpireInterval);
  surfaces()->GarbageCollectSurfaces();
  EXPECT_TRUE(surfaces()->GetSurfaceForId(child5));
  env_.FastForwardBy(SurfaceManager::kExpireInterval);
  EXPECT_FALSE(surfaces()->HasTemporaryReference(child5));
  surfaces()->GarbageCollectSurfaces();
  EXPECT_FALSE(surfaces()->GetSurfaceForId(child5));
}

TEST_F(CompositorFrameSinkSupportTest, ResourcesComeBackOnceWithTheirSummedCount) {
  auto resource = TransferableResource::MakeSoftware(SharedBitmap::GenerateId(), gfx::Size(20, 20),
                                                     SharedImageFormat::SinglePlane(RGBA_8888));
  resource.id = ResourceId::FromUnsafeValue(7);
  // Both frames carry resource 7, so the client has sent it twice. It may only come back when
  // neither frame uses it, and then as one entry with count 1 + 1 = 2.
  for (uint32_t token = 1; token <= 2; ++token) {
    CompositorFrame frame = MakeTestFrame(token);
    frame.resource_list = {resource};
    child_->SubmitCompositorFrame(child_ids_.Get(1), std::move(frame));
  }
  // Frame 1 was replaced; resource 7 is still used by frame 2.
  EXPECT_TRUE(child_client_.acked_resources.empty());
  EXPECT_TRUE(child_client_.reclaimed_resources.empty());
  child_->EvictSurface(child_ids_.Get(1));
  surfaces()->GarbageCollectSurfaces();
  // Resources can return with an acknowledgement or by a separate reclaim. The test does not fix
  // which, so both lists are merged before counting.
  std::vector<ReturnedResource> all = std::move(child_client_.acked_resources);
  for (auto& r : child_client_.reclaimed_resources)
    all.push_back(std::move(r));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].id, resource.id);
  EXPECT_EQ(all[0].count, 2);
}

TEST_F(CompositorFrameSinkSupportTest, RefusedFramesReportFailedPresentationAndReturnResources) {
  auto resource = TransferableResource::MakeSoftware(SharedBitmap::GenerateId(), gfx::Size(20, 20),
                                                     SharedImageFormat::SinglePlane(RGBA_8888));
  resource.id = ResourceId::FromUnsafeValue(3);
  CompositorFrame frame = MakeTestFrame(/*frame_token=*/9);
  frame.resource_list = {resource};
  // The copy request is what gets this frame refused; its resource is there to show that a refusal
  // does not keep what came with the frame.
  frame.render_pass_list.back()->copy_requests.push_back(std::make_unique<CopyOutputRequest>(
      CopyOutputResult::Format::RGBA, CopyOutputResult::Destination::kSystemMemory,
      base::DoNothing()));
  EXPECT_EQ(child_->MaybeSubmitCompositorFrame(child_ids_.Get(1), std::move(frame), std::nullopt, 0,
                                               {}),
            SubmitResult::kCopyOutputRequestsNotAllowed);
  // The frame's acknowledgement carries its resources back.
  EXPECT_EQ(child_client_.ack_count, 1);
  ASSERT_EQ(child_client_.acked_resources.size(), 1u);
  EXPECT_EQ(child_client_.acked_resources[0].id, resource.id);
  // The failed presentation travels with the next begin frame.
  child_->SetNeedsBeginFrame(true);
  source_.Tick(base::TimeTicks::Now());
  ASSERT_TRUE(child_client_.timing_details.contains(9));
  EXPECT_EQ(child_client_.timing_details[9].presentation_feedback.flags, 0x10u);
  // Reporting the failed presentation also erased the token's receive time, so refused frames
  // leave nothing behind in that map.
  EXPECT_EQ(child_->pending_received_frame_count_for_testing(), 0u);
}

TEST_F(CompositorFrameSinkSupportTest, SubmissionRefusals) {
  struct Case {
    const char* name;
    SubmitResult expected;
  };
  // Decreasing id.
  child_->SubmitCompositorFrame(child_ids_.Get(5), MakeTestFrame());
  // Id (4) is lower than (5), which already has a surface under the same embed token.
  EXPECT_EQ(child_->MaybeSubmitCompositorFrame(child_ids_.Get(4), MakeTestFrame(), std::nullopt, 0,
                                               {}),
            SubmitResult::kSurfaceIdDecreased);
  // Size mismatch on the existing surface.
  EXPECT_EQ(child_->MaybeSubmitCompositorFrame(child_ids_.Get(5), MakeTestFrame(1, gfx::Size(21, 20)),
                                               std::nullopt, 0, {}),
            SubmitResult::kSizeMismatch);
  // Another client's embed token.
  EXPECT_EQ(child_->MaybeSubmitCompositorFrame(embedder_ids_.Get(9), MakeTestFrame(), std::nullopt,
                                               0, {}),
            SubmitResult::kAccepted);
  embedder_->SubmitCompositorFrame(embedder_ids_.Get(1), MakeTestFrame());
  RecordingCompositorFrameSinkClient other_client;
  // Declared after its client, so the support is destroyed first and never holds a dangling client
  // pointer.
  auto other = MakeSupport(kGrandchild, &other_client, false);
  EXPECT_EQ(other->MaybeSubmitCompositorFrame(embedder_ids_.Get(20), MakeTestFrame(), std::nullopt,
                                              0, {}),
            SubmitResult::kSurfaceOwnedByAnotherClient);
  // A resource id of the service's reserved range.
  CompositorFrame reserved = MakeTestFrame();
  reserved.resource_list.push_back(TransferableResource::MakeSoftware(
      SharedBitmap::GenerateId(), gfx::Size(1, 1), SharedImageFormat::SinglePlane(RGBA_8888)));
  reserved.resource_list.back().id = ResourceId::FromUnsafeValue(4294964295u);
  EXPECT_EQ(child_->MaybeSubmitCompositorFrame(child_ids_.Get(6), std::move(reserved), std::nullopt,
                                               0, {}),
            SubmitResult::kReservedResourceId);
  // A hit-test region naming a sink the frame does not embed.
  HitTestRegionList list;
  list.regions.emplace_back();
  list.regions.back().frame_sink_id = kEmbedder;
  list.regions.back().flags = kHitTestChildSurface;
  // Id (6) is reused after the refusal above and accepted further down: neither refused submission
  // uses up the id.
  EXPECT_EQ(child_->MaybeSubmitCompositorFrame(child_ids_.Get(6), MakeTestFrame(), std::move(list),
                                               0, {}),
            SubmitResult::kHitTestRegionNotEmbedded);
  // A submission while a synchronous reply is owed.
  bool replied = false;
  // Passing a callback makes this a synchronous submission. Until its reply has been given, the
  // support refuses the client's next frame, even one with a new token on the same surface.
  EXPECT_EQ(child_->MaybeSubmitCompositorFrame(
                child_ids_.Get(6), MakeTestFrame(), std::nullopt, 0,
                base::BindOnce([](bool* replied, std::vector<ReturnedResource>) { *replied = true; },
                               &replied)),
            SubmitResult::kAccepted);
  EXPECT_TRUE(child_->HasPendingSyncReply());
  EXPECT_EQ(child_->MaybeSubmitCompositorFrame(child_ids_.Get(6), MakeTestFrame(2), std::nullopt, 0,
                                               {}),
            SubmitResult::kSubmitWhileSyncReplyPending);
  EXPECT_STREQ(CompositorFrameSinkSupport::GetSubmitResultAsString(
                   SubmitResult::kSubmitWhileSyncReplyPending),
               "CompositorFrame submitted while a synchronous reply is pending");
  // A value without a text yields null instead of a substitute string, so callers have to handle
  // null before printing.
  EXPECT_EQ(CompositorFrameSinkSupport::GetSubmitResultAsString(static_cast<SubmitResult>(2)),
            nullptr);
}

TEST_F(CompositorFrameSinkSupportTest, AlternatingEmbedTokensCannotRegisterAnOlderId) {
  // A second generator stands for a second embedding with its own embed token; ids are ordered
  // only within one token.
  TestLocalIds other_ids;
  child_->SubmitCompositorFrame(child_ids_.Get(5), MakeTestFrame());
  child_->SubmitCompositorFrame(other_ids.Get(1), MakeTestFrame());
  // Back to the first embedding with an id older than its newest surface.
  EXPECT_EQ(child_->MaybeSubmitCompositorFrame(child_ids_.Get(3), MakeTestFrame(), std::nullopt, 0,
                                               {}),
            SubmitResult::kSurfaceIdDecreased);
  EXPECT_EQ(child_->MaybeSubmitCompositorFrame(child_ids_.Get(6), MakeTestFrame(), std::nullopt, 0,
                                               {}),
            SubmitResult::kAccepted);
}

TEST_F(CompositorFrameSinkSupportTest, RepeatedFrameTokenIsNotFatal) {
  // Two frames with token 4 share a single receive-time entry. The first presentation takes it and
  // the second finds none, which must not be treated as an error.
  child_->SubmitCompositorFrame(child_ids_.Get(1), MakeTestFrame(4));
  child_->SubmitCompositorFrame(child_ids_.Get(1), MakeTestFrame(4));
  child_->SubmitCompositorFrame(child_ids_.Get(1), MakeTestFrame(5));
  Surface* surface = GetSurface(kChild, child_ids_.Get(1));
  auto helper = surface->TakePresentationHelperForPresentNotification();
  // The helper is dropped without DidPresent. With the eviction and collection below, every frame
  // has then ended in some way, so no receive time may be left.
  helper.reset();
  child_->EvictSurface(child_ids_.Get(1));
  surfaces()->GarbageCollectSurfaces();
  EXPECT_EQ(child_->pending_received_frame_count_for_testing(), 0u);
}

TEST_F(CompositorFrameSinkSupportTest, LatencyCheckAccepts100RecordsAndRefuses101) {
  // The count doubles as the surface id, so the second round uses a higher id, as submission
  // requires.
  for (size_t count : {size_t{100}, size_t{101}}) {
    SCOPED_TRACE(count);
    CompositorFrame frame = MakeTestFrame();
    for (size_t i = 0; i < count; ++i) {
      ui::LatencyInfo info(static_cast<int64_t>(i), /*terminated=*/false);
      info.AddLatencyComponent(ui::INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT);
      frame.metadata.latency_info.push_back(info);
    }
    child_->SubmitCompositorFrame(child_ids_.Get(static_cast<uint32_t>(count)), std::move(frame));
    Surface* surface = GetSurface(kChild, child_ids_.Get(static_cast<uint32_t>(count)));
    std::vector<ui::LatencyInfo> taken;
    surface->TakeActiveLatencyInfo(&taken);
    // Exceeding the limit costs the frame its latency records, all 101 of them, but not its
    // acceptance: the surface exists in both rounds.
    EXPECT_EQ(taken.size(), count == 100 ? 100u : 0u);
    for (const ui::LatencyInfo& info : taken) {
      EXPECT_TRUE(info.FindComponent(ui::DISPLAY_COMPOSITOR_RECEIVED_FRAME_COMPONENT, nullptr));
    }
  }
}

// Isolates the rules of ShouldSendBeginFrame. Each test starts with an active child surface, a
// client that wants begin frames and none left unacknowledged, so a refusal comes from the rule
// the test sets up.
class BeginFrameDecisionTest : public CompositorFrameSinkSupportTest {
 protected:
  void SetUp() override {
    child_->SetNeedsBeginFrame(true);
    // Submitted before the first tick: without an activated surface the decision would be to send
    // before it reaches the requested and undrawn-frame throttles.
    child_->SubmitCompositorFrame(child_ids_.Get(1), MakeTestFrame());
    start_ = base::TimeTicks::Now();
    // This begin frame makes start_ the last frame time, the zero point for the offsets given to
    // SentAt.
    source_.Tick(start_);
    ASSERT_EQ(child_client_.begin_frames.size(), 1u);
    child_->DidNotProduceFrame(BeginFrameAck(child_client_.begin_frames.back(), false));
  }
  // Ticks the source with an explicit frame time and leaves the mock clock alone. A tick that is
  // sent becomes the new reference for later intervals; a refused one does not. Offsets should
  // therefore grow from call to call.
  bool SentAt(base::TimeDelta since_start) {
    size_t before = child_client_.begin_frames.size();
    source_.Tick(start_ + since_start);
    return child_client_.begin_frames.size() > before;
  }
  base::TimeTicks start_;
};

TEST_F(BeginFrameDecisionTest, RequestedThrottlingRoundsUpToATenthOfAMillisecond) {
  // All three offsets count from start_, since the refused ticks do not move the reference.
  // Rounded up they are 16.7, 32.9 and 33.0 ms, and only the last reaches the 33 ms interval.
  child_->ThrottleBeginFrame(base::Milliseconds(33));
  EXPECT_FALSE(SentAt(base::Microseconds(16700)));
  EXPECT_FALSE(SentAt(base::Microseconds(32850)));
  EXPECT_TRUE(SentAt(base::Microseconds(32950)));
}

TEST_F(BeginFrameDecisionTest, UnresponsiveClientsAreThrottledThenStopped) {
  // Ten unacknowledged begin frames: only one a second.
  base::TimeDelta t;
  // Before each tick 0 to 9 begin frames are outstanding, so all ten are sent, the last at 160 ms.
  for (int i = 0; i < 10; ++i) {
    t += base::Milliseconds(16);
    ASSERT_TRUE(SentAt(t));
  }
  EXPECT_EQ(child_->begin_frame_tracker().outstanding_begin_frames(), 10);
  // Ten outstanding and a gap of only 16 ms: throttled. The next tick comes 1,000,001 µs after the
  // last one sent, beyond the 999,999 µs window, and passes despite the count.
  EXPECT_FALSE(SentAt(t + base::Milliseconds(16)));
  EXPECT_TRUE(SentAt(t + base::Seconds(1) + base::Microseconds(1)));
  child_->DidNotProduceFrame(BeginFrameAck(child_client_.begin_frames.back(), false));
  // The acknowledgement has lifted the throttle: this gap is about 17 ms, far inside the window,
  // and the begin frame is sent all the same.
  EXPECT_TRUE(SentAt(t + base::Seconds(1) + base::Milliseconds(17)));
}

TEST_F(BeginFrameDecisionTest, ClientsWithFourUndrawnFramesAreThrottledIfTheyAllowIt) {
  // The last drawn index starts at 1; frames 2 (from SetUp) to 5 are undrawn.
  for (uint32_t token = 2; token <= 4; ++token) {
    CompositorFrame frame = MakeTestFrame(token);
    frame.metadata.may_throttle_if_undrawn_frames = true;
    child_->SubmitCompositorFrame(child_ids_.Get(1), std::move(frame));
  }
  // The undrawn frames do not decide yet: the replaced frames left timing details, and those are
  // checked first. Sending clears them.
  EXPECT_TRUE(SentAt(base::Milliseconds(16)));
  child_->DidNotProduceFrame(BeginFrameAck(child_client_.begin_frames.back(), false));
  // Adds one more undrawn frame and, by replacing token 4, one more set of timing details, which
  // explains the further send before the throttle shows.
  CompositorFrame frame = MakeTestFrame(5);
  frame.metadata.may_throttle_if_undrawn_frames = true;
  child_->SubmitCompositorFrame(child_ids_.Get(1), std::move(frame));
  // The replaced frame's (failed) timing details still go out...
  EXPECT_TRUE(SentAt(base::Milliseconds(32)));
  child_->DidNotProduceFrame(BeginFrameAck(child_client_.begin_frames.back(), false));
  // ...then the undrawn frames hold the client back.
  EXPECT_FALSE(SentAt(base::Milliseconds(48)));
  // Drawing the surface lifts it.
  GetSurface(kChild, child_ids_.Get(1))->MarkAsDrawn();
  // Only the draw has changed since the refusal at 48 ms, so the undrawn count must have been what
  // held the client back.
  EXPECT_TRUE(SentAt(base::Milliseconds(64)));
}

TEST_F(BeginFrameDecisionTest, TimingDetailsAreSentEvenWhenNotRequested) {
  // Removes the client's own request, so that the timing details stored below are the only reason
  // left to observe the source.
  child_->SetNeedsBeginFrame(false);
  Surface* surface = GetSurface(kChild, child_ids_.Get(1));
  surface->TakePresentationHelperForPresentNotification()->DidPresent(
      base::TimeTicks::Now(), gfx::SwapTimings(),
      gfx::PresentationFeedback(base::TimeTicks::Now(), base::Milliseconds(16), 0));
  EXPECT_TRUE(SentAt(base::Milliseconds(16)));
  EXPECT_TRUE(child_client_.timing_details.contains(1u));
  // The previous send delivered and cleared the details. With no request either, the support stops
  // observing and this tick does not reach the client.
  EXPECT_FALSE(SentAt(base::Milliseconds(32)));
}

TEST_F(CompositorFrameSinkSupportTest, NullSourceTellsTheClientItIsPaused) {
  child_->SetNeedsBeginFrame(true);
  // The support was observing the source, so this covers removing the observer as well as the
  // paused notice, the last news the client gets from a source that is gone.
  child_->SetBeginFrameSource(nullptr);
  ASSERT_FALSE(child_client_.paused_changes.empty());
  EXPECT_TRUE(child_client_.paused_changes.back());
}

TEST_F(CompositorFrameSinkSupportTest, ClientDeletesOnlyItsOwnSharedBitmaps) {
  auto region = base::ReadOnlySharedMemoryRegion::Create(64);
  const gpu::Mailbox id = SharedBitmap::GenerateId();
  ASSERT_TRUE(embedder_->DidAllocateSharedBitmap(std::move(region.region), id));
  // The child did not allocate this bitmap, so its request must have no effect. A tracing GUID
  // that is not empty shows the bitmap is still registered; it becomes empty once the embedder,
  // which allocated it, deletes it.
  child_->DidDeleteSharedBitmap(id);
  EXPECT_FALSE(bitmaps_.GetSharedBitmapTracingGUIDFromId(id).is_empty());
  embedder_->DidDeleteSharedBitmap(id);
  EXPECT_TRUE(bitmaps_.GetSharedBitmapTracingGUIDFromId(id).is_empty());
}

}  // namespace
}  // namespace zell
