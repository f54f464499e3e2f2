/*
 * Carries base::Time, base::TimeDelta and base::TimeTicks in messages as one int64 each. A getter
 * named after the wire field supplies the integer for writing, and Read rebuilds the value from
 * that integer alone. No state is shared between the three.
 */
#ifndef WIRRA_PUBLIC_CPP_BASE_TIME_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_TIME_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/time/time.h"
#include "platform/wirra/public/wirram/base/time.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Every int64 is a valid time point or duration (the extremes are the
// infinities), so the readers never refuse.
template <>
struct StructTraits<wirra_base::wirram::TimeDataView, base::Time> {
  static int64_t internal_value(const base::Time& time) { return time.ToInternalValue(); }
  static bool Read(wirra_base::wirram::TimeDataView data, base::Time* out) {
    *out = base::Time::FromInternalValue(data.internal_value());
    return true;
  }
};

template <>
struct StructTraits<wirra_base::wirram::TimeDeltaDataView, base::TimeDelta> {
  // Written with InMicroseconds but read back with FromInternalValue, so the round trip relies on
  // the internal unit of a delta being the microsecond.
  static int64_t microseconds(const base::TimeDelta& delta) { return delta.InMicroseconds(); }
  static bool Read(wirra_base::wirram::TimeDeltaDataView data, base::TimeDelta* out) {
    *out = base::TimeDelta::FromInternalValue(data.microseconds());
    return true;
  }
};

template <>
struct StructTraits<wirra_base::wirram::TimeTicksDataView, base::TimeTicks> {
  // Ticks travel as a raw count, with nothing in the record to tell which clock or origin they
  // were taken from.
  static int64_t internal_value(const base::TimeTicks& ticks) { return ticks.ToInternalValue(); }
  static bool Read(wirra_base::wirram::TimeTicksDataView data, base::TimeTicks* out) {
    *out = base::TimeTicks::FromInternalValue(data.internal_value());
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_TIME_WIRRAM_TRAITS_H_
