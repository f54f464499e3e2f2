/*
 * Implements events on which threads block, alone or on several at once. A blocked call puts a
 * Waiter on its own stack and queues a pointer to it in each event concerned; Signal() then hands
 * the signal straight to a queued waiter, or stores it in signaled_ if none accepts. Locks are
 * taken in the order event first, waiter second. No event may keep a pointer to a Waiter after the
 * blocked call has returned.
 */
#include "base/synchronization/waitable_event.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"
#include "base/time/time.h"

namespace base {

// One blocked caller of Wait/TimedWait/WaitMany. The first event to fire it
// wins; later firings are refused so a signal is never consumed twice.
struct WaitableEvent::Waiter {
  std::mutex mutex;
  std::condition_variable cv;
  // Also tells a real signal from a spurious wake-up of cv.
  bool fired = false;
  // Position in the array given to WaitMany(); WaitOn() queues its single entry with 0.
  size_t fired_index = 0;

  bool Fire(size_t index) {
    std::lock_guard<std::mutex> guard(mutex);
    if (fired)
      return false;
    fired = true;
    fired_index = index;
    // Notified under the mutex because the Waiter lives on the blocked thread's stack: that thread
    // cannot return and destroy cv until the guard lets go.
    cv.notify_one();
    return true;
  }
};

WaitableEvent::WaitableEvent(ResetPolicy reset_policy, InitialState initial_state)
    : manual_reset_(reset_policy == ResetPolicy::MANUAL),
      signaled_(initial_state == InitialState::SIGNALED) {}

WaitableEvent::~WaitableEvent() {
  // Lets a Signal() still inside the mutex finish first, as when a woken thread destroys the event
  // at once.
  std::lock_guard<std::mutex> guard(mutex_);
  DCHECK(waiters_.empty()) << "WaitableEvent destroyed while a thread waits on it";
}

void WaitableEvent::Reset() {
  std::lock_guard<std::mutex> guard(mutex_);
  signaled_ = false;
}

void WaitableEvent::Signal() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (manual_reset_) {
    signaled_ = true;
    for (const WaiterEntry& entry : waiters_)
      entry.waiter->Fire(entry.index);
    // All entries have fired, and their threads may return at any moment, so the pointers must go
    // before mutex_ is released.
    waiters_.clear();
    return;
  }
  // Oldest waiter first. One that refuses was already fired by another event of its WaitMany()
  // call, so the signal moves on to the next. On a successful handoff signaled_ stays false.
  while (!waiters_.empty()) {
    WaiterEntry entry = waiters_.front();
    waiters_.pop_front();
    if (entry.waiter->Fire(entry.index))
      return;  // The signal went to that waiter.
  }
  // A flag, not a count: two signals with no waiter release only one later wait.
  signaled_ = true;
}

bool WaitableEvent::IsSignaled() {
  std::lock_guard<std::mutex> guard(mutex_);
  return TakeSignalLocked();
}

bool WaitableEvent::TakeSignalLocked() {
  if (!signaled_)
    return false;
  if (!manual_reset_)
    signaled_ = false;
  return true;
}

void WaitableEvent::RemoveWaiterLocked(Waiter* waiter) {
  waiters_.erase(std::remove_if(waiters_.begin(), waiters_.end(),
                                [waiter](const WaiterEntry& e) { return e.waiter == waiter; }),
                 waiters_.end());
}

void WaitableEvent::Wait() {
  WaitOn(/*timed=*/false, 0);
}

bool WaitableEvent::TimedWait(TimeDelta wait_delta) {
  if (wait_delta.is_max())
    return WaitOn(/*timed=*/false, 0);
  int64_t us = wait_delta.InMicroseconds();
  return WaitOn(/*timed=*/true, us < 0 ? 0 : us);
}

bool WaitableEvent::WaitOn(bool timed, int64_t wait_us) {
  Waiter waiter;
  {
    // Testing and queueing under one lock leaves no gap in which a signal could be missed.
    std::lock_guard<std::mutex> guard(mutex_);
    if (TakeSignalLocked())
      return true;
    if (timed && wait_us == 0)
      return false;
    waiters_.push_back({&waiter, 0});
  }
  {
    std::unique_lock<std::mutex> lock(waiter.mutex);
    if (!timed) {
      // No removal is needed here, since Signal() takes the entry off the queue itself.
      waiter.cv.wait(lock, [&] { return waiter.fired; });
      return true;
    }
    // Long waits are chopped so the deadline arithmetic cannot overflow.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(std::min<int64_t>(
                              wait_us, int64_t{365} * 24 * 3600 * 1000 * 1000));
    if (waiter.cv.wait_until(lock, deadline, [&] { return waiter.fired; }))
      return true;
  }
  // Timed out: withdraw, unless a Signal() fired the waiter meanwhile.
  std::lock_guard<std::mutex> guard(mutex_);
  std::lock_guard<std::mutex> waiter_guard(waiter.mutex);
  // The signal was already handed to this waiter, so reporting a timeout would lose it.
  if (waiter.fired)
    return true;
  RemoveWaiterLocked(&waiter);
  return false;
}

// static
size_t WaitableEvent::WaitMany(WaitableEvent** events, size_t count) {
  CHECK(events);
  CHECK_GT(count, 0u) << "WaitMany needs at least one event";
  // A sorted copy sets the locking order, while the caller's array keeps the order that decides
  // which index wins.
  std::vector<WaitableEvent*> sorted(events, events + count);
  std::sort(sorted.begin(), sorted.end());
  // Sorting puts duplicates side by side; one would make lock_all lock the same mutex twice.
  CHECK(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
      << "WaitMany was given the same event twice";

  // Events are always locked in address order, so concurrent WaitMany calls
  // cannot deadlock; Signal() only ever holds its own event's lock.
  auto lock_all = [&] {
    for (WaitableEvent* e : sorted)
      e->mutex_.lock();
  };
  auto unlock_all = [&] {
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
      (*it)->mutex_.unlock();
  };

  Waiter waiter;
  lock_all();
  // With all events locked, the scan and the queueing below act as one step.
  for (size_t i = 0; i < count; ++i) {
    if (events[i]->TakeSignalLocked()) {
      unlock_all();
      return i;
    }
  }
  for (size_t i = 0; i < count; ++i)
    events[i]->waiters_.push_back({&waiter, i});
  unlock_all();

  {
    std::unique_lock<std::mutex> lock(waiter.mutex);
    waiter.cv.wait(lock, [&] { return waiter.fired; });
  }
  lock_all();
  // Events that did not fire still point to this stack object. Once the entries are gone no Fire()
  // can reach it, so fired_index can be read without its mutex.
  for (WaitableEvent* e : sorted)
    e->RemoveWaiterLocked(&waiter);
  unlock_all();
  return waiter.fired_index;
}

}  // namespace base
