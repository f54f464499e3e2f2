/*
 * Forwards each macro to the shared internal implementation with kNoFlags, so the caching, the
 * fixed name per call site and the conversion of samples work as they do for the UMA-targeted
 * macros. The fixed-range macros only fill in bounds and a bucket count for the custom ones.
 */
#ifndef BASE_METRICS_HISTOGRAM_MACROS_LOCAL_H_
#define BASE_METRICS_HISTOGRAM_MACROS_LOCAL_H_

#include "base/metrics/histogram.h"
#include "base/metrics/histogram_macros_internal.h"
#include "base/time/time.h"

// Like the UMA_HISTOGRAM_* macros, but the histograms are not UMA-targeted:
// they are kept in the process for tests and debugging only.

#define LOCAL_HISTOGRAM_BOOLEAN(name, sample) \
  INTERNAL_HISTOGRAM_BOOLEAN_WITH_FLAG(name, sample, ::base::HistogramBase::kNoFlags)

// The selected macro receives the name, the caller's arguments and the flag: three arguments when
// the boundary is deduced from kMaxValue, four when it is given.
#define LOCAL_HISTOGRAM_ENUMERATION(name, ...)                                           \
  INTERNAL_HISTOGRAM_ENUMERATION_GET_MACRO(__VA_ARGS__,                                  \
                                           INTERNAL_HISTOGRAM_ENUMERATION_WITH_FLAG,     \
                                           INTERNAL_HISTOGRAM_ENUMERATION_DEDUCE_BOUNDARY) \
  (name, __VA_ARGS__, ::base::HistogramBase::kNoFlags)

#define LOCAL_HISTOGRAM_EXACT_LINEAR(name, sample, value_max) \
  INTERNAL_HISTOGRAM_EXACT_LINEAR_WITH_FLAG(name, sample, value_max, ::base::HistogramBase::kNoFlags)

// The boundary is exclusive, so 101 gives 100 its own bucket despite the parameter's name; 101 and
// above overflow.
#define LOCAL_HISTOGRAM_PERCENTAGE(name, under_one_hundred) \
  LOCAL_HISTOGRAM_EXACT_LINEAR(name, under_one_hundred, 101)

#define LOCAL_HISTOGRAM_CUSTOM_COUNTS(name, sample, min, max, bucket_count) \
  INTERNAL_HISTOGRAM_CUSTOM_COUNTS_WITH_FLAG(name, sample, min, max, bucket_count, \
                                             ::base::HistogramBase::kNoFlags)

#define LOCAL_HISTOGRAM_COUNTS_100(name, sample) \
  LOCAL_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 100, 50)
#define LOCAL_HISTOGRAM_COUNTS_10000(name, sample) \
  LOCAL_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 10000, 50)
#define LOCAL_HISTOGRAM_COUNTS_1000000(name, sample) \
  LOCAL_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000000, 50)
// Shorthand for the range 1 to 1000000; larger samples go to the overflow bucket.
#define LOCAL_HISTOGRAM_COUNTS(name, sample) LOCAL_HISTOGRAM_COUNTS_1000000(name, sample)

#define LOCAL_HISTOGRAM_CUSTOM_TIMES(name, sample, min, max, bucket_count) \
  INTERNAL_HISTOGRAM_CUSTOM_TIMES_WITH_FLAG(name, sample, min, max, bucket_count, \
                                            ::base::HistogramBase::kNoFlags)
#define LOCAL_HISTOGRAM_TIMES(name, sample) \
  LOCAL_HISTOGRAM_CUSTOM_TIMES(name, sample, ::base::Milliseconds(1), ::base::Seconds(10), 50)

// No unit conversion takes place: the caller passes kilobytes, and samples below 1000 share the
// underflow bucket.
#define LOCAL_HISTOGRAM_MEMORY_KB(name, sample) \
  LOCAL_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1000, 500000, 50)

// MILLIS selects the range 1 ms to 10 s with 50 buckets; __COUNTER__ lets several timers share a
// scope.
#define SCOPED_LOCAL_HISTOGRAM_TIMER(name)                                               \
  INTERNAL_SCOPED_HISTOGRAM_TIMER_EXPANDER(name, MILLIS, ::base::HistogramBase::kNoFlags, \
                                           __COUNTER__)

#endif  // BASE_METRICS_HISTOGRAM_MACROS_LOCAL_H_
