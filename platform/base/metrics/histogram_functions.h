#ifndef BASE_METRICS_HISTOGRAM_FUNCTIONS_H_
#define BASE_METRICS_HISTOGRAM_FUNCTIONS_H_

#include <stdint.h>

#include <string_view>
#include <type_traits>

#include "base/base_export.h"
#include "base/check_op.h"
#include "base/metrics/histogram.h"
#include "base/metrics/histogram_base.h"
#include "base/time/time.h"

// Functions that look a histogram up by name on every call and add one
// sample. Each creates the histogram on first use with the UMA-targeted
// flag. Prefer them to the macros where the name is built at run time.

namespace base {

// A boolean: buckets false, true.
BASE_EXPORT void UmaHistogramBoolean(std::string_view name, bool sample);

// One bucket per value 0 .. exclusive_max - 1 and an overflow bucket.
BASE_EXPORT void UmaHistogramExactLinear(std::string_view name, int sample, int exclusive_max);

// Enumerations. With an enum that declares kMaxValue, the histogram has one
// bucket per value up to kMaxValue; the second form takes the exclusive
// boundary explicitly.
template <typename T>
void UmaHistogramEnumeration(std::string_view name, T sample) {
  static_assert(std::is_enum_v<T>, "UmaHistogramEnumeration takes an enum");
  static_assert(static_cast<uintmax_t>(T::kMaxValue) <= static_cast<uintmax_t>(INT32_MAX) - 1,
                "enum is too large for a histogram");
  DCHECK_LE(static_cast<uintmax_t>(sample), static_cast<uintmax_t>(T::kMaxValue));
  UmaHistogramExactLinear(name, static_cast<int>(sample), static_cast<int>(T::kMaxValue) + 1);
}

template <typename T>
void UmaHistogramEnumeration(std::string_view name, T sample, T enum_size) {
  static_assert(std::is_enum_v<T>, "UmaHistogramEnumeration takes an enum");
  DCHECK_LT(static_cast<uintmax_t>(sample), static_cast<uintmax_t>(enum_size));
  UmaHistogramExactLinear(name, static_cast<int>(sample), static_cast<int>(enum_size));
}

// Percentages 0 .. 100 (and an overflow bucket).
BASE_EXPORT void UmaHistogramPercentage(std::string_view name, int percent);
BASE_EXPORT void UmaHistogramPercentageObsoleteDoNotUse(std::string_view name, int percent);

// Counts with exponential buckets; `sample` below 1 lands in the underflow
// bucket, above the maximum in the overflow bucket.
BASE_EXPORT void UmaHistogramCustomCounts(std::string_view name,
                                          int sample,
                                          int min,
                                          int exclusive_max,
                                          size_t buckets);
BASE_EXPORT void UmaHistogramCounts100(std::string_view name, int sample);
BASE_EXPORT void UmaHistogramCounts1000(std::string_view name, int sample);
BASE_EXPORT void UmaHistogramCounts10000(std::string_view name, int sample);
BASE_EXPORT void UmaHistogramCounts100000(std::string_view name, int sample);
BASE_EXPORT void UmaHistogramCounts1M(std::string_view name, int sample);
BASE_EXPORT void UmaHistogramCounts10M(std::string_view name, int sample);

// Times in whole milliseconds.
BASE_EXPORT void UmaHistogramCustomTimes(std::string_view name,
                                         TimeDelta sample,
                                         TimeDelta min,
                                         TimeDelta max,
                                         size_t buckets);
// 1 ms .. 10 s, 50 buckets.
BASE_EXPORT void UmaHistogramTimes(std::string_view name, TimeDelta sample);
// 10 ms .. 3 min, 50 buckets.
BASE_EXPORT void UmaHistogramMediumTimes(std::string_view name, TimeDelta sample);
// 1 ms .. 1 h, 50 buckets.
BASE_EXPORT void UmaHistogramLongTimes(std::string_view name, TimeDelta sample);
// 1 ms .. 1 h, 100 buckets.
BASE_EXPORT void UmaHistogramLongTimes100(std::string_view name, TimeDelta sample);

// Times in whole microseconds.
BASE_EXPORT void UmaHistogramCustomMicrosecondsTimes(std::string_view name,
                                                     TimeDelta sample,
                                                     TimeDelta min,
                                                     TimeDelta max,
                                                     size_t buckets);
// 1 µs .. 10 s, 50 buckets.
BASE_EXPORT void UmaHistogramMicrosecondsTimes(std::string_view name, TimeDelta sample);

// Memory sizes: KB 1000 .. 500000 (50 buckets), MB 1 .. 1000 (50 buckets),
// large MB 1 .. 64000 (100 buckets).
BASE_EXPORT void UmaHistogramMemoryKB(std::string_view name, int sample);
BASE_EXPORT void UmaHistogramMemoryMB(std::string_view name, int sample);
BASE_EXPORT void UmaHistogramMemoryLargeMB(std::string_view name, int sample);

// One bucket per distinct value (any int, negative included).
BASE_EXPORT void UmaHistogramSparse(std::string_view name, int sample);

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_FUNCTIONS_H_
