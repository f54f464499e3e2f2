/*
 * Holds a wall time that tests set or shift, taking one mutex for reads and writes so that no
 * thread sees a half-made change.
 */
#include "base/test/simple_test_clock.h"

namespace base {

SimpleTestClock::SimpleTestClock() = default;
SimpleTestClock::~SimpleTestClock() = default;

Time SimpleTestClock::Now() const {
  std::lock_guard<std::mutex> hold(lock_);
  return now_;
}

void SimpleTestClock::Advance(TimeDelta delta) {
  std::lock_guard<std::mutex> hold(lock_);
  now_ += delta;
}

void SimpleTestClock::SetNow(Time now) {
  std::lock_guard<std::mutex> hold(lock_);
  now_ = now;
}

}  // namespace base
