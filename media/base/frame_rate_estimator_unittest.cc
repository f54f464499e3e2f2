/*
 * Checks the moving window on its own first, then the estimator built on it. The estimator cases
 * feed durations one at a time and read the rate between steps, because the result depends on how
 * many samples have arrived since the start, a disagreement or a reset. They cover rounding,
 * recovery after a differing sample, and durations that are zero, negative or infinite.
 */
#include "media/base/frame_rate_estimator.h"

#include <gtest/gtest.h>

namespace media {
namespace {

TEST(MovingAverageTest, WindowStatistics) {
  MovingAverage fresh(4);
  EXPECT_EQ(fresh.Average(), base::TimeDelta());
  EXPECT_EQ(fresh.Deviation(), base::TimeDelta());
  EXPECT_EQ(fresh.GetMinAndMax(), std::make_pair(base::TimeDelta(), base::TimeDelta()));

  // The fourth sample pushes out the 10, leaving 20, 30 and 40 with a mean of 30.
  MovingAverage three(3);
  for (int ms : {10, 20, 30, 40})
    three.AddSample(base::Milliseconds(ms));
  EXPECT_EQ(three.Average(), base::Milliseconds(30));
  EXPECT_EQ(three.GetMinAndMax(), std::make_pair(base::Milliseconds(20), base::Milliseconds(40)));

  MovingAverage two(4);
  two.AddSample(base::Milliseconds(10));
  two.AddSample(base::Milliseconds(20));
  EXPECT_EQ(two.Average(), base::Milliseconds(15));
  // Both samples lie 5 ms from the mean of 15, so the root of the mean square is 5.
  EXPECT_EQ(two.Deviation(), base::Milliseconds(5));

  MovingAverage negative(2);
  negative.AddSample(base::Milliseconds(-30));
  negative.AddSample(base::Milliseconds(10));
  // The plain mean would be -10 ms; a negative one is reported as zero.
  EXPECT_EQ(negative.Average(), base::TimeDelta());

  MovingAverage sticky(2);
  for (int ms : {100, 1, 1, 1})
    sticky.AddSample(base::Milliseconds(ms));
  // The 100 has left the window of two, yet max() still returns it, unlike GetMinAndMax.
  EXPECT_EQ(sticky.max(), base::Milliseconds(100));
}

TEST(FrameRateEstimatorTest, AgreeingDurationsGiveARate) {
  FrameRateEstimator estimator;
  estimator.AddSample(base::Seconds(1) / 30);
  estimator.AddSample(base::Seconds(1) / 30);
  EXPECT_FALSE(estimator.ComputeFPS());
  estimator.AddSample(base::Seconds(1) / 30);
  EXPECT_EQ(estimator.ComputeFPS(), 30);

  FrameRateEstimator close;
  for (int us : {33000, 33400, 33000})
    close.AddSample(base::Microseconds(us));
  // The extremes give 30.30 and 29.94, which both round to 30.
  EXPECT_EQ(close.ComputeFPS(), 30);
}

TEST(FrameRateEstimatorTest, DisagreementNeedsAFullWindow) {
  FrameRateEstimator estimator;
  estimator.AddSample(base::Seconds(1) / 30);
  estimator.AddSample(base::Seconds(1) / 30);
  estimator.AddSample(base::Seconds(1) / 24);
  EXPECT_FALSE(estimator.ComputeFPS());
  EXPECT_EQ(estimator.GetRequiredSamplesForTesting(), 15);
  // The 1/24 sample (the third) leaves the 15-sample window with the 18th.
  for (int count = 4; count <= 17; ++count) {
    estimator.AddSample(base::Seconds(1) / 30);
    EXPECT_FALSE(estimator.ComputeFPS()) << count;
  }
  estimator.AddSample(base::Seconds(1) / 30);
  EXPECT_EQ(estimator.ComputeFPS(), 30);
  estimator.Reset();
  EXPECT_EQ(estimator.GetRequiredSamplesForTesting(), 3);
  EXPECT_FALSE(estimator.ComputeFPS());
}

TEST(FrameRateEstimatorTest, ZeroAndNegativeDurationsGiveNoRate) {
  for (base::TimeDelta bad : {base::TimeDelta(), base::Microseconds(-5)}) {
    FrameRateEstimator estimator;
    for (int i = 0; i < 3; ++i)
      estimator.AddSample(bad);
    EXPECT_FALSE(estimator.ComputeFPS());
    // A zero sample among good ones is a disagreement.
    FrameRateEstimator mixed;
    mixed.AddSample(base::Seconds(1) / 30);
    mixed.AddSample(bad);
    mixed.AddSample(base::Seconds(1) / 30);
    EXPECT_FALSE(mixed.ComputeFPS());
    EXPECT_EQ(mixed.GetRequiredSamplesForTesting(), 15);
  }
  // One over an infinite duration is 0, and 0.5 truncates to 0: a rate of zero, not a missing one.
  FrameRateEstimator infinite;
  for (int i = 0; i < 3; ++i)
    infinite.AddSample(base::TimeDelta::Max());
  EXPECT_EQ(infinite.ComputeFPS(), 0);
}

}  // namespace
}  // namespace media
