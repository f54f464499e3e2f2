/*
 * Drives the current thread's tasks through its registered delegate until a quit is requested. A
 * delegate must be registered before a loop is constructed, and Run() must happen on that same
 * thread. Quit requests set flags in a shared State and wake the delegate, so they can come from
 * other threads or outlast the loop. Run() alternates between running tasks, idle work and
 * waiting, checking those flags on the way. Nested loops are tracked on the delegate's stack of
 * active loops.
 */
#include "base/run_loop.h"

#include <atomic>
#include <mutex>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

namespace {
thread_local RunLoop::Delegate* g_delegate = nullptr;
thread_local const RunLoop::RunLoopTimeout* g_timeout = nullptr;
}  // namespace

// Shared with quit closures, which may outlive the loop or run elsewhere.
struct RunLoop::State {
  explicit State(Delegate* delegate_in) : delegate(delegate_in) {}

  // The flag is stored before the wake-up, so a woken loop sees it. Holding the mutex across
  // Wake() keeps ~RunLoop() from finishing in between, as it needs the same mutex to clear the
  // delegate.
  void RequestQuit(bool when_idle) {
    (when_idle ? quit_when_idle : quit).store(true, std::memory_order_release);
    any_quit.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> guard(mutex);
    if (delegate)
      delegate->Wake();
  }

  std::mutex mutex;
  Delegate* delegate;  // Null once the loop is destroyed.
  std::atomic<bool> quit{false};
  std::atomic<bool> quit_when_idle{false};
  std::atomic<bool> any_quit{false};
};

RunLoop::Delegate::Delegate() = default;

RunLoop::Delegate::~Delegate() {
  if (bound_ && g_delegate == this)
    g_delegate = nullptr;
}

bool RunLoop::Delegate::DoIdleWork(bool) {
  return false;
}
void RunLoop::Delegate::OnRunStarted() {}
void RunLoop::Delegate::OnRunEnded() {}

// static
void RunLoop::RegisterDelegateForCurrentThread(Delegate* delegate) {
  CHECK(delegate);
  CHECK(!g_delegate) << "this thread already has a RunLoop::Delegate";
  CHECK(!delegate->bound_) << "a RunLoop::Delegate serves one thread";
  delegate->bound_ = true;
  g_delegate = delegate;
}

// State exists from construction on, which is why a quit requested before Run() is remembered.
RunLoop::RunLoop(Type type)
    : delegate_(g_delegate), type_(type), state_(std::make_shared<State>(g_delegate)) {
  CHECK(delegate_) << "a RunLoop needs a thread that runs tasks: create a "
                      "base::test::TaskEnvironment or run it on a base::Thread";
}

RunLoop::~RunLoop() {
  DCHECK(!running_);
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->delegate = nullptr;
}

void RunLoop::Run(const Location& location) {
  CHECK_EQ(g_delegate, delegate_) << "RunLoop::Run on a thread other than its own";
  CHECK(!running_) << "RunLoop::Run is not reentrant";
  running_ = true;
  delegate_->active_run_loops_.push_back(this);
  const bool nested = delegate_->active_run_loops_.size() > 1;
  // A nested loop of the default type skips both tasks and idle work and just waits for a quit.
  const bool tasks_allowed = !nested || type_ == Type::kNestableTasksAllowed;
  if (!nested)
    delegate_->OnRunStarted();

  // A time-out posted for this run is disarmed once the run ends.
  std::shared_ptr<std::atomic<bool>> run_ended;
  // The time-out is itself a delayed task, so it needs a default task runner. It holds its own
  // references to the state and the flag and may therefore run after this loop is destroyed.
  if (g_timeout && SequencedTaskRunner::HasCurrentDefault()) {
    run_ended = std::make_shared<std::atomic<bool>>(false);
    SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        Location::Current(),
        BindOnce(
            [](std::shared_ptr<std::atomic<bool>> ended, std::shared_ptr<State> state,
               RepeatingCallback<void(const Location&)> on_timeout, Location run_location) {
              if (ended->load(std::memory_order_acquire))
                return;
              state->RequestQuit(/*when_idle=*/false);
              if (on_timeout)
                on_timeout.Run(run_location);
            },
            run_ended, state_, g_timeout->on_timeout, location),
        g_timeout->timeout);
  }

  State& state = *state_;
  for (;;) {
    if (state.quit.load(std::memory_order_acquire))
      break;
    // The generation must be read before looking for work. A wake-up that arrives after the search
    // found nothing then makes the number stale, and WaitForWork() returns instead of missing it.
    const uint64_t generation = delegate_->WakeGeneration();
    if (tasks_allowed && delegate_->RunNextTask(nested))
      continue;
    // Another thread may have quit while the queue was checked; testing again avoids advancing a
    // mock clock for a loop that is already ending.
    if (state.quit.load(std::memory_order_acquire))
      break;
    // Tested only once no task is ready, so queued tasks run first. Idle work that makes a task
    // ready sends the loop round again.
    if (state.quit_when_idle.load(std::memory_order_acquire)) {
      if (tasks_allowed && delegate_->DoIdleWork(/*may_advance_time=*/false))
        continue;
      break;
    }
    if (tasks_allowed && delegate_->DoIdleWork(/*may_advance_time=*/true))
      continue;
    delegate_->WaitForWork(generation);
  }

  if (run_ended)
    run_ended->store(true, std::memory_order_release);
  if (!nested)
    delegate_->OnRunEnded();
  // Nested runs finish before the run that contains them, so the last entry is this loop.
  delegate_->active_run_loops_.pop_back();
  running_ = false;
}

// Sets the flag directly, so AnyQuitCalled() stays false. The flag is not cleared afterwards, and
// a later Run() also ends when idle.
void RunLoop::RunUntilIdle() {
  state_->quit_when_idle.store(true, std::memory_order_release);
  Run();
}

void RunLoop::Quit() {
  state_->RequestQuit(/*when_idle=*/false);
}

void RunLoop::QuitWhenIdle() {
  state_->RequestQuit(/*when_idle=*/true);
}

// The closure shares ownership of the state and does not refer to the loop itself.
RepeatingClosure RunLoop::QuitClosure() {
  return BindRepeating([](const std::shared_ptr<State>& state) { state->RequestQuit(false); },
                       state_);
}

RepeatingClosure RunLoop::QuitWhenIdleClosure() {
  return BindRepeating([](const std::shared_ptr<State>& state) { state->RequestQuit(true); },
                       state_);
}

bool RunLoop::AnyQuitCalled() {
  return state_->any_quit.load(std::memory_order_acquire);
}

// static
bool RunLoop::IsRunningOnCurrentThread() {
  return g_delegate && !g_delegate->active_run_loops_.empty();
}

// static
bool RunLoop::IsNestedOnCurrentThread() {
  return g_delegate && g_delegate->active_run_loops_.size() > 1;
}

// static
const RunLoop::RunLoopTimeout* RunLoop::SetTimeoutForCurrentThread(const RunLoopTimeout* timeout) {
  // Returning the old value lets a caller restore it and so nest time limits.
  const RunLoopTimeout* previous = g_timeout;
  g_timeout = timeout;
  return previous;
}

}  // namespace base
