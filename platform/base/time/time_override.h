#ifndef BASE_TIME_TIME_OVERRIDE_H_
#define BASE_TIME_TIME_OVERRIDE_H_

#include <atomic>

#include "base/base_export.h"
#include "base/time/time.h"

namespace base {

using TimeNowFunction = Time (*)();
using TimeTicksNowFunction = TimeTicks (*)();
using ThreadTicksNowFunction = ThreadTicks (*)();

namespace subtle {

// While alive, redirects Time::Now (and Time::NowFromSystemTime),
// TimeTicks::Now and ThreadTicks::Now, process-wide, to the given functions.
// A null function leaves that clock as it is. Only one may be alive at a
// time; creating a second one is a fatal error. The functions must be safe
// to call from any thread until the override is destroyed.
class BASE_EXPORT ScopedTimeClockOverrides {
 public:
  ScopedTimeClockOverrides(TimeNowFunction time_override,
                           TimeTicksNowFunction time_ticks_override,
                           ThreadTicksNowFunction thread_ticks_override);
  ScopedTimeClockOverrides(const ScopedTimeClockOverrides&) = delete;
  ScopedTimeClockOverrides& operator=(const ScopedTimeClockOverrides&) =
      delete;
  ~ScopedTimeClockOverrides();

  static bool overrides_active();

 private:
  static std::atomic<bool> overrides_active_;
};

// The real clocks, whatever override is active.
BASE_EXPORT Time TimeNowIgnoringOverride();
BASE_EXPORT Time TimeNowFromSystemTimeIgnoringOverride();
BASE_EXPORT TimeTicks TimeTicksNowIgnoringOverride();
BASE_EXPORT ThreadTicks ThreadTicksNowIgnoringOverride();

}  // namespace subtle

namespace internal {

// The functions Now() calls; the real clocks unless overridden.
extern std::atomic<TimeNowFunction> g_time_now_function;
extern std::atomic<TimeNowFunction> g_time_now_from_system_time_function;
extern std::atomic<TimeTicksNowFunction> g_time_ticks_now_function;
extern std::atomic<ThreadTicksNowFunction> g_thread_ticks_now_function;

}  // namespace internal
}  // namespace base

#endif  // BASE_TIME_TIME_OVERRIDE_H_
