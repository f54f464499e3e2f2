/*
 * Runs a RunLoop over a private task queue on a new platform thread. Starting builds the queue,
 * its runner and a start event under mutex_, then creates the thread, whose ThreadMain() copies
 * them under the same mutex before it loops. Stopping posts a quit task to that queue and joins,
 * after which the object can be started again with a fresh queue.
 */
#include "base/threading/thread.h"

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/internal/queue_run_loop_delegate.h"
#include "base/task/internal/queue_task_runner.h"
#include "base/task/internal/task_queue.h"

namespace base {

Thread::Options::Options() = default;
Thread::Options::Options(MessagePumpType type, size_t size)
    : message_pump_type(type), stack_size(size) {}
Thread::Options::Options(Options&&) = default;
Thread::Options& Thread::Options::operator=(Options&&) = default;
Thread::Options::~Options() = default;

Thread::Thread(const std::string& name) : name_(name) {}

Thread::~Thread() {
  Stop();
}

bool Thread::Start() {
  return StartWithOptions(Options());
}

bool Thread::StartWithOptions(Options options) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (started_)
    return false;
  token_ = SequenceToken::Create();
  queue_ = MakeRefCounted<internal::TaskQueue>();
  task_runner_ = MakeRefCounted<internal::QueueTaskRunner>(queue_, token_);
  started_event_ = std::make_unique<WaitableEvent>();
  stopping_ = false;
  id_ = kInvalidThreadId;
  thread_type_ = options.thread_type;
  // The new thread's first lock of mutex_ waits until this method returns, so ThreadMain() runs
  // with handle_ and started_ already set. On failure the new queue is shut down and the runner
  // dropped, so task_runner() is null again.
  if (!PlatformThread::CreateWithType(options.stack_size, this, &handle_, thread_type_)) {
    queue_->Shutdown();
    queue_ = nullptr;
    task_runner_ = nullptr;
    started_event_.reset();
    return false;
  }
  started_ = true;
  return true;
}

bool Thread::StartAndWaitForTesting() {
  if (!Start())
    return false;
  return WaitUntilThreadStarted();
}

// Takes the event pointer under the lock but waits outside it, since ThreadMain() needs mutex_
// before it can signal. A call from Init() would never return, because the signal comes after
// Init().
bool Thread::WaitUntilThreadStarted() const {
  WaitableEvent* event;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!started_)
      return false;
    event = started_event_.get();
  }
  event->Wait();
  return true;
}

void Thread::FlushForTesting() {
  scoped_refptr<SingleThreadTaskRunner> runner = task_runner();
  if (!runner)
    return;
  WaitableEvent done;
  // The wait keeps done alive for the Unretained pointer. If the post is refused, nothing would
  // ever signal, so the wait is skipped.
  if (runner->PostTask(FROM_HERE, BindOnce(&WaitableEvent::Signal, Unretained(&done))))
    done.Wait();
}

void Thread::StopSoon() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!started_ || stopping_)
    return;
  stopping_ = true;
  // Quitting travels as a task, so it runs inside the loop, where run_loop_ has already been set
  // by ThreadMain().
  queue_->Post(FROM_HERE,
               BindOnce([](Thread* thread) { thread->run_loop_->QuitWhenIdle(); }, Unretained(this)),
               TimeDelta(), /*nestable=*/false);
}

void Thread::Stop() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!started_)
      return;
    CHECK(id_ == kInvalidThreadId || id_ != PlatformThread::CurrentId())
        << "Thread::Stop called on the thread itself";
  }
  // StopSoon() and ThreadMain() both lock mutex_, which is not recursive, so it must be free
  // during the post and the join.
  StopSoon();
  PlatformThread::Join(handle_);
  std::lock_guard<std::mutex> guard(mutex_);
  started_ = false;
  stopping_ = false;
  task_runner_ = nullptr;
  queue_ = nullptr;
  handle_ = PlatformThreadHandle();
}

scoped_refptr<SingleThreadTaskRunner> Thread::task_runner() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return task_runner_;
}

PlatformThreadId Thread::GetThreadId() const {
  // id_ is written by the new thread, so reading it without this wait could give kInvalidThreadId.
  if (!WaitUntilThreadStarted())
    return kInvalidThreadId;
  std::lock_guard<std::mutex> guard(mutex_);
  return id_;
}

bool Thread::IsRunning() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return started_;
}

void Thread::Run(RunLoop* run_loop) {
  run_loop->Run();
}

void Thread::ThreadMain() {
  scoped_refptr<internal::TaskQueue> queue;
  scoped_refptr<SingleThreadTaskRunner> runner;
  SequenceToken token;
  WaitableEvent* started_event;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    id_ = PlatformThread::CurrentId();
    queue = queue_;
    runner = task_runner_;
    token = token_;
    started_event = started_event_.get();
  }
  PlatformThread::SetName(name_);
  {
    // These scopes outlast the loop, so CleanUp() and the destructors of dropped tasks still see
    // this thread's token and default runner.
    internal::ScopedSetSequenceTokenForCurrentThread scoped_token(token);
    SingleThreadTaskRunner::CurrentDefaultHandle handle(runner);
    internal::QueueRunLoopDelegate delegate(queue.get());
    RunLoop::RegisterDelegateForCurrentThread(&delegate);

    Init();
    started_event->Signal();
    {
      RunLoop run_loop;
      run_loop_ = &run_loop;
      Run(&run_loop);
      run_loop_ = nullptr;
    }
    CleanUp();
    // Tasks still queued (delayed ones, or posted while quitting) die here,
    // on their own thread.
    std::vector<internal::PendingTask> dropped = queue->Shutdown();
    dropped.clear();
  }
}

}  // namespace base
