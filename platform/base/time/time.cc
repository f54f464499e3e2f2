/*
 * Converts between microsecond counts since 1601 and time_t, floating-point seconds, FILETIME and
 * calendar fields, and dispatches the clocks. Each Now() calls through an atomic function pointer,
 * which ScopedTimeClockOverrides can redirect and later restore. Calendar conversions go through
 * day numbers relative to 1970, with local time relying on two platform helpers. Infinite times
 * are handled before any arithmetic, and steps that could overflow use 128-bit or checked
 * integers.
 */
#include "base/time/time.h"

#include <stdio.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <atomic>
#include <cmath>
#include <ostream>

#include "base/check.h"
#include "base/numerics/checked_math.h"
#include "base/time/time_override.h"

namespace base {

namespace internal {
// These pointers are constant-initialised, so Now() already works inside other static
// initialisers.
std::atomic<TimeNowFunction> g_time_now_function{
    &subtle::TimeNowIgnoringOverride};
std::atomic<TimeNowFunction> g_time_now_from_system_time_function{
    &subtle::TimeNowFromSystemTimeIgnoringOverride};
std::atomic<TimeTicksNowFunction> g_time_ticks_now_function{
    &subtle::TimeTicksNowIgnoringOverride};
std::atomic<ThreadTicksNowFunction> g_thread_ticks_now_function{
    &subtle::ThreadTicksNowIgnoringOverride};
}  // namespace internal

namespace time_internal {
// Provided by the platform file: the offset of local time from UTC at the
// given Unix time, and the Unix time of a local calendar time.
bool LocalTimeOffsetSeconds(int64_t unix_seconds, int64_t* offset_seconds);
bool LocalCalendarToUnixSeconds(int year, int month, int day, int hour,
                                int minute, int second, int64_t* unix_seconds);
}  // namespace time_internal

namespace {

constexpr int64_t kMicrosecondsPerSecond = 1000000;
constexpr int64_t kMicrosecondsPerDay = 86400 * kMicrosecondsPerSecond;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDaysFrom1601To1970 = 134774;

// C++ division truncates towards zero, which would put times before an epoch in the wrong day.
// FloorDiv(-1, kMicrosecondsPerDay) has quotient 0 and remainder -1, so it returns -1. b must not
// be zero.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Counts years from March, so that a leap day falls at the end of the year. 1970-01-01 becomes
  // year 1969: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // Months are numbered from March = 0, and (153 * m + 2) / 5 gives the days before each one: 31
  // for April, 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  int64_t year;
  int month;
  int day;
};

// The inverse of DaysFromCivil(), using the same 400-year eras of 146097 days and years that begin
// in March.
constexpr CivilDate CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Removes the leap days before dividing by 365. The last term matters on the final day of an
  // era: doe = 146096 gives (146096 - 100 + 4 - 1) / 365 = 399, where leaving it out would give
  // 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Maps back from March = 0, so 10 and 11 become January and February, which belong to the next
  // calendar year.
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2), month, day};
}
static_assert(DaysFromCivil(1601, 1, 1) == -kDaysFrom1601To1970);

bool IsLeapYear(int64_t y) {
  // 2000 is a leap year, 1900 is not.
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table directly.
int DaysInMonth(int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Explodes a count of microseconds since 1601 (finite) as UTC. Sets
// |sub_ms_us| to the microseconds below the millisecond.
bool ExplodeMicros(int64_t us_since_1601, Time::Exploded* out,
                   int* sub_ms_us) {
  const int64_t day = FloorDiv(us_since_1601, kMicrosecondsPerDay);
  int64_t in_day = us_since_1601 - day * kMicrosecondsPerDay;  // [0, 1 day)
  const int64_t unix_day = day - kDaysFrom1601To1970;
  const CivilDate date = CivilFromDays(unix_day);
  if (!IsValueInRangeForNumericType<int>(date.year))
    return false;
  out->year = static_cast<int>(date.year);
  out->month = date.month;
  out->day_of_month = date.day;
  // 1970-01-01 was a Thursday.
  out->day_of_week = static_cast<int>(((unix_day % 7) + 7 + 4) % 7);
  out->hour = static_cast<int>(in_day / (3600 * kMicrosecondsPerSecond));
  in_day %= 3600 * kMicrosecondsPerSecond;
  out->minute = static_cast<int>(in_day / (60 * kMicrosecondsPerSecond));
  in_day %= 60 * kMicrosecondsPerSecond;
  out->second = static_cast<int>(in_day / kMicrosecondsPerSecond);
  in_day %= kMicrosecondsPerSecond;
  out->millisecond = static_cast<int>(in_day / 1000);
  // Optional: only the stream operator asks for the part below a millisecond.
  if (sub_ms_us)
    *sub_ms_us = static_cast<int>(in_day % 1000);
  return true;
}

bool IsInvalidExploded(const Time::Exploded& e) {
  // The order matters: HasValidValues() limits the month before DaysInMonth() uses it as an index.
  // The second test rejects dates such as 31 April.
  return !e.HasValidValues() || e.day_of_month > DaysInMonth(e.year, e.month);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, TimeDelta delta) {
  return os << delta.InSecondsF() << " s";
}

// Time ----------------------------------------------------------------------

Time Time::Now() {
  // The acquire load pairs with the release stores in ScopedTimeClockOverrides.
  return internal::g_time_now_function.load(std::memory_order_acquire)();
}

Time Time::NowFromSystemTime() {
  return internal::g_time_now_from_system_time_function.load(
      std::memory_order_acquire)();
}

Time Time::FromTimeT(time_t tt) {
  // Zero stands for the null Time here, not for UnixEpoch(), in line with ToTimeT(), which returns
  // 0 for a null Time.
  if (tt == 0)
    return Time();
  if (tt == std::numeric_limits<time_t>::max())
    return Max();
  if (tt == std::numeric_limits<time_t>::min())
    return Min();
  return UnixEpoch() + Seconds(tt);
}

time_t Time::ToTimeT() const {
  if (is_null())
    return 0;
  if (is_max())
    return std::numeric_limits<time_t>::max();
  if (is_min())
    return std::numeric_limits<time_t>::min();
  // Saturates where time_t is too narrow for the result.
  return saturated_cast<time_t>((*this - UnixEpoch()).InSeconds());
}

Time Time::FromSecondsSinceUnixEpoch(double dt) {
  if (std::isnan(dt))
    return Time();
  return UnixEpoch() + Seconds(dt);
}

double Time::InSecondsFSinceUnixEpoch() const {
  if (is_inf())
    return is_max() ? std::numeric_limits<double>::infinity()
                    : -std::numeric_limits<double>::infinity();
  // Widened to 128 bits because subtracting the offset from a value near the int64_t minimum would
  // overflow.
  const time_internal::Int128 since_epoch =
      static_cast<time_internal::Int128>(us_) - kTimeTToMicrosecondsOffset;
  return static_cast<double>(since_epoch) / kMicrosecondsPerSecond;
}

Time Time::FromMillisecondsSinceUnixEpoch(double ms) {
  if (std::isnan(ms))
    return Time();
  return UnixEpoch() + Milliseconds(ms);
}

Time Time::FromMillisecondsSinceUnixEpoch(int64_t ms) {
  return UnixEpoch() + Milliseconds(ms);
}

double Time::InMillisecondsFSinceUnixEpoch() const {
  return InSecondsFSinceUnixEpoch() * 1000;
}

int64_t Time::InMillisecondsSinceUnixEpoch() const {
  if (is_inf())
    return is_max() ? std::numeric_limits<int64_t>::max()
                    : std::numeric_limits<int64_t>::min();
  const time_internal::Int128 since_epoch =
      static_cast<time_internal::Int128>(us_) - kTimeTToMicrosecondsOffset;
  time_internal::Int128 ms = since_epoch / 1000;
  // Turns truncation into rounding down: -1500 microseconds divides to -1 with remainder -500, and
  // becomes -2.
  if (since_epoch % 1000 < 0)
    --ms;
  return static_cast<int64_t>(ms);  // |ms| < 2^63 / 1000 + offset
}

Time Time::FromFileTime(FILETIME ft) {
  // FILETIME counts 100-nanosecond units from 1601, so the epoch is shared and only the unit
  // changes: 25 units become 2 microseconds.
  const uint64_t v = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) |
                     ft.dwLowDateTime;
  if (v == 0)
    return Time();
  // ToFileTime() writes this limit for Max(), so it converts back to Max().
  if (v >= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return Max();
  return Time(static_cast<int64_t>(v / 10));
}

FILETIME Time::ToFileTime() const {
  uint64_t v = 0;
  // Larger values would overflow when multiplied by 10, so they are clamped. Zero and negative
  // times, Min() included, leave v at 0, since the result is unsigned.
  if (is_max() || us_ > std::numeric_limits<int64_t>::max() / 10)
    v = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  else if (us_ > 0)
    v = static_cast<uint64_t>(us_) * 10;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<uint32_t>(v & 0xffffffffu);
  ft.dwHighDateTime = static_cast<uint32_t>(v >> 32);
  return ft;
}

bool Time::Exploded::HasValidValues() const {
  // Second 60 is accepted as a leap second. Only ranges are tested here; the length of the month
  // is left to IsInvalidExploded(), and day_of_week is not compared with the date.
  return month >= 1 && month <= 12 && day_of_week >= 0 && day_of_week <= 6 &&
         day_of_month >= 1 && day_of_month <= 31 && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 60 &&
         millisecond >= 0 && millisecond <= 999;
}

bool Time::UTCExplode(Exploded* exploded) const {
  *exploded = Exploded();
  if (is_inf())
    return false;
  if (!ExplodeMicros(us_, exploded, nullptr)) {
    *exploded = Exploded();
    return false;
  }
  return true;
}

bool Time::LocalExplode(Exploded* exploded) const {
  *exploded = Exploded();
  if (is_inf())
    return false;
  const time_internal::Int128 unix_us =
      static_cast<time_internal::Int128>(us_) - kTimeTToMicrosecondsOffset;
  time_internal::Int128 unix_s = unix_us / kMicrosecondsPerSecond;
  // Rounds down to a whole second, so half a second before 1970 asks for the offset at -1, not 0.
  if (unix_us % kMicrosecondsPerSecond < 0)
    --unix_s;
  const int64_t unix_seconds = static_cast<int64_t>(unix_s);
  int64_t offset = 0;
  if (!time_internal::LocalTimeOffsetSeconds(unix_seconds, &offset))
    return false;
  // Shifts the time by the local offset so that ExplodeMicros() can split it as if it were UTC.
  // Checked, because the shift can overflow near the limits.
  const CheckedNumeric<int64_t> local =
      CheckedNumeric<int64_t>(us_) + CheckedNumeric<int64_t>(offset) *
                                         kMicrosecondsPerSecond;
  int64_t local_us = 0;
  if (!local.AssignIfValid(&local_us) ||
      !ExplodeMicros(local_us, exploded, nullptr)) {
    *exploded = Exploded();
    return false;
  }
  return true;
}

bool Time::FromUTCExploded(const Exploded& e, Time* time) {
  *time = Time();
  if (IsInvalidExploded(e))
    return false;
  const int64_t days = DaysFromCivil(e.year, e.month, e.day_of_month) +
                       kDaysFrom1601To1970;
  // Carries from the largest unit down: 1601-01-02 01:00 is 1 day, 25 hours, 1500 minutes, 90000
  // seconds, then 90000000000 microseconds. Second 60 simply rolls into the next minute.
  CheckedNumeric<int64_t> us = days;
  us = us * 24 + e.hour;
  us = us * 60 + e.minute;
  us = us * 60 + e.second;
  us = us * kMicrosecondsPerSecond + int64_t{e.millisecond} * 1000;
  int64_t value = 0;
  // A result on an infinity marker is refused too, so a calendar date cannot become an infinite
  // time. The output stays null on failure.
  if (!us.AssignIfValid(&value) || time_internal::IsInf(value))
    return false;
  *time = Time(value);
  return true;
}

bool Time::FromLocalExploded(const Exploded& e, Time* time) {
  *time = Time();
  if (IsInvalidExploded(e))
    return false;
  int64_t unix_seconds = 0;
  if (!time_internal::LocalCalendarToUnixSeconds(e.year, e.month,
                                                 e.day_of_month, e.hour,
                                                 e.minute, e.second,
                                                 &unix_seconds)) {
    return false;
  }
  CheckedNumeric<int64_t> us = unix_seconds;
  // The platform helper works in whole seconds from 1970, so the milliseconds and the shift to
  // 1601 are added here.
  us = us * kMicrosecondsPerSecond + int64_t{e.millisecond} * 1000 +
       kTimeTToMicrosecondsOffset;
  int64_t value = 0;
  if (!us.AssignIfValid(&value) || time_internal::IsInf(value))
    return false;
  *time = Time(value);
  return true;
}

std::ostream& operator<<(std::ostream& os, Time time) {
  // The infinities must go first, as ExplodeMicros() expects a finite count.
  if (time.is_max())
    return os << "inf";
  if (time.is_min())
    return os << "-inf";
  Time::Exploded e;
  int sub_ms = 0;
  if (!ExplodeMicros(time.ToInternalValue(), &e, &sub_ms))
    return os << time.ToInternalValue() << " us since 1601";
  char buf[64];
  // Joins both parts into six digits: 12 ms and 345 us print as .012345.
  snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d.%06d UTC", e.year,
           e.month, e.day_of_month, e.hour, e.minute, e.second,
           e.millisecond * 1000 + sub_ms);
  return os << buf;
}

// TimeTicks and ThreadTicks ----------------------------------------------------

TimeTicks TimeTicks::Now() {
  return internal::g_time_ticks_now_function.load(std::memory_order_acquire)();
}

bool TimeTicks::IsHighResolution() {
  return true;
}

ThreadTicks ThreadTicks::Now() {
  return internal::g_thread_ticks_now_function.load(
      std::memory_order_acquire)();
}

std::ostream& operator<<(std::ostream& os, TimeTicks ticks) {
  return os << ticks.since_origin().InMicroseconds() << " bogo-microseconds";
}

std::ostream& operator<<(std::ostream& os, ThreadTicks ticks) {
  return os << ticks.since_origin().InMicroseconds() << " bogo-thread-microseconds";
}

// Overrides -----------------------------------------------------------------

namespace subtle {

std::atomic<bool> ScopedTimeClockOverrides::overrides_active_{false};

ScopedTimeClockOverrides::ScopedTimeClockOverrides(
    TimeNowFunction time_override,
    TimeTicksNowFunction time_ticks_override,
    ThreadTicksNowFunction thread_ticks_override) {
  // The exchange tests and claims the flag in one step, so two threads cannot both pass.
  CHECK(!overrides_active_.exchange(true))
      << "only one ScopedTimeClockOverrides may be alive at a time";
  // A null function leaves that clock unchanged. A wall-clock override replaces both Now() and
  // NowFromSystemTime().
  if (time_override) {
    internal::g_time_now_function.store(time_override,
                                        std::memory_order_release);
    internal::g_time_now_from_system_time_function.store(
        time_override, std::memory_order_release);
  }
  if (time_ticks_override) {
    internal::g_time_ticks_now_function.store(time_ticks_override,
                                              std::memory_order_release);
  }
  if (thread_ticks_override) {
    internal::g_thread_ticks_now_function.store(thread_ticks_override,
                                                std::memory_order_release);
  }
}

// Restores all four defaults, whichever were replaced. The flag is cleared last, so a new instance
// cannot install functions that this destructor would then overwrite.
ScopedTimeClockOverrides::~ScopedTimeClockOverrides() {
  internal::g_time_now_function.store(&TimeNowIgnoringOverride,
                                      std::memory_order_release);
  internal::g_time_now_from_system_time_function.store(
      &TimeNowFromSystemTimeIgnoringOverride, std::memory_order_release);
  internal::g_time_ticks_now_function.store(&TimeTicksNowIgnoringOverride,
                                            std::memory_order_release);
  internal::g_thread_ticks_now_function.store(&ThreadTicksNowIgnoringOverride,
                                              std::memory_order_release);
  overrides_active_.store(false);
}

bool ScopedTimeClockOverrides::overrides_active() {
  return overrides_active_.load();
}

}  // namespace subtle
}  // namespace base
