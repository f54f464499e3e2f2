#ifndef BASE_TEST_TEST_MOCK_TIME_TASK_RUNNER_H_
#define BASE_TEST_TEST_MOCK_TIME_TASK_RUNNER_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"
#include "base/time/clock.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"

namespace base {

namespace internal {
class TaskQueue;
}

// A task runner with its own mock clock, whose tasks run only when the test
// asks, on the asking thread. Its clock does not touch TimeTicks::Now():
// hand GetMockTickClock() to the code under test. Delayed tasks run in
// (run time, posting order); the clock moves to each one's time.
// RunsTasksInCurrentSequence() is true on the thread that made the runner.
class TestMockTimeTaskRunner : public SingleThreadTaskRunner {
 public:
  // Makes the runner the current default of this thread for the scope.
  class ScopedContext {
   public:
    explicit ScopedContext(scoped_refptr<TestMockTimeTaskRunner> scope);
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
    ~ScopedContext();

   private:
    SingleThreadTaskRunner::CurrentDefaultHandle handle_;
  };

  // Starts at the Unix epoch and at TimeTicks().
  TestMockTimeTaskRunner();
  TestMockTimeTaskRunner(Time start_time, TimeTicks start_ticks);
  TestMockTimeTaskRunner(const TestMockTimeTaskRunner&) = delete;
  TestMockTimeTaskRunner& operator=(const TestMockTimeTaskRunner&) = delete;

  void FastForwardBy(TimeDelta delta);
  void FastForwardUntilNoTasksRemain();
  void AdvanceMockTickClock(TimeDelta delta);
  // Runs every task due now, including those they post.
  void RunUntilIdle();
  void ClearPendingTasks();

  Time Now() const;
  TimeTicks NowTicks() const;
  const TickClock* GetMockTickClock() const;
  const Clock* GetMockClock() const;

  bool HasPendingTask();
  size_t GetPendingTaskCount();
  TimeDelta NextPendingTaskDelay();

  bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) override;
  bool PostNonNestableDelayedTask(const Location& from_here,
                                  OnceClosure task,
                                  TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

 private:
  class MockClock;
  ~TestMockTimeTaskRunner() override;
  // Runs due tasks up to `end`, moving the clock to each.
  void ForwardTo(TimeTicks end);

  std::unique_ptr<MockClock> clock_;
  scoped_refptr<internal::TaskQueue> queue_;
  const PlatformThreadId thread_id_;
};

}  // namespace base

#endif  // BASE_TEST_TEST_MOCK_TIME_TASK_RUNNER_H_
