#ifndef BASE_TEST_TASK_ENVIRONMENT_H_
#define BASE_TEST_TASK_ENVIRONMENT_H_

#include <memory>
#include <optional>

#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"

namespace base {

class Clock;
class ThreadPoolInstance;
class TickClock;

namespace internal {
class PoolCore;
class QueueTaskRunner;
class ScopedSetSequenceTokenForCurrentThread;
class TaskQueue;
}  // namespace internal

namespace subtle {
class ScopedTimeClockOverrides;
}

namespace test {

// Gives the test's thread a task runner and RunLoop support and, unless
// MAIN_THREAD_ONLY, a fresh thread pool for its lifetime (the previous pool,
// if any, comes back afterwards). Pending tasks are destroyed, not run, when
// the environment goes away.
//
// MOCK_TIME: TimeTicks::Now() and Time::Now() read a mock clock that moves
// only when the environment moves it: FastForwardBy(),
// FastForwardUntilNoTasksRemain(), AdvanceClock(), and RunLoop::Run() once
// nothing is left to do right now. Thread-pool tasks run on real workers;
// the environment drives the pool's delayed tasks itself: it releases a
// delayed task (of the main thread or of the pool) only when the main
// thread has nothing ready and the pool is idle, one task at a time, in
// (run time, posting order) over every runner it controls. So delayed tasks
// of different runners interleave strictly in time order, ties in posting
// order, while immediate pool tasks still run in parallel as in production.
// Timers post delayed tasks to these runners and follow the same order.
class TaskEnvironment {
 public:
  enum class TimeSource {
    DEFAULT,
    SYSTEM_TIME,
    MOCK_TIME,
  };
  // The main thread runs posted tasks only, whatever the type.
  enum class MainThreadType {
    DEFAULT,
    UI,
    IO,
  };
  enum class ThreadPoolExecutionMode {
    DEFAULT,
    // Pool tasks run as soon as posted.
    ASYNC,
    // Pool tasks run only inside RunUntilIdle(), FastForward*() and
    // RunLoop::Run() on the main thread.
    QUEUED,
  };
  enum class ThreadingMode {
    DEFAULT,
    MULTIPLE_THREADS,
    MAIN_THREAD_ONLY,
  };

  // Takes any of the enums above, in any order.
  template <typename... Traits>
  explicit TaskEnvironment(Traits... traits) : TaskEnvironment(MakeOptions(traits...)) {}
  TaskEnvironment(const TaskEnvironment&) = delete;
  TaskEnvironment& operator=(const TaskEnvironment&) = delete;
  virtual ~TaskEnvironment();

  scoped_refptr<SingleThreadTaskRunner> GetMainThreadTaskRunner();
  // Runs main-thread and pool tasks until none is ready on either (delayed
  // tasks already due count as ready; the mock clock does not move).
  void RunUntilIdle();
  // MOCK_TIME only: runs every task due within `delta`, moving the clock to
  // each one's time, and leaves the clock at now + `delta`.
  void FastForwardBy(TimeDelta delta);
  void FastForwardUntilNoTasksRemain();
  // MOCK_TIME only: moves the clock without running anything.
  void AdvanceClock(TimeDelta delta);

  const TickClock* GetMockTickClock() const;
  const Clock* GetMockClock() const;
  TimeTicks NowTicks() const;
  size_t GetPendingMainThreadTaskCount() const;
  // Zero when a main-thread task is ready, TimeDelta::Max() when none waits.
  TimeDelta NextMainThreadPendingTaskDelay() const;
  bool MainThreadIsIdle() const;
  // Logs the queued main-thread and pool task counts.
  void DescribeCurrentTasks() const;

  class MockTimeDomain;
  class MainThreadDelegate;

 protected:
  struct Options {
    TimeSource time_source = TimeSource::DEFAULT;
    MainThreadType main_thread_type = MainThreadType::DEFAULT;
    ThreadPoolExecutionMode execution_mode = ThreadPoolExecutionMode::DEFAULT;
    ThreadingMode threading_mode = ThreadingMode::DEFAULT;
  };

  static void Apply(Options& o, TimeSource v) { o.time_source = v; }
  static void Apply(Options& o, MainThreadType v) { o.main_thread_type = v; }
  static void Apply(Options& o, ThreadPoolExecutionMode v) { o.execution_mode = v; }
  static void Apply(Options& o, ThreadingMode v) { o.threading_mode = v; }
  template <typename... Traits>
  static Options MakeOptions(Traits... traits) {
    Options options;
    (Apply(options, traits), ...);
    return options;
  }

  explicit TaskEnvironment(const Options& options);

 private:
  friend class MainThreadDelegate;

  bool is_mock_time() const { return mock_time_ != nullptr; }
  // Releases one delayed task in the global order if the environment is
  // idle and it is due (or, with `may_advance_time`, moves the clock to it).
  bool DoIdleWork(bool may_advance_time);
  // The next delayed task over the main thread and the pool.
  struct NextDelayed {
    TimeTicks run_time;
    bool on_pool;
  };
  std::optional<NextDelayed> NextDelayedTask() const;
  void Promote(const NextDelayed& next);
  void FastForwardTo(TimeTicks end, bool advance_to_end);
  bool PoolIsIdle() const;
  void SetPoolRunning(bool running);
  void RunUntilIdleInternal();

  const Options options_;
  std::unique_ptr<MockTimeDomain> mock_time_;
  std::unique_ptr<subtle::ScopedTimeClockOverrides> clock_overrides_;
  scoped_refptr<internal::TaskQueue> queue_;
  scoped_refptr<internal::QueueTaskRunner> main_runner_;
  std::unique_ptr<internal::ScopedSetSequenceTokenForCurrentThread> sequence_scope_;
  std::unique_ptr<SingleThreadTaskRunner::CurrentDefaultHandle> runner_handle_;
  std::unique_ptr<MainThreadDelegate> delegate_;
  std::unique_ptr<ThreadPoolInstance> previous_pool_;
  internal::PoolCore* pool_ = nullptr;
  int run_depth_ = 0;
};

// A TaskEnvironment without a thread pool.
class SingleThreadTaskEnvironment : public TaskEnvironment {
 public:
  template <typename... Traits>
  explicit SingleThreadTaskEnvironment(Traits... traits)
      : TaskEnvironment(WithoutPool(MakeOptions(traits...))) {}

 private:
  static Options WithoutPool(Options options) {
    options.threading_mode = ThreadingMode::MAIN_THREAD_ONLY;
    return options;
  }
};

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_TASK_ENVIRONMENT_H_
