/*
 * Drives a test thread's task queue, an optional worker pool and, under MOCK_TIME, one clock
 * shared by both. Main-thread tasks are run by a RunLoop through the registered delegate, or
 * directly by RunUntilIdleInternal(). In mock time delayed tasks wait until NextDelayedTask()
 * picks the earlier of the two sides and Promote() releases it, a path that DoIdleWork() and
 * FastForwardTo() share. The constructor sets up the clock before the queue and pool that depend
 * on it, and the destructor takes the pool down first and the clock last.
 */
#include "base/test/task_environment.h"

#include <atomic>

#include "base/check.h"
#include "base/logging.h"
#include "base/sequence_token.h"
#include "base/task/internal/queue_run_loop_delegate.h"
#include "base/task/internal/queue_task_runner.h"
#include "base/task/internal/task_queue.h"
#include "base/task/thread_pool/pool_core.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/time/clock.h"
#include "base/time/tick_clock.h"
#include "base/time/time_override.h"

namespace base {
namespace test {

namespace {
// Workers of the environment's pool, as few as keeps parallelism real.
constexpr size_t kNumPoolWorkers = 4;
}  // namespace

// The mock clock: starts at the real time of construction and only moves
// forward.
class TaskEnvironment::MockTimeDomain : public TickClock, public Clock {
 public:
  MockTimeDomain()
      : ticks_origin_(subtle::TimeTicksNowIgnoringOverride()),
        time_origin_(subtle::TimeNowIgnoringOverride()) {}

  TimeTicks NowTicks() const override {
    return ticks_origin_ + Microseconds(offset_us_.load(std::memory_order_acquire));
  }
  Time Now() const override {
    return time_origin_ + Microseconds(offset_us_.load(std::memory_order_acquire));
  }

  // Targets at or behind the current offset are ignored, so an overdue task can't pull the clock
  // back. A target 5 s past ticks_origin_ stores 5000000, and ticks and wall time both shift by
  // it.
  void AdvanceTo(TimeTicks target) {
    const int64_t offset = (target - ticks_origin_).InMicroseconds();
    if (offset > offset_us_.load(std::memory_order_relaxed))
      offset_us_.store(offset, std::memory_order_release);
  }

  // The overrides are static functions that reach the clock through g_current and dereference it,
  // so it must be set for as long as they are installed.
  static TimeTicks OverriddenTicks() { return g_current.load()->NowTicks(); }
  static Time OverriddenTime() { return g_current.load()->Now(); }

  static std::atomic<MockTimeDomain*> g_current;

 private:
  const TimeTicks ticks_origin_;
  const Time time_origin_;
  std::atomic<int64_t> offset_us_{0};
};

std::atomic<TaskEnvironment::MockTimeDomain*> TaskEnvironment::MockTimeDomain::g_current{nullptr};

class TaskEnvironment::MainThreadDelegate : public internal::QueueRunLoopDelegate {
 public:
  MainThreadDelegate(TaskEnvironment* env, internal::TaskQueue* queue)
      : QueueRunLoopDelegate(queue), env_(env) {}

  bool DoIdleWork(bool may_advance_time) override { return env_->DoIdleWork(may_advance_time); }
  void OnRunStarted() override { env_->SetPoolRunning(true); }
  void OnRunEnded() override { env_->SetPoolRunning(false); }

 private:
  TaskEnvironment* const env_;
};

TaskEnvironment::TaskEnvironment(const Options& options) : options_(options) {
  if (options_.time_source == TimeSource::MOCK_TIME) {
    mock_time_ = std::make_unique<MockTimeDomain>();
    MockTimeDomain::g_current.store(mock_time_.get());
    clock_overrides_ = std::make_unique<subtle::ScopedTimeClockOverrides>(
        &MockTimeDomain::OverriddenTime, &MockTimeDomain::OverriddenTicks, nullptr);
  }
  queue_ = MakeRefCounted<internal::TaskQueue>(mock_time_.get());
  // In mock time a due task has to wait for Promote(); a queue that released its own could
  // overtake an earlier pool task.
  if (is_mock_time())
    queue_->SetAutoPromote(false);
  const SequenceToken token = SequenceToken::Create();
  main_runner_ = MakeRefCounted<internal::QueueTaskRunner>(queue_, token);
  sequence_scope_ = std::make_unique<internal::ScopedSetSequenceTokenForCurrentThread>(token);
  runner_handle_ = std::make_unique<SingleThreadTaskRunner::CurrentDefaultHandle>(main_runner_);
  delegate_ = std::make_unique<MainThreadDelegate>(this, queue_.get());
  RunLoop::RegisterDelegateForCurrentThread(delegate_.get());

  if (options_.threading_mode != ThreadingMode::MAIN_THREAD_ONLY) {
    previous_pool_ = ThreadPoolInstance::Take();
    auto pool = std::make_unique<ThreadPoolInstance>("TaskEnvironment");
    pool_ = pool->core();
    pool_->SetExternallyDriven(is_mock_time());
    pool_->SetHold(options_.execution_mode == ThreadPoolExecutionMode::QUEUED);
    // Wakes the main thread when the pool goes idle, so waits for idleness
    // (and mock-time advances) see it.
    scoped_refptr<internal::TaskQueue> queue = queue_;
    pool_->SetIdleObserver([queue] { queue->Wake(); });
    pool->Start(ThreadPoolInstance::InitParams(kNumPoolWorkers));
    ThreadPoolInstance::Set(std::move(pool));
  }
}

TaskEnvironment::~TaskEnvironment() {
  if (pool_) {
    // Ours is the current instance: shut it down and bring back the old one.
    std::unique_ptr<ThreadPoolInstance> ours = ThreadPoolInstance::Take();
    if (ours)
      ours->Shutdown();
    ours.reset();
    ThreadPoolInstance::Set(std::move(previous_pool_));
    pool_ = nullptr;
  }
  // Dropped tasks are destroyed while the runner handle and sequence token are still in place, so
  // destructors of their bound arguments can still ask for the current default runner.
  std::vector<internal::PendingTask> dropped = queue_->Shutdown();
  dropped.clear();
  delegate_.reset();
  runner_handle_.reset();
  sequence_scope_.reset();
  main_runner_ = nullptr;
  queue_ = nullptr;
  // The overrides go before g_current is cleared; in the other order a Now() call in between would
  // dereference null.
  clock_overrides_.reset();
  if (mock_time_)
    MockTimeDomain::g_current.store(nullptr);
  mock_time_.reset();
}

scoped_refptr<SingleThreadTaskRunner> TaskEnvironment::GetMainThreadTaskRunner() {
  return main_runner_;
}

bool TaskEnvironment::PoolIsIdle() const {
  return !pool_ || pool_->IsIdle();
}

void TaskEnvironment::SetPoolRunning(bool running) {
  if (!pool_ || options_.execution_mode != ThreadPoolExecutionMode::QUEUED)
    return;
  // Counts nested runs: RunUntilIdle() called from a task inside RunLoop::Run() takes the depth
  // from 1 to 2 and back to 1, and the pool is held again only at 0.
  run_depth_ += running ? 1 : -1;
  pool_->SetHold(run_depth_ == 0);
}

std::optional<TaskEnvironment::NextDelayed> TaskEnvironment::NextDelayedTask() const {
  std::optional<internal::DelayedTaskKey> main = queue_->NextDelayedTask();
  std::optional<internal::DelayedTaskKey> pool =
      pool_ ? pool_->NextDelayedTask() : std::optional<internal::DelayedTaskKey>();
  if (!main && !pool)
    return std::nullopt;
  // Whole keys are compared, not just run times, so that ties between the two sides are settled by
  // posting order.
  if (main && (!pool || *main < *pool))
    return NextDelayed{main->run_time, false};
  return NextDelayed{pool->run_time, true};
}

void TaskEnvironment::Promote(const NextDelayed& next) {
  if (next.on_pool)
    pool_->PromoteNextDelayedTask();
  else
    queue_->PromoteNextDelayedTask();
}

bool TaskEnvironment::DoIdleWork(bool may_advance_time) {
  // A busy pool may still post something earlier than the next task seen now, so nothing is
  // released until it is idle.
  if (!is_mock_time() || !PoolIsIdle())
    return false;
  std::optional<NextDelayed> next = NextDelayedTask();
  if (!next)
    return false;
  // With the clock at 20 ms, a task due at 30 stays put unless the caller allows the jump; one due
  // at 20 or before is released without moving the clock.
  if (next->run_time > mock_time_->NowTicks()) {
    if (!may_advance_time)
      return false;
    mock_time_->AdvanceTo(next->run_time);
  }
  Promote(*next);
  return true;
}

void TaskEnvironment::RunUntilIdle() {
  SetPoolRunning(true);
  RunUntilIdleInternal();
  SetPoolRunning(false);
}

void TaskEnvironment::RunUntilIdleInternal() {
  for (;;) {
    // Read before looking for work, so a wake that lands between the checks and WaitForWork()
    // shows up as a newer generation instead of being slept through.
    const uint64_t generation = queue_->WakeGeneration();
    if (delegate_->RunNextTask(/*nested=*/false))
      continue;
    if (DoIdleWork(/*may_advance_time=*/false))
      continue;
    // Pool first: only the pool (or another thread) can add main-thread
    // tasks behind our back, and it can only do so while busy.
    if (PoolIsIdle() && !queue_->HasReadyTask(/*nested=*/false))
      return;
    queue_->WaitForWork(generation);
  }
}

void TaskEnvironment::FastForwardTo(TimeTicks end, bool advance_to_end) {
  SetPoolRunning(true);
  for (;;) {
    // Looks again after each release, so tasks posted along the way count too. From 0 with end at
    // 35 ms and tasks at 10, 20, 30 and 40, the clock stops at 10, 20 and 30, the loop breaks on
    // 40, and advance_to_end moves it to 35. A task due exactly at end still runs.
    RunUntilIdleInternal();
    std::optional<NextDelayed> next = NextDelayedTask();
    if (!next || next->run_time > end)
      break;
    mock_time_->AdvanceTo(next->run_time);
    Promote(*next);
  }
  if (advance_to_end)
    mock_time_->AdvanceTo(end);
  SetPoolRunning(false);
}

void TaskEnvironment::FastForwardBy(TimeDelta delta) {
  CHECK(is_mock_time()) << "FastForwardBy needs TimeSource::MOCK_TIME";
  CHECK(!delta.is_negative()) << "FastForwardBy with a negative delta";
  FastForwardTo(mock_time_->NowTicks() + delta, /*advance_to_end=*/true);
}

void TaskEnvironment::FastForwardUntilNoTasksRemain() {
  CHECK(is_mock_time()) << "FastForwardUntilNoTasksRemain needs TimeSource::MOCK_TIME";
  // The clock stays at the last task's time instead of jumping to Max(). A task that keeps
  // reposting itself with a delay keeps this from returning.
  FastForwardTo(TimeTicks::Max(), /*advance_to_end=*/false);
}

void TaskEnvironment::AdvanceClock(TimeDelta delta) {
  CHECK(is_mock_time()) << "AdvanceClock needs TimeSource::MOCK_TIME";
  CHECK(!delta.is_negative()) << "AdvanceClock with a negative delta";
  mock_time_->AdvanceTo(mock_time_->NowTicks() + delta);
}

const TickClock* TaskEnvironment::GetMockTickClock() const {
  CHECK(is_mock_time()) << "GetMockTickClock needs TimeSource::MOCK_TIME";
  return mock_time_.get();
}

const Clock* TaskEnvironment::GetMockClock() const {
  CHECK(is_mock_time()) << "GetMockClock needs TimeSource::MOCK_TIME";
  return mock_time_.get();
}

TimeTicks TaskEnvironment::NowTicks() const {
  return is_mock_time() ? mock_time_->NowTicks() : TimeTicks::Now();
}

size_t TaskEnvironment::GetPendingMainThreadTaskCount() const {
  return queue_->PendingTaskCount();
}

TimeDelta TaskEnvironment::NextMainThreadPendingTaskDelay() const {
  return queue_->NextTaskDelay();
}

bool TaskEnvironment::MainThreadIsIdle() const {
  // Delayed tasks count as pending, so one that is still waiting for its time makes this false.
  return queue_->PendingTaskCount() == 0;
}

void TaskEnvironment::DescribeCurrentTasks() const {
  LOG(INFO) << "TaskEnvironment: " << queue_->PendingTaskCount()
            << " main-thread task(s) pending; pool " << (PoolIsIdle() ? "idle" : "busy");
}

}  // namespace test
}  // namespace base
