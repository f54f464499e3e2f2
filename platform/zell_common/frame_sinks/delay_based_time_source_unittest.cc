/*
 * Drives a DelayBasedTimeSource on a mock clock and checks which grid points reach its client. The
 * fixture connects a recording client to the source; each tick appends the source's LastTickTime,
 * and the tests compare that list as offsets from the start time. The clock moves only when a test
 * fast-forwards or advances it, so the expected offsets are exact. A hook run inside the tick lets
 * tests change the source while it is calling out.
 */
#include "zell_common/frame_sinks/delay_based_time_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/test/task_environment.h"

namespace zell {
namespace {

using base::Milliseconds;

// Stores the stamp the source reports instead of reading the clock, so a late tick shows up as its
// grid point. The source is not owned.
class RecordingClient : public DelayBasedTimeSourceClient {
 public:
  explicit RecordingClient(DelayBasedTimeSource* source) : source_(source) {}
  void OnTimerTick() override {
    ticks.push_back(source_->LastTickTime());
    // Runs after the push, so a hook that reads ticks.size() already counts the current tick.
    if (on_tick)
      on_tick();
  }

  std::vector<base::TimeTicks> ticks;
  std::function<void()> on_tick;

 private:
  DelayBasedTimeSource* source_;
};

class DelayBasedTimeSourceTest : public testing::Test {
 protected:
  DelayBasedTimeSourceTest()
      : start_(env_.NowTicks()),
        source_(env_.GetMainThreadTaskRunner(), env_.GetMockTickClock()),
        client_(&source_) {
    // Done in the body because client_ needs the address of source_ first; the two point at each
    // other.
    source_.SetClient(&client_);
  }

  // Ticks as offsets from the start of the test.
  std::vector<base::TimeDelta> TickOffsets() const {
    std::vector<base::TimeDelta> out;
    for (base::TimeTicks t : client_.ticks)
      out.push_back(t - start_);
    return out;
  }

  // Declared first: start_ and source_ take the clock and task runner from it during construction,
  // and it must outlive the source.
  base::test::SingleThreadTaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  const base::TimeTicks start_;
  DelayBasedTimeSource source_;
  RecordingClient client_;
};

TEST_F(DelayBasedTimeSourceTest, TicksOnTheGridWhileActive) {
  source_.SetTimebaseAndInterval(start_ + Milliseconds(5), Milliseconds(16));
  EXPECT_TRUE(source_.NextTickTime().is_null());
  source_.SetActive(true);
  EXPECT_EQ(source_.NextTickTime(), start_ + Milliseconds(5));

  // The grid 5 + 16k has 5, 21 and 37 within 40 ms; 53 stays pending.
  env_.FastForwardBy(Milliseconds(40));
  EXPECT_EQ(TickOffsets(), (std::vector<base::TimeDelta>{
                               Milliseconds(5), Milliseconds(21), Milliseconds(37)}));
  EXPECT_EQ(source_.LastTickTime(), start_ + Milliseconds(37));
  EXPECT_EQ(source_.NextTickTime(), start_ + Milliseconds(53));

  source_.SetActive(false);
  EXPECT_TRUE(source_.NextTickTime().is_null());
  // Covers six more grid points, 53 to 133, so a tick that survived deactivation would be
  // recorded.
  env_.FastForwardBy(Milliseconds(100));
  EXPECT_EQ(client_.ticks.size(), 3u);
}

TEST_F(DelayBasedTimeSourceTest, ActivationOnAGridPointTicksAtOnce) {
  source_.SetTimebaseAndInterval(start_, Milliseconds(10));
  source_.SetActive(true);
  EXPECT_EQ(source_.NextTickTime(), start_);
  // Does not advance the mock clock, so the tick due at 0 runs and the one at 10 ms does not.
  env_.RunUntilIdle();
  EXPECT_EQ(TickOffsets(), std::vector<base::TimeDelta>{base::TimeDelta()});
}

TEST_F(DelayBasedTimeSourceTest, LateTickIsStampedWithTheLatestGridPoint) {
  source_.SetTimebaseAndInterval(start_ + Milliseconds(5), Milliseconds(16));
  source_.SetActive(true);
  // Something holds the thread from 1 ms to 41 ms: the ticks at 5, 21 and 37
  // are overdue when the thread is free again.
  env_.GetMainThreadTaskRunner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce([](base::test::TaskEnvironment* env) { env->AdvanceClock(Milliseconds(40)); },
                     &env_),
      Milliseconds(1));
  // The overdue tick runs at 41 ms and is stamped 5 + 2 * 16 = 37; 53 then comes on time, and 69
  // lies past the end.
  env_.FastForwardBy(Milliseconds(60));
  EXPECT_EQ(TickOffsets(),
            (std::vector<base::TimeDelta>{Milliseconds(37), Milliseconds(53)}));
}

TEST_F(DelayBasedTimeSourceTest, SameInstantNeverTicksTwice) {
  source_.SetTimebaseAndInterval(start_, Milliseconds(10));
  source_.SetActive(true);
  // Reactivated inside the tick at 10 ms, and a new grid through the same
  // instant: the next tick is still 20 ms.
  client_.on_tick = [this] {
    // Ticks at 0 and 10 make the size 2, so the rest runs only inside the tick at 10 ms.
    if (client_.ticks.size() != 2)
      return;
    source_.SetActive(false);
    source_.SetActive(true);
    // This grid has points at 10 and 30, the next one at 10 and 20. Both contain the instant
    // already ticked.
    source_.SetTimebaseAndInterval(start_ + Milliseconds(10), Milliseconds(10) * 2);
    source_.SetTimebaseAndInterval(start_, Milliseconds(10));
  };
  env_.FastForwardBy(Milliseconds(25));
  EXPECT_EQ(TickOffsets(), (std::vector<base::TimeDelta>{
                               base::TimeDelta(), Milliseconds(10), Milliseconds(20)}));
}

TEST_F(DelayBasedTimeSourceTest, NewGridMovesThePendingTick) {
  source_.SetTimebaseAndInterval(start_, Milliseconds(16));
  source_.SetActive(true);
  env_.FastForwardBy(Milliseconds(20));  // ticks at 0 and 16
  // At 20 ms the grid 3 + 33k continues at 36, which replaces the pending tick at 32.
  source_.SetTimebaseAndInterval(start_ + Milliseconds(3), Milliseconds(33));
  EXPECT_EQ(source_.NextTickTime(), start_ + Milliseconds(36));
  env_.FastForwardBy(Milliseconds(60));
  EXPECT_EQ(TickOffsets(),
            (std::vector<base::TimeDelta>{base::TimeDelta(), Milliseconds(16),
                                          Milliseconds(36), Milliseconds(69)}));

  // While inactive a change only takes effect at the next activation (at
  // 80 ms, itself a point of the new grid).
  source_.SetActive(false);
  // 5 + 5 * 15 = 80, the current time; the last tick was at 69, so 80 is still free to tick.
  source_.SetTimebaseAndInterval(start_ + Milliseconds(5), Milliseconds(15));
  EXPECT_TRUE(source_.NextTickTime().is_null());
  source_.SetActive(true);
  EXPECT_EQ(source_.NextTickTime(), start_ + Milliseconds(80));
}

TEST_F(DelayBasedTimeSourceTest, ZeroIntervalTicksAsZeroDelayTasks) {
  source_.SetTimebaseAndInterval(base::TimeTicks(), base::TimeDelta());
  source_.SetActive(true);
  EXPECT_TRUE(client_.ticks.empty());  // never inside SetActive
  // Each tick queues another zero-delay task, so without this stop RunUntilIdle would not run out
  // of work.
  client_.on_tick = [this] {
    if (client_.ticks.size() == 3)
      source_.SetActive(false);
  };
  env_.RunUntilIdle();
  EXPECT_EQ(TickOffsets(), (std::vector<base::TimeDelta>(3, base::TimeDelta())));
}

TEST_F(DelayBasedTimeSourceTest, RejectsNegativeAndInfiniteIntervals) {
  // The death check runs the call in a child process and looks for "interval" in its error output.
  EXPECT_DEATH(source_.SetTimebaseAndInterval(start_, Milliseconds(-1)), "interval");
  EXPECT_DEATH(source_.SetTimebaseAndInterval(start_, base::TimeDelta::Max()),
               "interval");
}

}  // namespace
}  // namespace zell
