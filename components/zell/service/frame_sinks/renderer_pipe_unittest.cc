// Renderers as the service meets them, over their pipes, on the mock clock:
// a frame that was in flight when the host evicted its surface, timing
// details of a sink that gets no begin frames, a hidden display's acks and a
// bundle's batch after a refusal.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/display/display.h"
#include "components/zell/service/display/display_damage_tracker.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/test/service_over_pipes.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "gpu/swap_buffers_complete_params.h"

namespace zell {
namespace {

class RendererPipeTest : public testing::Test {
 protected:
  // Frames come from the display's begin frames: a few intervals on.
  void RunFrames(int frames = 3) {
    env_.FastForwardBy(BeginFrameArgs::DefaultInterval() * frames);
  }
  static void Submit(ServiceOverPipes::Renderer* renderer,
                     uint32_t parent,
                     uint32_t token,
                     const gfx::Size& size = gfx::Size(20, 20)) {
    renderer->sink->SubmitCompositorFrame(renderer->ids.Get(parent), MakeTestFrame(token, size),
                                          std::nullopt, 0);
  }
  Surface* SurfaceOf(ServiceOverPipes::Renderer* renderer, uint32_t parent) {
    return service_.manager().surface_manager()->GetSurfaceForId(
        SurfaceId(renderer->id, renderer->ids.Get(parent)));
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ServiceOverPipes service_;
};

TEST_F(RendererPipeTest, FrameInFlightAtEvictionIsDroppedWithOrWithoutACollection) {
  for (const bool collect : {false, true}) {
    SCOPED_TRACE(collect ? "collected" : "not collected");
    ServiceOverPipes::Renderer* renderer =
        service_.AddRenderer(FrameSinkId(collect ? 3 : 2, 1), /*under_root=*/false);
    Submit(renderer, 1, 1);
    ServiceOverPipes::Settle();
    ASSERT_TRUE(SurfaceOf(renderer, 1));

    service_.host()->EvictSurfaces({SurfaceId(renderer->id, renderer->ids.Get(1))});
    ServiceOverPipes::Settle();
    if (collect) {
      service_.manager().surface_manager()->GarbageCollectSurfaces();
      ASSERT_FALSE(SurfaceOf(renderer, 1));
    }
    // The frame the renderer sent before it heard of the eviction.
    const int acks = renderer->client.ack_count;
    Submit(renderer, 1, 2);
    ServiceOverPipes::Settle();
    EXPECT_FALSE(renderer->closed_with);
    EXPECT_TRUE(service_.manager().GetFrameSinkImpl(renderer->id));
    EXPECT_EQ(acks + 1, renderer->client.ack_count);

    // The renderer's next surface is taken as usual.
    Submit(renderer, 2, 3);
    ServiceOverPipes::Settle();
    EXPECT_TRUE(SurfaceOf(renderer, 2));
    EXPECT_FALSE(renderer->closed_with);
  }
}

TEST_F(RendererPipeTest, SinkWithoutBeginFramesKeepsTheNewestTimingDetails) {
  ServiceOverPipes::Renderer* renderer =
      service_.AddRenderer(FrameSinkId(2, 1), /*under_root=*/false);
  // Every frame replaces the one before, whose presentation (failed) is
  // reported in the details; with no begin-frame source none is sent.
  constexpr uint32_t kFrames = 300;
  for (uint32_t token = 1; token <= kFrames; ++token)
    Submit(renderer, 1, token);
  ServiceOverPipes::Settle();
  ASSERT_TRUE(renderer->client.begin_frames.empty());

  // Under the root it gets the display's begin frames, and with the first
  // the details that waited: those of the most recent frames.
  service_.host()->RegisterFrameSinkHierarchy(ServiceOverPipes::kRootId, renderer->id);
  RunFrames();
  ASSERT_FALSE(renderer->client.begin_frames.empty());
  const auto& details = renderer->client.timing_details;
  EXPECT_EQ(CompositorFrameSinkSupport::kMaxFrameTimingDetails, details.size());
  const uint32_t newest_presented = kFrames - 1;
  for (uint32_t token = newest_presented;
       token > newest_presented - CompositorFrameSinkSupport::kMaxFrameTimingDetails; --token) {
    EXPECT_TRUE(details.contains(token)) << token;
  }
}

TEST_F(RendererPipeTest, HiddenDisplayAcksEachSurfaceOnceAndForgetsDestroyedOnes) {
  ServiceOverPipes::Renderer* renderer =
      service_.AddRenderer(FrameSinkId(2, 1), /*under_root=*/true);
  // The root embeds every surface of the renderer's embedding up to 1000.
  service_.SubmitRootFrame(
      {SurfaceRange(SurfaceId(renderer->id, renderer->ids.Get(1)),
                    SurfaceId(renderer->id, renderer->ids.Get(1000)))});
  Submit(renderer, 1, 1);
  RunFrames();
  DisplayDamageTracker* tracker = service_.display()->damage_tracker();
  ASSERT_TRUE(tracker);

  service_.display_private()->SetDisplayVisible(false);
  ServiceOverPipes::Settle();
  uint32_t token = 2;
  for (int i = 0; i < 50; ++i) {
    Submit(renderer, 1, token++);
    RunFrames(1);
  }
  EXPECT_EQ(1u, tracker->surfaces_to_ack_on_next_draw_for_testing().size());

  // New surfaces while hidden: the ones collected leave the list.
  for (uint32_t parent = 2; parent <= 40; ++parent) {
    Submit(renderer, parent, token++);
    RunFrames(1);
  }
  service_.manager().surface_manager()->GarbageCollectSurfaces();
  for (const SurfaceId& id : tracker->surfaces_to_ack_on_next_draw_for_testing())
    EXPECT_TRUE(service_.manager().surface_manager()->GetSurfaceForId(id)) << id.ToString();
  EXPECT_LE(tracker->surfaces_to_ack_on_next_draw_for_testing().size(), 2u);

  // Shown again, once the swap before it is done, the next draw
  // acknowledges what is left.
  service_.display()->DidReceiveSwapBuffersAck(gpu::SwapBuffersCompleteParams(),
                                               gfx::GpuFenceHandle());
  service_.display_private()->SetDisplayVisible(true);
  Submit(renderer, 40, token++);
  RunFrames();
  EXPECT_TRUE(tracker->surfaces_to_ack_on_next_draw_for_testing().empty());

  EXPECT_FALSE(renderer->closed_with);
}

TEST_F(RendererPipeTest, BundleBatchStopsAtARefusalAndReachesOnlyItsOwnSinks) {
  const FrameSinkBundleId bundle_id(3, 1);
  ServiceOverPipes::Bundle* bundle = service_.AddBundle(bundle_id);
  ServiceOverPipes::Renderer* refused =
      service_.AddRenderer(FrameSinkId(3, 1), /*under_root=*/true, bundle_id);
  ServiceOverPipes::Renderer* member =
      service_.AddRenderer(FrameSinkId(3, 2), /*under_root=*/true, bundle_id);
  // The same client's sink outside the bundle.
  ServiceOverPipes::Renderer* outsider =
      service_.AddRenderer(FrameSinkId(3, 3), /*under_root=*/true);

  auto frame = [](uint32_t sink_id, const LocalSurfaceId& id, uint32_t token,
                  const gfx::Size& size) {
    return wirram::BundledFrameSubmission::New(
        sink_id, wirram::BundledFrameSubmissionData::NewFrame(wirram::BundledCompositorFrame::New(
                     id, MakeTestFrame(token, size), std::nullopt, 0)));
  };
  std::vector<wirram::BundledFrameSubmissionPtr> batch;
  batch.push_back(frame(1, refused->ids.Get(1), 1, gfx::Size(20, 20)));
  // Refused: the surface was made for another size.
  batch.push_back(frame(1, refused->ids.Get(1), 2, gfx::Size(30, 30)));
  batch.push_back(frame(1, refused->ids.Get(2), 3, gfx::Size(20, 20)));
  batch.push_back(frame(3, outsider->ids.Get(1), 1, gfx::Size(20, 20)));
  batch.push_back(frame(2, member->ids.Get(1), 1, gfx::Size(20, 20)));
  bundle->bundle->Submit(std::move(batch));
  ServiceOverPipes::Settle();

  EXPECT_EQ(static_cast<uint32_t>(SubmitResult::kSizeMismatch), refused->closed_with);
  EXPECT_FALSE(service_.manager().GetFrameSinkImpl(refused->id));
  EXPECT_FALSE(SurfaceOf(refused, 2));
  EXPECT_FALSE(SurfaceOf(outsider, 1));
  EXPECT_TRUE(SurfaceOf(member, 1));
  EXPECT_FALSE(outsider->closed_with);
  EXPECT_FALSE(member->closed_with);

  // The member's frame is acknowledged to the bundle once drawn or
  // replaced; the batch's refusal holds nothing back.
  service_.SubmitRootFrame({SurfaceRange(SurfaceId(member->id, member->ids.Get(1)))});
  RunFrames();
  EXPECT_GE(bundle->acks[2], 1);
  EXPECT_EQ(0, outsider->client.ack_count);
}

}  // namespace
}  // namespace zell
