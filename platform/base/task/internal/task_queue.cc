/*
 * Keeps immediate tasks in a deque and delayed ones in a heap, both under one mutex, and hands
 * them to a consumer in ready-time order. A post stamps the task, numbers it, stores it and bumps
 * the wake generation. The consumer reads the generation, tries to take a task, and waits on that
 * generation if it got none, so a post in between ends the wait at once. Refused and drained tasks
 * leave the lock before they are destroyed.
 */
#include "base/task/internal/task_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "base/check.h"
#include "base/time/tick_clock.h"

namespace base {
namespace internal {

namespace {

std::atomic<uint64_t> g_next_sequence_num{1};

// Min-heap order on (run time, sequence number).
bool LaterThan(const PendingTask& a, const PendingTask& b) {
  // The standard heap functions keep the greatest element in front, so this reversed order puts
  // the earliest task there: run times 30, 10 and 20 give 10 first.
  if (a.delayed_run_time != b.delayed_run_time)
    return a.delayed_run_time > b.delayed_run_time;
  return a.sequence_num > b.sequence_num;
}

bool Before(TimeTicks time_a, uint64_t seq_a, TimeTicks time_b, uint64_t seq_b) {
  if (time_a != time_b)
    return time_a < time_b;
  return seq_a < seq_b;
}

// One day, or 86400000000 microseconds. It caps a single wait, so a far-off run time never reaches
// wait_for as a huge duration.
constexpr int64_t kMaxWaitMicroseconds = int64_t{24} * 3600 * 1000 * 1000;

}  // namespace

uint64_t NextTaskSequenceNumber() {
  // Relaxed order is enough: the counter only hands out distinct, rising numbers and publishes no
  // other data.
  return g_next_sequence_num.fetch_add(1, std::memory_order_relaxed);
}

PendingTask::PendingTask() = default;
PendingTask::PendingTask(const Location& posted_from_in,
                         OnceClosure task_in,
                         TimeTicks queue_time_in,
                         TimeTicks delayed_run_time_in,
                         bool nestable_in)
    : posted_from(posted_from_in),
      task(std::move(task_in)),
      queue_time(queue_time_in),
      delayed_run_time(delayed_run_time_in),
      nestable(nestable_in) {}
PendingTask::PendingTask(PendingTask&&) = default;
PendingTask& PendingTask::operator=(PendingTask&&) = default;
PendingTask::~PendingTask() = default;

TaskQueue::TaskQueue(const TickClock* clock) : clock_(clock) {}

TaskQueue::~TaskQueue() = default;

TimeTicks TaskQueue::Now() const {
  return clock_ ? clock_->NowTicks() : TimeTicks::Now();
}

TimeTicks TaskQueue::NowLocked() const {
  return Now();
}

bool TaskQueue::Post(const Location& from_here, OnceClosure task, TimeDelta delay, bool nestable) {
  CHECK(task) << "posting a null task from " << from_here.ToString();
  // Declared before the lock so a refused task is destroyed after unlocking
  // (its destructor may post again).
  PendingTask pending(from_here, std::move(task), TimeTicks(), TimeTicks(), nestable);
  std::lock_guard<std::mutex> guard(mutex_);
  // Read under the lock, so two racing posts get their queue times and sequence numbers in the
  // same order.
  pending.queue_time = NowLocked();
  // A zero or negative delay leaves the run time null, which marks the task as immediate.
  if (delay.is_positive())
    pending.delayed_run_time = pending.queue_time + delay;
  return PostLocked(pending);
}

bool TaskQueue::PostAt(const Location& from_here,
                       OnceClosure task,
                       TimeTicks run_time,
                       bool nestable) {
  CHECK(task) << "posting a null task from " << from_here.ToString();
  // Declared before the guard for the same reason as in Post(). A null run time makes the task
  // immediate.
  PendingTask pending(from_here, std::move(task), TimeTicks(), run_time, nestable);
  std::lock_guard<std::mutex> guard(mutex_);
  pending.queue_time = NowLocked();
  return PostLocked(pending);
}

bool TaskQueue::PostLocked(PendingTask& task) {
  // The task is not moved from here, so the caller still owns it and destroys it after unlocking.
  if (shutdown_)
    return false;
  task.sequence_num = NextTaskSequenceNumber();
  if (task.delayed_run_time.is_null()) {
    immediate_.push_back(std::move(task));
  } else {
    delayed_.push_back(std::move(task));
    std::push_heap(delayed_.begin(), delayed_.end(), LaterThan);
  }
  WakeLocked();
  return true;
}

void TaskQueue::PopDelayedLocked(PendingTask* out) {
  // Moves the earliest task to the back, where it can be removed without disturbing the rest of
  // the heap.
  std::pop_heap(delayed_.begin(), delayed_.end(), LaterThan);
  *out = std::move(delayed_.back());
  delayed_.pop_back();
}

int TaskQueue::PickLocked(TimeTicks now, bool nested, size_t* immediate_index) const {
  const PendingTask* immediate = nullptr;
  for (size_t i = 0; i < immediate_.size(); ++i) {
    // In a nested loop the first task allowed to run may sit behind non-nestable ones, hence the
    // index.
    if (!nested || immediate_[i].nestable) {
      immediate = &immediate_[i];
      *immediate_index = i;
      break;
    }
  }
  const PendingTask* delayed = nullptr;
  if (auto_promote_ && !delayed_.empty() && delayed_.front().delayed_run_time <= now &&
      (!nested || delayed_.front().nestable)) {
    delayed = &delayed_.front();
  }
  if (immediate && delayed) {
    // Compares the delayed task's due time with the immediate task's queue time. A delayed task
    // due at 90 beats an immediate one queued at 100; at equal times the lower sequence number
    // wins.
    return Before(delayed->delayed_run_time, delayed->sequence_num, immediate->queue_time,
                  immediate->sequence_num)
               ? 2
               : 1;
  }
  return immediate ? 1 : (delayed ? 2 : 0);
}

std::optional<PendingTask> TaskQueue::TakeReadyTask(bool nested) {
  std::lock_guard<std::mutex> guard(mutex_);
  size_t index = 0;
  switch (PickLocked(NowLocked(), nested, &index)) {
    case 1: {
      std::optional<PendingTask> task(std::move(immediate_[index]));
      immediate_.erase(immediate_.begin() + static_cast<std::ptrdiff_t>(index));
      return task;
    }
    case 2: {
      std::optional<PendingTask> task(std::in_place);
      PopDelayedLocked(&*task);
      return task;
    }
    default:
      return std::nullopt;
  }
}

bool TaskQueue::HasReadyTask(bool nested) {
  std::lock_guard<std::mutex> guard(mutex_);
  size_t index = 0;
  return PickLocked(NowLocked(), nested, &index) != 0;
}

std::optional<DelayedTaskKey> TaskQueue::NextDelayedTask() const {
  std::lock_guard<std::mutex> guard(mutex_);
  if (delayed_.empty())
    return std::nullopt;
  return DelayedTaskKey{delayed_.front().delayed_run_time, delayed_.front().sequence_num};
}

bool TaskQueue::PromoteNextDelayedTask() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (delayed_.empty())
    return false;
  PendingTask task;
  PopDelayedLocked(&task);
  // Queued behind whatever is ready now, which all came before it.
  immediate_.push_back(std::move(task));
  WakeLocked();
  return true;
}

size_t TaskQueue::PendingTaskCount() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return immediate_.size() + delayed_.size();
}

TimeDelta TaskQueue::NextTaskDelay() const {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!immediate_.empty())
    return TimeDelta();
  if (delayed_.empty())
    return TimeDelta::Max();
  TimeDelta delay = delayed_.front().delayed_run_time - NowLocked();
  // An overdue task counts as ready now, so the result is never negative.
  return delay.is_negative() ? TimeDelta() : delay;
}

void TaskQueue::SetAutoPromote(bool auto_promote) {
  std::lock_guard<std::mutex> guard(mutex_);
  auto_promote_ = auto_promote;
  // The switch can make a due task ready or change how long to sleep, so a blocked consumer must
  // look again.
  WakeLocked();
}

uint64_t TaskQueue::WakeGeneration() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return generation_;
}

void TaskQueue::Wake() {
  std::lock_guard<std::mutex> guard(mutex_);
  WakeLocked();
}

void TaskQueue::WakeLocked() {
  ++generation_;
  if (waiters_ > 0)
    cv_.notify_all();
}

void TaskQueue::WaitForWork(uint64_t generation) {
  std::unique_lock<std::mutex> lock(mutex_);
  ++waiters_;
  // Destroyed before the lock, so waiters_ is decremented under the mutex on every way out.
  struct Leave {
    int& waiters;
    ~Leave() { --waiters; }
  } leave{waiters_};
  // Looping absorbs spurious wake-ups and waits cut short by the cap; the remaining delay is
  // worked out anew each time.
  while (generation_ == generation) {
    if (auto_promote_ && !delayed_.empty()) {
      const TimeDelta delay = delayed_.front().delayed_run_time - NowLocked();
      if (!delay.is_positive())
        return;
      cv_.wait_for(lock, std::chrono::microseconds(
                             std::min(delay.InMicroseconds(), kMaxWaitMicroseconds)));
    } else {
      cv_.wait(lock);
    }
  }
}

std::vector<PendingTask> TaskQueue::Shutdown() {
  std::lock_guard<std::mutex> guard(mutex_);
  // Set under the same lock as the drain, so no post can slip in between and be left behind.
  shutdown_ = true;
  return TakeAllLocked();
}

std::vector<PendingTask> TaskQueue::TakeAllTasks() {
  std::lock_guard<std::mutex> guard(mutex_);
  return TakeAllLocked();
}

std::vector<PendingTask> TaskQueue::TakeAllLocked() {
  std::vector<PendingTask> tasks;
  tasks.reserve(immediate_.size() + delayed_.size());
  for (PendingTask& task : immediate_)
    tasks.push_back(std::move(task));
  // These come out in heap storage order, not sorted by run time.
  for (PendingTask& task : delayed_)
    tasks.push_back(std::move(task));
  immediate_.clear();
  delayed_.clear();
  WakeLocked();
  return tasks;
}

bool TaskQueue::IsShutdown() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return shutdown_;
}

}  // namespace internal
}  // namespace base
