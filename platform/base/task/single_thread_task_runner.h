#ifndef BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_
#define BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_

#include "base/base_export.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

// A sequenced task runner whose tasks all run on one thread.
class BASE_EXPORT SingleThreadTaskRunner : public SequencedTaskRunner {
 public:
  // Makes `task_runner` the current default single-thread (and sequenced)
  // task runner of this thread for the handle's lifetime.
  class BASE_EXPORT CurrentDefaultHandle {
   public:
    explicit CurrentDefaultHandle(scoped_refptr<SingleThreadTaskRunner> task_runner);
    CurrentDefaultHandle(const CurrentDefaultHandle&) = delete;
    CurrentDefaultHandle& operator=(const CurrentDefaultHandle&) = delete;
    ~CurrentDefaultHandle();

   private:
    friend class SingleThreadTaskRunner;
    scoped_refptr<SingleThreadTaskRunner> task_runner_;
    CurrentDefaultHandle* previous_;
    SequencedTaskRunner::CurrentDefaultHandle sequenced_handle_;
  };

  bool BelongsToCurrentThread() const { return RunsTasksInCurrentSequence(); }

  static const scoped_refptr<SingleThreadTaskRunner>& GetCurrentDefault();
  static bool HasCurrentDefault();

 protected:
  ~SingleThreadTaskRunner() override = default;
};

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_
