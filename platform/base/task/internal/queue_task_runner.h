#ifndef BASE_TASK_INTERNAL_QUEUE_TASK_RUNNER_H_
#define BASE_TASK_INTERNAL_QUEUE_TASK_RUNNER_H_

#include "base/base_export.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_token.h"
#include "base/task/internal/task_queue.h"
#include "base/task/single_thread_task_runner.h"

namespace base {
namespace internal {

// The single-thread task runner of a thread that drains one TaskQueue. It
// runs tasks in its sequence while the consumer thread carries `token`.
class BASE_EXPORT QueueTaskRunner : public SingleThreadTaskRunner {
 public:
  QueueTaskRunner(scoped_refptr<TaskQueue> queue, SequenceToken token);

  bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) override;
  bool PostNonNestableDelayedTask(const Location& from_here,
                                  OnceClosure task,
                                  TimeDelta delay) override;
  bool PostDelayedTaskAt(const Location& from_here,
                         OnceClosure task,
                         TimeTicks delayed_run_time,
                         subtle::DelayPolicy delay_policy) override;
  bool RunsTasksInCurrentSequence() const override;

  TaskQueue* queue() const { return queue_.get(); }
  const SequenceToken& token() const { return token_; }

 private:
  ~QueueTaskRunner() override;

  const scoped_refptr<TaskQueue> queue_;
  const SequenceToken token_;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_INTERNAL_QUEUE_TASK_RUNNER_H_
