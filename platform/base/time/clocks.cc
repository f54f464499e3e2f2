/*
 * Defines the destructors of the clock interfaces and the default clocks, which forward to
 * Time::Now() and TimeTicks::Now().
 */
#include "base/time/clock.h"
#include "base/time/default_clock.h"
#include "base/time/default_tick_clock.h"
#include "base/time/tick_clock.h"

namespace base {

TickClock::~TickClock() = default;
Clock::~Clock() = default;

DefaultTickClock::~DefaultTickClock() = default;

TimeTicks DefaultTickClock::NowTicks() const {
  return TimeTicks::Now();
}

// static
const DefaultTickClock* DefaultTickClock::GetInstance() {
  // Concurrent first callers get the same object, since C++ runs the initialiser of a
  // function-local static once.
  static const DefaultTickClock* const instance = new DefaultTickClock();
  return instance;
}

DefaultClock::~DefaultClock() = default;

Time DefaultClock::Now() const {
  return Time::Now();
}

// static
DefaultClock* DefaultClock::GetInstance() {
  static DefaultClock* const instance = new DefaultClock();
  return instance;
}

}  // namespace base
