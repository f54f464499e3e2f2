/*
 * Drives the oracle with made-up event times, so nothing here waits on a real clock. The tests
 * cover the rate limit, delivery order, size constraints, throttling and the frame duration
 * estimate. Each accepted event is followed by RecordCapture, because that call is what moves the
 * last capture time and puts the frame in flight. Throttling is switched on in a single test, so
 * the sizes and timings in the others don't depend on utilization.
 */
#include "media/capture/content/video_capture_oracle.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"

namespace media {
namespace {

// Ten seconds past the null time, so a returned reference can't be mistaken for a
// default-constructed TimeTicks.
const base::TimeTicks kStart = base::TimeTicks() + base::Seconds(10);

TEST(VideoCaptureOracleTest, DecisionsFollowTheMinimumCapturePeriod) {
  // Events at the given offsets (ms) with a 10 ms period: captured or not.
  struct Case {
    // Spacing counts from the last captured event, not the last event seen: 10 passes as exactly
    // one period after 0, 19 is 9 ms after 10 and fails, and 25 is 15 ms after 10 and passes.
    int offset_ms;
    VideoCaptureOracle::Event event;
    bool captured;
  } cases[] = {
      {0, VideoCaptureOracle::kCompositorUpdate, true},
      {5, VideoCaptureOracle::kCompositorUpdate, false},
      {9, VideoCaptureOracle::kRefreshDemand, false},
      {10, VideoCaptureOracle::kRefreshRequest, true},
      {19, VideoCaptureOracle::kCompositorUpdate, false},
      {25, VideoCaptureOracle::kCompositorUpdate, true},
  };
  VideoCaptureOracle oracle(false);
  oracle.SetMinCapturePeriod(base::Milliseconds(10));
  int expected_number = 0;
  for (const Case& c : cases) {
    const bool captured = oracle.ObserveEventAndDecideCapture(
        c.event, gfx::Rect(), kStart + base::Milliseconds(c.offset_ms));
    EXPECT_EQ(captured, c.captured) << c.offset_ms;
    if (captured) {
      // The expected number advances on captures alone, which checks that rate limited events use
      // up no frame numbers.
      EXPECT_EQ(oracle.next_frame_number(), expected_number++);
      oracle.RecordCapture(0.0);
    }
  }
}

TEST(VideoCaptureOracleTest, FinishCaptureDeliversInOrderAndRefusesCancelled) {
  VideoCaptureOracle oracle(false);
  oracle.SetMinCapturePeriod(base::Milliseconds(1));
  // Commits frames 0 to 3, spaced exactly one period apart so that none is rate limited.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(oracle.ObserveEventAndDecideCapture(VideoCaptureOracle::kCompositorUpdate,
                                                    gfx::Rect(), kStart + base::Milliseconds(i)));
    oracle.RecordCapture(0.0);
  }
  base::TimeTicks reference;
  EXPECT_TRUE(oracle.FinishCapture(0, true, &reference));
  EXPECT_EQ(reference, kStart);
  EXPECT_FALSE(oracle.FinishCapture(0, true, &reference));  // Already finished.
  EXPECT_FALSE(oracle.FinishCapture(1, false, &reference));  // Failed.
  // Delivering 3 while 2 is still in flight sets up the refusal of 2 below.
  EXPECT_TRUE(oracle.FinishCapture(3, true, &reference));
  EXPECT_EQ(reference, kStart + base::Milliseconds(3));
  EXPECT_FALSE(oracle.FinishCapture(2, true, &reference));  // After a later frame.
  EXPECT_FALSE(oracle.FinishCapture(9, true, &reference));  // Never committed.

  // This capture gets number 4, above the last delivered 3, so the cancellation alone accounts for
  // the refusal.
  ASSERT_TRUE(oracle.ObserveEventAndDecideCapture(VideoCaptureOracle::kCompositorUpdate,
                                                  gfx::Rect(), kStart + base::Milliseconds(9)));
  oracle.RecordCapture(0.0);
  oracle.CancelAllCaptures();
  EXPECT_FALSE(oracle.FinishCapture(oracle.next_frame_number(), true, &reference));
}

TEST(VideoCaptureOracleTest, CaptureSizeStaysWithinTheConstraints) {
  struct Case {
    gfx::Size source, min, max;
    bool fixed_aspect;
    gfx::Size expected;
  } cases[] = {
      {{1280, 720}, {2, 2}, {640, 360}, true, {640, 360}},
      {{1280, 720}, {2, 2}, {640, 640}, true, {640, 360}},
      {{320, 200}, {2, 2}, {640, 360}, true, {320, 200}},
      {{1280, 720}, {2, 2}, {640, 640}, false, {640, 640}},
      {{100, 50}, {200, 200}, {400, 400}, false, {200, 200}},
      {{1280, 720}, {320, 240}, {320, 240}, true, {320, 240}},
      {{}, {2, 2}, {640, 480}, true, {640, 480}},
  };
  // Without a fixed aspect ratio each side is clamped by itself, so 1280x720 under 640x640 becomes
  // 640x640. The empty source takes the maximum size, and 100x50 is raised to the 200x200 minimum.
  for (const Case& c : cases) {
    VideoCaptureOracle oracle(false);
    oracle.SetCaptureSizeConstraints(c.min, c.max, c.fixed_aspect);
    oracle.SetSourceSize(c.source);
    EXPECT_EQ(oracle.GetCaptureSize(), c.expected)
        << c.source.ToString() << " in " << c.min.ToString() << ".." << c.max.ToString();
  }
}

TEST(VideoCaptureOracleTest, AutoThrottlingShrinksUnderLoadAndRecovers) {
  VideoCaptureOracle oracle(true);
  oracle.SetMinCapturePeriod(base::Milliseconds(10));
  oracle.SetMinSizeChangePeriod(base::Milliseconds(100));
  oracle.SetCaptureSizeConstraints(gfx::Size(2, 2), gfx::Size(1000, 1000), true);
  oracle.SetSourceSize(gfx::Size(1000, 500));
  std::vector<std::string> log;
  oracle.SetLogCallback(
      base::BindRepeating([](std::vector<std::string>* log, const std::string& s) {
        log->push_back(s);
      }, &log));
  const gfx::Size full = oracle.GetCaptureSize();
  EXPECT_EQ(full, gfx::Size(1000, 500));

  // A failed ASSERT_TRUE returns from the lambda alone, so the test body carries on after it.
  auto capture_at = [&](int ms, double utilization) {
    ASSERT_TRUE(oracle.ObserveEventAndDecideCapture(VideoCaptureOracle::kCompositorUpdate,
                                                    gfx::Rect(), kStart + base::Milliseconds(ms)));
    oracle.RecordCapture(utilization);
  };
  // Utilization 1.5 lowers the area scale to 0.8, which makes the size 894x447.
  capture_at(0, 1.5);
  const gfx::Size shrunk = oracle.GetCaptureSize();
  EXPECT_LT(shrunk.GetArea(), full.GetArea());
  capture_at(50, 1.5);  // Within the size change period: unchanged.
  EXPECT_EQ(oracle.GetCaptureSize(), shrunk);
  // Captures run from 150 to 950 ms. The first is already past the 100 ms size change period and
  // brings the scale from 0.8 back to 1.0; the rest find it at its cap.
  for (int i = 1; i < 10; ++i)
    capture_at(100 * i + 50, 0.1);
  EXPECT_EQ(oracle.GetCaptureSize(), full);
  EXPECT_FALSE(log.empty());

  // A consumer's pixel limit caps the area.
  oracle.RecordConsumerFeedback(0, VideoCaptureFeedback(0.5, 30.0f, 125000));
  // The full area is 500000, so the limit gives a scale of 0.25, halving each side to 500x250,
  // exactly 125000 pixels.
  EXPECT_LE(oracle.GetCaptureSize().GetArea(), 125000);
}

TEST(VideoCaptureOracleTest, FrameDurationTracksTheCaptureInterval) {
  VideoCaptureOracle oracle(false);
  oracle.SetMinCapturePeriod(base::Milliseconds(10));
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(oracle.ObserveEventAndDecideCapture(VideoCaptureOracle::kCompositorUpdate,
                                                    gfx::Rect(), kStart + base::Milliseconds(40 * i)));
    oracle.RecordCapture(0.0);
  }
  // The estimate starts at the default 16.666 ms, as the shorter period doesn't lower it. Each of
  // the 39 intervals closes a quarter of the gap to 40 ms, and about 14 of them bring it within
  // the tolerance.
  EXPECT_NEAR(oracle.estimated_frame_duration().InMillisecondsF(), 40.0, 0.5);
  EXPECT_STREQ(VideoCaptureOracle::EventAsString(VideoCaptureOracle::kRefreshRequest),
               "timed_refresh");
}

}  // namespace
}  // namespace media
