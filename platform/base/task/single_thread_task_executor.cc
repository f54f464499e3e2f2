#include "base/task/single_thread_task_executor.h"

#include <vector>

#include "base/run_loop.h"
#include "base/task/internal/queue_run_loop_delegate.h"
#include "base/task/internal/queue_task_runner.h"
#include "base/task/internal/task_queue.h"

namespace base {

SingleThreadTaskExecutor::SingleThreadTaskExecutor()
    : queue_(MakeRefCounted<internal::TaskQueue>()),
      token_(SequenceToken::Create()),
      task_runner_(MakeRefCounted<internal::QueueTaskRunner>(queue_, token_)),
      sequence_scope_(std::make_unique<internal::ScopedSetSequenceTokenForCurrentThread>(token_)),
      runner_handle_(std::make_unique<SingleThreadTaskRunner::CurrentDefaultHandle>(task_runner_)),
      delegate_(std::make_unique<internal::QueueRunLoopDelegate>(queue_.get())) {
  RunLoop::RegisterDelegateForCurrentThread(delegate_.get());
}

SingleThreadTaskExecutor::~SingleThreadTaskExecutor() {
  std::vector<internal::PendingTask> dropped = queue_->Shutdown();
  dropped.clear();
  delegate_.reset();
  runner_handle_.reset();
  sequence_scope_.reset();
}

}  // namespace base
