/*
 * Exercises the time types, their calendar and file-time conversions, the clock overrides and the
 * test clocks against exact expected values. Most arithmetic is checked through tables whose rows
 * pair a computed result or its inputs with the wanted value, with a label or trace to identify a
 * failing row. The override tests share one atomic fake count, which they set before installing
 * functions that read it. An override is process-wide and only one may be alive, so each is
 * confined to a scope and must end before another test reads the real clocks.
 */
#include "base/time/time.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <atomic>
#include <cmath>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

#include "base/test/simple_test_clock.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/time/default_clock.h"
#include "base/time/default_tick_clock.h"
#include "base/time/time_override.h"

namespace base {
namespace {

// The int64 limits are also the raw counts of the infinities, so a count given to Us() or Ticks()
// is finite only strictly between them.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr TimeDelta kInf = TimeDelta::Max();
constexpr TimeDelta kNegInf = TimeDelta::Min();

// The int64_t parameter sends every call through the integer factory, so no expected value passes
// through a double.
TimeDelta Us(int64_t us) {
  return Microseconds(us);
}
// Adding to the zero instant keeps the count as it is, and a limit such as kMax becomes the
// infinite instant.
TimeTicks Ticks(int64_t us) {
  return TimeTicks() + Microseconds(us);
}

TEST(TimeDeltaTest, FactoriesAndConversions) {
  // Checking at compile time also proves that the factories and comparisons work in constant
  // expressions.
  static_assert(Seconds(2) == Milliseconds(2000));
  static_assert(Minutes(1) == Seconds(60));
  static_assert(Hours(1) == Minutes(60));
  static_assert(Days(1) == Hours(24));
  static_assert(Microseconds(7).InMicroseconds() == 7);
  static_assert(Nanoseconds(1999) == Microseconds(1));
  EXPECT_EQ(Seconds(1.5).InMicroseconds(), 1500000);
  EXPECT_EQ(Milliseconds(0.0019).InMicroseconds(), 1);   // truncated
  EXPECT_EQ(Milliseconds(-0.0019).InMicroseconds(), -1);  // toward zero
  EXPECT_EQ(Seconds(1e300), kInf);
  EXPECT_EQ(Seconds(-INFINITY), kNegInf);
  EXPECT_EQ(Seconds(NAN), TimeDelta());
  EXPECT_EQ(Days(kMax), kInf);
  // 2^63 is one more than int64_t can hold even before scaling, so this covers the unsigned path
  // into the clamped product.
  EXPECT_EQ(Seconds(uint64_t{1} << 63), kInf);
  // The product is -3000000000 * 3600000000, about -1.08e19, below the int64 minimum of about
  // -9.22e18, so it clamps to minus infinity.
  EXPECT_EQ(Hours(-3000000000LL), kNegInf);

  const TimeDelta d = Microseconds(-1500);
  EXPECT_EQ(d.InMilliseconds(), -1);
  // Truncating -1.5 toward zero already rounds it up. The remainder -500 is not positive, so
  // nothing is added and the result stays -1; 1001 below leaves remainder 1 and becomes 2.
  EXPECT_EQ(d.InMillisecondsRoundedUp(), -1);
  EXPECT_EQ(Us(1001).InMillisecondsRoundedUp(), 2);
  EXPECT_EQ(Us(1000).InMillisecondsRoundedUp(), 1);
  EXPECT_DOUBLE_EQ(d.InMillisecondsF(), -1.5);
  EXPECT_DOUBLE_EQ(d.InSecondsF(), -0.0015);
  EXPECT_EQ(d.InNanoseconds(), -1500000);
  EXPECT_EQ(Seconds(90).InMinutes(), 1);
  EXPECT_EQ(Hours(49).InDays(), 2);
  EXPECT_EQ(Minutes(-61).InHours(), -1);

  // Infinities map to the limits of each result type.
  EXPECT_EQ(kInf.InMilliseconds(), kMax);
  EXPECT_EQ(kNegInf.InSeconds(), kMin);
  EXPECT_EQ(kInf.InDays(), std::numeric_limits<int>::max());
  EXPECT_EQ(kNegInf.InMillisecondsRoundedUp(), kMin);
  EXPECT_EQ(kInf.InSecondsF(), INFINITY);
  EXPECT_EQ(kNegInf.InMicrosecondsF(), -INFINITY);
  // The product with 1000 clamps to the same number that an infinity returns, so the nanosecond
  // count cannot tell the two apart. The next check shows that the delta itself is still finite.
  EXPECT_EQ(TimeDelta::FiniteMax().InNanoseconds(), kMax);
  EXPECT_FALSE(TimeDelta::FiniteMax().is_inf());
  EXPECT_EQ(kNegInf.magnitude(), kInf);
  EXPECT_EQ(Us(-5).magnitude(), Us(5));
}

// Every expression is evaluated while the table is being built, and the loop afterwards only
// compares. The finite-minimum rows guard an edge: FiniteMin() is kMin + 1, whose plain negation
// is kMax, the count of plus infinity, so negation has to stop at kMax - 1. In the double scale
// row, 10 * 1.55 is 15.5, which truncates to 15.
TEST(TimeDeltaTest, SaturatingArithmeticTable) {
  struct Case {
    const char* what;
    TimeDelta got;
    TimeDelta want;
  } cases[] = {
      {"finite sum", Us(3) + Us(4), Us(7)},
      {"overflow to +inf", TimeDelta::FiniteMax() + Us(1), kInf},
      {"overflow far past", TimeDelta::FiniteMax() + TimeDelta::FiniteMax(),
       kInf},
      {"underflow to -inf", TimeDelta::FiniteMin() - Us(1), kNegInf},
      {"inf stays inf", kInf - Seconds(1000), kInf},
      {"-inf stays -inf", kNegInf + Days(1000), kNegInf},
      {"finite + inf", Us(-5) + kInf, kInf},
      {"finite - inf", Us(5) - kInf, kNegInf},
      {"inf + inf", kInf + kInf, kInf},
      {"inf - -inf", kInf - kNegInf, kInf},
      {"inf + -inf", kInf + kNegInf, TimeDelta()},
      {"inf - inf", kInf - kInf, TimeDelta()},
      {"-inf - -inf", kNegInf - kNegInf, TimeDelta()},
      {"negate inf", -kInf, kNegInf},
      {"negate -inf", -kNegInf, kInf},
      {"negate finite min stays finite", -TimeDelta::FiniteMin(),
       TimeDelta::FiniteMax()},
      {"magnitude of finite min", TimeDelta::FiniteMin().magnitude(),
       TimeDelta::FiniteMax()},
      {"scale", Us(3) * 4, Us(12)},
      {"scale overflow", Seconds(1) * kMax, kInf},
      {"scale negative overflow", Seconds(1) * kMin, kNegInf},
      {"unsigned scale", Us(2) * uint64_t{3}, Us(6)},
      {"unsigned scale overflow", Us(2) * ~uint64_t{0}, kInf},
      {"inf * negative", kInf * -2, kNegInf},
      {"inf * 0", kInf * 0, TimeDelta()},
      {"inf * 0.0", kInf * 0.0, TimeDelta()},
      {"scalar on left", 3 * Us(5), Us(15)},
      {"double scale", Us(10) * 1.55, Us(15)},
      {"double scale overflow", Us(10) * 1e300, kInf},
      {"divide", Us(7) / 2, Us(3)},
      {"divide negative", Us(-7) / 2, Us(-3)},
      {"divide by zero", Us(7) / 0, kInf},
      {"negative divide by zero", Us(-7) / 0, kNegInf},
      {"zero divide by zero", TimeDelta() / 0, TimeDelta()},
      {"divide by zero double", Us(7) / 0.0, kInf},
      {"inf divide", kInf / 2, kInf},
      {"inf divide negative", kInf / -2, kNegInf},
      {"finite min / -1", TimeDelta::FiniteMin() / -1, TimeDelta::FiniteMax()},
      {"mod", Us(7) % Us(3), Us(1)},
      {"mod negative", Us(-7) % Us(3), Us(-1)},
      {"mod by zero", Us(7) % TimeDelta(), Us(7)},
      {"mod by inf", Us(7) % kInf, Us(7)},
      {"inf mod", kInf % Us(3), kInf},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.got, c.want) << c.what;

  TimeDelta acc = Us(1);
  // Infinity must stick across compound steps: 1 us plus infinity is infinite, and taking off 5 s
  // leaves it so.
  acc += kInf;
  acc -= Seconds(5);
  EXPECT_TRUE(acc.is_max());
}

TEST(TimeDeltaTest, DeltaQuotients) {
  EXPECT_DOUBLE_EQ(Us(3) / Us(2), 1.5);
  // The double quotient 1.5 truncates to 1, and -1.5 on the next line to -1 rather than down to
  // -2.
  EXPECT_EQ(Us(3).IntDiv(Us(2)), 1);
  EXPECT_EQ(Us(-3).IntDiv(Us(2)), -1);
  EXPECT_EQ(Us(3) / TimeDelta(), INFINITY);
  // NaN compares unequal even to itself, so an equality check could not express this result.
  EXPECT_TRUE(std::isnan(TimeDelta() / TimeDelta()));
  EXPECT_TRUE(std::isnan(kInf / kNegInf));
  EXPECT_EQ(TimeDelta().IntDiv(TimeDelta()), 0);
  EXPECT_EQ(kInf.IntDiv(kInf), 0);
  // Dividing by zero gives an infinite double, which saturates to the int64 limit of the same
  // sign. Only the NaN cases above turn into 0.
  EXPECT_EQ(Us(3).IntDiv(TimeDelta()), kMax);
  EXPECT_EQ(Us(-3).IntDiv(TimeDelta()), kMin);
  EXPECT_EQ(Us(3).IntDiv(kInf), 0);
  EXPECT_EQ(kNegInf.IntDiv(Us(2)), kMin);
}

// For -149 by 100 the remainder is -49. Floor removes it and steps one interval further down to
// -200, while ceil only removes it and gives -100. The distances are 51 and 49, so round picks
// -100.
TEST(TimeDeltaTest, RoundingToMultiples) {
  struct Case {
    int64_t value;
    int64_t interval;
    int64_t floor, ceil, round;
  } cases[] = {
      {0, 100, 0, 0, 0},
      {1, 100, 0, 100, 0},
      {50, 100, 0, 100, 100},       // tie away from zero
      {-50, 100, -100, 0, -100},    // tie away from zero
      {149, 100, 100, 200, 100},
      {-149, 100, -200, -100, -100},
      {-151, 100, -200, -100, -200},
      {300, 100, 300, 300, 300},
      {149, -100, 100, 200, 100},  // the interval's sign is ignored
      {7, 0, 7, 7, 7},             // zero interval: unchanged
  };
  for (const auto& c : cases) {
    // Three expectations share each row, so the trace adds the row's inputs to whichever of them
    // fails.
    SCOPED_TRACE(testing::Message() << c.value << " by " << c.interval);
    EXPECT_EQ(Us(c.value).FloorToMultiple(Us(c.interval)), Us(c.floor));
    EXPECT_EQ(Us(c.value).CeilToMultiple(Us(c.interval)), Us(c.ceil));
    EXPECT_EQ(Us(c.value).RoundToMultiple(Us(c.interval)), Us(c.round));
  }

  // Infinite values stay; infinite intervals have multiples 0 and +/- inf.
  EXPECT_EQ(kInf.FloorToMultiple(Us(100)), kInf);
  EXPECT_EQ(kNegInf.CeilToMultiple(Us(100)), kNegInf);
  EXPECT_EQ(Us(5).CeilToMultiple(kInf), kInf);
  EXPECT_EQ(Us(5).FloorToMultiple(kInf), TimeDelta());
  EXPECT_EQ(Us(-5).FloorToMultiple(kInf), kNegInf);
  EXPECT_EQ(Us(-5).CeilToMultiple(kInf), TimeDelta());
  // A finite value is nearer to zero than to either infinite multiple, whatever the sign of the
  // interval.
  EXPECT_EQ(Us(5).RoundToMultiple(kNegInf), TimeDelta());
  // Ceil past the finite range saturates.
  EXPECT_EQ(TimeDelta::FiniteMax().CeilToMultiple(Seconds(1)), kInf);
  // Dropping the remainder gives -9223372036854000000, and going down another 1000000 passes the
  // int64 minimum, so the subtraction clamps to minus infinity.
  EXPECT_EQ(TimeDelta::FiniteMin().FloorToMultiple(Seconds(1)), kNegInf);
}

TEST(TimeDeltaTest, StreamsInSeconds) {
  std::ostringstream os;
  os << Milliseconds(1500) << "|" << Us(-250) << "|" << kInf;
  // 250 us is 0.00025 s; the sign and the unit are expected on every value, the infinite one
  // included.
  EXPECT_EQ(os.str(), "1.5 s|-0.00025 s|inf s");
}

TEST(TimeTicksTest, ArithmeticAndInfinities) {
  const TimeTicks t = Ticks(1000);
  EXPECT_EQ(t - Ticks(400), Us(600));
  EXPECT_EQ(t + Us(5), Ticks(1005));
  // With the delta on the left, a free template is chosen. It takes the TimeBase part of the
  // instant and deduces from it that the result is a TimeTicks.
  EXPECT_EQ(Us(5) + t, Ticks(1005));
  EXPECT_TRUE(TimeTicks().is_null());
  EXPECT_FALSE(t.is_null());
  EXPECT_EQ(TimeTicks::FromInternalValue(1000), t);
  EXPECT_EQ(t.ToInternalValue(), 1000);
  EXPECT_EQ(t.since_origin(), Us(1000));
  EXPECT_TRUE((t + kInf).is_max());
  EXPECT_TRUE((TimeTicks::Max() - Days(1)).is_max());
  EXPECT_TRUE((TimeTicks::Min() + Days(1)).is_min());
  EXPECT_EQ(TimeTicks::Max() - t, kInf);
  EXPECT_EQ(t - TimeTicks::Max(), kNegInf);
  EXPECT_EQ(TimeTicks::Max() - TimeTicks::Max(), TimeDelta());
  // Both instants are finite, but they lie almost 2^64 us apart, which no int64 count can hold, so
  // the difference saturates.
  EXPECT_EQ(TimeTicks::FromInternalValue(kMax - 1) -
                TimeTicks::FromInternalValue(kMin + 1),
            kInf);
  EXPECT_LT(t, TimeTicks::Max());
  EXPECT_GT(t, TimeTicks::Min());
  TimeTicks u = t;
  u += Us(1);
  u -= Us(3);
  EXPECT_EQ(u, Ticks(998));
}

// Snapping adds the distance to the phase, reduced into [0, interval). In the vsync row it is
// 16666 - 40000 = -23334, whose remainder is -6668; adding 16666 gives 9998, and 40000 + 9998 =
// 49998. The far phase row needs more than 64 bits for that distance, and the last row's next
// whole second lies beyond kMax, so it becomes Max().
TEST(TimeTicksTest, SnappedToNextTickTable) {
  struct Case {
    const char* what;
    TimeTicks now;
    TimeTicks phase;
    TimeDelta interval;
    TimeTicks want;
  } cases[] = {
      {"on a tick", Ticks(1000), Ticks(0), Us(100), Ticks(1000)},
      {"between ticks", Ticks(1001), Ticks(0), Us(100), Ticks(1100)},
      {"phase in the future", Ticks(1001), Ticks(5050), Us(100), Ticks(1050)},
      {"phase in the past", Ticks(1001), Ticks(-4950), Us(100), Ticks(1050)},
      {"now before zero", Ticks(-1001), Ticks(0), Us(100), Ticks(-1000)},
      {"negative phase, negative now", Ticks(-30), Ticks(-75), Us(100),
       Ticks(25)},
      {"phase equals now", Ticks(-30), Ticks(-30), Us(100), Ticks(-30)},
      {"negative interval is the same grid", Ticks(1001), Ticks(0), Us(-100),
       Ticks(1100)},
      {"vsync grid", Ticks(40000), Ticks(16666), Us(16666), Ticks(49998)},
      {"zero interval leaves it", Ticks(1001), Ticks(0), TimeDelta(),
       Ticks(1001)},
      {"infinite interval leaves it", Ticks(1001), Ticks(0), kInf,
       Ticks(1001)},
      {"infinite now stays", TimeTicks::Max(), Ticks(3), Us(7),
       TimeTicks::Max()},
      {"-infinite now stays", TimeTicks::Min(), Ticks(3), Us(7),
       TimeTicks::Min()},
      {"infinite phase leaves it", Ticks(5), TimeTicks::Max(), Us(7),
       Ticks(5)},
      {"far phase, no overflow", Ticks(kMin + 2), Ticks(kMax - 2), Us(1000),
       Ticks(kMin + 2 + (((kMax - 2) % 1000 - (kMin + 2) % 1000) + 1000) %
                            1000)},
      {"next tick past the finite range", Ticks(kMax - 5), Ticks(0),
       Seconds(1), TimeTicks::Max()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.now.SnappedToNextTick(c.phase, c.interval), c.want) << c.what;
  }
  // The result is always on the grid and within one interval after now.
  for (int64_t now = -250; now <= 250; now += 7) {
    // The phases lie before, among and after the swept instants. As 7 and 60 share no factor and
    // the sweep takes 72 steps, every position within the interval is tried for each phase.
    for (int64_t phase : {-1000, -333, -1, 0, 1, 77, 999}) {
      const TimeTicks snapped = Ticks(now).SnappedToNextTick(Ticks(phase),
                                                             Us(60));
      const int64_t s = snapped.since_origin().InMicroseconds();
      EXPECT_GE(s, now);
      // The bound is strict because an instant already on a tick must return itself, not the tick
      // after it.
      EXPECT_LT(s, now + 60);
      EXPECT_EQ(((s - phase) % 60 + 60) % 60, 0);
    }
  }
}

TEST(TimeTest, UnixEpochConversions) {
  EXPECT_EQ(Time::UnixEpoch().ToInternalValue(),
            Time::kTimeTToMicrosecondsOffset);
  EXPECT_EQ(Time::FromTimeT(0), Time());  // 0 is kept as "no time"
  EXPECT_EQ(Time().ToTimeT(), 0);
  EXPECT_EQ(Time::FromTimeT(1700000000).ToTimeT(), 1700000000);
  // Negative values survive because the stored count starts in 1601, so five seconds before 1970
  // is still an ordinary positive count.
  EXPECT_EQ(Time::FromTimeT(-5).ToTimeT(), -5);
  EXPECT_TRUE(Time::FromTimeT(std::numeric_limits<time_t>::max()).is_max());
  EXPECT_EQ(Time::Max().ToTimeT(), std::numeric_limits<time_t>::max());
  // 1.5 s after the epoch truncates to 1.
  EXPECT_EQ((Time::UnixEpoch() + Milliseconds(1500)).ToTimeT(), 1);

  // Zero means the epoch itself here, which is a nonzero count, unlike FromTimeT(0) above, which
  // gives the null time.
  EXPECT_EQ(Time::FromSecondsSinceUnixEpoch(0), Time::UnixEpoch());
  EXPECT_EQ(Time::FromSecondsSinceUnixEpoch(1.25),
            Time::UnixEpoch() + Milliseconds(1250));
  EXPECT_DOUBLE_EQ(
      (Time::UnixEpoch() + Milliseconds(-1250)).InSecondsFSinceUnixEpoch(),
      -1.25);
  EXPECT_TRUE(Time::FromSecondsSinceUnixEpoch(INFINITY).is_max());
  EXPECT_EQ(Time::Max().InSecondsFSinceUnixEpoch(), INFINITY);
  EXPECT_TRUE(Time::FromSecondsSinceUnixEpoch(NAN).is_null());

  // The int64_t braces select the integer overload, whereas 2.5 further down selects the double
  // one and keeps its half millisecond as 500 us.
  const Time t = Time::FromMillisecondsSinceUnixEpoch(int64_t{1700000000123});
  EXPECT_EQ(t.InMillisecondsSinceUnixEpoch(), 1700000000123);
  EXPECT_DOUBLE_EQ(t.InMillisecondsFSinceUnixEpoch(), 1700000000123.0);
  EXPECT_EQ(Time::FromMillisecondsSinceUnixEpoch(2.5),
            Time::UnixEpoch() + Us(2500));
  // -0.001 ms rounds down to -1; truncating toward zero would give 0 and move the instant into
  // 1970.
  EXPECT_EQ((Time::UnixEpoch() - Us(1)).InMillisecondsSinceUnixEpoch(), -1);

  EXPECT_EQ(Time::FromDeltaSinceWindowsEpoch(Seconds(3))
                .ToDeltaSinceWindowsEpoch(),
            Seconds(3));
  EXPECT_TRUE((Time::Max() - Days(1)).is_max());
  EXPECT_EQ(Time::Max() - Time::UnixEpoch(), kInf);
}

#if defined(_WIN32)
// A performance counter value read between two Now()s lands between them,
// and a second of counts is a second.
TEST(TimeTicksTest, FromQPCValueIsOnTheClockOfNow) {
  LARGE_INTEGER frequency, counter;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  const TimeTicks before = TimeTicks::Now();
  ASSERT_TRUE(QueryPerformanceCounter(&counter));
  const TimeTicks after = TimeTicks::Now();
  const TimeTicks at = TimeTicks::FromQPCValue(counter.QuadPart);
  // Equality is allowed because neighbouring readings can fall within the same microsecond.
  EXPECT_LE(before, at);
  EXPECT_LE(at, after);
  EXPECT_EQ(TimeTicks::FromQPCValue(counter.QuadPart + frequency.QuadPart) - at, Seconds(1));
}
#endif

TEST(TimeTest, FileTimeRoundTrip) {
  auto to_u64 = [](FILETIME ft) {
    // The high half must be widened before the shift, since shifting a 32-bit value by 32 bits is
    // undefined.
    return (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
  };
  auto from_u64 = [](uint64_t v) {
    FILETIME ft;
    // The cast keeps the low 32 bits and drops the rest, which the next line stores as the high
    // half.
    ft.dwLowDateTime = static_cast<uint32_t>(v);
    ft.dwHighDateTime = static_cast<uint32_t>(v >> 32);
    return ft;
  };
  // The Unix epoch in file-time units.
  EXPECT_EQ(to_u64(Time::UnixEpoch().ToFileTime()), 116444736000000000u);
  EXPECT_EQ(Time::FromFileTime(from_u64(116444736000000000u)),
            Time::UnixEpoch());

  // kMax / 10 is the largest count whose tenfold still fits: 922337203685477580 * 10 ends in 5800,
  // just under the limit ending in 5807. It must therefore round-trip as a finite time and not
  // turn into Max().
  for (int64_t us : {int64_t{1}, int64_t{123456789}, int64_t{1} << 40,
                     Time::kTimeTToMicrosecondsOffset + 1234567,
                     kMax / 10}) {
    const Time t = Time::FromInternalValue(us);
    EXPECT_EQ(Time::FromFileTime(t.ToFileTime()), t) << us;
    EXPECT_EQ(to_u64(t.ToFileTime()), static_cast<uint64_t>(us) * 10) << us;
  }
  // Sub-microsecond digits are truncated.
  EXPECT_EQ(Time::FromFileTime(from_u64(19)).ToInternalValue(), 1);

  // Null and infinities.
  EXPECT_EQ(to_u64(Time().ToFileTime()), 0u);
  EXPECT_TRUE(Time::FromFileTime(from_u64(0)).is_null());
  EXPECT_EQ(to_u64(Time::Max().ToFileTime()), uint64_t{kMax});
  EXPECT_TRUE(Time::FromFileTime(Time::Max().ToFileTime()).is_max());
  EXPECT_TRUE(Time::FromFileTime(from_u64(~uint64_t{0})).is_max());
  // Out of file-time range: before 1601 clamps to 0, past the top to max.
  EXPECT_EQ(to_u64(Time::FromInternalValue(-5).ToFileTime()), 0u);
  EXPECT_EQ(to_u64(Time::Min().ToFileTime()), 0u);
  // One microsecond more than the largest value in the loop above gives a product ending in 5810,
  // past the limit, so it clamps to the top file time.
  EXPECT_EQ(to_u64(Time::FromInternalValue(kMax / 10 + 1).ToFileTime()),
            uint64_t{kMax});
}

TEST(TimeTest, ExplodeRoundTrip) {
  Time::Exploded e;
  // ASSERT rather than EXPECT, because the checks below read fields that a failed call would leave
  // invalid.
  ASSERT_TRUE(Time::UnixEpoch().UTCExplode(&e));
  EXPECT_EQ(e.year, 1970);
  EXPECT_EQ(e.month, 1);
  EXPECT_EQ(e.day_of_month, 1);
  EXPECT_EQ(e.day_of_week, 4);  // Thursday

  // 2024-02-29 23:59:58.999 UTC, a Thursday in a leap year.
  const Time leap = Time::FromMillisecondsSinceUnixEpoch(int64_t{1709251198999});
  ASSERT_TRUE(leap.UTCExplode(&e));
  EXPECT_EQ(e.year, 2024);
  EXPECT_EQ(e.month, 2);
  EXPECT_EQ(e.day_of_month, 29);
  EXPECT_EQ(e.day_of_week, 4);
  EXPECT_EQ(e.hour, 23);
  EXPECT_EQ(e.minute, 59);
  EXPECT_EQ(e.second, 58);
  EXPECT_EQ(e.millisecond, 999);
  Time back;
  ASSERT_TRUE(Time::FromUTCExploded(e, &back));
  // Exact equality is possible only because this instant is a whole number of milliseconds;
  // Exploded has no finer field.
  EXPECT_EQ(back, leap);

  // Before 1970 the millisecond is rounded down, not toward zero.
  ASSERT_TRUE((Time::UnixEpoch() - Us(1)).UTCExplode(&e));
  // The last microsecond of 1969 belongs to millisecond 999 of its final second. Rounding toward
  // zero would report the start of 1970 instead.
  EXPECT_EQ(e.year, 1969);
  EXPECT_EQ(e.second, 59);
  EXPECT_EQ(e.millisecond, 999);

  // A count of 1 stays within the first millisecond of 1601 without being the null time, which is
  // 0.
  ASSERT_TRUE(Time::FromInternalValue(1).UTCExplode(&e));
  EXPECT_EQ(e.year, 1601);
  EXPECT_EQ(e.day_of_week, 1);  // 1601-01-01 was a Monday

  EXPECT_FALSE(Time::Max().UTCExplode(&e));
  // The previous call left a valid 1601 date in these fields, so this shows that a failed call
  // overwrites them.
  EXPECT_FALSE(e.HasValidValues());

  // The third initializer is the weekday and the fourth the day of the month. HasValidValues()
  // compares the day with 31 only and accepts 29, so the conversion has to notice that this month
  // is shorter.
  Time::Exploded bad = {2023, 2, 0, 29, 0, 0, 0, 0};  // no Feb 29 in 2023
  EXPECT_FALSE(Time::FromUTCExploded(bad, &back));
  // The variable still held the leap-day instant, so a null value proves that failure resets the
  // output.
  EXPECT_TRUE(back.is_null());
  bad = {2023, 13, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(Time::FromUTCExploded(bad, &back));
  // Every field passes its calendar range here, but int64 microseconds reach only about 292000
  // years, so the result is out of range.
  bad = {std::numeric_limits<int>::max(), 1, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(Time::FromUTCExploded(bad, &back));

  // Local time round trip (whatever the zone is).
  const Time now_ms = Time::FromMillisecondsSinceUnixEpoch(
      Time::Now().InMillisecondsSinceUnixEpoch());
  // The current time was cut to whole milliseconds first; leftover microseconds would be lost in
  // the fields and break the equality at the end.
  ASSERT_TRUE(now_ms.LocalExplode(&e));
  EXPECT_TRUE(e.HasValidValues());
  ASSERT_TRUE(Time::FromLocalExploded(e, &back));
  EXPECT_EQ(back, now_ms);
}

TEST(TimeTest, Streams) {
  std::ostringstream os;
  // Addition binds tighter than the stream operator, so the 7 us join the time before it is
  // printed and .999 becomes .999007.
  os << Time::FromMillisecondsSinceUnixEpoch(int64_t{1709251198999}) + Us(7)
     << "|" << Time::Max() << "|" << Ticks(42);
  EXPECT_EQ(os.str(), "2024-02-29 23:59:58.999007 UTC|inf|42 bogo-microseconds");
}

TEST(TimeTest, RealClocksMove) {
  const TimeTicks a = TimeTicks::Now();
  const TimeTicks b = TimeTicks::Now();
  // Two readings may share a microsecond, so the clock is required not to go back rather than to
  // advance.
  EXPECT_LE(a, b);
  EXPECT_FALSE(a.is_null());
  // The wall clock is after 2020 and the default clocks read the same source.
  EXPECT_GT(Time::Now(), Time::FromTimeT(1577836800));
  EXPECT_GE(DefaultTickClock::GetInstance()->NowTicks(), b);
  EXPECT_EQ(DefaultTickClock::GetInstance(), DefaultTickClock::GetInstance());
  EXPECT_GT(DefaultClock::GetInstance()->Now(), Time::FromTimeT(1577836800));
  ASSERT_TRUE(ThreadTicks::IsSupported());
  const ThreadTicks t0 = ThreadTicks::Now();
  // Volatile accesses keep the loop from being optimized away, so the thread really spends CPU
  // time between the two readings.
  volatile uint64_t sink = 0;
  for (int i = 0; i < 200000; ++i)
    sink = sink + static_cast<uint64_t>(i) * i;
  EXPECT_GE(ThreadTicks::Now(), t0);
}

// Overrides --------------------------------------------------------------------

std::atomic<int64_t> g_fake_us{0};
// Overrides are plain function pointers and cannot capture state, so the three fakes read a
// global. It is atomic because any thread may call them while a test changes it.
Time FakeTime() {
  return Time::UnixEpoch() + Microseconds(g_fake_us.load());
}
TimeTicks FakeTicks() {
  return TimeTicks() + Microseconds(g_fake_us.load());
}
ThreadTicks FakeThreadTicks() {
  return ThreadTicks() + Microseconds(g_fake_us.load());
}

TEST(TimeOverrideTest, RedirectsEveryClockWhileAlive) {
  g_fake_us = 5;
  {
    // The inner scope ends the override before the checks that follow it, which need the real
    // clocks again.
    subtle::ScopedTimeClockOverrides overrides(&FakeTime, &FakeTicks,
                                               &FakeThreadTicks);
    EXPECT_TRUE(subtle::ScopedTimeClockOverrides::overrides_active());
    EXPECT_EQ(Time::Now(), Time::UnixEpoch() + Us(5));
    // The constructor has no separate argument for this clock; the first function redirects both
    // wall-clock calls.
    EXPECT_EQ(Time::NowFromSystemTime(), Time::UnixEpoch() + Us(5));
    EXPECT_EQ(TimeTicks::Now(), Ticks(5));
    EXPECT_EQ(ThreadTicks::Now().since_origin(), Us(5));
    // The default clock objects must follow the override too, so code that is handed a clock sees
    // the same fake time as code calling Now() directly.
    EXPECT_EQ(DefaultTickClock::GetInstance()->NowTicks(), Ticks(5));
    EXPECT_EQ(DefaultClock::GetInstance()->Now(), Time::UnixEpoch() + Us(5));
    // The real clocks stay reachable.
    EXPECT_GT(subtle::TimeTicksNowIgnoringOverride(), Ticks(5));
    EXPECT_GT(subtle::TimeNowIgnoringOverride(), Time::FromTimeT(1577836800));

    // Other threads see the override too.
    g_fake_us = 9;
    TimeTicks seen;
    // join() makes the thread's write to the local variable visible before it is read. The
    // expected 9 also shows that the fake function is called anew for each reading, since the
    // count changed after the override was installed.
    std::thread([&] { seen = TimeTicks::Now(); }).join();
    EXPECT_EQ(seen, Ticks(9));
  }
  EXPECT_FALSE(subtle::ScopedTimeClockOverrides::overrides_active());
  // Real monotonic time is far beyond the 9 us of the fake, so this fails if the destructor leaves
  // the fake function in place.
  EXPECT_GT(TimeTicks::Now(), Ticks(9));
  EXPECT_GT(Time::Now(), Time::FromTimeT(1577836800));
}

TEST(TimeOverrideTest, NullFunctionKeepsThatClock) {
  g_fake_us = 3;
  // Only the tick clock is replaced; the wall clock must still show a real date although the fake
  // count is 3.
  subtle::ScopedTimeClockOverrides overrides(nullptr, &FakeTicks, nullptr);
  EXPECT_EQ(TimeTicks::Now(), Ticks(3));
  EXPECT_GT(Time::Now(), Time::FromTimeT(1577836800));
}

TEST(TimeOverrideDeathTest, SecondOverrideDies) {
  // The statement runs in a child process, so the override it creates first never becomes active
  // in the test process. The last argument must match the message the child prints as it dies.
  EXPECT_DEATH(
      {
        subtle::ScopedTimeClockOverrides a(nullptr, &FakeTicks, nullptr);
        subtle::ScopedTimeClockOverrides b(nullptr, &FakeTicks, nullptr);
      },
      "only one");
}

// Test clocks ------------------------------------------------------------------

TEST(SimpleTestClocksTest, MoveOnlyWhenTold) {
  SimpleTestTickClock ticks;
  EXPECT_TRUE(ticks.NowTicks().is_null());
  ticks.Advance(Milliseconds(5));
  EXPECT_EQ(ticks.NowTicks(), Ticks(5000));
  ticks.SetNowTicks(Ticks(42));
  EXPECT_EQ(ticks.NowTicks(), Ticks(42));
  // Code under test usually holds only the interface, so the value set on the concrete clock has
  // to be visible through it.
  const TickClock* as_interface = &ticks;
  EXPECT_EQ(as_interface->NowTicks(), Ticks(42));

  SimpleTestClock clock;
  EXPECT_TRUE(clock.Now().is_null());
  clock.SetNow(Time::UnixEpoch());
  // A negative step moves this clock backwards, giving an instant one second before the epoch.
  clock.Advance(Seconds(-1));
  EXPECT_EQ(clock.Now(), Time::UnixEpoch() - Seconds(1));
}

// Four threads each add 1 us a thousand times, so the clock must end at 4000 us. If Advance() read
// and wrote the count without synchronization, some steps could be lost and the total would fall
// short.
TEST(SimpleTestClocksTest, AdvanceFromManyThreads) {
  SimpleTestTickClock clock;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        clock.Advance(Us(1));
        (void)clock.NowTicks();
      }
    });
  }
  // All threads must finish before the final reading. They also hold a reference to the local
  // clock, and destroying a thread object that was not joined would terminate the process.
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(clock.NowTicks(), Ticks(4000));
}

}  // namespace
}  // namespace base
