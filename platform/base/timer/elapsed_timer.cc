/*
 * Each timer stores a start reading at construction, and Elapsed() subtracts it from a fresh one
 * without resetting it.
 */
#include "base/timer/elapsed_timer.h"

namespace base {

ElapsedTimer::ElapsedTimer() : start_time_(TimeTicks::Now()) {}
// The source keeps its start time, so both timers measure from the same instant.
ElapsedTimer::ElapsedTimer(ElapsedTimer&& other) : start_time_(other.start_time_) {}
void ElapsedTimer::operator=(ElapsedTimer&& other) {
  start_time_ = other.start_time_;
}

TimeDelta ElapsedTimer::Elapsed() const {
  return TimeTicks::Now() - start_time_;
}

ElapsedThreadTimer::ElapsedThreadTimer()
    : is_supported_(ThreadTicks::IsSupported()),
      begin_(is_supported_ ? ThreadTicks::Now() : ThreadTicks()) {}

TimeDelta ElapsedThreadTimer::Elapsed() const {
  return is_supported_ ? (ThreadTicks::Now() - begin_) : TimeDelta();
}

}  // namespace base
