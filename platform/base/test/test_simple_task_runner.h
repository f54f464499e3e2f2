#ifndef BASE_TEST_TEST_SIMPLE_TASK_RUNNER_H_
#define BASE_TEST_TEST_SIMPLE_TASK_RUNNER_H_

#include <deque>
#include <mutex>

#include "base/task/internal/task_queue.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"

namespace base {

// Collects posted tasks and runs them only when asked, in posting order,
// ignoring their delays. RunsTasksInCurrentSequence() is true on the thread
// that made the runner.
class TestSimpleTaskRunner : public SingleThreadTaskRunner {
 public:
  TestSimpleTaskRunner();
  TestSimpleTaskRunner(const TestSimpleTaskRunner&) = delete;
  TestSimpleTaskRunner& operator=(const TestSimpleTaskRunner&) = delete;

  bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) override;
  bool PostNonNestableDelayedTask(const Location& from_here,
                                  OnceClosure task,
                                  TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

  std::deque<internal::PendingTask> TakePendingTasks();
  size_t NumPendingTasks() const;
  bool HasPendingTask() const;
  // The delay of the first pending task; the runner must have one.
  TimeDelta NextPendingTaskDelay() const;
  TimeDelta FinalPendingTaskDelay() const;
  void ClearPendingTasks();
  // Runs the tasks pending now; tasks they post wait for the next call.
  void RunPendingTasks();
  // Runs tasks until none is pending.
  void RunUntilIdle();

 private:
  ~TestSimpleTaskRunner() override;

  const PlatformThreadId thread_id_;
  mutable std::mutex mutex_;
  std::deque<internal::PendingTask> pending_tasks_;
};

}  // namespace base

#endif  // BASE_TEST_TEST_SIMPLE_TASK_RUNNER_H_
