/*
 * Reads the Windows clocks for wall time, monotonic ticks and per-thread CPU time, and converts
 * between Unix seconds and local calendar time through the C runtime. Performance counter readings
 * go through FromQPCValue(), which scales them to microseconds with the cached frequency. The two
 * calendar helpers return false on failure and then leave their output untouched.
 */
#include <windows.h>

#include <time.h>

#include <limits>

#include "base/numerics/safe_conversions.h"
#include "base/time/time.h"
#include "base/time/time_override.h"

namespace base {

namespace {

int64_t QpcFrequency() {
  // Queried once, on first use; the frequency is fixed while the system runs.
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  return frequency;
}

}  // namespace

// static
TimeTicks TimeTicks::FromQPCValue(int64_t qpc_value) {
  // With 10,000,000 ticks per second, 25,000,015 ticks give 2,000,000 us for the whole seconds
  // plus 500,001 us for the rest, the half microsecond being cut off.
  const int64_t freq = QpcFrequency();
  // Split to keep ticks * 1e6 from overflowing.
  const int64_t us = (qpc_value / freq) * 1000000 + (qpc_value % freq) * 1000000 / freq;
  return TimeTicks() + Microseconds(us);
}

namespace subtle {

Time TimeNowIgnoringOverride() {
  FILETIME ft;
  GetSystemTimePreciseAsFileTime(&ft);
  return Time::FromFileTime(ft);
}

Time TimeNowFromSystemTimeIgnoringOverride() {
  return TimeNowIgnoringOverride();
}

TimeTicks TimeTicksNowIgnoringOverride() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return TimeTicks::FromQPCValue(static_cast<int64_t>(now.QuadPart));
}

ThreadTicks ThreadTicksNowIgnoringOverride() {
  FILETIME creation, exit, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user))
    return ThreadTicks();
  // FILETIME counts 100 ns units, so 156,250 units become 15,625 us.
  const auto to_us = [](const FILETIME& ft) {
    return static_cast<int64_t>(
        ((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) /
        10);
  };
  return ThreadTicks() + Microseconds(to_us(kernel) + to_us(user));
}

}  // namespace subtle

bool ThreadTicks::IsSupported() {
  return true;
}

namespace time_internal {

bool LocalTimeOffsetSeconds(int64_t unix_seconds, int64_t* offset_seconds) {
  const __time64_t t = unix_seconds;
  struct tm local;
  if (_localtime64_s(&local, &t) != 0)
    return false;
  // Reading the local fields as if they were UTC exposes the offset: at UTC+2, second 0 is 02:00
  // local, giving 7200.
  const __time64_t as_utc = _mkgmtime64(&local);
  if (as_utc == -1)
    return false;
  *offset_seconds = static_cast<int64_t>(as_utc) - unix_seconds;
  return true;
}

bool LocalCalendarToUnixSeconds(int year, int month, int day, int hour,
                                int minute, int second,
                                int64_t* unix_seconds) {
  // Keeps year - 1900 below from overflowing int.
  if (year < std::numeric_limits<int>::min() + 1900)
    return false;
  struct tm local = {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // Lets the runtime decide whether daylight saving applies.
  local.tm_isdst = -1;
  const __time64_t t = _mktime64(&local);
  if (t == -1)
    return false;
  *unix_seconds = t;
  return true;
}

}  // namespace time_internal
}  // namespace base
