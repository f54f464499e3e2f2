/*
 * Forwards posts to a shared TaskQueue, differing only in the nestable flag and in whether the
 * time is a delay or an absolute time. Posts return false once the queue is shut down. The
 * runner's reference keeps the queue alive for as long as the runner exists.
 */
#include "base/task/internal/queue_task_runner.h"

namespace base {
namespace internal {

QueueTaskRunner::QueueTaskRunner(scoped_refptr<TaskQueue> queue, SequenceToken token)
    : queue_(std::move(queue)), token_(token) {}

QueueTaskRunner::~QueueTaskRunner() = default;

bool QueueTaskRunner::PostDelayedTask(const Location& from_here,
                                      OnceClosure task,
                                      TimeDelta delay) {
  return queue_->Post(from_here, std::move(task), delay, /*nestable=*/true);
}

bool QueueTaskRunner::PostNonNestableDelayedTask(const Location& from_here,
                                                 OnceClosure task,
                                                 TimeDelta delay) {
  return queue_->Post(from_here, std::move(task), delay, /*nestable=*/false);
}

bool QueueTaskRunner::PostDelayedTaskAt(const Location& from_here,
                                        OnceClosure task,
                                        TimeTicks delayed_run_time,
                                        subtle::DelayPolicy) {
  // The run time is compared with the queue's own clock, without the base class's detour through
  // TimeTicks::Now(). The delay policy is ignored.
  return queue_->PostAt(from_here, std::move(task), delayed_run_time, /*nestable=*/true);
}

bool QueueTaskRunner::RunsTasksInCurrentSequence() const {
  return SequenceToken::GetForCurrentThread() == token_;
}

}  // namespace internal
}  // namespace base
