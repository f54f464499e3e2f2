#ifndef BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_
#define BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_

#include <memory>

#include "base/base_export.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_token.h"
#include "base/task/single_thread_task_runner.h"

namespace base {

namespace internal {
class QueueRunLoopDelegate;
class TaskQueue;
}  // namespace internal

// Gives the thread it is made on (a program's main thread) a task runner
// and RunLoop support on the real clock, for as long as it lives. Tasks
// still queued when it goes are destroyed, not run.
class BASE_EXPORT SingleThreadTaskExecutor {
 public:
  SingleThreadTaskExecutor();
  SingleThreadTaskExecutor(const SingleThreadTaskExecutor&) = delete;
  SingleThreadTaskExecutor& operator=(const SingleThreadTaskExecutor&) = delete;
  ~SingleThreadTaskExecutor();

  const scoped_refptr<SingleThreadTaskRunner>& task_runner() const { return task_runner_; }

 private:
  const scoped_refptr<internal::TaskQueue> queue_;
  const SequenceToken token_;
  const scoped_refptr<SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<internal::ScopedSetSequenceTokenForCurrentThread> sequence_scope_;
  std::unique_ptr<SingleThreadTaskRunner::CurrentDefaultHandle> runner_handle_;
  std::unique_ptr<internal::QueueRunLoopDelegate> delegate_;
};

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_
