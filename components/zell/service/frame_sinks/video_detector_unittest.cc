// The video detector on the mock clock: 15 frames a second for 3 seconds
// start video activity, a second without such frames ends it.

#include "components/zell/service/frame_sinks/video_detector.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/surfaces/surface.h"
#include "wirra/public/cpp/bindings/receiver.h"

namespace zell {
namespace {

constexpr FrameSinkId kVideoSink(5, 1);

class Observer : public wirram::VideoDetectorObserver {
 public:
  void OnVideoActivityStarted() override { ++started; }
  void OnVideoActivityEnded() override { ++ended; }
  int started = 0;
  int ended = 0;
};

class VideoDetectorTest : public testing::Test {
 protected:
  VideoDetectorTest() : manager_(FrameSinkManagerImpl::InitParams()) {
    manager_.RegisterFrameSinkId(kVideoSink, false);
    detector_ = manager_.CreateVideoDetectorForTesting(env_.GetMockTickClock(), nullptr);
    support_ = std::make_unique<CompositorFrameSinkSupport>(&client_, &manager_, kVideoSink, false);
    detector_->AddObserver(receiver_.BindNewPipeAndPassRemote());
  }

  // Draws a new frame of `damage` (device scale `scale`) and advances the
  // clock by `step`.
  void Draw(const gfx::Size& damage, float scale = 1.0f,
            base::TimeDelta step = base::Microseconds(66666)) {
    CompositorFrame frame = MakeTestFrame(++token_, gfx::Size(2000, 2000));
    frame.metadata.device_scale_factor = scale;
    frame.metadata.may_contain_video = true;
    frame.render_pass_list.back()->damage_rect = gfx::Rect(damage);
    LocalSurfaceId id = ids_.Get(scale == 1.0f ? 1 : 2);
    support_->SubmitCompositorFrame(id, std::move(frame));
    manager_.surface_manager()->GetSurfaceForId(SurfaceId(kVideoSink, id))->OnWillBeDrawn();
    env_.FastForwardBy(step);
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FrameSinkManagerImpl manager_;
  RecordingCompositorFrameSinkClient client_;
  std::unique_ptr<CompositorFrameSinkSupport> support_;
  VideoDetector* detector_ = nullptr;
  Observer observer_;
  wirra::Receiver<wirram::VideoDetectorObserver> receiver_{&observer_};
  TestLocalIds ids_;
  uint32_t token_ = 0;
};

TEST_F(VideoDetectorTest, FifteenFramesASecondForThreeSecondsThenOneSecondToEnd) {
  // 15 frames per second: one every 66.666 ms, so any 15 consecutive
  // frames span 933 ms.
  for (int i = 0; i < 15 * 3; ++i) {
    Draw(gfx::Size(333, 250));
    env_.RunUntilIdle();
    ASSERT_EQ(observer_.started, 0) << i;
  }
  // 45 frames: the first window opened 14 frames after the start, so 3 s
  // from its oldest update is reached a few frames later.
  int frames = 45;
  while (observer_.started == 0 && frames < 70) {
    Draw(gfx::Size(333, 250));
    env_.RunUntilIdle();
    ++frames;
  }
  EXPECT_EQ(observer_.started, 1);
  EXPECT_EQ(frames, 47);
  env_.FastForwardBy(base::Milliseconds(900));
  EXPECT_EQ(observer_.ended, 0);
  env_.FastForwardBy(base::Milliseconds(100));
  EXPECT_EQ(observer_.ended, 1);
}

TEST_F(VideoDetectorTest, SmallOrScaledDamage) {
  struct Case {
    gfx::Size damage;
    float scale;
    bool counts;
  } cases[] = {{{332, 250}, 1, false}, {{333, 249}, 1, false}, {{666, 500}, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage.ToString());
    VideoDetector* detector = manager_.CreateVideoDetectorForTesting(env_.GetMockTickClock(), nullptr);
    Observer observer;
    wirra::Receiver<wirram::VideoDetectorObserver> receiver(&observer);
    detector->AddObserver(receiver.BindNewPipeAndPassRemote());
    for (int i = 0; i < 70; ++i)
      Draw(c.damage, c.scale);
    env_.RunUntilIdle();
    EXPECT_EQ(observer.started, c.counts ? 1 : 0);
  }
}

}  // namespace
}  // namespace zell
