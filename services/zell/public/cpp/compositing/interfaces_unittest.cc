// The small interfaces of the compositing modules over real pipes: every
// method through proxy, validator, stub and implementation, and the reply
// of the input target query through its reply sender and reader.

#include <stdint.h>

#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gfx/delegated_ink_point.h"
#include "gfx/geometry/point_f.h"
#include "gtest/gtest.h"
#include "services/zell/public/cpp/compositing/frame_sink_id_wirram_traits.h"
#include "services/zell/public/cpp/compositing/recording_ink_point_renderer_test_util.h"
#include "services/zell/public/wirram/compositing/video_detector_observer.wirram.h"
#include "services/zell/public/wirram/hit_test/input_target_client.wirram.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace zell {
namespace {

// Supplies the task loop that the pipes deliver on. A call on a remote only queues a message, so
// each test runs RunUntilIdle before it looks at the results.
class InterfacesTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
};

// Records both methods in one vector, true for a start and false for an end, so that their order
// can be checked as well as their number.
class Observer : public wirram::VideoDetectorObserver {
 public:
  void OnVideoActivityStarted() override { calls.push_back(true); }
  void OnVideoActivityEnded() override { calls.push_back(false); }
  std::vector<bool> calls;
};

// Start, end and start again go down one pipe, so a swapped or lost call would show in the
// recorded true, false, true.
TEST_F(InterfacesTest, VideoDetectorObserverMethodsArriveInOrder) {
  Observer observer;
  wirra::Remote<wirram::VideoDetectorObserver> remote;
  wirra::Receiver<wirram::VideoDetectorObserver> receiver(&observer,
                                                          remote.BindNewPipeAndPassReceiver());
  remote->OnVideoActivityStarted();
  remote->OnVideoActivityEnded();
  remote->OnVideoActivityStarted();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(observer.calls, (std::vector<bool>{true, false, true}));
}

// A coordinate of 1.5 and a pointer id of -1 check that fractions and negative ids survive the
// trip.
TEST_F(InterfacesTest, DelegatedInkPointsAndResetsArrive) {
  RecordingInkPointRenderer renderer;
  wirra::Remote<gfx::wirram::DelegatedInkPointRenderer> remote;
  wirra::Receiver<gfx::wirram::DelegatedInkPointRenderer> receiver(
      &renderer, remote.BindNewPipeAndPassReceiver());
  const gfx::DelegatedInkPoint point(gfx::PointF(1.5f, 2), base::TimeTicks() + base::Seconds(1),
                                     -1);
  remote->StoreDelegatedInkPoint(point);
  remote->ResetPrediction();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(renderer.points.size(), 1u);
  EXPECT_EQ(renderer.points[0].point(), point.point());
  EXPECT_EQ(renderer.points[0].timestamp(), point.timestamp());
  EXPECT_EQ(renderer.points[0].pointer_id(), -1);
  EXPECT_EQ(renderer.resets, 1);
}

// Answers each query at once with a fixed id and the asked point moved by -1 in both directions,
// so a test can tell the point in the reply from the one it sent.
class InputTarget : public wirram::InputTargetClient {
 public:
  explicit InputTarget(FrameSinkId answer) : answer_(answer) {}
  void FrameSinkIdAt(gfx::PointF point,
                     uint64_t trace_id,
                     FrameSinkIdAtCallback callback) override {
    trace_ids.push_back(trace_id);
    std::move(callback).Run(answer_, gfx::PointF(point.x() - 1, point.y() - 1));
  }
  std::vector<uint64_t> trace_ids;

 private:
  const FrameSinkId answer_;
};

// The same query runs with a valid id and with 0, 0 as the answer. The target replies both times;
// in the second case it is the caller's side that refuses the reply, so the callback does not run
// and an error report marked as a response is captured.
TEST_F(InterfacesTest, FrameSinkIdAtRepliesAndAZeroIdIsRefused) {
  for (FrameSinkId answer : {FrameSinkId(0, 5), FrameSinkId(0, 0)}) {
    SCOPED_TRACE(answer.ToString());
    InputTarget target(answer);
    wirra::Remote<wirram::InputTargetClient> remote;
    wirra::Receiver<wirram::InputTargetClient> receiver(&target,
                                                        remote.BindNewPipeAndPassReceiver());
    // Made anew for each answer, so the reports of one round cannot count in the other.
    wirra::test::ScopedValidationReportCapture capture;
    std::optional<std::pair<FrameSinkId, gfx::PointF>> reply;
    remote->FrameSinkIdAt(
        gfx::PointF(10, 20), 42,
        base::BindOnce([](std::optional<std::pair<FrameSinkId, gfx::PointF>>* reply, FrameSinkId id,
                          gfx::PointF point) { *reply = std::make_pair(id, point); },
                       &reply));
    task_environment_.RunUntilIdle();
    // The request arrives even when its reply is refused.
    EXPECT_EQ(target.trace_ids, std::vector<uint64_t>{42});
    if (answer.is_valid()) {
      ASSERT_TRUE(reply);
      EXPECT_EQ(reply->first, answer);
      // This is 10, 20 less 1 in each direction.
      EXPECT_EQ(reply->second, gfx::PointF(9, 19));
      EXPECT_TRUE(capture.reports().empty());
    } else {
      EXPECT_FALSE(reply);
      ASSERT_FALSE(capture.reports().empty());
      const wirra::internal::ValidationReport report = capture.reports().back();
      EXPECT_EQ(report.code, wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED);
      EXPECT_EQ(report.interface_name, "zell.wirram.InputTargetClient");
      EXPECT_EQ(report.method_ordinal, 0u);
      EXPECT_TRUE(report.is_response);
    }
  }
}

}  // namespace
}  // namespace zell
