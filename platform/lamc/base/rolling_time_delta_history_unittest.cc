/*
 * Checks the history on small windows with known contents: nearest-rank results, the drop of the
 * oldest sample, duplicates, clearing, zero capacity and infinite values.
 */
#include "lamc/base/rolling_time_delta_history.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace lamc {
namespace {

base::TimeDelta Us(int64_t us) {
  return base::Microseconds(us);
}

TEST(RollingTimeDeltaHistoryTest, NearestRankPercentiles) {
  RollingTimeDeltaHistory history(10);
  // Inserted out of order: percentiles must not depend on arrival order.
  for (int64_t v : {40, 10, 30, 20})
    history.InsertSample(Us(v));

  // With four samples each covers 25 per cent: 25 still gives rank 1, while 25.01 gives rank 2.
  // Values outside 0 to 100 and NaN fall to the ends.
  const struct {
    double percent;
    int64_t expected_us;
  } cases[] = {
      {0, 10},   {1, 10},   {25, 10}, {25.01, 20}, {50, 20}, {50.5, 30},
      {75, 30},  {99.9, 40}, {100, 40}, {250, 40},  {-5, 10},
      {std::numeric_limits<double>::quiet_NaN(), 10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(history.Percentile(c.percent), Us(c.expected_us)) << c.percent;
}

TEST(RollingTimeDeltaHistoryTest, WindowDropsOldestSamples) {
  RollingTimeDeltaHistory history(3);
  history.InsertSample(Us(1000));  // Will be dropped first, though largest.
  history.InsertSample(Us(1));
  history.InsertSample(Us(2));
  EXPECT_EQ(history.Percentile(100), Us(1000));
  // The fourth sample pushes out 1000 and leaves 1, 2, 3.
  history.InsertSample(Us(3));
  EXPECT_EQ(history.SampleCount(), 3u);
  EXPECT_EQ(history.Percentile(100), Us(3));
  EXPECT_EQ(history.Percentile(0), Us(1));
  // Duplicates are separate samples and leave one at a time.
  history.InsertSample(Us(3));
  history.InsertSample(Us(3));
  EXPECT_EQ(history.Percentile(0), Us(3));
  // The window held 3, 3, 3; only one of them leaves, which gives 3, 3, 7.
  history.InsertSample(Us(7));
  EXPECT_EQ(history.Percentile(0), Us(3));
  EXPECT_EQ(history.Percentile(100), Us(7));
}

TEST(RollingTimeDeltaHistoryTest, EmptyClearedAndZeroCapacity) {
  RollingTimeDeltaHistory history(100);
  EXPECT_EQ(history.Percentile(50), base::TimeDelta());
  for (int i = 0; i < 250; ++i)
    history.InsertSample(Us(i));
  EXPECT_EQ(history.SampleCount(), 100u);
  // The last 100 of 250 samples are 150 to 249, so rank 50 is 150 + 49 = 199.
  EXPECT_EQ(history.Percentile(0), Us(150));
  EXPECT_EQ(history.Percentile(50), Us(199));
  history.Clear();
  EXPECT_EQ(history.SampleCount(), 0u);
  EXPECT_EQ(history.Percentile(50), base::TimeDelta());
  history.InsertSample(Us(5));
  EXPECT_EQ(history.Percentile(50), Us(5));

  RollingTimeDeltaHistory none(0);
  // Without the early return for capacity 0, this insert would read the front of an empty deque.
  none.InsertSample(Us(5));
  EXPECT_EQ(none.SampleCount(), 0u);
  EXPECT_EQ(none.Percentile(50), base::TimeDelta());
}

TEST(RollingTimeDeltaHistoryTest, KeepsInfiniteSamples) {
  RollingTimeDeltaHistory history(4);
  history.InsertSample(base::TimeDelta::Max());
  history.InsertSample(base::TimeDelta::Min());
  history.InsertSample(Us(0));
  EXPECT_EQ(history.Percentile(100), base::TimeDelta::Max());
  EXPECT_EQ(history.Percentile(0), base::TimeDelta::Min());
  // Half of three samples is 1.5, rounded up to rank 2, the middle one.
  EXPECT_EQ(history.Percentile(50), Us(0));
}

}  // namespace
}  // namespace lamc
