/*
 * Checks the timer classes against mock time, so the moment a task runs is an exact number and no
 * test has to sit through real delays. The usual shape is to start a timer whose closure appends
 * the mock time to fired_, move the clock through env_, and compare the list with the expected run
 * times. Delays count from the mock time at the Start or Reset call, so later steps of a test
 * build on the time that earlier steps left behind. The last two tests do without the fixture: one
 * drives a timer from a separate runner and clock, the other measures elapsed spans.
 */
#include "base/timer/timer.h"

#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/test/test_mock_time_task_runner.h"
#include "base/time/time.h"
#include "base/timer/elapsed_timer.h"

namespace base {
namespace {

class TimerTest : public testing::Test {
 protected:
  // Milliseconds of mock time since the test began.
  int64_t NowMs() const { return (TimeTicks::Now() - start_).InMilliseconds(); }
  // The closure keeps raw pointers to the fixture and to `out`. That holds because the timers are
  // locals of the test bodies and are destroyed before the fixture.
  RepeatingClosure Record(std::vector<int64_t>* out) {
    return BindLambdaForTesting([this, out] { out->push_back(NowMs()); });
  }

  // Must be declared before start_. Members are initialized in declaration order, and start_ has
  // to read the mock clock that env_ installs; a start_ taken from the real clock would make
  // NowMs() meaningless.
  test::TaskEnvironment env_{test::TaskEnvironment::TimeSource::MOCK_TIME};
  const TimeTicks start_ = TimeTicks::Now();
  std::vector<int64_t> fired_;
};

TEST_F(TimerTest, OneShotFiresOnceAfterItsDelay) {
  OneShotTimer timer;
  timer.Start(FROM_HERE, Milliseconds(100), Record(&fired_));
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.GetCurrentDelay(), Milliseconds(100));
  EXPECT_EQ(timer.desired_run_time() - start_, Milliseconds(100));
  // Stops 1 ms short of the deadline. The 10 s step that follows would expose a second run, while
  // the recorded 100 shows that tasks run at their own due time and not at the end of the step.
  env_.FastForwardBy(Milliseconds(99));
  EXPECT_TRUE(fired_.empty());
  env_.FastForwardBy(Seconds(10));
  EXPECT_EQ(fired_, std::vector<int64_t>{100});
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, ResetPushesTheDeadlineAndStopCancels) {
  OneShotTimer timer;
  timer.Start(FROM_HERE, Milliseconds(100), Record(&fired_));
  env_.FastForwardBy(Milliseconds(60));
  timer.Reset();  // Now due at 160.
  // The clock is now at 120, past the first deadline of 100, so an empty list shows that Reset
  // dropped that deadline.
  env_.FastForwardBy(Milliseconds(60));
  EXPECT_TRUE(fired_.empty());
  env_.FastForwardBy(Milliseconds(40));
  EXPECT_EQ(fired_, std::vector<int64_t>{160});

  timer.Start(FROM_HERE, Milliseconds(10), Record(&fired_));
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  // The cancelled task still moves the clock to 170 but runs nothing.
  env_.FastForwardUntilNoTasksRemain();
  EXPECT_EQ(fired_.size(), 1u);

  // Restarting with an earlier deadline replaces the later one.
  timer.Start(FROM_HERE, Seconds(5), Record(&fired_));
  // The clock stands at 170, so this run is due at 175. The replaced one would have come at 5170,
  // within the 10 s step, and would show up as a third entry.
  timer.Start(FROM_HERE, Milliseconds(5), Record(&fired_));
  env_.FastForwardBy(Seconds(10));
  EXPECT_EQ(fired_, (std::vector<int64_t>{160, 175}));
}

TEST_F(TimerTest, FireNowAndMemberFunctionForm) {
  // `target` is declared before both timers and so is destroyed after them, which matters because
  // they call it through a plain pointer.
  struct Target {
    void Hit() { ++hits; }
    int hits = 0;
  } target;
  OneShotTimer timer;
  timer.Start(FROM_HERE, Seconds(1), &target, &Target::Hit);
  timer.FireNow();
  EXPECT_EQ(target.hits, 1);
  EXPECT_FALSE(timer.IsRunning());
  // Passes the original 1 s deadline to show that FireNow used up the pending run and did not
  // merely add an early one.
  env_.FastForwardBy(Seconds(2));
  EXPECT_EQ(target.hits, 1);

  RepeatingTimer repeating;
  repeating.Start(FROM_HERE, Seconds(1), &target, &Target::Hit);
  // Runs fall 1, 2 and 3 s after Start, the one on the end of the step included, which takes hits
  // from 1 to 4.
  env_.FastForwardBy(Seconds(3));
  EXPECT_EQ(target.hits, 4);
}

// The task moves the clock itself to imitate slow work. AdvanceClock changes the time without
// running tasks, so the following run starts late instead of nesting inside this one.
TEST_F(TimerTest, RepeatingTimerKeepsToItsGrid) {
  RepeatingTimer timer;
  timer.Start(FROM_HERE, Milliseconds(10), BindLambdaForTesting([&] {
                // Records the time before advancing the clock, so fired_ holds the start of a run
                // and not its end.
                fired_.push_back(NowMs());
                // Each run costs 3 ms; the next run must not move back.
                env_.AdvanceClock(Milliseconds(3));
                // True in the run stamped 20: 20 + 3 + 25 leaves the clock at 48, after the slots
                // for 30 and 40 have passed.
                if (fired_.size() == 2)
                  env_.AdvanceClock(Milliseconds(25));  // A run late by over two periods.
              }));
  env_.FastForwardBy(Milliseconds(75));
  // The run for 30 starts late, at 48; the slot at 40 is skipped; the run for
  // 50 starts at 51 because the late one took 3 ms; then the grid holds.
  EXPECT_EQ(fired_, (std::vector<int64_t>{10, 20, 48, 51, 60, 70}));
  EXPECT_TRUE(timer.IsRunning());
  timer.Stop();
  // A hundred periods pass without a run, so the seventh entry below can come only from Reset.
  env_.FastForwardBy(Seconds(1));
  EXPECT_EQ(fired_.size(), 6u);
  // Reset restarts a stopped repeating timer with its task.
  timer.Reset();
  env_.FastForwardBy(Milliseconds(10));
  EXPECT_EQ(fired_.size(), 7u);
}

// FastForwardUntilNoTasksRemain returns only when nothing is pending, so the Stop in the third run
// is also what lets this test end. A timer that scheduled its next run despite Stop would keep it
// going.
TEST_F(TimerTest, RepeatingTimerCanStopItselfFromItsTask) {
  RepeatingTimer timer;
  timer.Start(FROM_HERE, Seconds(1), BindLambdaForTesting([&] {
                fired_.push_back(NowMs());
                if (fired_.size() == 3)
                  timer.Stop();
              }));
  env_.FastForwardUntilNoTasksRemain();
  EXPECT_EQ(fired_, (std::vector<int64_t>{1000, 2000, 3000}));
}

TEST_F(TimerTest, RetainingOneShotTimerRunsAgainAfterReset) {
  RetainingOneShotTimer timer;
  timer.Start(FROM_HERE, Milliseconds(20), Record(&fired_));
  env_.FastForwardBy(Milliseconds(30));
  EXPECT_FALSE(timer.IsRunning());
  // Reset needs no new closure because this timer keeps its task after a run. It is called at 30,
  // so the second run comes at 30 + 20 = 50.
  timer.Reset();
  env_.FastForwardBy(Milliseconds(30));
  EXPECT_EQ(fired_, (std::vector<int64_t>{20, 50}));
}

TEST_F(TimerTest, DeadlineTimerRunsAtItsDeadline) {
  DeadlineTimer timer;
  timer.Start(FROM_HERE, start_ + Milliseconds(42), Record(&fired_),
              subtle::DelayPolicy::kPrecise);
  env_.FastForwardBy(Milliseconds(100));
  EXPECT_EQ(fired_, std::vector<int64_t>{42});

  // A null deadline fires at once; a later Start replaces an earlier one.
  timer.Start(FROM_HERE, TimeTicks(), Record(&fired_));
  // Runs what is due without moving the mock clock, hence the time stamp of 100, where the
  // previous step ended.
  env_.RunUntilIdle();
  EXPECT_EQ(fired_.back(), 100);
  timer.Start(FROM_HERE, start_ + Milliseconds(150), Record(&fired_));
  // Both deadlines lie inside the next step, which runs from 100 to 200, so a surviving first
  // Start would add 150 to the list.
  timer.Start(FROM_HERE, start_ + Milliseconds(180), Record(&fired_));
  env_.FastForwardBy(Milliseconds(100));
  EXPECT_EQ(fired_, (std::vector<int64_t>{42, 100, 180}));

  // TimeTicks::Max() never fires.
  timer.Start(FROM_HERE, TimeTicks::Max(), Record(&fired_));
  // The timer counts as running although its deadline cannot be reached.
  EXPECT_TRUE(timer.IsRunning());
  env_.FastForwardBy(Hours(1000));
  EXPECT_EQ(fired_.size(), 3u);
}

// Mock time moves on when the sequences have no work left at the current time, which makes the
// order across threads predictable. The due times are distinct, so no entry depends on a race, and
// 65 ends the step before the pool run at 80.
TEST_F(TimerTest, TimersOnSeveralSequencesInterleaveByTime) {
  auto pool_sequence = ThreadPool::CreateSequencedTaskRunner({});
  std::vector<std::string> log;  // Written by one task at a time.
  OneShotTimer main_timer;
  main_timer.Start(FROM_HERE, Milliseconds(30),
                   BindLambdaForTesting([&] { log.push_back("main@" + std::to_string(NowMs())); }));
  std::unique_ptr<RepeatingTimer> pool_timer;
  // A timer belongs to the sequence that uses it, so the pool timer is created and started inside
  // a pool task. This happens at mock time 0, which puts its runs at 20, 40 and 60.
  pool_sequence->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                            pool_timer = std::make_unique<RepeatingTimer>();
                            pool_timer->Start(FROM_HERE, Milliseconds(20), BindLambdaForTesting([&] {
                                                EXPECT_TRUE(
                                                    pool_sequence->RunsTasksInCurrentSequence());
                                                log.push_back("pool@" + std::to_string(NowMs()));
                                              }));
                          }));
  env_.FastForwardBy(Milliseconds(65));
  EXPECT_EQ(log, (std::vector<std::string>{"pool@20", "main@30", "pool@40", "pool@60"}));
  test::TestFuture<void> destroyed;
  // Destruction has to happen on the pool sequence too. The wait below keeps `log` and
  // `pool_timer`, both captured by reference, in scope until the timer is gone.
  pool_sequence->PostTask(FROM_HERE, BindLambdaForTesting([&, done = destroyed.GetRepeatingCallback()] {
                            pool_timer.reset();
                            done.Run();
                          }));
  EXPECT_TRUE(destroyed.Wait());
}

TEST(TimerWithOwnClockTest, FollowsTheGivenTickClockAndTaskRunner) {
  auto runner = MakeRefCounted<TestMockTimeTaskRunner>();
  // The clock and the task runner must come from the same source: the timer computes its due time
  // from the clock, and the runner decides when that time has come. The runner is set before Start
  // so that the task is posted there.
  OneShotTimer timer(runner->GetMockTickClock());
  timer.SetTaskRunner(runner);
  int fired = 0;
  timer.Start(FROM_HERE, Seconds(2), BindLambdaForTesting([&] { ++fired; }));
  EXPECT_EQ(timer.desired_run_time(), runner->NowTicks() + Seconds(2));
  runner->FastForwardBy(Seconds(1));
  timer.Reset();  // Due at 3 s by the runner's clock.
  // Reaches 2.999 s, past the original 2 s deadline and 1 ms short of the new one.
  runner->FastForwardBy(Milliseconds(1999));
  EXPECT_EQ(fired, 0);
  runner->FastForwardBy(Milliseconds(1));
  EXPECT_EQ(fired, 1);
}

TEST(ElapsedTimerTest, MeasuresMockTime) {
  test::TaskEnvironment env(test::TaskEnvironment::TimeSource::MOCK_TIME);
  ElapsedTimer timer;
  env.FastForwardBy(Milliseconds(250));
  EXPECT_EQ(timer.Elapsed(), Milliseconds(250));
  EXPECT_EQ(TimeTicks::Now() - timer.start_time(), Milliseconds(250));
  // This timer counts CPU time used by the thread, not the time that env advances, so a lower
  // bound of zero is all that can be expected.
  ElapsedThreadTimer thread_timer;
  EXPECT_GE(thread_timer.Elapsed(), TimeDelta());
}

}  // namespace
}  // namespace base
