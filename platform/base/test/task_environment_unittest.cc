/*
 * Exercises TaskEnvironment and the neighbouring test helpers by letting tasks record their
 * effects and comparing the record with what is expected. The mock-time tests check the clock as
 * well as the record, pinning both which tasks ran and where time stopped. Tests that use futures
 * or the log create the environment first, because those objects pick up the current runner or
 * clock on construction. The lambda, TestMockTimeTaskRunner and TestSimpleTaskRunner tests need no
 * environment.
 */
#include "base/test/task_environment.h"

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/test_future.h"
#include "base/test/test_mock_time_task_runner.h"
#include "base/test/test_simple_task_runner.h"
#include "base/time/time.h"

namespace base {
namespace test {
namespace {

// Thread-safe record of which task ran, and when by the mock clock.
class Log {
 public:
  OnceClosure Add(std::string name) {
    // Unretained, so the Log must be alive whenever the closure runs; a test has to run its tasks
    // out first.
    return BindOnce(&Log::Append, Unretained(this), std::move(name));
  }
  std::vector<std::string> entries() {
    std::lock_guard<std::mutex> guard(mutex_);
    return entries_;
  }

 private:
  void Append(std::string name) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Whole milliseconds since origin_: a task named a20 that runs 20 ms in is logged as a20@20.
    entries_.push_back(name + "@" + std::to_string((TimeTicks::Now() - origin_).InMilliseconds()));
  }
  std::mutex mutex_;
  std::vector<std::string> entries_;
  const TimeTicks origin_ = TimeTicks::Now();
};

TEST(TaskEnvironmentTest, MockTimeRunsDelayedTasksOfAllRunnersInTimeThenPostingOrder) {
  TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
  Log log;
  auto main = env.GetMainThreadTaskRunner();
  auto seq_a = ThreadPool::CreateSequencedTaskRunner({});
  auto seq_b = ThreadPool::CreateSequencedTaskRunner({MayBlock()});
  auto single = ThreadPool::CreateSingleThreadTaskRunner({});

  // Posted out of time order; ties at 20 ms across four runners.
  main->PostDelayedTask(FROM_HERE, log.Add("main30"), Milliseconds(30));
  seq_a->PostDelayedTask(FROM_HERE, log.Add("a20"), Milliseconds(20));
  main->PostDelayedTask(FROM_HERE, log.Add("main20"), Milliseconds(20));
  single->PostDelayedTask(FROM_HERE, log.Add("single20"), Milliseconds(20));
  seq_b->PostDelayedTask(FROM_HERE, log.Add("b10"), Milliseconds(10));
  ThreadPool::PostDelayedTask(FROM_HERE, log.Add("parallel20"), Milliseconds(20));
  seq_a->PostDelayedTask(FROM_HERE, log.Add("a40"), Milliseconds(40));

  // 35 ms falls between main30 and a40, so a40 must be absent. b10 comes first though posted
  // fifth, and the four tasks at 20 ms keep their posting order although they belong to different
  // runners.
  env.FastForwardBy(Milliseconds(35));
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"b10@10", "a20@20", "main20@20",
                                                      "single20@20", "parallel20@20",
                                                      "main30@30"}));
  EXPECT_EQ((env.NowTicks() - TimeTicks::Now()), TimeDelta());

  env.FastForwardUntilNoTasksRemain();
  EXPECT_EQ(log.entries().back(), "a40@40");
}

TEST(TaskEnvironmentTest, MockClockMovesOnlyWhenAsked) {
  TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
  const TimeTicks start = TimeTicks::Now();
  const Time wall_start = Time::Now();
  EXPECT_EQ(env.NowTicks(), start);
  EXPECT_EQ(env.GetMockTickClock()->NowTicks(), start);

  env.FastForwardBy(Seconds(5));
  EXPECT_EQ(TimeTicks::Now() - start, Seconds(5));
  EXPECT_EQ(Time::Now() - wall_start, Seconds(5));
  EXPECT_EQ(env.GetMockClock()->Now() - wall_start, Seconds(5));

  // AdvanceClock makes a task due without running it; RunUntilIdle runs it
  // without moving the clock further.
  bool ran = false;
  env.GetMainThreadTaskRunner()->PostDelayedTask(
      FROM_HERE, BindLambdaForTesting([&] { ran = true; }), Seconds(1));
  EXPECT_EQ(env.GetPendingMainThreadTaskCount(), 1u);
  EXPECT_EQ(env.NextMainThreadPendingTaskDelay(), Seconds(1));
  // The clock is at 5 s and the task is due at 6, so moving to 7 leaves it 1 s overdue; its delay
  // is then reported as zero, not as a negative value.
  env.AdvanceClock(Seconds(2));
  EXPECT_FALSE(ran);
  EXPECT_EQ(env.NextMainThreadPendingTaskDelay(), TimeDelta());
  env.RunUntilIdle();
  EXPECT_TRUE(ran);
  EXPECT_EQ(TimeTicks::Now() - start, Seconds(7));
  EXPECT_EQ(env.NextMainThreadPendingTaskDelay(), TimeDelta::Max());
}

TEST(TaskEnvironmentTest, RunLoopRunAdvancesMockTimeWhenIdle) {
  TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
  const TimeTicks start = TimeTicks::Now();
  RunLoop run_loop;
  // The quit comes from a pool task three mock hours away. Run() finds both sides idle and jumps
  // there, so no real time is waited out.
  ThreadPool::PostDelayedTask(FROM_HERE, run_loop.QuitClosure(), Hours(3));
  run_loop.Run();
  EXPECT_EQ(TimeTicks::Now() - start, Hours(3));

  // RunUntilIdle never moves the clock.
  bool ran = false;
  // Due one second past the clock; releasing it would need the clock to move, so both idle runs
  // must leave it waiting.
  env.GetMainThreadTaskRunner()->PostDelayedTask(
      FROM_HERE, BindLambdaForTesting([&] { ran = true; }), Seconds(1));
  RunLoop().RunUntilIdle();
  env.RunUntilIdle();
  EXPECT_FALSE(ran);
  EXPECT_EQ(TimeTicks::Now() - start, Hours(3));
}

TEST(TaskEnvironmentTest, RunUntilIdleWaitsForPoolChainsThatPostBack) {
  TaskEnvironment env;
  auto main = env.GetMainThreadTaskRunner();
  int hops = 0;
  RepeatingClosure bounce;
  bounce = BindLambdaForTesting([&] {
    // Hop 10 fails this condition and posts nothing, so the chain makes nine trips through the
    // pool. The counter needs no lock because bounce runs only on the main thread.
    if (++hops < 10)
      ThreadPool::PostTask(FROM_HERE, BindOnce(
                                          [](scoped_refptr<SingleThreadTaskRunner> main,
                                             RepeatingClosure next) {
                                            main->PostTask(FROM_HERE, next);
                                          },
                                          main, bounce));
  });
  main->PostTask(FROM_HERE, bounce);
  // Between hops the main queue can be empty while a worker holds the next step; a loop watching
  // only that queue could return with hops below 10.
  env.RunUntilIdle();
  EXPECT_EQ(hops, 10);
}

TEST(TaskEnvironmentTest, QueuedPoolTasksWaitForTheEnvironment) {
  TaskEnvironment env(TaskEnvironment::ThreadPoolExecutionMode::QUEUED);
  // Atomic because a worker writes it while this thread reads it.
  std::atomic<bool> ran{false};
  ThreadPool::PostTask(FROM_HERE, BindLambdaForTesting([&] { ran = true; }));
  // Give a worker every chance to (wrongly) pick the task up.
  WaitableEvent().TimedWait(Milliseconds(3));
  EXPECT_FALSE(ran.load());
  env.RunUntilIdle();
  EXPECT_TRUE(ran.load());
}

TEST(TaskEnvironmentTest, SystemTimeEnvironmentRunsRealDelays) {
  SingleThreadTaskEnvironment env;
  const TimeTicks start = TimeTicks::Now();
  RunLoop run_loop;
  env.GetMainThreadTaskRunner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                                 Milliseconds(2));
  run_loop.Run();
  // Only a lower bound: with real time a task may run late, but not early.
  EXPECT_GE(TimeTicks::Now() - start, Milliseconds(2));
  EXPECT_TRUE(SingleThreadTaskRunner::HasCurrentDefault());
  EXPECT_TRUE(env.GetMainThreadTaskRunner()->BelongsToCurrentThread());
}

TEST(TaskEnvironmentTest, PendingTasksAreDestroyedNotRun) {
  bool ran = false;
  auto destroyed = std::make_shared<bool>(false);
  struct Marker {
    std::shared_ptr<bool> flag;
    ~Marker() { *flag = true; }
  };
  {
    TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
    // Nothing in this block runs a loop or moves the clock, so the task is still waiting when env
    // is destroyed.
    env.GetMainThreadTaskRunner()->PostDelayedTask(
        FROM_HERE,
        BindOnce([](bool* r, std::unique_ptr<Marker>) { *r = true; }, &ran,
                 std::make_unique<Marker>(Marker{destroyed})),
        Seconds(1));
  }
  EXPECT_FALSE(ran);
  EXPECT_TRUE(*destroyed);
  EXPECT_FALSE(SingleThreadTaskRunner::HasCurrentDefault());
}

TEST(TestFutureTest, WaitsForValuesFromAnyThread) {
  TaskEnvironment env;
  TestFuture<int, std::string> future;
  // The callback runs on a worker, outside the future's sequence, so it posts the value back, and
  // the loop inside Get<0>() delivers it.
  ThreadPool::PostTask(FROM_HERE, BindOnce(future.GetCallback(), 7, std::string("seven")));
  EXPECT_EQ(future.Get<0>(), 7);
  // Get() leaves the value in place, so this second call returns at once; Take() is what empties
  // the future.
  EXPECT_EQ(future.Get<1>(), "seven");
  auto [number, text] = future.Take();
  EXPECT_EQ(number, 7);
  EXPECT_FALSE(future.IsReady());

  TestFuture<void> done;
  done.GetCallback().Run();
  EXPECT_TRUE(done.IsReady());
  EXPECT_TRUE(done.Wait());
}

TEST(TestFutureTest, WaitRunsMockTimeForward) {
  TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
  TestFuture<int> future;
  env.GetMainThreadTaskRunner()->PostDelayedTask(FROM_HERE, BindOnce(future.GetCallback(), 3),
                                                 Minutes(10));
  // Take() waits in a RunLoop, which jumps the idle mock clock ten minutes to the task that sets
  // the value.
  EXPECT_EQ(future.Take(), 3);
}

TEST(BindLambdaForTestingTest, KeepsMutableStateAcrossRuns) {
  int total = 0;
  auto add = BindLambdaForTesting([&total, calls = 0](int n) mutable {
    total += n;
    return ++calls;
  });
  EXPECT_EQ(add.Run(2), 1);
  auto copy = add;
  // The copy continues at 2 instead of restarting at 1, so copies share one mutable state; total
  // becomes 2 + 3 = 5.
  EXPECT_EQ(copy.Run(3), 2);
  EXPECT_EQ(total, 5);
  auto move_only = BindLambdaForTesting([p = std::make_unique<int>(4)] { return *p; });
  EXPECT_EQ(move_only.Run(), 4);
}

TEST(TestMockTimeTaskRunnerTest, RunsDelayedTasksOnItsOwnClock) {
  auto runner = MakeRefCounted<TestMockTimeTaskRunner>();
  std::vector<int> order;
  runner->PostDelayedTask(FROM_HERE, BindLambdaForTesting([&] { order.push_back(2); }),
                          Seconds(2));
  runner->PostDelayedTask(FROM_HERE, BindLambdaForTesting([&] { order.push_back(1); }),
                          Seconds(1));
  // Ties with the first task at 2 s, and must follow it because it was posted later.
  runner->PostDelayedTask(FROM_HERE, BindLambdaForTesting([&] { order.push_back(3); }),
                          Seconds(2));
  runner->PostTask(FROM_HERE, BindLambdaForTesting([&] { order.push_back(0); }));
  runner->RunUntilIdle();
  EXPECT_EQ(order, std::vector<int>{0});
  EXPECT_EQ(runner->NextPendingTaskDelay(), Seconds(1));
  // Passes the task at 1 s and stops short of the two at 2 s, leaving the clock between due times.
  runner->FastForwardBy(Milliseconds(1500));
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  EXPECT_EQ(runner->NowTicks() - TimeTicks(), Milliseconds(1500));
  EXPECT_EQ(runner->GetMockTickClock()->NowTicks(), runner->NowTicks());
  runner->FastForwardUntilNoTasksRemain();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(runner->HasPendingTask());

  runner->PostDelayedTask(FROM_HERE, BindLambdaForTesting([&] { order.push_back(9); }),
                          Seconds(1));
  runner->ClearPendingTasks();
  // Goes well past the cleared task's 1 s, so a survivor would append 9 and make the size 5.
  runner->FastForwardBy(Seconds(5));
  EXPECT_EQ(order.size(), 4u);
  {
    TestMockTimeTaskRunner::ScopedContext context(runner);
    EXPECT_EQ(SequencedTaskRunner::GetCurrentDefault().get(), runner.get());
  }
}

TEST(TestSimpleTaskRunnerTest, RunsOnlyWhenAskedInPostingOrder) {
  auto runner = MakeRefCounted<TestSimpleTaskRunner>();
  std::vector<int> order;
  runner->PostDelayedTask(FROM_HERE, BindLambdaForTesting([&] { order.push_back(1); }),
                          Seconds(9));
  runner->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                     order.push_back(2);
                     runner->PostTask(FROM_HERE,
                                      BindLambdaForTesting([&] { order.push_back(3); }));
                   }));
  // Nine seconds although the next task has no delay: the front of the queue in posting order is
  // reported, not the soonest due.
  EXPECT_EQ(runner->NextPendingTaskDelay(), Seconds(9));
  // Runs the 9 s task without any clock moving. The task posted meanwhile is left for a later
  // call, so this one yields just 1 and 2.
  runner->RunPendingTasks();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(runner->HasPendingTask());
  runner->RunUntilIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  runner->PostTask(FROM_HERE, BindLambdaForTesting([&] { order.push_back(4); }));
  runner->ClearPendingTasks();
  EXPECT_FALSE(runner->HasPendingTask());
}

}  // namespace
}  // namespace test
}  // namespace base
