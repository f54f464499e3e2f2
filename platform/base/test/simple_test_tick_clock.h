#ifndef BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_
#define BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_

#include <mutex>

#include "base/time/tick_clock.h"
#include "base/time/time.h"

namespace base {

// A TickClock that moves only when told to. Starts at the null instant
// (TimeTicks()). Safe to use from several threads.
class SimpleTestTickClock : public TickClock {
 public:
  SimpleTestTickClock();
  ~SimpleTestTickClock() override;

  TimeTicks NowTicks() const override;

  // Moves the clock by |delta|, which must not be negative.
  void Advance(TimeDelta delta);

  // Sets the clock to |ticks|.
  void SetNowTicks(TimeTicks ticks);

 private:
  mutable std::mutex lock_;
  TimeTicks now_ticks_;
};

}  // namespace base

#endif  // BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_
