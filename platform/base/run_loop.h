#ifndef BASE_RUN_LOOP_H_
#define BASE_RUN_LOOP_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/base_export.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/time/time.h"

namespace base {

// Runs the tasks of the current thread until quit. A thread can run loops
// only if something (base::Thread, a TaskEnvironment) registered a
// RunLoop::Delegate for it.
//
// A loop nested inside a running one runs tasks only if it is of type
// kNestableTasksAllowed; even then non-nestable tasks wait for the outer
// loop. Quit() ends Run() after the current task; QuitWhenIdle() ends it
// once no task is ready. Quitting before Run() makes Run() return at once.
class BASE_EXPORT RunLoop {
 public:
  enum class Type { kDefault, kNestableTasksAllowed };

  // What a thread provides so its loops can run its tasks.
  class BASE_EXPORT Delegate {
   public:
    Delegate();
    Delegate(const Delegate&) = delete;
    Delegate& operator=(const Delegate&) = delete;
    // Unregisters itself if it is the current thread's delegate.
    virtual ~Delegate();

    // Runs one ready task; false if none was ready.
    virtual bool RunNextTask(bool nested) = 0;
    // Called when no task is ready: may make one ready (a mock clock moving
    // to the next delayed task, when `may_advance_time`). True if it did.
    virtual bool DoIdleWork(bool may_advance_time);
    // See internal::TaskQueue: read the generation, look for work, wait.
    virtual uint64_t WakeGeneration() = 0;
    virtual void WaitForWork(uint64_t generation) = 0;
    // Thread-safe: makes a pending WaitForWork() return.
    virtual void Wake() = 0;
    // Around each outermost Run().
    virtual void OnRunStarted();
    virtual void OnRunEnded();

   private:
    friend class RunLoop;
    std::vector<RunLoop*> active_run_loops_;
    bool bound_ = false;
  };

  // Binds `delegate` to the calling thread, which must have none.
  static void RegisterDelegateForCurrentThread(Delegate* delegate);

  explicit RunLoop(Type type = Type::kDefault);
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  ~RunLoop();

  void Run(const Location& location = Location::Current());
  // Runs until no task is ready, then returns. Never moves a mock clock.
  void RunUntilIdle();

  bool running() const { return running_; }

  // Thread-safe, as are the closures below; they stay safe to run after the
  // loop is gone.
  void Quit();
  void QuitWhenIdle();
  RepeatingClosure QuitClosure();
  RepeatingClosure QuitWhenIdleClosure();
  // Whether Quit() or QuitWhenIdle() was called, by any means.
  bool AnyQuitCalled();

  static bool IsRunningOnCurrentThread();
  static bool IsNestedOnCurrentThread();

  // A limit on every Run() of the thread while it is set: once `timeout`
  // has passed on the thread's clock (a mock clock in mock-time tests), the
  // loop quits and `on_timeout` runs with the location given to Run().
  // Used through base::test::ScopedRunLoopTimeout.
  struct RunLoopTimeout {
    TimeDelta timeout;
    RepeatingCallback<void(const Location&)> on_timeout;
  };
  // `timeout` (or null) must outlive its use; returns the previous one.
  static const RunLoopTimeout* SetTimeoutForCurrentThread(const RunLoopTimeout* timeout);

  struct State;

 private:
  Delegate* const delegate_;
  const Type type_;
  bool running_ = false;
  std::shared_ptr<State> state_;
};

}  // namespace base

#endif  // BASE_RUN_LOOP_H_
