#ifndef BASE_TASK_TASK_RUNNER_H_
#define BASE_TASK_TASK_RUNNER_H_

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/base_export.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace base {

struct TaskRunnerTraits;

// Something that runs posted tasks, in no promised order and possibly in
// parallel. Posting returns false when the task will certainly never run
// (the runner is shut down); the task is then destroyed.
class BASE_EXPORT TaskRunner : public RefCountedThreadSafe<TaskRunner, TaskRunnerTraits> {
 public:
  bool PostTask(const Location& from_here, OnceClosure task);

  // Runs `task` no sooner than `delay` from now; a delay <= 0 means now.
  virtual bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) = 0;

  // Runs `task` here and then `reply` on the sequence that called this (which
  // must have a current default sequenced task runner). `reply` is destroyed
  // on that sequence as well, even if `task` never runs.
  bool PostTaskAndReply(const Location& from_here, OnceClosure task, OnceClosure reply);

  // Like PostTaskAndReply(), handing the task's result to the reply.
  template <template <typename> class TaskCallbackType,
            template <typename> class ReplyCallbackType,
            typename TaskReturnType,
            typename ReplyArgType>
  bool PostTaskAndReplyWithResult(const Location& from_here,
                                  TaskCallbackType<TaskReturnType()> task,
                                  ReplyCallbackType<void(ReplyArgType)> reply) {
    static_assert(!std::is_reference_v<TaskReturnType>, "task must return a value");
    OnceCallback<TaskReturnType()> once_task = std::move(task);
    OnceCallback<void(ReplyArgType)> once_reply = std::move(reply);
    auto result = std::make_unique<std::optional<TaskReturnType>>();
    auto* result_ptr = result.get();
    return PostTaskAndReply(
        from_here,
        BindOnce(
            [](OnceCallback<TaskReturnType()> t, std::optional<TaskReturnType>* out) {
              out->emplace(std::move(t).Run());
            },
            std::move(once_task), result_ptr),
        BindOnce(
            [](OnceCallback<void(ReplyArgType)> r,
               std::unique_ptr<std::optional<TaskReturnType>> value) {
              std::move(r).Run(std::move(**value));
            },
            std::move(once_reply), std::move(result)));
  }

 protected:
  friend struct TaskRunnerTraits;

  TaskRunner();
  virtual ~TaskRunner();

  // Called when the last reference goes away; deletes by default.
  virtual void OnDestruct() const;
};

struct BASE_EXPORT TaskRunnerTraits {
  static void Destruct(const TaskRunner* task_runner);
};

}  // namespace base

#endif  // BASE_TASK_TASK_RUNNER_H_
