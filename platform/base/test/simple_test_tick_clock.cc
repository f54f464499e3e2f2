/*
 * Holds a tick value that tests move by hand, with one mutex around its reads and writes.
 */
#include "base/test/simple_test_tick_clock.h"

#include "base/check.h"

namespace base {

SimpleTestTickClock::SimpleTestTickClock() = default;
SimpleTestTickClock::~SimpleTestTickClock() = default;

TimeTicks SimpleTestTickClock::NowTicks() const {
  std::lock_guard<std::mutex> hold(lock_);
  return now_ticks_;
}

void SimpleTestTickClock::Advance(TimeDelta delta) {
  // Looks only at the argument, so it needs no lock; a zero delta passes and changes nothing.
  DCHECK(!delta.is_negative()) << "a tick clock never goes backwards";
  std::lock_guard<std::mutex> hold(lock_);
  now_ticks_ += delta;
}

void SimpleTestTickClock::SetNowTicks(TimeTicks ticks) {
  std::lock_guard<std::mutex> hold(lock_);
  now_ticks_ = ticks;
}

}  // namespace base
