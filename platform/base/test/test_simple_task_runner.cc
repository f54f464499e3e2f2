/*
 * Stores posted tasks in a deque guarded by mutex_ and runs them on the calling thread when asked.
 * Running, clearing and destruction all go through TakePendingTasks, which swaps the deque out
 * under the lock. Closures therefore run and are destroyed with mutex_ free, and a running task
 * can post to this runner without deadlock. Delays are recorded for the delay getters but do not
 * hold a task back.
 */
#include "base/test/test_simple_task_runner.h"

#include "base/check.h"

namespace base {

TestSimpleTaskRunner::TestSimpleTaskRunner() : thread_id_(PlatformThread::CurrentId()) {}

TestSimpleTaskRunner::~TestSimpleTaskRunner() {
  std::deque<internal::PendingTask> dropped = TakePendingTasks();
}

bool TestSimpleTaskRunner::PostDelayedTask(const Location& from_here,
                                           OnceClosure task,
                                           TimeDelta delay) {
  CHECK(task) << "posting a null task from " << from_here.ToString();
  std::lock_guard<std::mutex> guard(mutex_);
  const TimeTicks now = TimeTicks::Now();
  // A zero or negative delay is stored as a null run time, which the delay getters report as zero.
  internal::PendingTask pending(from_here, std::move(task), now,
                                delay.is_positive() ? now + delay : TimeTicks(), true);
  // Drawn under the lock, so numbers are taken in the same order as tasks enter the deque.
  pending.sequence_num = internal::NextTaskSequenceNumber();
  pending_tasks_.push_back(std::move(pending));
  return true;
}

bool TestSimpleTaskRunner::PostNonNestableDelayedTask(const Location& from_here,
                                                      OnceClosure task,
                                                      TimeDelta delay) {
  return PostDelayedTask(from_here, std::move(task), delay);
}

bool TestSimpleTaskRunner::RunsTasksInCurrentSequence() const {
  return PlatformThread::CurrentId() == thread_id_;
}

std::deque<internal::PendingTask> TestSimpleTaskRunner::TakePendingTasks() {
  std::lock_guard<std::mutex> guard(mutex_);
  std::deque<internal::PendingTask> tasks;
  tasks.swap(pending_tasks_);
  return tasks;
}

size_t TestSimpleTaskRunner::NumPendingTasks() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return pending_tasks_.size();
}

bool TestSimpleTaskRunner::HasPendingTask() const {
  // NumPendingTasks takes mutex_, which is not recursive, so this must not be called with the lock
  // held.
  return NumPendingTasks() > 0;
}

TimeDelta TestSimpleTaskRunner::NextPendingTaskDelay() const {
  std::lock_guard<std::mutex> guard(mutex_);
  CHECK(!pending_tasks_.empty()) << "no pending task";
  const internal::PendingTask& task = pending_tasks_.front();
  // Measured from the time of posting, not from now: a task posted with 5 ms still reports 5 ms
  // however long it has waited.
  return task.delayed_run_time.is_null() ? TimeDelta() : task.delayed_run_time - task.queue_time;
}

// Looks at the task posted last, not the one with the longest delay: after posts of 50 ms and 10
// ms it returns 10 ms.
TimeDelta TestSimpleTaskRunner::FinalPendingTaskDelay() const {
  std::lock_guard<std::mutex> guard(mutex_);
  CHECK(!pending_tasks_.empty()) << "no pending task";
  const internal::PendingTask& task = pending_tasks_.back();
  return task.delayed_run_time.is_null() ? TimeDelta() : task.delayed_run_time - task.queue_time;
}

void TestSimpleTaskRunner::ClearPendingTasks() {
  std::deque<internal::PendingTask> dropped = TakePendingTasks();
}

void TestSimpleTaskRunner::RunPendingTasks() {
  // Tasks of this batch no longer count as pending, even those that have not run yet.
  std::deque<internal::PendingTask> tasks = TakePendingTasks();
  for (internal::PendingTask& task : tasks)
    std::move(task.task).Run();
}

void TestSimpleTaskRunner::RunUntilIdle() {
  // Takes a new batch each round; a task that always reposts itself keeps the loop going.
  while (HasPendingTask())
    RunPendingTasks();
}

}  // namespace base
