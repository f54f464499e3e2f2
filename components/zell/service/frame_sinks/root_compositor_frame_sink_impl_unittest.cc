/*
 * Exercises the root frame sink at three depths: direct calls on a headless software display,
 * direct calls over a fake output surface whose capabilities the test sets, and messages sent
 * through the frame sink manager's pipe as a host would. The first two fixtures hold the sink
 * itself and look inside through its testing accessors or by downcasting its begin-frame source.
 * The third has no pointer to the sink, so its tests must run the task environment between a call
 * and its check. Wherever a sink is driven, kRoot is registered with the manager first. Time is
 * mocked throughout, which makes v-sync phases and deadlines exact.
 */
#include "components/zell/service/frame_sinks/root_compositor_frame_sink_impl.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/display.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/test/fake_kelvar_output_surface_dependency.h"
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/display_embedder/output_surface_provider_impl.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/external_begin_frame_source_wirra.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/gpu_vsync_begin_frame_source.h"
#include "components/zell/service/frame_sinks/test/fake_output_surface_provider.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/frame_sinks/test/service_over_pipes.h"
#include "gpu/scheduler.h"
#include "gpu/sync_point_manager.h"
#include "services/zell/privileged/wirram/compositing/external_begin_frame_controller.wirram.h"
#include "services/zell/public/cpp/compositing/recording_ink_point_renderer_test_util.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/frame_sinks/delay_based_time_source.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {
namespace {

// Shared by every test. Each fixture has its own manager, so the id can collide only within one
// test, and the tests that loop destroy one sink before making the next.
constexpr FrameSinkId kRoot(1, 1);

class RootCompositorFrameSinkImplTest : public testing::Test {
 protected:
  // Returns null when no sink could be made, so tests assert on the result before using it. The
  // restart id is fixed at 1, drawing does not wait for all surfaces, and there is no hint session
  // factory.
  std::unique_ptr<RootCompositorFrameSinkImpl> Create(bool gpu_compositing = false,
                                                      bool simple_throttling = false) {
    auto params = wirram::RootCompositorFrameSinkParams::New();
    params->frame_sink_id = kRoot;
    params->gpu_compositing = gpu_compositing;
    params->renderer_settings.apply_simple_frame_rate_throttling = simple_throttling;
    return RootCompositorFrameSinkImpl::Create(std::move(params), &manager_, &provider_, 1,
                                               false, manager_.debug_settings(), nullptr);
  }

  // The cast is unchecked, so this fits only sinks whose source is the delay-based one. The
  // software sinks made by Create here qualify, since no external controller is passed.
  static const DelayBasedTimeSource* TimeSource(RootCompositorFrameSinkImpl* sink) {
    return static_cast<DelayBasedBeginFrameSource*>(sink->begin_frame_source())->time_source();
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ServerSharedBitmapManager bitmap_manager_;
  OutputSurfaceProviderImpl provider_{/*headless=*/true};
  // Declared last because it is given pointers to the bitmap manager and the provider: it is built
  // after both and destroyed before them.
  FrameSinkManagerImpl manager_{FrameSinkManagerImpl::InitParams(&bitmap_manager_, &provider_)};
};

// The headless provider has no output surface for GPU compositing, so Create returns null. The
// software request on the same provider succeeds, which pins the failure on the compositing mode
// and not on kRoot being unregistered.
TEST_F(RootCompositorFrameSinkImplTest, GpuCompositingWithoutAGpuBranchMakesNoSink) {
  EXPECT_FALSE(Create(/*gpu_compositing=*/true));
  EXPECT_TRUE(Create(/*gpu_compositing=*/false));
}

TEST_F(RootCompositorFrameSinkImplTest, PreferredIntervalAndPhaseRules) {
  manager_.RegisterFrameSinkId(kRoot, false);
  std::unique_ptr<RootCompositorFrameSinkImpl> sink = Create();
  ASSERT_TRUE(sink);
  // Offset from zero because a default TimeTicks counts as null and would not be a distinct
  // timebase.
  const base::TimeTicks t0 = base::TimeTicks() + base::Milliseconds(100);
  sink->SetDisplayVSyncParameters(t0, base::Microseconds(16666));
  EXPECT_EQ(base::Microseconds(16666), TimeSource(sink.get())->Interval());

  // A preferred interval reaches the source; 0 clears it.
  sink->SetPreferredFrameInterval(base::Microseconds(33333));
  EXPECT_EQ(base::Microseconds(33333), TimeSource(sink.get())->Interval());

  // Within 5 % of a frame (833 us at 16666 us) the timebase is kept.
  sink->SetDisplayVSyncParameters(t0 + base::Microseconds(800), base::Microseconds(16666));
  EXPECT_EQ(t0, sink->last_vsync_timebase_for_testing());
  // The shift is measured from t0, which is still stored: had the 800 us report been kept, this
  // one would differ by only 100 us and be dropped. The tolerance also follows the display's 16666
  // us and not the preferred 33333 us in force, since 5 % of that is 1666 us and would swallow the
  // 900 us shift.
  sink->SetDisplayVSyncParameters(t0 + base::Microseconds(900), base::Microseconds(16666));
  EXPECT_EQ(t0 + base::Microseconds(900), sink->last_vsync_timebase_for_testing());

  // The display's interval is remembered while a preference overrides it, so clearing the
  // preference restores 16666 us without a new v-sync report.
  sink->SetPreferredFrameInterval(base::TimeDelta());
  EXPECT_EQ(base::Microseconds(16666), TimeSource(sink.get())->Interval());
}

// Keeps the intervals and drops the timebases, so a recorded entry shows that an update came but
// not its phase. Updates arrive over a pipe, and the vector grows only when the task environment
// runs.
class RecordingVSyncObserver : public wirram::VSyncParameterObserver {
 public:
  void OnVSyncParametersUpdated(base::TimeTicks timebase, base::TimeDelta interval) override {
    intervals.push_back(interval);
  }
  std::vector<base::TimeDelta> intervals;
};

TEST_F(RootCompositorFrameSinkImplTest, VSyncObserverHearsNoticeableChangesOnly) {
  manager_.RegisterFrameSinkId(kRoot, false);
  std::unique_ptr<RootCompositorFrameSinkImpl> sink = Create();
  ASSERT_TRUE(sink);
  RecordingVSyncObserver observer;
  // Declared after the observer so that it is destroyed first and cannot deliver to a dead object.
  wirra::Receiver<wirram::VSyncParameterObserver> receiver{&observer};
  sink->AddVSyncParameterObserver(receiver.BindNewPipeAndPassRemote());
  task_environment_.RunUntilIdle();
  // Nothing is sent when the observer is added.
  EXPECT_TRUE(observer.intervals.empty());

  const base::TimeTicks t0 = base::TimeTicks() + base::Milliseconds(100);
  sink->SetDisplayVSyncParameters(t0, base::Microseconds(16666));
  // The same parameters again, then a preferred interval.
  sink->SetDisplayVSyncParameters(t0, base::Microseconds(16666));
  sink->SetPreferredFrameInterval(base::Microseconds(33333));
  task_environment_.RunUntilIdle();
  // Three calls give two entries. The first report sends 16666, its exact repeat sends nothing,
  // and the preferred interval sends 33333 although no new v-sync report came with it. Both
  // updates were queued before the loop ran, so they also arrive separately and in order.
  EXPECT_EQ(observer.intervals,
            (std::vector<base::TimeDelta>{base::Microseconds(16666), base::Microseconds(33333)}));
}

// The throttled interval is 33333 us and not the 33332 us that doubling 16666 would give. A
// display at 33334 us is already slower than that and is passed through unchanged.
TEST_F(RootCompositorFrameSinkImplTest, SimpleThrottlingHalvesFastDisplays) {
  manager_.RegisterFrameSinkId(kRoot, false);
  std::unique_ptr<RootCompositorFrameSinkImpl> sink = Create(false, /*simple_throttling=*/true);
  ASSERT_TRUE(sink);
  sink->SetDisplayVSyncParameters(base::TimeTicks() + base::Milliseconds(3),
                                  base::Microseconds(16666));
  EXPECT_EQ(base::Microseconds(33333), TimeSource(sink.get())->Interval());
  sink->SetDisplayVSyncParameters(base::TimeTicks() + base::Milliseconds(3),
                                  base::Microseconds(33334));
  EXPECT_EQ(base::Microseconds(33334), TimeSource(sink.get())->Interval());
}

// The two evictions that must be ignored come before the one that takes effect, because once the
// id is invalid a wrongly accepted eviction would no longer show.
TEST_F(RootCompositorFrameSinkImplTest, EvictionOfAnotherSinksSurfaceKeepsTheRoot) {
  manager_.RegisterFrameSinkId(kRoot, false);
  std::unique_ptr<RootCompositorFrameSinkImpl> sink = Create();
  ASSERT_TRUE(sink);
  // The same token goes into every id, so the outcomes turn on the frame sink id and the sequence
  // numbers alone.
  const base::UnguessableToken token = *base::UnguessableToken::Deserialize(3, 4);
  // Sets the current surface straight on the display, so the test needs no submitted frame.
  sink->display_for_testing()->SetLocalSurfaceId(LocalSurfaceId(2, 1, token), 1.0f);
  ASSERT_TRUE(sink->CurrentSurfaceId().is_valid());
  // Another frame sink's surface with a later parent sequence number: the
  // root surface stays.
  sink->DidEvictSurface(SurfaceId(FrameSinkId(9, 9), LocalSurfaceId(5, 1, token)));
  EXPECT_TRUE(sink->CurrentSurfaceId().is_valid());
  // An older surface of this sink: stays too.
  sink->DidEvictSurface(SurfaceId(kRoot, LocalSurfaceId(1, 1, token)));
  EXPECT_TRUE(sink->CurrentSurfaceId().is_valid());
  // The current or a newer one: invalidated.
  sink->DidEvictSurface(SurfaceId(kRoot, LocalSurfaceId(2, 1, token)));
  EXPECT_FALSE(sink->CurrentSurfaceId().is_valid());
}

// Displays whose output surface the test describes.
class RootSinkSourceTest : public testing::Test {
 protected:
  // Overwrites the frame sink id and the compositing mode whatever the caller put there; the other
  // params pass through as given.
  std::unique_ptr<RootCompositorFrameSinkImpl> Create(
      wirra::StructPtr<wirram::RootCompositorFrameSinkParams> params) {
    params->frame_sink_id = kRoot;
    params->gpu_compositing = true;
    return RootCompositorFrameSinkImpl::Create(std::move(params), &manager_, &provider_, 1, false,
                                               manager_.debug_settings(), nullptr);
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ServerSharedBitmapManager bitmap_manager_;
  FakeOutputSurfaceProvider provider_;
  FrameSinkManagerImpl manager_{FrameSinkManagerImpl::InitParams(&bitmap_manager_, &provider_)};
};

// An external controller wins over everything, then a disabled frame rate limit, then GPU v-sync,
// and the timer is what remains. The first row sets all three flags and still expects the
// controller's source; each of the next two drops the flag that won before it. The last row shows
// that the disabled limit needs no GPU v-sync.
TEST_F(RootSinkSourceTest, BeginFrameSourceFollowsTheAssemblyOrder) {
  enum Kind { kExternal, kBackToBack, kGpuVSync, kDelayBased };
  struct Case {
    bool controller;
    bool disable_frame_rate_limit;
    bool gpu_vsync_capable;
    Kind expected;
  } cases[] = {
      {true, true, true, kExternal},     {false, true, true, kBackToBack},
      {false, false, true, kGpuVSync},   {false, false, false, kDelayBased},
      {false, true, false, kBackToBack},
  };
  manager_.RegisterFrameSinkId(kRoot, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.controller << c.disable_frame_rate_limit << c.gpu_vsync_capable);
    // Set before Create, because the source is chosen there and a later change would not alter
    // this sink.
    provider_.capabilities().gpu_vsync_capable = c.gpu_vsync_capable;
    auto params = wirram::RootCompositorFrameSinkParams::New();
    params->disable_frame_rate_limit = c.disable_frame_rate_limit;
    // Lives outside the if so that the controller's end stays open for the whole pass, beyond the
    // lifetime of the sink.
    wirra::AssociatedRemote<wirram::ExternalBeginFrameController> controller;
    if (c.controller)
      params->external_begin_frame_controller = controller.BindNewEndpointAndPassReceiver();
    std::unique_ptr<RootCompositorFrameSinkImpl> sink = Create(std::move(params));
    ASSERT_TRUE(sink);
    BeginFrameSource* source = sink->begin_frame_source();
    // All four casts are checked on each pass, so a row also fails when the source matches a type
    // other than the expected one.
    EXPECT_EQ(c.expected == kExternal,
              dynamic_cast<ExternalBeginFrameSourceWirra*>(source) != nullptr);
    EXPECT_EQ(c.expected == kBackToBack,
              dynamic_cast<BackToBackBeginFrameSource*>(source) != nullptr);
    EXPECT_EQ(c.expected == kGpuVSync, dynamic_cast<GpuVSyncBeginFrameSource*>(source) != nullptr);
    EXPECT_EQ(c.expected == kDelayBased,
              dynamic_cast<DelayBasedBeginFrameSource*>(source) != nullptr);

    // The surface's v-sync reports reach every source but the controller's;
    // an observer hears them only from the timer-driven sources.
    RecordingVSyncObserver observer;
    wirra::Receiver<wirram::VSyncParameterObserver> observer_receiver{&observer};
    sink->AddVSyncParameterObserver(observer_receiver.BindNewPipeAndPassRemote());
    provider_.last_surface()->ReportVSyncParameters(base::TimeTicks() + base::Milliseconds(1),
                                                    base::Microseconds(8333));
    task_environment_.RunUntilIdle();
    // The controller's case keeps the initial 16666 us because the 8333 us report does not reach
    // it.
    EXPECT_EQ(c.expected == kExternal ? base::Microseconds(16666) : base::Microseconds(8333),
              sink->display_frame_interval_for_testing());
    // The conditional applies to the whole || expression, giving 1 for the two timer-driven kinds
    // and 0 otherwise. The GPU v-sync case took the new interval just above, yet its observer
    // still hears nothing.
    EXPECT_EQ(c.expected == kBackToBack || c.expected == kDelayBased ? 1u : 0u,
              observer.intervals.size());
    // Destroys the sink while the observer and its receiver are still in scope, and frees kRoot
    // for the next pass.
    sink.reset();
  }
}

TEST_F(RootSinkSourceTest, GpuVSyncDrivesTheClientsAndHalvesOnAPreferredInterval) {
  provider_.capabilities().gpu_vsync_capable = true;
  manager_.RegisterFrameSinkId(kRoot, false);
  std::unique_ptr<RootCompositorFrameSinkImpl> sink =
      Create(wirram::RootCompositorFrameSinkParams::New());
  ASSERT_TRUE(sink);
  FakeOutputSurface* surface = provider_.last_surface();
  // Unchecked cast: it holds because the capability was set before Create and no controller was
  // passed.
  auto* source = static_cast<GpuVSyncBeginFrameSource*>(sink->begin_frame_source());

  // A child sink below the root asks for begin frames: the GPU v-sync
  // signals are turned on and each becomes a begin frame.
  const FrameSinkId child_id(2, 1);
  manager_.RegisterFrameSinkId(child_id, false);
  manager_.RegisterFrameSinkHierarchy(kRoot, child_id);
  RecordingCompositorFrameSinkClient client;
  // Declared after the client and the sink, so it is destroyed before either of them.
  CompositorFrameSinkSupport child(&client, &manager_, child_id, false);
  child.SetNeedsBeginFrame(true);
  EXPECT_TRUE(surface->gpu_vsync_enabled());
  const base::TimeDelta vsync = base::Microseconds(16666);
  // One interval ahead, so that after the fast-forward below the reported v-sync time equals the
  // current mock time.
  const base::TimeTicks t0 = task_environment_.NowTicks() + vsync;
  task_environment_.FastForwardBy(vsync);
  // Asking for begin frames may already have produced one, so the counts below are relative to
  // this.
  const size_t before = client.begin_frames.size();
  surface->ReportGpuVSync(t0, vsync);
  ASSERT_EQ(before + 1, client.begin_frames.size());
  EXPECT_EQ(t0, client.begin_frames.back().frame_time);
  EXPECT_EQ(vsync, client.begin_frames.back().interval);

  // The display prefers 33333 us: the fixed intervals let it through and
  // the source runs at half rate; clearing it returns to full rate.
  sink->SetPreferredFrameInterval(base::Microseconds(33333));
  EXPECT_TRUE(source->run_at_half_refresh_rate_for_testing());
  for (int i = 1; i <= 4; ++i) {
    task_environment_.FastForwardBy(vsync);
    surface->ReportGpuVSync(t0 + vsync * i, vsync);
  }
  // One frame came from the signal at t0, and four more signals at half rate add two, hence before
  // + 3. Their interval is twice the signal's 16666 us, so 33332 us and not the preferred 33333
  // us.
  ASSERT_EQ(before + 3, client.begin_frames.size());
  EXPECT_EQ(vsync * 2, client.begin_frames.back().interval);
  sink->SetPreferredFrameInterval(base::TimeDelta());
  EXPECT_FALSE(source->run_at_half_refresh_rate_for_testing());

  // The child was the one asking for begin frames, so its withdrawal turns the GPU v-sync signals
  // off again.
  child.SetNeedsBeginFrame(false);
  EXPECT_FALSE(surface->gpu_vsync_enabled());
}

TEST_F(RootSinkSourceTest, RefreshRateSwitchingKeepsThePreferredIntervalFromTheSource) {
  provider_.capabilities().gpu_vsync_capable = true;
  provider_.capabilities().dcomp_layers_capable = true;
  manager_.RegisterFrameSinkId(kRoot, false);
  // Both passes use the same capabilities, so the flag in the params alone decides the outcome.
  // The sink is local to the loop body, so the first is gone before the second takes kRoot.
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    auto params = wirram::RootCompositorFrameSinkParams::New();
    params->set_present_duration_allowed = allowed;
    std::unique_ptr<RootCompositorFrameSinkImpl> sink = Create(std::move(params));
    ASSERT_TRUE(sink);
    sink->SetPreferredFrameInterval(base::Microseconds(33333));
    // With refresh-rate switching there is no fixed list, so the preferred
    // interval never reaches the source.
    EXPECT_EQ(!allowed, static_cast<GpuVSyncBeginFrameSource*>(sink->begin_frame_source())
                            ->run_at_half_refresh_rate_for_testing());
  }
}

TEST_F(RootSinkSourceTest, GpuDependencyOutlivesTheOutputSurfaceMadeOverIt) {
  base::Thread gpu_thread("GpuMain");
  // Has to run before the factory is bound below, since a thread has no task runner until it is
  // started.
  ASSERT_TRUE(gpu_thread.Start());
  gpu::SyncPointManager sync_points;
  gpu::Scheduler scheduler(&sync_points);
  bool dependency_gone = false;
  // Binds raw pointers to locals of this test, while the provider that stores the factory outlives
  // them. No sink may therefore be created from it after the test body ends.
  provider_.set_gpu_dependency_factory(base::BindRepeating(
      [](gpu::Scheduler* scheduler, scoped_refptr<base::SingleThreadTaskRunner> runner,
         bool* gone) {
        return std::make_unique<DisplayCompositorMemoryAndTaskController>(
            std::make_unique<FakeKelvarOutputSurfaceDependency>(scheduler, std::move(runner),
                                                                nullptr, gone));
      },
      &scheduler, gpu_thread.task_runner(), &dependency_gone));
  manager_.RegisterFrameSinkId(kRoot, false);
  std::unique_ptr<RootCompositorFrameSinkImpl> sink =
      Create(wirram::RootCompositorFrameSinkParams::New());
  ASSERT_TRUE(sink);
  EXPECT_FALSE(dependency_gone);
  // Starts as true, so the test also fails if the destruction callback never runs.
  bool gone_when_surface_went = true;
  provider_.last_surface()->set_destruction_callback(
      base::BindOnce([](const bool* gone, bool* out) { *out = *gone; }, &dependency_gone,
                     &gone_when_surface_went));
  sink.reset();
  EXPECT_FALSE(gone_when_surface_went);
  // Read straight after the reset with no waiting, so the dependency has to be gone by the time
  // the sink's destructor returns.
  EXPECT_TRUE(dependency_gone);
  // Joins the thread while the scheduler and the sync point manager still exist. They are declared
  // after the thread, so without this they would be destroyed before its destructor stopped it.
  gpu_thread.Stop();
}

class RootSinkHostTest : public testing::Test {
 protected:
  static constexpr gfx::Size kDisplaySize{20, 20};

  // The capability is set before any output surface is made, and the id is registered before the
  // sink is requested on the same pipe. The display and sink calls are queued before the sink
  // exists; the single run at the end delivers everything. With the controller attached, the test
  // itself decides when begin frames are issued.
  void SetUp() override {
    // The platform draws delegated ink on this display.
    provider_.capabilities().platform_ink_capable = true;
    manager_.BindAndSetClient(host_.BindNewPipeAndPassReceiver(), nullptr,
                              wirra::PendingRemote<wirram::FrameSinkManagerClient>());
    host_->RegisterFrameSinkId(kRoot, false);
    auto params = root_.BindParams(kRoot);
    params->external_begin_frame_controller = controller_.BindNewEndpointAndPassReceiver();
    host_->CreateRootCompositorFrameSink(std::move(params));
    root_.display_private->Resize(kDisplaySize);
    root_.display_private->SetDisplayVisible(true);
    root_.sink->SetNeedsBeginFrame(true);
    task_environment_.RunUntilIdle();
  }

  // Stamps the frame with the current mock time and a deadline 16 ms later. The tests pass
  // distinct sequence numbers because the source id is the same each time.
  BeginFrameArgs Args(uint64_t sequence) {
    const base::TimeTicks now = task_environment_.NowTicks();
    return BeginFrameArgs::Create(kSourceId, sequence, now, now + base::Milliseconds(16),
                                  base::Milliseconds(16), BeginFrameArgs::NORMAL);
  }

  // Leaves out empty until the reply comes, which is how the tests tell a pending frame from an
  // answered one. The pointer is kept by the callback, so it must stay valid until then.
  void Issue(const BeginFrameArgs& args, bool force, std::optional<BeginFrameAck>* out) {
    controller_->IssueExternalBeginFrame(
        args, force,
        base::BindOnce(
            [](std::optional<BeginFrameAck>* out, const BeginFrameAck& ack) { *out = ack; }, out));
  }

  static constexpr uint64_t kSourceId = 77;
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ServerSharedBitmapManager bitmap_manager_;
  FakeOutputSurfaceProvider provider_;
  FrameSinkManagerImpl manager_{FrameSinkManagerImpl::InitParams(&bitmap_manager_, &provider_)};
  wirra::Remote<wirram::FrameSinkManager> host_;
  HostRootSinkEnds root_;
  // An alias into root_, which is why it is declared after it.
  RecordingCompositorFrameSinkClient& client_ = root_.client;
  wirra::AssociatedRemote<wirram::ExternalBeginFrameController> controller_;
  TestLocalIds ids_;
};

TEST_F(RootSinkHostTest, IssuedFramesAreAnsweredOverThePipe) {
  // Forced while the display has no root frame: once the window's
  // compositor, which began the frame, is done, a negative ack.
  std::optional<BeginFrameAck> answer;
  const BeginFrameArgs first = Args(1);
  Issue(first, /*force=*/true, &answer);
  task_environment_.RunUntilIdle();
  ASSERT_FALSE(client_.begin_frames.empty());
  EXPECT_EQ(first.frame_id, client_.begin_frames.back().frame_id);
  EXPECT_FALSE(answer);
  // This alone releases the pending answer; no surface has been submitted, so the ack reports no
  // damage.
  root_.sink->DidNotProduceFrame(BeginFrameAck(client_.begin_frames.back(), false));
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(answer);
  EXPECT_EQ(first.frame_id, answer->frame_id);
  EXPECT_FALSE(answer->has_damage);
  EXPECT_EQ(-1, answer->trace_id);

  // The window's compositor begins the next frame and submits: the reply
  // waits for the display's draw and carries its ack.
  answer.reset();
  const size_t begin_frames = client_.begin_frames.size();
  const BeginFrameArgs second = Args(2);
  Issue(second, /*force=*/false, &answer);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(begin_frames + 1, client_.begin_frames.size());
  EXPECT_EQ(second.frame_id, client_.begin_frames.back().frame_id);
  EXPECT_FALSE(answer);
  root_.sink->SubmitCompositorFrame(ids_.Get(1),
                                    CompositorFrameBuilder()
                                        .AddDefaultRenderPass(gfx::Rect(kDisplaySize))
                                        .SetFrameToken(1)
                                        .SetBeginFrameAck(BeginFrameAck(second, true))
                                        .Build(),
                                    std::nullopt, 0);
  // Brings the mock clock exactly to the second frame's deadline, as no time has passed since Args
  // was called. It also delivers the submission queued just above.
  task_environment_.FastForwardBy(base::Milliseconds(16));
  ASSERT_TRUE(answer);
  EXPECT_EQ(second.frame_id, answer->frame_id);
  EXPECT_TRUE(answer->has_damage);
  // Only the submitted frame is acknowledged to the compositor; the first one ended in
  // DidNotProduceFrame and adds nothing.
  EXPECT_EQ(1, client_.ack_count);
}

TEST_F(RootSinkHostTest, InkPipeOfTheHostReachesTheDisplaysPlatformInk) {
  wirra::Remote<gfx::wirram::DelegatedInkPointRenderer> ink;
  root_.display_private->SetDelegatedInkPointRenderer(ink.BindNewPipeAndPassReceiver());
  task_environment_.RunUntilIdle();
  auto& pipes = provider_.last_surface()->platform_ink_receivers();
  ASSERT_EQ(1u, pipes.size());
  RecordingInkPointRenderer platform;
  // Takes over the very endpoint that the output surface was given and binds it to the test's
  // renderer. A point sent on the host's end then arrives here, which proves that the display
  // passed the pipe on.
  wirra::Receiver<gfx::wirram::DelegatedInkPointRenderer> receiver(&platform, std::move(pipes[0]));
  ink->StoreDelegatedInkPoint(gfx::DelegatedInkPoint(gfx::PointF(1, 2), base::TimeTicks(), 3));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, platform.points.size());
  EXPECT_EQ(gfx::PointF(1, 2), platform.points[0].point());
}

}  // namespace
}  // namespace zell
