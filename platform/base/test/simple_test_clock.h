#ifndef BASE_TEST_SIMPLE_TEST_CLOCK_H_
#define BASE_TEST_SIMPLE_TEST_CLOCK_H_

#include <mutex>

#include "base/time/clock.h"
#include "base/time/time.h"

namespace base {

// A Clock that moves only when told to. Starts at the null time (Time()).
// Safe to use from several threads.
class SimpleTestClock : public Clock {
 public:
  SimpleTestClock();
  ~SimpleTestClock() override;

  Time Now() const override;

  // Moves the clock by |delta| (either direction: wall clocks can jump).
  void Advance(TimeDelta delta);

  void SetNow(Time now);

 private:
  mutable std::mutex lock_;
  Time now_;
};

}  // namespace base

#endif  // BASE_TEST_SIMPLE_TEST_CLOCK_H_
