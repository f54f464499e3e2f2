#include "components/zell/service/frame_sinks/root_compositor_frame_sink_impl.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/display.h"
#include "components/zell/service/display_embedder/output_surface_provider_impl.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "zell_common/frame_sinks/delay_based_time_source.h"

namespace zell {
namespace {

constexpr FrameSinkId kRoot(1, 1);

class RootCompositorFrameSinkImplTest : public testing::Test {
 protected:
  std::unique_ptr<RootCompositorFrameSinkImpl> Create(bool gpu_compositing = false,
                                                      bool simple_throttling = false) {
    auto params = wirram::RootCompositorFrameSinkParams::New();
    params->frame_sink_id = kRoot;
    params->gpu_compositing = gpu_compositing;
    params->renderer_settings.apply_simple_frame_rate_throttling = simple_throttling;
    return RootCompositorFrameSinkImpl::Create(std::move(params), &manager_, &provider_, 1,
                                               false, manager_.debug_settings(), nullptr);
  }

  static const DelayBasedTimeSource* TimeSource(RootCompositorFrameSinkImpl* sink) {
    return static_cast<DelayBasedBeginFrameSource*>(sink->begin_frame_source())->time_source();
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ServerSharedBitmapManager bitmap_manager_;
  OutputSurfaceProviderImpl provider_{/*headless=*/true};
  FrameSinkManagerImpl manager_{FrameSinkManagerImpl::InitParams(&bitmap_manager_, &provider_)};
};

TEST_F(RootCompositorFrameSinkImplTest, GpuCompositingWithoutAGpuBranchMakesNoSink) {
  EXPECT_FALSE(Create(/*gpu_compositing=*/true));
  EXPECT_TRUE(Create(/*gpu_compositing=*/false));
}

TEST_F(RootCompositorFrameSinkImplTest, PreferredIntervalAndPhaseRules) {
  manager_.RegisterFrameSinkId(kRoot, false);
  std::unique_ptr<RootCompositorFrameSinkImpl> sink = Create();
  ASSERT_TRUE(sink);
  const base::TimeTicks t0 = base::TimeTicks() + base::Milliseconds(100);
  sink->SetDisplayVSyncParameters(t0, base::Microseconds(16666));
  EXPECT_EQ(base::Microseconds(16666), TimeSource(sink.get())->Interval());

  // A preferred interval reaches the source; 0 clears it.
  sink->SetPreferredFrameInterval(base::Microseconds(33333));
  EXPECT_EQ(base::Microseconds(33333), TimeSource(sink.get())->Interval());

  // Within 5 % of a frame (833 us at 16666 us) the timebase is kept.
  sink->SetDisplayVSyncParameters(t0 + base::Microseconds(800), base::Microseconds(16666));
  EXPECT_EQ(t0, sink->last_vsync_timebase_for_testing());
  sink->SetDisplayVSyncParameters(t0 + base::Microseconds(900), base::Microseconds(16666));
  EXPECT_EQ(t0 + base::Microseconds(900), sink->last_vsync_timebase_for_testing());

  sink->SetPreferredFrameInterval(base::TimeDelta());
  EXPECT_EQ(base::Microseconds(16666), TimeSource(sink.get())->Interval());
}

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
  EXPECT_EQ(observer.intervals,
            (std::vector<base::TimeDelta>{base::Microseconds(16666), base::Microseconds(33333)}));
}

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

TEST_F(RootCompositorFrameSinkImplTest, EvictionOfAnotherSinksSurfaceKeepsTheRoot) {
  manager_.RegisterFrameSinkId(kRoot, false);
  std::unique_ptr<RootCompositorFrameSinkImpl> sink = Create();
  ASSERT_TRUE(sink);
  const base::UnguessableToken token = *base::UnguessableToken::Deserialize(3, 4);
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

}  // namespace
}  // namespace zell
