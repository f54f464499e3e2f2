#include "base/run_loop.h"

#include <atomic>
#include <mutex>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"

namespace base {

namespace {
thread_local RunLoop::Delegate* g_delegate = nullptr;
}  // namespace

// Shared with quit closures, which may outlive the loop or run elsewhere.
struct RunLoop::State {
  explicit State(Delegate* delegate_in) : delegate(delegate_in) {}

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
  (void)location;
  CHECK_EQ(g_delegate, delegate_) << "RunLoop::Run on a thread other than its own";
  CHECK(!running_) << "RunLoop::Run is not reentrant";
  running_ = true;
  delegate_->active_run_loops_.push_back(this);
  const bool nested = delegate_->active_run_loops_.size() > 1;
  const bool tasks_allowed = !nested || type_ == Type::kNestableTasksAllowed;
  if (!nested)
    delegate_->OnRunStarted();

  State& state = *state_;
  for (;;) {
    if (state.quit.load(std::memory_order_acquire))
      break;
    const uint64_t generation = delegate_->WakeGeneration();
    if (tasks_allowed && delegate_->RunNextTask(nested))
      continue;
    if (state.quit.load(std::memory_order_acquire))
      break;
    if (state.quit_when_idle.load(std::memory_order_acquire)) {
      if (tasks_allowed && delegate_->DoIdleWork(/*may_advance_time=*/false))
        continue;
      break;
    }
    if (tasks_allowed && delegate_->DoIdleWork(/*may_advance_time=*/true))
      continue;
    delegate_->WaitForWork(generation);
  }

  if (!nested)
    delegate_->OnRunEnded();
  delegate_->active_run_loops_.pop_back();
  running_ = false;
}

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

}  // namespace base
