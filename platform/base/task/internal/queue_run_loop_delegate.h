/*
 * Adapts a TaskQueue to the calls of a RunLoop delegate: run one ready task, read the wake
 * generation, wait on it, or wake the waiter. The queue pointer is not owned, so the queue must
 * outlive the delegate.
 */
#ifndef BASE_TASK_INTERNAL_QUEUE_RUN_LOOP_DELEGATE_H_
#define BASE_TASK_INTERNAL_QUEUE_RUN_LOOP_DELEGATE_H_

#include "base/base_export.h"
#include "base/run_loop.h"
#include "base/task/internal/task_queue.h"

namespace base {
namespace internal {

// Lets RunLoops on one thread drain one TaskQueue.
class BASE_EXPORT QueueRunLoopDelegate : public RunLoop::Delegate {
 public:
  explicit QueueRunLoopDelegate(TaskQueue* queue) : queue_(queue) {}

  bool RunNextTask(bool nested) override {
    std::optional<PendingTask> task = queue_->TakeReadyTask(nested);
    if (!task)
      return false;
    // The task has left the queue and the queue's lock is free, so it may post more tasks.
    std::move(task->task).Run();
    return true;
  }
  uint64_t WakeGeneration() override { return queue_->WakeGeneration(); }
  void WaitForWork(uint64_t generation) override { queue_->WaitForWork(generation); }
  void Wake() override { queue_->Wake(); }

 protected:
  TaskQueue* queue() const { return queue_; }

 private:
  TaskQueue* const queue_;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_INTERNAL_QUEUE_RUN_LOOP_DELEGATE_H_
