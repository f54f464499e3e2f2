#ifndef BASE_METRICS_HISTOGRAM_MACROS_H_
#define BASE_METRICS_HISTOGRAM_MACROS_H_

#include "base/metrics/histogram.h"
#include "base/metrics/histogram_macros_internal.h"
#include "base/metrics/histogram_macros_local.h"
#include "base/time/time.h"

// Histogram macros. Each call site caches its histogram, so the name must be
// the same on every call of one site (a DCHECK checks it); use the functions
// of histogram_functions.h for names built at run time. All these
// histograms are UMA-targeted.

#define UMA_HISTOGRAM_BOOLEAN(name, sample) \
  INTERNAL_HISTOGRAM_BOOLEAN_WITH_FLAG(name, sample, ::base::HistogramBase::kUmaTargetedHistogramFlag)

// UMA_HISTOGRAM_ENUMERATION(name, sample): `sample` is an enum that declares
// kMaxValue. UMA_HISTOGRAM_ENUMERATION(name, sample, boundary): `boundary`
// is the exclusive maximum (an enum's count value or an int).
#define UMA_HISTOGRAM_ENUMERATION(name, ...)                                            \
  INTERNAL_HISTOGRAM_ENUMERATION_GET_MACRO(__VA_ARGS__,                                 \
                                           INTERNAL_HISTOGRAM_ENUMERATION_WITH_FLAG,    \
                                           INTERNAL_HISTOGRAM_ENUMERATION_DEDUCE_BOUNDARY) \
  (name, __VA_ARGS__, ::base::HistogramBase::kUmaTargetedHistogramFlag)

#define UMA_HISTOGRAM_EXACT_LINEAR(name, sample, value_max) \
  INTERNAL_HISTOGRAM_EXACT_LINEAR_WITH_FLAG(name, sample, value_max, \
                                            ::base::HistogramBase::kUmaTargetedHistogramFlag)

#define UMA_HISTOGRAM_PERCENTAGE(name, percent_as_int) \
  UMA_HISTOGRAM_EXACT_LINEAR(name, percent_as_int, 101)

#define UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, min, max, bucket_count) \
  INTERNAL_HISTOGRAM_CUSTOM_COUNTS_WITH_FLAG(name, sample, min, max, bucket_count, \
                                             ::base::HistogramBase::kUmaTargetedHistogramFlag)

#define UMA_HISTOGRAM_COUNTS_100(name, sample) UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 100, 50)
#define UMA_HISTOGRAM_COUNTS_1000(name, sample) UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000, 50)
#define UMA_HISTOGRAM_COUNTS_10000(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 10000, 50)
#define UMA_HISTOGRAM_COUNTS_100000(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 100000, 50)
#define UMA_HISTOGRAM_COUNTS_1M(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000000, 50)
#define UMA_HISTOGRAM_COUNTS_10M(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 10000000, 50)

#define UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, min, max, bucket_count) \
  INTERNAL_HISTOGRAM_CUSTOM_TIMES_WITH_FLAG(name, sample, min, max, bucket_count, \
                                            ::base::HistogramBase::kUmaTargetedHistogramFlag)
// 1 ms .. 10 s, 50 buckets.
#define UMA_HISTOGRAM_TIMES(name, sample) \
  UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, ::base::Milliseconds(1), ::base::Seconds(10), 50)
// 10 ms .. 3 min, 50 buckets.
#define UMA_HISTOGRAM_MEDIUM_TIMES(name, sample) \
  UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, ::base::Milliseconds(10), ::base::Minutes(3), 50)
// 1 ms .. 1 h, 50 buckets.
#define UMA_HISTOGRAM_LONG_TIMES(name, sample) \
  UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, ::base::Milliseconds(1), ::base::Hours(1), 50)
// 1 ms .. 1 h, 100 buckets.
#define UMA_HISTOGRAM_LONG_TIMES_100(name, sample) \
  UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, ::base::Milliseconds(1), ::base::Hours(1), 100)

#define UMA_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES(name, sample, min, max, bucket_count) \
  INTERNAL_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES_WITH_FLAG(                           \
      name, sample, min, max, bucket_count, ::base::HistogramBase::kUmaTargetedHistogramFlag)

#define UMA_HISTOGRAM_MEMORY_KB(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1000, 500000, 50)
#define UMA_HISTOGRAM_MEMORY_MB(name, sample) UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000, 50)
#define UMA_HISTOGRAM_MEMORY_LARGE_MB(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 64000, 100)

#define UMA_HISTOGRAM_SPARSE(name, sample) \
  INTERNAL_HISTOGRAM_SPARSE_WITH_FLAG(name, sample, ::base::HistogramBase::kUmaTargetedHistogramFlag)

// Records the time until the end of the enclosing scope: 1 ms .. 10 s
// (TIMER), 1 ms .. 1 h with 100 buckets (LONG_TIMER), or 1 µs .. 1 s in
// microseconds (TIMER_MICROS), 50 buckets. `name` must be a constant.
#define SCOPED_UMA_HISTOGRAM_TIMER(name)                                  \
  INTERNAL_SCOPED_HISTOGRAM_TIMER_EXPANDER(name, MILLIS,                  \
                                           ::base::HistogramBase::kUmaTargetedHistogramFlag, \
                                           __COUNTER__)
#define SCOPED_UMA_HISTOGRAM_LONG_TIMER(name)                             \
  INTERNAL_SCOPED_HISTOGRAM_TIMER_EXPANDER(name, LONG,                    \
                                           ::base::HistogramBase::kUmaTargetedHistogramFlag, \
                                           __COUNTER__)
#define SCOPED_UMA_HISTOGRAM_TIMER_MICROS(name)                           \
  INTERNAL_SCOPED_HISTOGRAM_TIMER_EXPANDER(name, MICROS,                  \
                                           ::base::HistogramBase::kUmaTargetedHistogramFlag, \
                                           __COUNTER__)

#endif  // BASE_METRICS_HISTOGRAM_MACROS_H_
