/*
 * Reads the POSIX clocks and the C library's zone rules on behalf of the time types. Each
 * real-clock function turns a clock_gettime() reading into whole microseconds and adds it to an
 * origin, the Unix epoch for wall time and zero for the other two. The two time_internal functions
 * relate Unix seconds to local calendar time; on failure they return false and leave the output
 * untouched.
 */
#include <errno.h>
#include <sys/time.h>
#include <time.h>

#include <limits>

#include "base/check.h"
#include "base/numerics/safe_conversions.h"
#include "base/time/time.h"
#include "base/time/time_override.h"

namespace base {

namespace {

int64_t ClockMicroseconds(clockid_t clock) {
  struct timespec ts;
  PCHECK(clock_gettime(clock, &ts) == 0);
  // Widening tv_sec first keeps the product in 64 bits; 1 s plus 999999999 ns gives 1999999.
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace

namespace subtle {

Time TimeNowIgnoringOverride() {
  return Time::UnixEpoch() + Microseconds(ClockMicroseconds(CLOCK_REALTIME));
}

Time TimeNowFromSystemTimeIgnoringOverride() {
  return TimeNowIgnoringOverride();
}

TimeTicks TimeTicksNowIgnoringOverride() {
  return TimeTicks() + Microseconds(ClockMicroseconds(CLOCK_MONOTONIC));
}

ThreadTicks ThreadTicksNowIgnoringOverride() {
  return ThreadTicks() +
         Microseconds(ClockMicroseconds(CLOCK_THREAD_CPUTIME_ID));
}

}  // namespace subtle

bool ThreadTicks::IsSupported() {
  return true;
}

namespace time_internal {

bool LocalTimeOffsetSeconds(int64_t unix_seconds, int64_t* offset_seconds) {
  if (!IsValueInRangeForNumericType<time_t>(unix_seconds))
    return false;
  const time_t t = static_cast<time_t>(unix_seconds);
  struct tm local;
  if (!localtime_r(&t, &local))
    return false;
  *offset_seconds = local.tm_gmtoff;
  return true;
}

bool LocalCalendarToUnixSeconds(int year, int month, int day, int hour,
                                int minute, int second,
                                int64_t* unix_seconds) {
  // Without this check, year - 1900 below would overflow int.
  if (year < std::numeric_limits<int>::min() + 1900)
    return false;
  struct tm local = {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // let the zone rules decide
  // A stale errno would make a valid -1 result look like an error.
  errno = 0;
  const time_t t = mktime(&local);
  // mktime() returns -1 both for errors and for 1969-12-31 23:59:59 UTC.
  if (t == static_cast<time_t>(-1) && errno != 0)
    return false;
  *unix_seconds = t;
  return true;
}

}  // namespace time_internal
}  // namespace base
