/*
 * Implements waiting on a base::Lock by lending its underlying std::mutex to a
 * std::condition_variable. Both waits clear the lock's owner mark, sleep, and set the mark again
 * before they return with the lock held.
 */
#include "base/synchronization/condition_variable.h"

#include <chrono>
#include <cstdint>
#include <mutex>

#include "base/check.h"
#include "base/time/time.h"

namespace base {

namespace {
// Keeps the deadline that wait_for computes from overflowing on huge values.
constexpr int64_t kMaxWaitMicroseconds = int64_t{24} * 3600 * 1000 * 1000;
}  // namespace

ConditionVariable::ConditionVariable(Lock* user_lock) : user_lock_(user_lock) {
  CHECK(user_lock_);
}

ConditionVariable::~ConditionVariable() = default;

void ConditionVariable::Wait() {
  // Must come before the wait: sleeping frees the mutex, and the next thread to acquire it checks
  // that no owner is recorded.
  user_lock_->CheckHeldAndUnmark();
  // The caller already locked the mutex, so the guard adopts it instead of locking again.
  std::unique_lock<std::mutex> guard(user_lock_->lock_.mutex_, std::adopt_lock);
  cv_.wait(guard);
  // Drops ownership without unlocking, since the caller still expects to hold the lock.
  guard.release();
  user_lock_->CheckUnheldAndMark();
}

void ConditionVariable::TimedWait(const TimeDelta& max_time) {
  int64_t us = max_time.InMicroseconds();
  if (us < 0)
    us = 0;
  if (us > kMaxWaitMicroseconds)
    us = kMaxWaitMicroseconds;
  user_lock_->CheckHeldAndUnmark();
  std::unique_lock<std::mutex> guard(user_lock_->lock_.mutex_, std::adopt_lock);
  cv_.wait_for(guard, std::chrono::microseconds(us));
  guard.release();
  user_lock_->CheckUnheldAndMark();
}

void ConditionVariable::Signal() {
  cv_.notify_one();
}

void ConditionVariable::Broadcast() {
  cv_.notify_all();
}

}  // namespace base
