#ifndef BASE_THREADING_THREAD_H_
#define BASE_THREADING_THREAD_H_

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "base/base_export.h"
#include "base/memory/scoped_refptr.h"
#include "base/message_loop/message_pump_type.h"
#include "base/sequence_token.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"

namespace base {

class RunLoop;

namespace internal {
class TaskQueue;
}

// A thread that runs a RunLoop over its own task queue.
//
// task_runner() is valid from Start() on and keeps accepting tasks until the
// thread stops. Stop() lets the tasks already posted (but not delayed ones
// not yet due) run, then joins. A subclass that overrides Init() or
// CleanUp() must call Stop() in its own destructor.
class BASE_EXPORT Thread : PlatformThread::Delegate {
 public:
  struct BASE_EXPORT Options {
    Options();
    Options(MessagePumpType type, size_t size);
    Options(Options&&);
    Options& operator=(Options&&);
    ~Options();

    MessagePumpType message_pump_type = MessagePumpType::DEFAULT;
    size_t stack_size = 0;
    ThreadType thread_type = ThreadType::kDefault;
    // Every thread here is joined by Stop(); the flag is kept for callers.
    bool joinable = true;
  };

  explicit Thread(const std::string& name);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread() override;

  bool Start();
  bool StartWithOptions(Options options);
  bool StartAndWaitForTesting();
  // Blocks until Init() has run on the new thread; false if not started.
  bool WaitUntilThreadStarted() const;
  // Blocks until every task posted before the call has run.
  void FlushForTesting();

  void Stop();
  // Asks the thread to quit once idle, without waiting for it.
  void StopSoon();
  void DetachFromSequence() {}

  // Null before Start() and after Stop().
  scoped_refptr<SingleThreadTaskRunner> task_runner() const;
  const std::string& thread_name() const { return name_; }
  // Blocks until the thread has started.
  PlatformThreadId GetThreadId() const;
  bool IsRunning() const;

 protected:
  // On the new thread, before any task.
  virtual void Init() {}
  // Runs the loop; an override must call run_loop->Run().
  virtual void Run(RunLoop* run_loop);
  // On the new thread, after the loop returned.
  virtual void CleanUp() {}

 private:
  void ThreadMain() override;

  const std::string name_;
  mutable std::mutex mutex_;
  bool started_ = false;
  bool stopping_ = false;
  SequenceToken token_;
  PlatformThreadHandle handle_;
  PlatformThreadId id_ = kInvalidThreadId;
  scoped_refptr<internal::TaskQueue> queue_;
  scoped_refptr<SingleThreadTaskRunner> task_runner_;
  RunLoop* run_loop_ = nullptr;  // On the thread only.
  std::unique_ptr<WaitableEvent> started_event_;
  ThreadType thread_type_ = ThreadType::kDefault;
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_H_
