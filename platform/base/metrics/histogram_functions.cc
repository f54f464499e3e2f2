/*
 * Records one sample per call into a histogram found by name, creating it on first use. The
 * helpers with fixed ranges forward to a few general ones, which call a factory with
 * kUmaTargetedHistogramFlag and add the sample to what it returns. The first call for a name
 * settles type and layout; a later call with other arguments still records, but into the existing
 * buckets.
 */
#include "base/metrics/histogram_functions.h"

#include "base/metrics/sparse_histogram.h"

namespace base {

void UmaHistogramBoolean(std::string_view name, bool sample) {
  BooleanHistogram::FactoryGet(name, HistogramBase::kUmaTargetedHistogramFlag)->AddBoolean(sample);
}

void UmaHistogramExactLinear(std::string_view name, int sample, int exclusive_max) {
  // Boundaries below 1 would leave no value bucket; they become 1.
  const int max = exclusive_max < 1 ? 1 : exclusive_max;
  // The cast comes before the + 1, so the largest int does not overflow. A max of 1 asks for 2
  // buckets between equal bounds, which the factory repairs to maximum 2 and 3 buckets.
  LinearHistogram::FactoryGet(name, 1, max, static_cast<size_t>(max) + 1,
                              HistogramBase::kUmaTargetedHistogramFlag)
      ->Add(sample);
}

// The exclusive maximum is 101 so that 100 gets its own bucket and only larger values overflow.
void UmaHistogramPercentage(std::string_view name, int percent) {
  UmaHistogramExactLinear(name, percent, 101);
}

void UmaHistogramPercentageObsoleteDoNotUse(std::string_view name, int percent) {
  UmaHistogramExactLinear(name, percent, 101);
}

void UmaHistogramCustomCounts(std::string_view name,
                              int sample,
                              int min,
                              int exclusive_max,
                              size_t buckets) {
  // Samples of exclusive_max and above are still counted, in the overflow bucket.
  Histogram::FactoryGet(name, min, exclusive_max, buckets,
                        HistogramBase::kUmaTargetedHistogramFlag)
      ->Add(sample);
}

void UmaHistogramCounts100(std::string_view name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 100, 50);
}

void UmaHistogramCounts1000(std::string_view name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 1000, 50);
}

void UmaHistogramCounts10000(std::string_view name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 10000, 50);
}

void UmaHistogramCounts100000(std::string_view name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 100000, 50);
}

void UmaHistogramCounts1M(std::string_view name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 1000000, 50);
}

void UmaHistogramCounts10M(std::string_view name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 10000000, 50);
}

void UmaHistogramCustomTimes(std::string_view name,
                             TimeDelta sample,
                             TimeDelta min,
                             TimeDelta max,
                             size_t buckets) {
  // Bounds and sample must use the same unit, here milliseconds, because the histogram stores
  // plain integers.
  Histogram::FactoryTimeGet(name, min, max, buckets, HistogramBase::kUmaTargetedHistogramFlag)
      ->AddTimeMillisecondsGranularity(sample);
}

void UmaHistogramTimes(std::string_view name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, Milliseconds(1), Seconds(10), 50);
}

// Times below 10 ms share the underflow bucket.
void UmaHistogramMediumTimes(std::string_view name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, Milliseconds(10), Minutes(3), 50);
}

void UmaHistogramLongTimes(std::string_view name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, Milliseconds(1), Hours(1), 50);
}

// Differs from UmaHistogramLongTimes only in bucket count, so using both with one name is reported
// as a mismatch.
void UmaHistogramLongTimes100(std::string_view name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, Milliseconds(1), Hours(1), 100);
}

void UmaHistogramCustomMicrosecondsTimes(std::string_view name,
                                         TimeDelta sample,
                                         TimeDelta min,
                                         TimeDelta max,
                                         size_t buckets) {
  Histogram::FactoryMicrosecondsTimeGet(name, min, max, buckets,
                                        HistogramBase::kUmaTargetedHistogramFlag)
      ->AddTimeMicrosecondsGranularity(sample);
}

// The upper bound becomes 10,000,000 as a sample, well within int32_t.
void UmaHistogramMicrosecondsTimes(std::string_view name, TimeDelta sample) {
  UmaHistogramCustomMicrosecondsTimes(name, sample, Microseconds(1), Seconds(10), 50);
}

// Anything below 1000 falls into the single underflow bucket.
void UmaHistogramMemoryKB(std::string_view name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1000, 500000, 50);
}

void UmaHistogramMemoryMB(std::string_view name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 1000, 50);
}

void UmaHistogramMemoryLargeMB(std::string_view name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 64000, 100);
}

// Takes no range or bucket count, so there is no layout for callers to agree on.
void UmaHistogramSparse(std::string_view name, int sample) {
  SparseHistogram::FactoryGet(name, HistogramBase::kUmaTargetedHistogramFlag)->Add(sample);
}

}  // namespace base
