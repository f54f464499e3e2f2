#include "media/base/null_video_sink.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "media/base/video_frame.h"

namespace media {
namespace {

class RecordingCallback : public VideoRendererSink::RenderCallback {
 public:
  std::function<void()> on_render;
  std::vector<base::TimeTicks> starts;
  std::vector<RenderingMode> modes;
  scoped_refptr<VideoFrame> frame = VideoFrame::CreateBlackFrame(gfx::Size(2, 2));

  scoped_refptr<VideoFrame> Render(base::TimeTicks deadline_min,
                                   base::TimeTicks,
                                   RenderingMode mode) override {
    starts.push_back(deadline_min);
    modes.push_back(mode);
    if (on_render)
      on_render();
    return frame;
  }
  void OnFrameDropped() override {}
  base::TimeDelta GetPreferredRenderInterval() override { return base::TimeDelta(); }
};

class NullVideoSinkTest : public testing::Test {
 protected:
  NullVideoSink::NewFrameCB CountFrames() {
    return base::BindRepeating([](int* n, scoped_refptr<VideoFrame>) { ++*n; }, &new_frames_);
  }
  std::unique_ptr<NullVideoSink> MakeSink(bool clockless) {
    auto sink = std::make_unique<NullVideoSink>(clockless, kInterval, CountFrames(),
                                                env_.GetMainThreadTaskRunner());
    sink->set_tick_clock_for_testing(env_.GetMockTickClock());
    return sink;
  }

  static constexpr base::TimeDelta kInterval = base::Milliseconds(16);
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  int new_frames_ = 0;
};

TEST_F(NullVideoSinkTest, RendersEveryIntervalAndReportsNewFramesOnce) {
  auto sink = MakeSink(false);
  RecordingCallback callback;
  const base::TimeTicks start = env_.NowTicks();
  sink->Start(&callback);
  env_.FastForwardBy(base::Milliseconds(50));
  // A run that finds the clock where the last scheduling left it (the first
  // run, and each run posted without delay) waits one interval and renders
  // from that reading again; a run on time is posted at once.
  ASSERT_GE(callback.starts.size(), 5u);
  EXPECT_EQ(callback.starts[0], start);
  EXPECT_EQ(callback.starts[1], start);
  EXPECT_EQ(callback.starts[2], start + kInterval);
  EXPECT_EQ(callback.starts[3], start + kInterval);
  EXPECT_EQ(callback.starts[4], start + 2 * kInterval);
  EXPECT_EQ(new_frames_, 1);  // the same frame every time
  EXPECT_EQ(callback.modes[0], VideoRendererSink::RenderCallback::RenderingMode::kNormal);
  sink->PaintSingleFrame(callback.frame, false);
  EXPECT_EQ(new_frames_, 1);
  sink->PaintSingleFrame(callback.frame, true);
  EXPECT_EQ(new_frames_, 2);
  sink->Stop();
}

TEST_F(NullVideoSinkTest, ALateRunWaitsForTheNextIntervalBoundary) {
  auto sink = MakeSink(false);
  RecordingCallback callback;
  const base::TimeTicks start = env_.NowTicks();
  sink->Start(&callback);
  env_.RunUntilIdle();  // first run at `start`, next due at start + 16
  // The next run takes 40 ms longer than its interval.
  callback.on_render = [this, &callback] {
    if (callback.starts.size() == 2)
      env_.AdvanceClock(base::Milliseconds(40));
  };
  env_.FastForwardBy(kInterval);
  ASSERT_EQ(callback.starts.size(), 2u);
  // Rendered [start + 16, +32) at start + 56: 24 ms late, so the next run
  // comes 16 + (-24 % 16) = 8 ms later, at start + 64.
  env_.FastForwardBy(base::Milliseconds(7));
  EXPECT_EQ(callback.starts.size(), 2u);
  env_.FastForwardBy(base::Milliseconds(1));
  ASSERT_EQ(callback.starts.size(), 3u);
  EXPECT_EQ(callback.starts[2], start + base::Milliseconds(64));
  sink->Stop();
}

TEST_F(NullVideoSinkTest, ClocklessRendersBackToBackAndStopRunsItsCallbackOnce) {
  auto sink = MakeSink(true);
  sink->set_background_render(true);
  int stops = 0;
  sink->set_stop_cb(base::BindOnce([](int* n) { ++*n; }, &stops));
  RecordingCallback callback;
  callback.on_render = [&] {
    if (callback.starts.size() == 5)
      sink->Stop();
  };
  sink->Start(&callback);
  env_.RunUntilIdle();
  EXPECT_EQ(callback.starts.size(), 5u);
  EXPECT_EQ(callback.modes[0], VideoRendererSink::RenderCallback::RenderingMode::kBackground);
  EXPECT_EQ(stops, 1);
  sink->Stop();
  EXPECT_EQ(stops, 1);
}

}  // namespace
}  // namespace media
