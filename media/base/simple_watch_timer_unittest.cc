#include "media/base/simple_watch_timer.h"

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"

namespace media {
namespace {

class SimpleWatchTimerTest : public testing::Test {
 protected:
  SimpleWatchTimerTest()
      : timer_(base::BindRepeating([](int* ticks) { ++*ticks; }, &ticks_),
               base::BindRepeating([](base::TimeDelta* t) { return *t; }, &media_time_)) {}

  // Advances media time by `step` before each of `firings` timer firings
  // and returns the tick count after each.
  std::vector<int> Fire(int firings, base::TimeDelta step) {
    std::vector<int> after;
    for (int i = 0; i < firings; ++i) {
      media_time_ += step;
      env_.FastForwardBy(SimpleWatchTimer::kQueryInterval);
      after.push_back(ticks_);
    }
    return after;
  }

  base::test::SingleThreadTaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  int ticks_ = 0;
  base::TimeDelta media_time_;
  SimpleWatchTimer timer_;
};

TEST_F(SimpleWatchTimerTest, TicksOncePerSecondOfMediaTimeRoundedToNearest) {
  timer_.Start();
  // 750 ms per firing: -250, -500, 250, 0 left unreported.
  EXPECT_EQ(Fire(4, base::Milliseconds(750)), (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(SimpleWatchTimerTest, ImplausibleAdvancesCountNothing) {
  timer_.Start();
  const struct {
    base::TimeDelta step;
    const char* what;
  } kCases[] = {
      {base::TimeDelta(), "paused"},
      {base::Seconds(2), "jump forward"},
      {base::Milliseconds(1500), "exactly 1.5 s"},
      {-base::Seconds(1), "seek back"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Fire(3, c.step), (std::vector<int>{0, 0, 0})) << c.what;
}

TEST_F(SimpleWatchTimerTest, StopSamplesOnceMoreAndKeepsTheRemainder) {
  timer_.Start();
  media_time_ += base::Milliseconds(600);
  timer_.Stop();
  EXPECT_EQ(ticks_, 1);  // 600 leaves -400
  // Time passing while stopped is not counted; Start re-reads the time.
  media_time_ += base::Seconds(30);
  timer_.Start();
  EXPECT_EQ(Fire(1, base::Milliseconds(800)), (std::vector<int>{1}));  // 400
  EXPECT_EQ(Fire(1, base::Milliseconds(200)), (std::vector<int>{2}));  // 600 -> -400
  timer_.Stop();
  timer_.Stop();  // not running: nothing
  EXPECT_EQ(ticks_, 2);
}

}  // namespace
}  // namespace media
