#ifndef BASE_TIME_DEFAULT_CLOCK_H_
#define BASE_TIME_DEFAULT_CLOCK_H_

#include "base/base_export.h"
#include "base/time/clock.h"

namespace base {

// The Clock that reads Time::Now() (and so follows
// subtle::ScopedTimeClockOverrides).
class BASE_EXPORT DefaultClock : public Clock {
 public:
  ~DefaultClock() override;

  Time Now() const override;

  // The process-wide instance; never destroyed.
  static DefaultClock* GetInstance();
};

}  // namespace base

#endif  // BASE_TIME_DEFAULT_CLOCK_H_
