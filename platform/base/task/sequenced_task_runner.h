#ifndef BASE_TASK_SEQUENCED_TASK_RUNNER_H_
#define BASE_TASK_SEQUENCED_TASK_RUNNER_H_

#include <memory>
#include <utility>

#include "base/base_export.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/delay_policy.h"
#include "base/task/task_runner.h"

namespace base {

// A task runner whose tasks run one at a time in posting order (delayed
// tasks by run time, ties in posting order).
class BASE_EXPORT SequencedTaskRunner : public TaskRunner {
 public:
  // Makes `task_runner` the current default sequenced task runner of this
  // thread for the handle's lifetime. Handles nest.
  class BASE_EXPORT CurrentDefaultHandle {
   public:
    explicit CurrentDefaultHandle(scoped_refptr<SequencedTaskRunner> task_runner);
    CurrentDefaultHandle(const CurrentDefaultHandle&) = delete;
    CurrentDefaultHandle& operator=(const CurrentDefaultHandle&) = delete;
    ~CurrentDefaultHandle();

   private:
    friend class SequencedTaskRunner;
    scoped_refptr<SequencedTaskRunner> task_runner_;
    CurrentDefaultHandle* previous_;
  };

  // Non-nestable tasks never run inside a nested RunLoop; they wait for the
  // outer loop.
  bool PostNonNestableTask(const Location& from_here, OnceClosure task);
  virtual bool PostNonNestableDelayedTask(const Location& from_here,
                                          OnceClosure task,
                                          TimeDelta delay) = 0;

  // Runs `task` at `delayed_run_time` on the runner's clock (a null time
  // means now). The default turns it into a delay from TimeTicks::Now().
  virtual bool PostDelayedTaskAt(const Location& from_here,
                                 OnceClosure task,
                                 TimeTicks delayed_run_time,
                                 subtle::DelayPolicy delay_policy);

  // Deletes `object` in a non-nestable task on this sequence. If the runner
  // no longer runs tasks the object is leaked rather than deleted on the
  // wrong sequence.
  template <class T>
  bool DeleteSoon(const Location& from_here, const T* object) {
    return DeleteOrReleaseSoonInternal(from_here, &DeleteHelper<T>, object);
  }
  template <class T, class D>
  bool DeleteSoon(const Location& from_here, std::unique_ptr<T, D> object) {
    return DeleteSoon(from_here, object.release());
  }

  // Drops the reference in a task on this sequence (leaked if that fails).
  template <class T>
  void ReleaseSoon(const Location& from_here, scoped_refptr<T>&& object) {
    if (!object)
      return;
    DeleteOrReleaseSoonInternal(from_here, &ReleaseHelper<T>, object.release());
  }

  virtual bool RunsTasksInCurrentSequence() const = 0;

  // The current default sequenced task runner of this thread; fatal if none.
  static const scoped_refptr<SequencedTaskRunner>& GetCurrentDefault();
  static bool HasCurrentDefault();

 protected:
  ~SequencedTaskRunner() override = default;

 private:
  template <class T>
  static void DeleteHelper(const void* object) {
    delete static_cast<const T*>(object);
  }
  template <class T>
  static void ReleaseHelper(const void* object) {
    static_cast<const T*>(object)->Release();
  }
  bool DeleteOrReleaseSoonInternal(const Location& from_here,
                                   void (*deleter)(const void*),
                                   const void* object);
};

// Deleter for std::unique_ptr that deletes on a given runner's sequence.
struct BASE_EXPORT OnTaskRunnerDeleter {
  explicit OnTaskRunnerDeleter(scoped_refptr<SequencedTaskRunner> task_runner);
  ~OnTaskRunnerDeleter();
  OnTaskRunnerDeleter(OnTaskRunnerDeleter&&);
  OnTaskRunnerDeleter& operator=(OnTaskRunnerDeleter&&);

  template <typename T>
  void operator()(const T* ptr) {
    if (ptr)
      task_runner_->DeleteSoon(FROM_HERE, ptr);
  }

  scoped_refptr<SequencedTaskRunner> task_runner_;
};

}  // namespace base

#endif  // BASE_TASK_SEQUENCED_TASK_RUNNER_H_
