/*
 * Checks how often the delivery callbacks run and that wire feedback survives its conversion. The
 * callbacks write to locals of each test through raw pointers, so the delivery is destroyed while
 * those locals are still in scope and the counts are read afterwards.
 */
#include "components/zell/service/frame_sinks/video_capture/in_flight_frame_delivery.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/functional/bind.h"

namespace zell {
namespace {

TEST(InFlightFrameDeliveryTest, DoneAndFeedbackRunAtMostOnce) {
  int done = 0, feedback = 0;
  double utilization = 0;
  auto delivery = std::make_unique<InFlightFrameDelivery>(
      base::BindOnce([](int* done) { ++*done; }, &done),
      base::BindOnce(
          [](int* count, double* out, const media::VideoCaptureFeedback& f) {
            ++*count;
            *out = f.resource_utilization;
          },
          &feedback, &utilization));
  delivery->ProvideFeedback(media::VideoCaptureFeedback(0.25));
  // The report of 0.25 used up the callback, so 0.75 must not reach `utilization`.
  delivery->ProvideFeedback(media::VideoCaptureFeedback(0.75));
  delivery->Done();
  delivery->Done();
  // The destructor calls Done once more, and `done` must still be 1.
  delivery.reset();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(feedback, 1);
  EXPECT_EQ(utilization, 0.25);
}

TEST(InFlightFrameDeliveryTest, DestructionWithoutDoneReleases) {
  int done = 0;
  // The feedback callback is null here, as only the release is being tested.
  auto delivery = std::make_unique<InFlightFrameDelivery>(
      base::BindOnce([](int* done) { ++*done; }, &done),
      base::OnceCallback<void(const media::VideoCaptureFeedback&)>());
  delivery.reset();
  EXPECT_EQ(done, 1);
}

TEST(InFlightFrameDeliveryTest, WireFeedbackKeepsItsFields) {
  media::wirram::VideoCaptureFeedback wire(0.5, 24.0f, 640 * 480, true,
                                           std::vector<gfx::Size>{gfx::Size(4, 4)}, 7, true);
  const media::VideoCaptureFeedback feedback = FeedbackFromWire(wire);
  EXPECT_EQ(feedback.resource_utilization, 0.5);
  EXPECT_EQ(feedback.max_framerate_fps, 24.0f);
  EXPECT_EQ(feedback.max_pixels, 640 * 480);
  EXPECT_TRUE(feedback.require_mapped_frame);
  EXPECT_EQ(feedback.mapped_sizes, std::vector<gfx::Size>{gfx::Size(4, 4)});
  EXPECT_EQ(feedback.frame_id, 7);
  // The id field still holds 7; the flag alone decides whether it is copied.
  wire.has_frame_id = false;
  EXPECT_FALSE(FeedbackFromWire(wire).frame_id.has_value());
  // A version-0 sender has no sizes.
  wire.mapped_sizes.reset();
  EXPECT_TRUE(FeedbackFromWire(wire).mapped_sizes.empty());
}

}  // namespace
}  // namespace zell
