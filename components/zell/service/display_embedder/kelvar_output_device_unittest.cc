/*
 * Tests the swap bookkeeping that output devices inherit: completion order, swap ids, presentation
 * feedback and draw timings. A stub device starts swaps on request and finishes them only when
 * told to, so a test can hold several pending at once. Completions and feedbacks are logged in
 * vectors, and mock time makes the timestamps exact.
 */
#include "components/zell/service/display_embedder/kelvar_output_device.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"

namespace zell {
namespace {

// A device whose swaps complete when the test says so.
class ManualDevice : public KelvarOutputDevice {
 public:
  // The tests only swap and never paint, so the device gets neither a context nor a memory
  // tracker.
  explicit ManualDevice(DidSwapBufferCompleteCallback callback)
      : KelvarOutputDevice(nullptr, nullptr, std::move(callback)) {}

  bool Reshape(const KvSurfaceCharacterization&,
               const gfx::ColorSpace&,
               float,
               gfx::OverlayTransform) override {
    return true;
  }
  // The frame is dropped here, so its size never reaches a completion; Complete reports 10 by 10
  // instead.
  void SwapBuffers(BufferPresentedCallback feedback, OutputSurfaceFrame frame) override {
    StartSwapBuffers(std::move(feedback));
  }
  // Takes no id: the base class decides which pending swap this finishes, and the tests expect the
  // oldest.
  void Complete(gfx::SwapResult result) {
    OutputSurfaceFrame frame;
    frame.size = gfx::Size(10, 10);
    FinishSwapBuffers(gfx::SwapCompletionResult(result), frame.size, std::move(frame));
  }

 protected:
  KvSurface* BeginPaint(std::vector<ZkxBackendSemaphore>*) override { return nullptr; }
  void EndPaint() override {}
};

struct Completion {
  uint64_t id;
  gfx::SwapResult result;
  gfx::Size size;
};

class KelvarOutputDeviceTest : public testing::Test {
 protected:
  // The callback keeps a bare pointer to completions_, which is declared before device_ and so is
  // built earlier and destroyed later.
  KelvarOutputDeviceTest()
      : device_(base::BindRepeating(
            [](std::vector<Completion>* log, gpu::SwapBuffersCompleteParams params,
               const gfx::Size& size, gfx::GpuFenceHandle) {
              log->push_back({params.swap_response.swap_id, params.swap_response.result, size});
            },
            &completions_)) {}

  KelvarOutputDevice::BufferPresentedCallback Feedback() {
    return base::BindOnce([](std::vector<gfx::PresentationFeedback>* log,
                             const gfx::PresentationFeedback& f) { log->push_back(f); },
                          &feedbacks_);
  }
  static OutputSurfaceFrame Frame(int width) {
    OutputSurfaceFrame frame;
    frame.size = gfx::Size(width, width);
    return frame;
  }

  // Now() moves only when a test advances the clock, so times can be compared for equality.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::vector<Completion> completions_;
  std::vector<gfx::PresentationFeedback> feedbacks_;
  ManualDevice device_;
};

TEST_F(KelvarOutputDeviceTest, SkippedSwapsCompleteInTheirTurn) {
  // Alone, a skipped swap completes at once.
  device_.SwapBuffersSkipped(Feedback(), Frame(3));
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0].id, 1u);
  EXPECT_EQ(completions_[0].result, gfx::SwapResult::SKIPPED);
  EXPECT_EQ(completions_[0].size, gfx::Size(3, 3));

  // Behind a pending swap, two skipped ones wait and then follow it in the
  // same call, before the swap started after them.
  device_.SwapBuffers(Feedback(), Frame(10));
  device_.SwapBuffersSkipped(Feedback(), Frame(4));
  device_.SwapBuffersSkipped(Feedback(), Frame(5));
  device_.SwapBuffers(Feedback(), Frame(10));
  // Swap 2 is still pending, so neither the skipped swaps 3 and 4 nor swap 5 may have completed.
  EXPECT_EQ(completions_.size(), 1u);
  device_.Complete(gfx::SwapResult::ACK);
  // One call adds three completions to the first: swap 2, then the skipped 3 and 4. Swap 5 needs a
  // Complete of its own.
  ASSERT_EQ(completions_.size(), 4u);
  EXPECT_EQ(completions_[1].id, 2u);
  EXPECT_EQ(completions_[2].id, 3u);
  EXPECT_EQ(completions_[2].result, gfx::SwapResult::SKIPPED);
  EXPECT_EQ(completions_[2].size, gfx::Size(4, 4));
  EXPECT_EQ(completions_[3].id, 4u);
  EXPECT_EQ(completions_[3].size, gfx::Size(5, 5));
  device_.Complete(gfx::SwapResult::ACK);
  ASSERT_EQ(completions_.size(), 5u);
  EXPECT_EQ(completions_[4].id, 5u);
  // Skipped swaps run their feedback too: two real swaps and three skipped ones make five.
  EXPECT_EQ(feedbacks_.size(), 5u);
}

TEST_F(KelvarOutputDeviceTest, FeedbackCarriesTheSwapStartAndFailure) {
  const base::TimeTicks start = base::TimeTicks::Now();
  // The draw times lie 3 ms and 1 ms before the start and completion comes 5 ms after it, so a
  // timestamp equal to start can only be the swap's start.
  device_.SetDrawTimings(start - base::Milliseconds(3), start - base::Milliseconds(1));
  device_.SwapBuffers(Feedback(), Frame(10));
  device_.SwapBuffers(Feedback(), Frame(10));
  task_environment_.FastForwardBy(base::Milliseconds(5));

  device_.Complete(gfx::SwapResult::FAILED);
  device_.Complete(gfx::SwapResult::ACK);
  ASSERT_EQ(feedbacks_.size(), 2u);
  EXPECT_EQ(feedbacks_[0].timestamp, start);
  // The failure marks only the swap it finished; the next one, completed with ACK, has no flags.
  EXPECT_EQ(feedbacks_[0].flags, gfx::PresentationFeedback::kFailure);
  EXPECT_EQ(feedbacks_[1].flags, 0u);
  EXPECT_TRUE(feedbacks_[0].interval.is_zero());
}

TEST_F(KelvarOutputDeviceTest, DrawTimingsGoToTheNextSwapOnly) {
  std::vector<gfx::SwapTimings> timings;
  // This test needs the timings, which the fixture's callback doesn't log, so it makes a device of
  // its own.
  ManualDevice device(base::BindRepeating(
      [](std::vector<gfx::SwapTimings>* log, gpu::SwapBuffersCompleteParams params,
         const gfx::Size&, gfx::GpuFenceHandle) { log->push_back(params.swap_response.timings); },
      &timings));
  const base::TimeTicks t = base::TimeTicks::Now() - base::Milliseconds(2);
  device.SetDrawTimings(t, t);
  device.SetDependencyTimings(t);
  // An empty feedback callback is allowed.
  device.SwapBuffers({}, Frame(1));
  device.SwapBuffers({}, Frame(1));
  device.Complete(gfx::SwapResult::ACK);
  device.Complete(gfx::SwapResult::ACK);
  ASSERT_EQ(timings.size(), 2u);
  EXPECT_EQ(timings[0].scheduled_draw, t);
  EXPECT_EQ(timings[0].gpu_task_ready, t);
  // The timings were set once, before both swaps. The first used them up, so the second reports
  // null times.
  EXPECT_TRUE(timings[1].scheduled_draw.is_null());
  EXPECT_TRUE(timings[1].gpu_task_ready.is_null());
}

}  // namespace
}  // namespace zell
