#ifndef BASE_TASK_BIND_POST_TASK_H_
#define BASE_TASK_BIND_POST_TASK_H_

#include <memory>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/task_runner.h"

namespace base {

namespace internal {

// Holds the wrapped callback. Running posts the callback with its arguments
// to the runner; a callback that never ran is still destroyed there.
template <typename CallbackType>
class BindPostTaskTrampoline {
 public:
  BindPostTaskTrampoline(scoped_refptr<TaskRunner> task_runner,
                         const Location& location,
                         CallbackType callback)
      : task_runner_(std::move(task_runner)), location_(location), callback_(std::move(callback)) {
    CHECK(task_runner_) << "BindPostTask needs a task runner";
    CHECK(callback_) << "BindPostTask needs a non-null callback";
  }
  BindPostTaskTrampoline(const BindPostTaskTrampoline&) = delete;
  BindPostTaskTrampoline& operator=(const BindPostTaskTrampoline&) = delete;

  ~BindPostTaskTrampoline() {
    if (callback_) {
      // If the runner is gone the callback dies here; nothing else can be done.
      task_runner_->PostTask(location_, BindOnce([](CallbackType) {}, std::move(callback_)));
    }
  }

  template <typename... Args>
  void RunOnce(Args... args) {
    task_runner_->PostTask(
        location_, BindOnce(
                       [](CallbackType callback, std::decay_t<Args>... bound) {
                         std::move(callback).Run(std::move(bound)...);
                       },
                       std::move(callback_), std::move(args)...));
  }

  template <typename... Args>
  void RunRepeating(Args... args) {
    task_runner_->PostTask(
        location_, BindOnce(
                       [](CallbackType callback, std::decay_t<Args>... bound) {
                         callback.Run(std::move(bound)...);
                       },
                       callback_, std::move(args)...));
  }

 private:
  const scoped_refptr<TaskRunner> task_runner_;
  const Location location_;
  CallbackType callback_;
};

}  // namespace internal

// Wraps `callback` so that running the result, on any thread, posts
// `callback` with the arguments to `task_runner`. The wrapped callback is
// destroyed on `task_runner` too, run or not.
template <typename... Args>
OnceCallback<void(Args...)> BindPostTask(scoped_refptr<TaskRunner> task_runner,
                                         OnceCallback<void(Args...)> callback,
                                         const Location& location = FROM_HERE) {
  using Trampoline = internal::BindPostTaskTrampoline<OnceCallback<void(Args...)>>;
  return BindOnce(&Trampoline::template RunOnce<Args...>,
                  Owned(new Trampoline(std::move(task_runner), location, std::move(callback))));
}

template <typename... Args>
RepeatingCallback<void(Args...)> BindPostTask(scoped_refptr<TaskRunner> task_runner,
                                              RepeatingCallback<void(Args...)> callback,
                                              const Location& location = FROM_HERE) {
  using Trampoline = internal::BindPostTaskTrampoline<RepeatingCallback<void(Args...)>>;
  return BindRepeating(&Trampoline::template RunRepeating<Args...>,
                       Owned(new Trampoline(std::move(task_runner), location, std::move(callback))));
}

// BindPostTask to the current default sequenced task runner.
template <typename CallbackType>
auto BindPostTaskToCurrentDefault(CallbackType callback, const Location& location = FROM_HERE) {
  return BindPostTask(SequencedTaskRunner::GetCurrentDefault(), std::move(callback), location);
}

}  // namespace base

#endif  // BASE_TASK_BIND_POST_TASK_H_
