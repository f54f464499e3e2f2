#include <gtest/gtest.h>

#include <vector>

#include "base/test/simple_test_tick_clock.h"
#include "media/base/time_delta_interpolator.h"
#include "media/base/timestamp_constants.h"
#include "media/base/wall_clock_time_source.h"

namespace media {
namespace {

class WallClockTimeSourceTest : public testing::Test {
 protected:
  WallClockTimeSourceTest() {
    clock_.Advance(base::Seconds(5));
    source_.SetTickClockForTesting(&clock_);
  }
  base::TimeDelta Now() { return source_.CurrentMediaTime(); }

  base::SimpleTestTickClock clock_;
  WallClockTimeSource source_;
};

TEST_F(WallClockTimeSourceTest, StoppedSourceHoldsItsTime) {
  EXPECT_EQ(Now(), base::TimeDelta());
  clock_.Advance(base::Seconds(3));
  EXPECT_EQ(Now(), base::TimeDelta());
  source_.SetMediaTime(base::Seconds(2));
  clock_.Advance(base::Seconds(3));
  EXPECT_EQ(Now(), base::Seconds(2));
}

TEST_F(WallClockTimeSourceTest, TicksAtItsRateAndStaysContinuous) {
  source_.SetPlaybackRate(2.0);
  source_.StartTicking();
  clock_.Advance(base::Milliseconds(100));
  EXPECT_EQ(Now(), base::Milliseconds(200));
  source_.SetPlaybackRate(0.5);
  EXPECT_EQ(Now(), base::Milliseconds(200));
  clock_.Advance(base::Milliseconds(100));
  EXPECT_EQ(Now(), base::Milliseconds(250));
  source_.StopTicking();
  clock_.Advance(base::Seconds(10));
  EXPECT_EQ(Now(), base::Milliseconds(250));
  source_.StartTicking();
  EXPECT_EQ(Now(), base::Milliseconds(250));

  source_.SetPlaybackRate(0);
  clock_.Advance(base::Seconds(1));
  EXPECT_EQ(Now(), base::Milliseconds(250));
  std::vector<base::TimeTicks> times;
  EXPECT_FALSE(source_.GetWallClockTimes({}, &times));
}

TEST_F(WallClockTimeSourceTest, WallClockTimesAppendAndTreatRateZeroAsOne) {
  source_.SetMediaTime(base::Seconds(1));
  std::vector<base::TimeTicks> times = {base::TimeTicks() + base::Seconds(99)};
  EXPECT_FALSE(source_.GetWallClockTimes({}, &times));
  // The null reference instant right after SetMediaTime.
  EXPECT_EQ(times, (std::vector<base::TimeTicks>{base::TimeTicks() + base::Seconds(99),
                                                 base::TimeTicks()}));

  source_.SetPlaybackRate(0);
  times.clear();
  source_.GetWallClockTimes({base::Seconds(3)}, &times);
  EXPECT_EQ(times, (std::vector<base::TimeTicks>{base::TimeTicks() + base::Seconds(2)}));

  source_.SetPlaybackRate(2.0);
  source_.StartTicking();
  const base::TimeTicks start = clock_.NowTicks();
  times.clear();
  EXPECT_TRUE(source_.GetWallClockTimes({base::Seconds(3), kInfiniteDuration}, &times));
  EXPECT_EQ(times[0], start + base::Seconds(1));
  EXPECT_TRUE(times[1].is_max());  // saturates
}

TEST_F(WallClockTimeSourceTest, HugeElapsedTimeSaturates) {
  source_.SetMediaTime(base::TimeDelta::FiniteMax() / 2);
  source_.SetPlaybackRate(1e9);
  source_.StartTicking();
  clock_.Advance(base::Days(365));
  EXPECT_TRUE(Now().is_max());
}

TEST_F(WallClockTimeSourceTest, SetMediaTimeWhileTickingIsFatal) {
  source_.StartTicking();
  EXPECT_DEATH(source_.SetMediaTime(base::Seconds(1)), "!ticking_");
}

TEST(TimeDeltaInterpolatorTest, InterpolatesWithinItsBounds) {
  base::SimpleTestTickClock clock;
  TimeDeltaInterpolator interpolator(&clock);
  EXPECT_EQ(interpolator.StartInterpolating(), base::TimeDelta());
  clock.Advance(base::Seconds(1));
  EXPECT_EQ(interpolator.GetInterpolatedTime(), base::TimeDelta());  // rate 0

  interpolator.SetPlaybackRate(1.0);
  interpolator.SetUpperBound(base::Seconds(5));
  clock.Advance(base::Seconds(3));
  EXPECT_EQ(interpolator.GetInterpolatedTime(), base::Seconds(3));
  clock.Advance(base::Hours(1));
  EXPECT_EQ(interpolator.GetInterpolatedTime(), base::Seconds(5));
  interpolator.SetUpperBound(kNoTimestamp);  // no cap any more
  EXPECT_EQ(interpolator.GetInterpolatedTime(), base::Seconds(5));
  clock.Advance(base::Seconds(1));
  EXPECT_EQ(interpolator.GetInterpolatedTime(), base::Seconds(6));

  interpolator.SetBounds(base::Seconds(2), -base::Seconds(1), clock.NowTicks());
  clock.Advance(base::Seconds(1));
  EXPECT_EQ(interpolator.GetInterpolatedTime(), base::TimeDelta());  // capped at 0

  interpolator.SetBounds(-base::Seconds(1), base::Seconds(100), clock.NowTicks());
  interpolator.SetPlaybackRate(0.5);
  clock.Advance(base::Seconds(4));
  const base::TimeDelta stopped = interpolator.StopInterpolating();
  EXPECT_EQ(stopped, base::Seconds(2));
  clock.Advance(base::Seconds(50));
  EXPECT_EQ(interpolator.GetInterpolatedTime(), stopped);
  EXPECT_EQ(interpolator.GetInterpolatedTime(), stopped);
}

}  // namespace
}  // namespace media
