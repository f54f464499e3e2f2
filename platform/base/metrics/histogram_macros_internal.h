/*
 * Backs the histogram macros: each one expands to a block whose function-local static cache holds
 * the histogram of that call site. On a cache miss the block calls a factory and stores the
 * result; every pass then checks the name and adds the sample. Bounds and flag therefore matter
 * only on a miss, while the name expression is evaluated each time. Numeric and enum samples are
 * first converted to the Sample range, whereas booleans and times go to their own add methods. The
 * scoped timers run the same block from a destructor.
 */
#ifndef BASE_METRICS_HISTOGRAM_MACROS_INTERNAL_H_
#define BASE_METRICS_HISTOGRAM_MACROS_INTERNAL_H_

#include <stdint.h>

#include <atomic>
#include <limits>
#include <string_view>
#include <type_traits>

#include "base/base_export.h"
#include "base/check.h"
#include "base/metrics/histogram.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/sparse_histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "base/time/time.h"

namespace base::internal {

// The histogram of one macro call site, looked up once per registry (a
// temporary registry in a test makes every site look its histogram up again).
class HistogramPointerCache {
 public:
  // Returns null unless the cached pointer was stored under the current registry generation, which
  // sends the macro back to the factory. The acquire load pairs with the release store in Set.
  HistogramBase* Get() const {
    if (generation_.load(std::memory_order_acquire) != StatisticsRecorder::generation())
      return nullptr;
    return histogram_.load(std::memory_order_relaxed);
  }
  // The pointer must be stored before the generation: in the other order another thread could
  // match the generation and still read a null or outdated pointer. No lock is held, so threads
  // that miss together each call the factory.
  void Set(HistogramBase* histogram) {
    histogram_.store(histogram, std::memory_order_relaxed);
    generation_.store(StatisticsRecorder::generation(), std::memory_order_release);
  }

 private:
  std::atomic<HistogramBase*> histogram_{nullptr};
  // If the registry's generation is also 0 before the first Set, Get still returns null, because
  // histogram_ starts out null.
  std::atomic<uint32_t> generation_{0};
};

// Samples from any integer (saturated to the Sample range) or enum.
template <typename T>
constexpr HistogramBase::Sample HistogramSampleFrom(T value) {
  if constexpr (std::is_enum_v<T>) {
    // Recursing on the underlying type gives enums the same saturation as integers.
    return HistogramSampleFrom(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? 1 : 0;
  } else if constexpr (std::is_integral_v<T>) {
    using Limits = std::numeric_limits<HistogramBase::Sample>;
    // Signed and unsigned values are widened separately, since a negative value compared as
    // unsigned would look huge. UINT64_MAX yields Limits::max(), where a bare cast to a 32-bit int
    // would give -1.
    if constexpr (std::is_signed_v<T>) {
      if (static_cast<intmax_t>(value) < Limits::min())
        return Limits::min();
      if (static_cast<intmax_t>(value) > Limits::max())
        return Limits::max();
    } else {
      if (static_cast<uintmax_t>(value) > static_cast<uintmax_t>(Limits::max()))
        return Limits::max();
    }
    return static_cast<HistogramBase::Sample>(value);
  } else {
    static_assert(std::is_floating_point_v<T>, "histogram samples are integers or enums");
    using Limits = std::numeric_limits<HistogramBase::Sample>;
    // NaN must be handled first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (value != value)  // NaN.
      return 0;
    if (value <= static_cast<T>(Limits::min()))
      return Limits::min();
    // The comparison includes equality because the limit may round up: with a 32-bit Sample,
    // 2147483647 becomes 2147483648 as a float, which the cast could not represent. Values in
    // range are truncated toward zero, so 2.9 gives 2.
    if (value >= static_cast<T>(Limits::max()))
      return Limits::max();
    return static_cast<HistogramBase::Sample>(value);
  }
}

// Compares the text, so equal names in different buffers pass. Runs on cache hits too, but checks
// nothing in builds without DCHECKs.
inline void CheckSameHistogramName(const HistogramBase* histogram, std::string_view name) {
  DCHECK(name == histogram->histogram_name())
      << "a histogram macro call site must always use the same name: "
      << histogram->histogram_name() << " vs. " << name;
}

}  // namespace base::internal

// Looks the call site's histogram up once (per registry) and caches it.
// The name of one call site must never change; a different name is caught
// by a DCHECK (and would otherwise record into the first histogram).
#define STATIC_HISTOGRAM_POINTER_BLOCK(constant_histogram_name, histogram_add_method_invocation, \
                                       histogram_factory_get_invocation)                       \
  do {                                                                                         \
    static ::base::internal::HistogramPointerCache histogram_pointer_cache;                    \
    ::base::HistogramBase* histogram_pointer = histogram_pointer_cache.Get();                  \
    if (!histogram_pointer) {                                                                  \
      histogram_pointer = histogram_factory_get_invocation;                                    \
      histogram_pointer_cache.Set(histogram_pointer);                                          \
    }                                                                                          \
    ::base::internal::CheckSameHistogramName(histogram_pointer, constant_histogram_name);      \
    histogram_pointer->histogram_add_method_invocation;                                        \
  } while (0)

#define INTERNAL_HISTOGRAM_CUSTOM_COUNTS_WITH_FLAG(name, sample, min, max, bucket_count, flag) \
  STATIC_HISTOGRAM_POINTER_BLOCK(                                                             \
      name, Add(::base::internal::HistogramSampleFrom(sample)),                               \
      ::base::Histogram::FactoryGet(name, min, max, bucket_count, flag))

// A boundary of 5 asks for 6 buckets: one for each value 0 to 4 and one for overflow. A boundary
// of 0 or less asks for 2 buckets.
#define INTERNAL_HISTOGRAM_EXACT_LINEAR_WITH_FLAG(name, sample, boundary, flag)                 \
  STATIC_HISTOGRAM_POINTER_BLOCK(                                                              \
      name, Add(::base::internal::HistogramSampleFrom(sample)),                                \
      ::base::LinearHistogram::FactoryGet(                                                     \
          name, 1, ::base::internal::HistogramSampleFrom(boundary),                            \
          static_cast<size_t>(::base::internal::HistogramSampleFrom(boundary) < 1              \
                                  ? 2                                                          \
                                  : ::base::internal::HistogramSampleFrom(boundary) + 1),      \
          flag))

#define INTERNAL_HISTOGRAM_ENUMERATION_WITH_FLAG(name, sample, boundary, flag) \
  INTERNAL_HISTOGRAM_EXACT_LINEAR_WITH_FLAG(name, sample, boundary, flag)

// decltype of an lvalue expression can be a reference, which has no kMaxValue, hence
// remove_cvref_t. kMaxValue is the last valid value, so a kMaxValue of 4 gives the exclusive
// boundary 5.
#define INTERNAL_HISTOGRAM_ENUMERATION_DEDUCE_BOUNDARY(name, sample, flag)                   \
  INTERNAL_HISTOGRAM_ENUMERATION_WITH_FLAG(                                                 \
      name, sample,                                                                         \
      ::base::internal::HistogramSampleFrom(std::remove_cvref_t<decltype(sample)>::kMaxValue) + \
          1,                                                                                \
      flag)

// Picks a macro by argument count: the caller's arguments push the two candidates along and the
// third position wins. With (sample) that is DEDUCE_BOUNDARY, with (sample, boundary) it is
// WITH_FLAG, so callers must list the candidates in that order.
#define INTERNAL_HISTOGRAM_ENUMERATION_GET_MACRO(_1, _2, NAME, ...) NAME

#define INTERNAL_HISTOGRAM_BOOLEAN_WITH_FLAG(name, sample, flag) \
  STATIC_HISTOGRAM_POINTER_BLOCK(name, AddBoolean(sample),       \
                                 ::base::BooleanHistogram::FactoryGet(name, flag))

// The add method and the factory must use the same unit, here milliseconds, or samples would land
// in the wrong buckets.
#define INTERNAL_HISTOGRAM_CUSTOM_TIMES_WITH_FLAG(name, sample, min, max, bucket_count, flag) \
  STATIC_HISTOGRAM_POINTER_BLOCK(name, AddTimeMillisecondsGranularity(sample),              \
                                 ::base::Histogram::FactoryTimeGet(name, min, max,          \
                                                                   bucket_count, flag))

#define INTERNAL_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES_WITH_FLAG(name, sample, min, max,        \
                                                               bucket_count, flag)            \
  STATIC_HISTOGRAM_POINTER_BLOCK(                                                            \
      name, AddTimeMicrosecondsGranularity(sample),                                          \
      ::base::Histogram::FactoryMicrosecondsTimeGet(name, min, max, bucket_count, flag))

#define INTERNAL_HISTOGRAM_SPARSE_WITH_FLAG(name, sample, flag)                         \
  STATIC_HISTOGRAM_POINTER_BLOCK(name, Add(::base::internal::HistogramSampleFrom(sample)), \
                                 ::base::SparseHistogram::FactoryGet(name, flag))

// A scoped timer that records its lifetime into a times histogram of the
// call site. `micros` selects microsecond granularity (1 µs .. 1 s).
#define INTERNAL_SCOPED_HISTOGRAM_TIMER_EXPANDER(name, kind, flag, key) \
  INTERNAL_SCOPED_HISTOGRAM_TIMER_UNIQUE(name, kind, flag, key)

// `key` must arrive already expanded, which the extra EXPANDER level ensures: pasting __COUNTER__
// directly would give two timers in one scope the same class and variable name. The sample is
// recorded on any exit from the scope, early returns included. `name` is used inside a member
// function of a local class, so it cannot refer to a local variable of the enclosing function.
#define INTERNAL_SCOPED_HISTOGRAM_TIMER_UNIQUE(name, kind, flag, key)                         \
  class ScopedHistogramTimer##key {                                                          \
   public:                                                                                   \
    ScopedHistogramTimer##key() : start_(::base::TimeTicks::Now()) {}                        \
    ~ScopedHistogramTimer##key() {                                                           \
      ::base::TimeDelta elapsed = ::base::TimeTicks::Now() - start_;                         \
      INTERNAL_SCOPED_HISTOGRAM_TIMER_RECORD_##kind(name, elapsed, flag);                    \
    }                                                                                        \
                                                                                             \
   private:                                                                                  \
    ::base::TimeTicks start_;                                                                \
  } scoped_histogram_timer_##key

// The suffix of each RECORD macro is the `kind` token pasted above. A scope of 15 s exceeds the
// maximum here and lands in the overflow bucket, while LONG still resolves it.
#define INTERNAL_SCOPED_HISTOGRAM_TIMER_RECORD_MILLIS(name, elapsed, flag)                 \
  INTERNAL_HISTOGRAM_CUSTOM_TIMES_WITH_FLAG(name, elapsed, ::base::Milliseconds(1),        \
                                            ::base::Seconds(10), 50, flag)
#define INTERNAL_SCOPED_HISTOGRAM_TIMER_RECORD_LONG(name, elapsed, flag)                   \
  INTERNAL_HISTOGRAM_CUSTOM_TIMES_WITH_FLAG(name, elapsed, ::base::Milliseconds(1),        \
                                            ::base::Hours(1), 100, flag)
#define INTERNAL_SCOPED_HISTOGRAM_TIMER_RECORD_MICROS(name, elapsed, flag)                 \
  INTERNAL_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES_WITH_FLAG(                                 \
      name, elapsed, ::base::Microseconds(1), ::base::Seconds(1), 50, flag)

#endif  // BASE_METRICS_HISTOGRAM_MACROS_INTERNAL_H_
