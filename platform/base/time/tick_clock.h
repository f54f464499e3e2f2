#ifndef BASE_TIME_TICK_CLOCK_H_
#define BASE_TIME_TICK_CLOCK_H_

#include "base/base_export.h"
#include "base/time/time.h"

namespace base {

// A source of monotonic instants, so that code can be handed a test clock.
// Implementations must be callable from any thread.
class BASE_EXPORT TickClock {
 public:
  virtual ~TickClock();

  virtual TimeTicks NowTicks() const = 0;
};

}  // namespace base

#endif  // BASE_TIME_TICK_CLOCK_H_
