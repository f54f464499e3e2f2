/*
 * Holds what histograms share whatever their bucket layout: name, hash, atomic flags and
 * conversions that turn times and scaled values into samples. The conversions end in the virtual
 * Add or AddCount, and ToString reads through the virtual SnapshotSamples, so subclasses supply
 * the storage.
 */
#include "base/metrics/histogram_base.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "base/metrics/histogram_samples.h"
#include "base/metrics/metrics_hashes.h"
#include "base/time/time.h"

namespace base {

namespace {

HistogramBase::Sample SaturateToSample(int64_t value) {
  if (value > HistogramBase::kSampleType_MAX)
    return HistogramBase::kSampleType_MAX;
  if (value < std::numeric_limits<HistogramBase::Sample>::min())
    return std::numeric_limits<HistogramBase::Sample>::min();
  return static_cast<HistogramBase::Sample>(value);
}

}  // namespace

std::string HistogramTypeToString(HistogramType type) {
  switch (type) {
    case HISTOGRAM:
      return "HISTOGRAM";
    case LINEAR_HISTOGRAM:
      return "LINEAR_HISTOGRAM";
    case BOOLEAN_HISTOGRAM:
      return "BOOLEAN_HISTOGRAM";
    case CUSTOM_HISTOGRAM:
      return "CUSTOM_HISTOGRAM";
    case SPARSE_HISTOGRAM:
      return "SPARSE_HISTOGRAM";
    case DUMMY_HISTOGRAM:
      return "DUMMY_HISTOGRAM";
  }
  // Reached only for a value outside the enumerators.
  return "UNKNOWN";
}

// The hash is taken from the member name_, so name_ must stay declared before name_hash_.
HistogramBase::HistogramBase(std::string_view name) : name_(name), name_hash_(HashMetricName(name_)) {}

HistogramBase::~HistogramBase() = default;

void HistogramBase::SetFlags(int32_t flags) {
  flags_.fetch_or(flags, std::memory_order_relaxed);
}

// kUmaStabilityHistogramFlag contains the kUmaTargetedHistogramFlag bit, so clearing the former
// clears both.
void HistogramBase::ClearFlags(int32_t flags) {
  flags_.fetch_and(~flags, std::memory_order_relaxed);
}

void HistogramBase::AddTimeMillisecondsGranularity(const TimeDelta& time) {
  Add(SaturateToSample(time.InMilliseconds()));
}

void HistogramBase::AddTimeMicrosecondsGranularity(const TimeDelta& time) {
  Add(SaturateToSample(time.InMicroseconds()));
}

void HistogramBase::AddScaled(Sample value, int count, int scale) {
  if (count <= 0 || scale <= 0)
    return;
  // Integer division drops the remainder: 1999 with scale 1000 is recorded as 1.
  AddCount(SaturateToSample(static_cast<int64_t>(value) / scale), count);
}

std::string HistogramBase::ToString() const {
  // One snapshot serves both count and mean, so they agree even while samples arrive.
  std::unique_ptr<HistogramSamples> samples = SnapshotSamples();
  std::ostringstream out;
  out << "Histogram: " << name_ << " recorded " << samples->TotalCount() << " samples";
  if (samples->TotalCount() > 0)
    out << ", mean = " << samples->GetMean();
  return out.str();
}

}  // namespace base
