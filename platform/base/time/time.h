#ifndef BASE_TIME_TIME_H_
#define BASE_TIME_TIME_H_

// Time types, all 64-bit signed counts of microseconds:
//
//   TimeDelta    a duration.
//   TimeTicks    a monotonic instant (origin unspecified, but stable within
//                the process); what timers and deadlines use.
//   ThreadTicks  CPU time consumed by the calling thread.
//   Time         a wall-clock instant, counted from 1601-01-01 00:00 UTC.
//
// Saturation: the largest and smallest representable values stand for plus
// and minus infinity (Max() and Min()). Arithmetic saturates into them
// instead of overflowing, and an infinity stays infinite whatever finite
// amount is added to or subtracted from it. The forms that have no defined
// value are given a fixed, documented answer rather than crashing:
//
//   +inf + -inf, +inf - +inf, -inf - -inf     -> zero
//   infinity * 0 (integer or floating)        -> zero
//   x / 0 (integer or floating scalar)        -> +inf, -inf, or zero for 0/0
//   delta / delta (double)                    -> IEEE 754: 0/0 and inf/inf
//                                                are NaN
//   delta.IntDiv(delta)                       -> the double quotient
//                                                saturated; NaN gives 0
//   x % 0, x % inf, inf % y                   -> x
//
// Floating factories (Seconds(1.5) ...) truncate toward zero to whole
// microseconds and saturate; NaN gives zero.

#include <stdint.h>
#include <time.h>

#include <compare>
#include <concepts>
#include <iosfwd>
#include <limits>

#include "base/base_export.h"
#include "base/numerics/clamped_math.h"
#include "base/numerics/safe_conversions.h"

#if defined(_WIN32)
// The real record from the Windows headers; callers include <windows.h>.
struct _FILETIME;
typedef struct _FILETIME FILETIME;
#else
// The Windows file-time record: 100-nanosecond intervals since 1601-01-01
// UTC, split into two 32-bit halves. Guarded by the same macro the Windows
// headers use so that a declaration elsewhere does not clash.
#ifndef _FILETIME_
#define _FILETIME_
typedef struct _FILETIME {
  uint32_t dwLowDateTime;
  uint32_t dwHighDateTime;
} FILETIME;
#endif
#endif

namespace base {

class TimeDelta;

namespace time_internal {

__extension__ typedef __int128 Int128;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

constexpr bool IsInf(int64_t v) {
  return v == kMax || v == kMin;
}

// Saturating sum of two microsecond counts under the infinity rules above.
constexpr int64_t SaturatedAdd(int64_t a, int64_t b) {
  if (IsInf(a) || IsInf(b)) {
    if (IsInf(a) && IsInf(b) && a != b)
      return 0;
    return IsInf(a) ? a : b;
  }
  return ClampAdd(a, b).RawValue();
}

// Negation swaps the infinities and keeps finite values finite (the
// negation of kMin + 1 would otherwise land on +infinity).
constexpr int64_t Negate(int64_t a) {
  if (a == kMin)
    return kMax;
  if (a == kMax)
    return kMin;
  return a == kMin + 1 ? kMax - 1 : -a;
}

constexpr int64_t SaturatedSub(int64_t a, int64_t b) {
  return SaturatedAdd(a, Negate(b));
}

template <typename T>
constexpr int64_t FromDouble(T value) {
  return saturated_cast<int64_t>(value);
}

}  // namespace time_internal

class BASE_EXPORT TimeDelta {
 public:
  constexpr TimeDelta() = default;

  // Build values with the free functions base::Seconds(), Milliseconds() ...

  static constexpr TimeDelta FromInternalValue(int64_t delta) {
    return TimeDelta(delta);
  }
  constexpr int64_t ToInternalValue() const { return delta_; }

  static constexpr TimeDelta Max() { return TimeDelta(time_internal::kMax); }
  static constexpr TimeDelta Min() { return TimeDelta(time_internal::kMin); }
  static constexpr TimeDelta FiniteMax() {
    return TimeDelta(time_internal::kMax - 1);
  }
  static constexpr TimeDelta FiniteMin() {
    return TimeDelta(time_internal::kMin + 1);
  }

  constexpr bool is_zero() const { return delta_ == 0; }
  constexpr bool is_positive() const { return delta_ > 0; }
  constexpr bool is_negative() const { return delta_ < 0; }
  constexpr bool is_max() const { return delta_ == time_internal::kMax; }
  constexpr bool is_min() const { return delta_ == time_internal::kMin; }
  constexpr bool is_inf() const { return time_internal::IsInf(delta_); }

  // Absolute value; the magnitude of Min() is Max().
  constexpr TimeDelta magnitude() const {
    return delta_ < 0 ? TimeDelta(time_internal::Negate(delta_)) : *this;
  }

  // Conversions. Integral results truncate toward zero (except the
  // RoundedUp form) and an infinity maps to the limits of the result type;
  // floating results map infinities to +/- infinity.
  constexpr int InDays() const { return InUnitsTruncated<int>(kDay); }
  constexpr int InHours() const { return InUnitsTruncated<int>(kHour); }
  constexpr int InMinutes() const { return InUnitsTruncated<int>(kMinute); }
  constexpr int64_t InSeconds() const {
    return InUnitsTruncated<int64_t>(kSecond);
  }
  constexpr int64_t InMilliseconds() const {
    return InUnitsTruncated<int64_t>(kMillisecond);
  }
  constexpr int64_t InMillisecondsRoundedUp() const;
  constexpr int64_t InMicroseconds() const { return delta_; }
  constexpr int64_t InNanoseconds() const {
    return is_inf() ? delta_ : ClampMul(delta_, int64_t{1000}).RawValue();
  }
  constexpr double InSecondsF() const { return ToDouble() / kSecond; }
  constexpr double InMillisecondsF() const {
    return ToDouble() / kMillisecond;
  }
  constexpr double InMicrosecondsF() const { return ToDouble(); }

  // Rounds to a multiple of |interval| (its sign is ignored). An infinite
  // value, or a zero interval, leaves the value unchanged. With an infinite
  // interval the multiples are zero and the infinities.
  constexpr TimeDelta FloorToMultiple(TimeDelta interval) const;
  constexpr TimeDelta CeilToMultiple(TimeDelta interval) const;
  // Ties round away from zero.
  constexpr TimeDelta RoundToMultiple(TimeDelta interval) const;

  constexpr TimeDelta operator+(TimeDelta other) const {
    return TimeDelta(time_internal::SaturatedAdd(delta_, other.delta_));
  }
  constexpr TimeDelta operator-(TimeDelta other) const {
    return TimeDelta(time_internal::SaturatedSub(delta_, other.delta_));
  }
  constexpr TimeDelta operator-() const {
    return TimeDelta(time_internal::Negate(delta_));
  }
  constexpr TimeDelta& operator+=(TimeDelta other) {
    return *this = *this + other;
  }
  constexpr TimeDelta& operator-=(TimeDelta other) {
    return *this = *this - other;
  }

  template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  constexpr TimeDelta operator*(T a) const {
    if constexpr (std::is_floating_point_v<T>) {
      return TimeDelta(time_internal::FromDouble(ToDouble() * a));
    } else {
      if (a == 0)
        return TimeDelta();
      if (is_inf())
        return internal::IsNegative(a) ? -*this : *this;
      return TimeDelta(ClampMul(delta_, a).template Cast<int64_t>().RawValue());
    }
  }
  template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  constexpr TimeDelta operator/(T a) const {
    if constexpr (std::is_floating_point_v<T>) {
      if (a == 0) {
        return delta_ > 0   ? Max()
               : delta_ < 0 ? Min()
                            : TimeDelta();
      }
      return TimeDelta(time_internal::FromDouble(ToDouble() / a));
    } else {
      if (a == 0) {
        return delta_ > 0   ? Max()
               : delta_ < 0 ? Min()
                            : TimeDelta();
      }
      if (is_inf())
        return internal::IsNegative(a) ? -*this : *this;
      if constexpr (std::is_signed_v<T>) {
        if (a == -1)
          return -*this;
      }
      return TimeDelta(ClampDiv(delta_, a).template Cast<int64_t>().RawValue());
    }
  }
  template <typename T>
  constexpr TimeDelta& operator*=(T a) {
    return *this = *this * a;
  }
  template <typename T>
  constexpr TimeDelta& operator/=(T a) {
    return *this = *this / a;
  }

  constexpr double operator/(TimeDelta a) const {
    return ToDouble() / a.ToDouble();
  }
  constexpr int64_t IntDiv(TimeDelta a) const {
    return saturated_cast<int64_t>(*this / a);
  }
  constexpr TimeDelta operator%(TimeDelta a) const {
    if (is_inf() || a.is_inf() || a.is_zero())
      return *this;
    return TimeDelta(delta_ % a.delta_);
  }
  constexpr TimeDelta& operator%=(TimeDelta a) { return *this = *this % a; }

  friend constexpr auto operator<=>(TimeDelta, TimeDelta) = default;
  friend constexpr bool operator==(TimeDelta, TimeDelta) = default;

 private:
  friend class TimeTicks;
  friend class Time;
  friend class ThreadTicks;
  template <typename T>
  friend constexpr TimeDelta Days(T);
  template <typename T>
  friend constexpr TimeDelta Hours(T);
  template <typename T>
  friend constexpr TimeDelta Minutes(T);
  template <typename T>
  friend constexpr TimeDelta Seconds(T);
  template <typename T>
  friend constexpr TimeDelta Milliseconds(T);
  template <typename T>
  friend constexpr TimeDelta Microseconds(T);
  template <typename T>
  friend constexpr TimeDelta Nanoseconds(T);

  static constexpr int64_t kMillisecond = 1000;
  static constexpr int64_t kSecond = 1000 * kMillisecond;
  static constexpr int64_t kMinute = 60 * kSecond;
  static constexpr int64_t kHour = 60 * kMinute;
  static constexpr int64_t kDay = 24 * kHour;

  constexpr explicit TimeDelta(int64_t delta) : delta_(delta) {}

  // |n| units of |unit_us| microseconds, saturating.
  template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  static constexpr TimeDelta Scaled(T n, int64_t unit_us) {
    if constexpr (std::is_floating_point_v<T>) {
      return TimeDelta(
          time_internal::FromDouble(static_cast<double>(n) * unit_us));
    } else {
      return TimeDelta(
          ClampMul(n, unit_us).template Cast<int64_t>().RawValue());
    }
  }

  template <typename R>
  constexpr R InUnitsTruncated(int64_t unit) const {
    if (is_max())
      return std::numeric_limits<R>::max();
    if (is_min())
      return std::numeric_limits<R>::lowest();
    return saturated_cast<R>(delta_ / unit);
  }

  constexpr double ToDouble() const {
    if (is_max())
      return std::numeric_limits<double>::infinity();
    if (is_min())
      return -std::numeric_limits<double>::infinity();
    return static_cast<double>(delta_);
  }

  int64_t delta_ = 0;
};

template <typename T>
constexpr TimeDelta Days(T n) {
  return TimeDelta::Scaled(n, TimeDelta::kDay);
}
template <typename T>
constexpr TimeDelta Hours(T n) {
  return TimeDelta::Scaled(n, TimeDelta::kHour);
}
template <typename T>
constexpr TimeDelta Minutes(T n) {
  return TimeDelta::Scaled(n, TimeDelta::kMinute);
}
template <typename T>
constexpr TimeDelta Seconds(T n) {
  return TimeDelta::Scaled(n, TimeDelta::kSecond);
}
template <typename T>
constexpr TimeDelta Milliseconds(T n) {
  return TimeDelta::Scaled(n, TimeDelta::kMillisecond);
}
template <typename T>
constexpr TimeDelta Microseconds(T n) {
  return TimeDelta::Scaled(n, 1);
}
// Truncated toward zero to whole microseconds.
template <typename T>
constexpr TimeDelta Nanoseconds(T n) {
  if constexpr (std::is_floating_point_v<T>)
    return TimeDelta(time_internal::FromDouble(static_cast<double>(n) / 1000));
  else
    return TimeDelta(saturated_cast<int64_t>(n / 1000));
}

template <typename T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
constexpr TimeDelta operator*(T a, TimeDelta td) {
  return td * a;
}

constexpr int64_t TimeDelta::InMillisecondsRoundedUp() const {
  if (is_inf())
    return InMilliseconds();
  const int64_t q = delta_ / kMillisecond;
  return (delta_ % kMillisecond > 0) ? q + 1 : q;
}

constexpr TimeDelta TimeDelta::FloorToMultiple(TimeDelta interval) const {
  if (is_inf() || interval.is_zero())
    return *this;
  if (interval.is_inf())
    return is_negative() ? Min() : TimeDelta();
  const TimeDelta r = *this % interval;
  if (r.is_zero())
    return *this;
  return r.is_negative() ? *this - r - interval.magnitude() : *this - r;
}

constexpr TimeDelta TimeDelta::CeilToMultiple(TimeDelta interval) const {
  if (is_inf() || interval.is_zero())
    return *this;
  if (interval.is_inf())
    return is_positive() ? Max() : TimeDelta();
  const TimeDelta r = *this % interval;
  if (r.is_zero())
    return *this;
  return r.is_positive() ? *this - r + interval.magnitude() : *this - r;
}

constexpr TimeDelta TimeDelta::RoundToMultiple(TimeDelta interval) const {
  if (is_inf() || interval.is_zero())
    return *this;
  if (interval.is_inf())
    return TimeDelta();
  const TimeDelta lower = FloorToMultiple(interval);
  const TimeDelta upper = CeilToMultiple(interval);
  const TimeDelta below = *this - lower;
  const TimeDelta above = upper - *this;
  if (below < above)
    return lower;
  if (above < below)
    return upper;
  return is_negative() ? lower : upper;
}

// Prints the duration in seconds, as in "1.5 s".
BASE_EXPORT std::ostream& operator<<(std::ostream& os, TimeDelta delta);

namespace time_internal {

// What the three instant types share: a microsecond count, null when zero,
// with the same infinity and saturation rules as TimeDelta.
template <class Derived>
class TimeBase {
 public:
  static constexpr Derived FromInternalValue(int64_t us) {
    return Derived(us);
  }
  constexpr int64_t ToInternalValue() const { return us_; }

  static constexpr Derived Max() { return Derived(kMax); }
  static constexpr Derived Min() { return Derived(kMin); }

  constexpr bool is_null() const { return us_ == 0; }
  constexpr bool is_max() const { return us_ == kMax; }
  constexpr bool is_min() const { return us_ == kMin; }
  constexpr bool is_inf() const { return IsInf(us_); }

  // The time elapsed since the type's origin.
  constexpr TimeDelta since_origin() const {
    return TimeDelta::FromInternalValue(us_);
  }

  constexpr TimeDelta operator-(Derived other) const {
    return TimeDelta::FromInternalValue(SaturatedSub(us_, other.us_));
  }
  constexpr Derived operator+(TimeDelta delta) const {
    return Derived(SaturatedAdd(us_, delta.InMicroseconds()));
  }
  constexpr Derived operator-(TimeDelta delta) const {
    return Derived(SaturatedSub(us_, delta.InMicroseconds()));
  }
  constexpr Derived& operator+=(TimeDelta delta) {
    return static_cast<Derived&>(*this) = *this + delta;
  }
  constexpr Derived& operator-=(TimeDelta delta) {
    return static_cast<Derived&>(*this) = *this - delta;
  }

  friend constexpr auto operator<=>(TimeBase, TimeBase) = default;
  friend constexpr bool operator==(TimeBase, TimeBase) = default;

 protected:
  constexpr explicit TimeBase(int64_t us) : us_(us) {}

  int64_t us_;
};

}  // namespace time_internal

template <class Derived>
constexpr Derived operator+(TimeDelta delta,
                            time_internal::TimeBase<Derived> t) {
  return t + delta;
}

class BASE_EXPORT TimeTicks : public time_internal::TimeBase<TimeTicks> {
 public:
  constexpr TimeTicks() : TimeBase(0) {}

  // The current monotonic instant; redirected while a
  // subtle::ScopedTimeClockOverrides is alive.
  static TimeTicks Now();

  // Whether Now() resolves better than a millisecond: the monotonic clock
  // on Linux and the performance counter on Windows both do.
  static bool IsHighResolution();

#if defined(_WIN32)
  // The instant of a performance counter value (QueryPerformanceCounter's),
  // on the clock of Now().
  static TimeTicks FromQPCValue(int64_t qpc_value);
#endif

  // The first instant at or after this one on the grid of instants
  // tick_phase + k * tick_interval (k any integer). The grid is the same for
  // a negative interval as for its magnitude. A zero or infinite interval,
  // or an infinite instant or phase, leaves this instant unchanged; a result
  // beyond the finite range saturates to Max().
  constexpr TimeTicks SnappedToNextTick(TimeTicks tick_phase,
                                        TimeDelta tick_interval) const;

 private:
  friend class time_internal::TimeBase<TimeTicks>;
  constexpr explicit TimeTicks(int64_t us) : TimeBase(us) {}
};

constexpr TimeTicks TimeTicks::SnappedToNextTick(
    TimeTicks tick_phase,
    TimeDelta tick_interval) const {
  const TimeDelta step = tick_interval.magnitude();
  if (step.is_zero() || step.is_inf() || is_inf() || tick_phase.is_inf())
    return *this;
  using time_internal::Int128;
  const Int128 i = step.InMicroseconds();
  const Int128 d = static_cast<Int128>(tick_phase.us_) - us_;
  const Int128 offset = ((d % i) + i) % i;  // in [0, i)
  const Int128 r = us_ + offset;
  return TimeTicks(r >= time_internal::kMax ? time_internal::kMax
                                            : static_cast<int64_t>(r));
}

class BASE_EXPORT ThreadTicks : public time_internal::TimeBase<ThreadTicks> {
 public:
  constexpr ThreadTicks() : TimeBase(0) {}

  // Whether the platform measures per-thread CPU time.
  static bool IsSupported();

  // CPU time consumed by the calling thread; redirected while a
  // subtle::ScopedTimeClockOverrides is alive.
  static ThreadTicks Now();

 private:
  friend class time_internal::TimeBase<ThreadTicks>;
  constexpr explicit ThreadTicks(int64_t us) : TimeBase(us) {}
};

class BASE_EXPORT Time : public time_internal::TimeBase<Time> {
 public:
  // Microseconds between 1601-01-01 and 1970-01-01.
  static constexpr int64_t kTimeTToMicrosecondsOffset =
      INT64_C(11644473600000000);

  // A broken-down calendar time. Months are 1-12, day_of_week 0 (Sunday)
  // to 6.
  struct BASE_EXPORT Exploded {
    int year = 0;
    int month = 0;
    int day_of_week = 0;
    int day_of_month = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Whether every field is within its calendar range (day_of_month is
    // checked against 31, not against the month's length).
    bool HasValidValues() const;
  };

  constexpr Time() : TimeBase(0) {}

  // The current wall-clock time; both are redirected while a
  // subtle::ScopedTimeClockOverrides is alive.
  static Time Now();
  static Time NowFromSystemTime();

  static constexpr Time UnixEpoch() { return Time(kTimeTToMicrosecondsOffset); }

  static constexpr Time FromDeltaSinceWindowsEpoch(TimeDelta delta) {
    return Time(delta.InMicroseconds());
  }
  constexpr TimeDelta ToDeltaSinceWindowsEpoch() const {
    return TimeDelta::FromInternalValue(us_);
  }

  // time_t conversions keep 0 <-> the null time, and the limits of time_t
  // <-> the infinities. Sub-second parts truncate toward zero.
  static Time FromTimeT(time_t tt);
  time_t ToTimeT() const;

  // Seconds or milliseconds since the Unix epoch, exact (0 is the epoch,
  // not the null time). NaN gives the null time; infinities map to the
  // infinite times and back.
  static Time FromSecondsSinceUnixEpoch(double dt);
  double InSecondsFSinceUnixEpoch() const;
  static Time FromMillisecondsSinceUnixEpoch(double ms);
  static Time FromMillisecondsSinceUnixEpoch(int64_t ms);
  double InMillisecondsFSinceUnixEpoch() const;
  // Rounded down (toward the past); the infinities give the int64 limits.
  int64_t InMillisecondsSinceUnixEpoch() const;

  // FILETIME conversions. The null time <-> {0, 0}; Max() <-> the largest
  // valid file time (0x7fffffffffffffff); a file time at or above that is
  // Max(). Times before 1601 give {0, 0}. Sub-microsecond file-time digits
  // are truncated.
  static Time FromFileTime(FILETIME ft);
  FILETIME ToFileTime() const;

  // Calendar conversions. The Explode functions fill |exploded| (with
  // milliseconds rounded down, also before 1970) and return false, leaving
  // the fields invalid, when the time cannot be represented (an infinity).
  // The From functions return false and set *time to the null time when the
  // fields are invalid or the result is out of range.
  bool UTCExplode(Exploded* exploded) const;
  bool LocalExplode(Exploded* exploded) const;
  [[nodiscard]] static bool FromUTCExploded(const Exploded& exploded,
                                            Time* time);
  [[nodiscard]] static bool FromLocalExploded(const Exploded& exploded,
                                              Time* time);

 private:
  friend class time_internal::TimeBase<Time>;
  constexpr explicit Time(int64_t us) : TimeBase(us) {}
};

// Time: "2024-01-02 03:04:05.678901 UTC" (or "inf"/"-inf"); TimeTicks and
// ThreadTicks: the microseconds since their origin, "123 bogo-microseconds".
BASE_EXPORT std::ostream& operator<<(std::ostream& os, Time time);
BASE_EXPORT std::ostream& operator<<(std::ostream& os, TimeTicks ticks);
BASE_EXPORT std::ostream& operator<<(std::ostream& os, ThreadTicks ticks);

}  // namespace base

#endif  // BASE_TIME_TIME_H_
