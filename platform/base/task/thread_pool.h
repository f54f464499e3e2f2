#ifndef BASE_TASK_THREAD_POOL_H_
#define BASE_TASK_THREAD_POOL_H_

#include <utility>

#include "base/base_export.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/single_thread_task_runner_thread_mode.h"
#include "base/task/task_runner.h"
#include "base/task/task_traits.h"
#include "base/time/time.h"

namespace base {

// Posts to the process-wide thread pool (ThreadPoolInstance), creating and
// starting a default one on first use if none exists. Posting fails once the
// pool is shut down.
class BASE_EXPORT ThreadPool {
 public:
  ThreadPool() = delete;

  static bool PostTask(const Location& from_here, OnceClosure task);
  static bool PostTask(const Location& from_here, const TaskTraits& traits, OnceClosure task);
  static bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay);
  static bool PostDelayedTask(const Location& from_here,
                              const TaskTraits& traits,
                              OnceClosure task,
                              TimeDelta delay);
  static bool PostTaskAndReply(const Location& from_here, OnceClosure task, OnceClosure reply);
  static bool PostTaskAndReply(const Location& from_here,
                               const TaskTraits& traits,
                               OnceClosure task,
                               OnceClosure reply);

  template <template <typename> class TaskCallbackType,
            template <typename> class ReplyCallbackType,
            typename TaskReturnType,
            typename ReplyArgType>
  static bool PostTaskAndReplyWithResult(const Location& from_here,
                                         TaskCallbackType<TaskReturnType()> task,
                                         ReplyCallbackType<void(ReplyArgType)> reply) {
    return PostTaskAndReplyWithResult(from_here, TaskTraits(), std::move(task), std::move(reply));
  }
  template <template <typename> class TaskCallbackType,
            template <typename> class ReplyCallbackType,
            typename TaskReturnType,
            typename ReplyArgType>
  static bool PostTaskAndReplyWithResult(const Location& from_here,
                                         const TaskTraits& traits,
                                         TaskCallbackType<TaskReturnType()> task,
                                         ReplyCallbackType<void(ReplyArgType)> reply) {
    return CreateTaskRunner(traits)->PostTaskAndReplyWithResult(from_here, std::move(task),
                                                                std::move(reply));
  }

  // Tasks may run in parallel, in any order.
  static scoped_refptr<TaskRunner> CreateTaskRunner(const TaskTraits& traits);
  // Tasks run one at a time, in posting order, on any worker.
  static scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner(const TaskTraits& traits);
  // Tasks run one at a time on one pool thread: shared by every SHARED
  // runner, or the runner's own (kept until the pool shuts down).
  static scoped_refptr<SingleThreadTaskRunner> CreateSingleThreadTaskRunner(
      const TaskTraits& traits,
      SingleThreadTaskRunnerThreadMode thread_mode = SingleThreadTaskRunnerThreadMode::SHARED);
#if defined(_WIN32)
  // A single-thread runner whose thread is in a single-threaded COM
  // apartment.
  static scoped_refptr<SingleThreadTaskRunner> CreateCOMSTATaskRunner(
      const TaskTraits& traits,
      SingleThreadTaskRunnerThreadMode thread_mode = SingleThreadTaskRunnerThreadMode::SHARED);
#endif
};

}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_H_
