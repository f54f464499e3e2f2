/*
 * Drives the software output surface with a mock clock and a recording client. Swaps are issued,
 * the task environment then runs the posted acknowledgements, and the recorded results are
 * compared with times read from the same clock. Expected feedback intervals come from a separate
 * calculation of the v-sync grid, so they hold wherever the mock clock starts.
 */
#include "components/zell/service/display_embedder/software_output_surface.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display/software_output_device.h"

namespace zell {
namespace {

// Keeps acknowledgements and feedback in order of arrival; the other notifications are ignored.
class RecordingClient : public OutputSurfaceClient {
 public:
  void DidReceiveSwapBuffersAck(const gpu::SwapBuffersCompleteParams& params,
                                gfx::GpuFenceHandle release_fence) override {
    acks.push_back(params);
  }
  void DidReceiveCALayerParams(const gfx::CALayerParams& ca_layer_params) override {}
  void DidSwapWithSize(const gfx::Size& pixel_size) override {}
  void DidReceivePresentationFeedback(const gfx::PresentationFeedback& feedback) override {
    feedbacks.push_back(feedback);
  }
  void DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>& released) override {}
  void AddChildWindowToBrowser(gpu::SurfaceHandle child_window) override {}

  std::vector<gpu::SwapBuffersCompleteParams> acks;
  std::vector<gfx::PresentationFeedback> feedbacks;
};

// A device whose v-sync provider answers with fixed parameters.
class FixedVSyncProvider : public gfx::VSyncProvider {
 public:
  // Answers inside the call rather than through a task, so the surface has the new grid before
  // SwapBuffers returns.
  void GetVSyncParameters(UpdateVSyncCallback callback) override {
    std::move(callback).Run(base::TimeTicks() + base::Microseconds(1000),
                            base::Microseconds(10000));
  }
  bool GetVSyncParametersIfAvailable(base::TimeTicks*, base::TimeDelta*) override { return false; }
  bool SupportGetVSyncParametersIfAvailable() const override { return false; }
  bool IsHWClock() const override { return false; }
};

class VSyncDevice : public SoftwareOutputDevice {
 public:
  // Fills the inherited provider member, which is how the surface comes to find a provider on this
  // device.
  VSyncDevice() { vsync_provider_ = std::make_unique<FixedVSyncProvider>(); }
};

// Microseconds from `now` to the next tick at or after it of the grid
// timebase + k * interval.
int64_t ToNextTick(base::TimeTicks now, int64_t timebase_us, int64_t interval_us) {
  // In C++ the remainder keeps the sign of t, so the interval is added to keep the phase in [0,
  // interval) for times before the timebase. With timebase 1000 and interval 10000, now = 2500
  // gives phase 1500 and result 8500, while now = 0 gives t = -1000, phase 9000 and result 1000.
  const int64_t t = (now - base::TimeTicks()).InMicroseconds() - timebase_us;
  const int64_t phase = ((t % interval_us) + interval_us) % interval_us;
  // A time exactly on a tick is 0 away from it, not a whole interval.
  return phase == 0 ? 0 : interval_us - phase;
}

class SoftwareOutputSurfaceTest : public testing::Test {
 protected:
  // With mock time the clock moves only when told to, so times read by the test and by the surface
  // can be compared for equality.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  RecordingClient client_;
};

TEST_F(SoftwareOutputSurfaceTest, SwapsAreAcknowledgedInOrderWithFeedbackOnTheVSyncGrid) {
  SoftwareOutputSurface surface(std::make_unique<SoftwareOutputDevice>());
  EXPECT_EQ(surface.capabilities().pending_swap_params.max_pending_swaps, 1);
  EXPECT_EQ(surface.type(), OutputSurface::kSoftware);
  EXPECT_EQ(surface.GetDisplayTransform(), gfx::OVERLAY_TRANSFORM_NONE);
  surface.BindToClient(&client_);
  surface.Reshape(OutputSurface::ReshapeParams{gfx::Size(10, 10)});

  task_environment_.AdvanceClock(base::Microseconds(5000));
  const base::TimeTicks first_swap = base::TimeTicks::Now();
  surface.SwapBuffers(OutputSurfaceFrame());
  // Advancing the clock runs no tasks, so the first acknowledgement is still pending when the
  // second swap is made.
  task_environment_.AdvanceClock(base::Microseconds(3000));
  surface.SwapBuffers(OutputSurfaceFrame());
  EXPECT_TRUE(client_.acks.empty());
  EXPECT_EQ(surface.pending_swaps_for_testing(), 2u);

  task_environment_.RunUntilIdle();
  ASSERT_EQ(client_.acks.size(), 2u);
  // Each acknowledgement carries the time of its own swap, which shows that the two were neither
  // reordered nor given the time the tasks ran.
  EXPECT_EQ(client_.acks[0].swap_response.timings.swap_start, first_swap);
  EXPECT_EQ(client_.acks[1].swap_response.timings.swap_start,
            first_swap + base::Microseconds(3000));
  ASSERT_EQ(client_.feedbacks.size(), 2u);
  // Until the device's provider answers, the grid is 16666 us from time 0.
  EXPECT_EQ(client_.feedbacks[0].interval,
            base::Microseconds(ToNextTick(base::TimeTicks::Now(), 0, 16666)));
  // The feedback is stamped when the acknowledgement runs, 3000 us after the first swap, and not
  // with the swap time.
  EXPECT_EQ(client_.feedbacks[0].timestamp, base::TimeTicks::Now());
  EXPECT_EQ(client_.feedbacks[0].flags, 0u);
  // Each acknowledgement has removed its own entry from the latency queue.
  EXPECT_EQ(surface.pending_swaps_for_testing(), 0u);
}

TEST_F(SoftwareOutputSurfaceTest, VSyncProviderParametersReachTheCallbackAndTheFeedback) {
  SoftwareOutputSurface surface(std::make_unique<VSyncDevice>());
  surface.BindToClient(&client_);
  std::vector<base::TimeDelta> intervals;
  surface.SetUpdateVSyncParametersCallback(
      base::BindRepeating([](std::vector<base::TimeDelta>* out, base::TimeTicks,
                             base::TimeDelta interval) { out->push_back(interval); },
                          &intervals));
  task_environment_.AdvanceClock(base::Microseconds(2500));
  surface.SwapBuffers(OutputSurfaceFrame());
  // Checked before any task has run: the query is part of the swap itself and is made once per
  // swap.
  ASSERT_EQ(intervals.size(), 1u);
  EXPECT_EQ(intervals[0], base::Microseconds(10000));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(client_.feedbacks.size(), 1u);
  // The acknowledgement runs after the parameters were stored, so even the first swap's feedback
  // is on the new grid.
  EXPECT_EQ(client_.feedbacks[0].interval,
            base::Microseconds(ToNextTick(base::TimeTicks::Now(), 1000, 10000)));
}

TEST_F(SoftwareOutputSurfaceTest, NoVSyncQueryWithoutACallback) {
  SoftwareOutputSurface surface(std::make_unique<VSyncDevice>());
  surface.BindToClient(&client_);
  // The device does have a provider with a 10000 us interval, but with no callback set the surface
  // does not ask it.
  surface.SwapBuffers(OutputSurfaceFrame());
  task_environment_.RunUntilIdle();
  ASSERT_EQ(client_.feedbacks.size(), 1u);
  // Still the default grid from 0.
  EXPECT_EQ(client_.feedbacks[0].interval,
            base::Microseconds(ToNextTick(base::TimeTicks::Now(), 0, 16666)));
}

TEST_F(SoftwareOutputSurfaceTest, AcknowledgementAfterDestructionIsDropped) {
  auto surface = std::make_unique<SoftwareOutputSurface>(std::make_unique<SoftwareOutputDevice>());
  surface->BindToClient(&client_);
  surface->SwapBuffers(OutputSurfaceFrame());
  // Destroyed while the swap is unacknowledged; the weak pointer in the device's callback is now
  // invalid, so running the remaining tasks must not reach the client.
  surface.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(client_.acks.empty());
}

}  // namespace
}  // namespace zell
