#ifndef BASE_METRICS_HISTOGRAM_H_
#define BASE_METRICS_HISTOGRAM_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/base_export.h"
#include "base/metrics/bucket_ranges.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/metrics/sample_vector.h"
#include "base/synchronization/lock.h"

namespace base {

class TimeDelta;

// A histogram with exponentially growing buckets. Bucket 0 is the underflow
// bucket [0, minimum), the last bucket the overflow bucket
// [maximum, kSampleType_MAX]; in between the boundaries grow geometrically
// from `minimum` to `maximum`, and every bucket is at least one value wide.
// Negative samples land in the underflow bucket.
//
// Construction arguments are repaired, never refused (see
// InspectConstructionArguments). A second FactoryGet for an existing name
// returns the existing histogram whatever the arguments; a different type
// or range is reported with DLOG(ERROR) and the flags asked for are added.
class BASE_EXPORT Histogram : public HistogramBase {
 public:
  // Most buckets a bucketed histogram may have.
  static constexpr size_t kBucketCount_MAX = 16384;

  static HistogramBase* FactoryGet(std::string_view name,
                                   Sample minimum,
                                   Sample maximum,
                                   size_t bucket_count,
                                   int32_t flags);
  // Time ranges in whole milliseconds.
  static HistogramBase* FactoryTimeGet(std::string_view name,
                                       TimeDelta minimum,
                                       TimeDelta maximum,
                                       size_t bucket_count,
                                       int32_t flags);
  // Time ranges in whole microseconds.
  static HistogramBase* FactoryMicrosecondsTimeGet(std::string_view name,
                                                   TimeDelta minimum,
                                                   TimeDelta maximum,
                                                   size_t bucket_count,
                                                   int32_t flags);

  // Fills `ranges` (bucket_count + 1 entries) with the exponential layout
  // for already repaired arguments.
  static void InitializeBucketRanges(Sample minimum, Sample maximum, BucketRanges* ranges);

  // Repairs construction arguments so that a valid layout exists:
  //   minimum < 1 becomes 1; maximum >= kSampleType_MAX becomes
  //   kSampleType_MAX - 1; maximum <= minimum becomes minimum + 1;
  //   bucket_count is clamped into [3, min(kBucketCount_MAX, maximum - minimum + 2)].
  // Returns false when anything had to change.
  static bool InspectConstructionArguments(std::string_view name,
                                           Sample* minimum,
                                           Sample* maximum,
                                           size_t* bucket_count);

  ~Histogram() override;

  Sample declared_min() const { return declared_min_; }
  Sample declared_max() const { return declared_max_; }
  size_t bucket_count() const { return bucket_ranges_->bucket_count(); }
  const BucketRanges* bucket_ranges() const { return bucket_ranges_.get(); }
  Sample ranges(size_t i) const { return bucket_ranges_->range(i); }

  // HistogramBase:
  HistogramType GetHistogramType() const override;
  bool HasConstructionArguments(Sample expected_minimum,
                                Sample expected_maximum,
                                size_t expected_bucket_count) const override;
  void Add(Sample value) override;
  void AddCount(Sample value, int count) override;
  void AddSamples(const HistogramSamples& other) override;
  std::unique_ptr<HistogramSamples> SnapshotSamples() const override;
  std::unique_ptr<HistogramSamples> SnapshotDelta() override;
  std::unique_ptr<HistogramSamples> SnapshotUnloggedSamples() const override;

 protected:
  Histogram(std::string_view name,
            Sample minimum,
            Sample maximum,
            std::unique_ptr<BucketRanges> ranges);

  // Builds (or finds) a histogram of `type`; `make` creates a new one from
  // the repaired arguments.
  template <typename MakeFn>
  static HistogramBase* FactoryGetInternal(std::string_view name,
                                           HistogramType type,
                                           Sample minimum,
                                           Sample maximum,
                                           size_t bucket_count,
                                           int32_t flags,
                                           MakeFn make);

 private:
  std::unique_ptr<SampleVector> CopySamples() const;

  const Sample declared_min_;
  const Sample declared_max_;
  const std::unique_ptr<BucketRanges> bucket_ranges_;
  // Every sample ever added.
  std::unique_ptr<SampleVector> samples_;
  // The part of `samples_` that deltas have already reported.
  mutable Lock snapshot_lock_;
  std::unique_ptr<SampleVector> logged_samples_;
};

// Equal-width buckets between minimum and maximum, plus the underflow and
// overflow buckets. An "exact linear" histogram of exclusive maximum N is
// FactoryGet(name, 1, N, N + 1): one bucket per value 0 .. N - 1 and an
// overflow bucket for N and above.
class BASE_EXPORT LinearHistogram : public Histogram {
 public:
  static HistogramBase* FactoryGet(std::string_view name,
                                   Sample minimum,
                                   Sample maximum,
                                   size_t bucket_count,
                                   int32_t flags);
  static HistogramBase* FactoryTimeGet(std::string_view name,
                                       TimeDelta minimum,
                                       TimeDelta maximum,
                                       size_t bucket_count,
                                       int32_t flags);

  static void InitializeBucketRanges(Sample minimum, Sample maximum, BucketRanges* ranges);

  HistogramType GetHistogramType() const override;

 protected:
  using Histogram::Histogram;
};

// A linear histogram with the buckets 0 (false), 1 (true) and overflow.
class BASE_EXPORT BooleanHistogram : public LinearHistogram {
 public:
  static HistogramBase* FactoryGet(std::string_view name, int32_t flags);

  HistogramType GetHistogramType() const override;

 private:
  using LinearHistogram::LinearHistogram;
};

// Buckets with caller-given boundaries. Each boundary starts a bucket; 0 is
// always a boundary and kSampleType_MAX always ends the last bucket.
// Negative boundaries and boundaries of kSampleType_MAX are dropped,
// duplicates merged.
class BASE_EXPORT CustomHistogram : public Histogram {
 public:
  static HistogramBase* FactoryGet(std::string_view name,
                                   const std::vector<Sample>& custom_ranges,
                                   int32_t flags);

  // Boundaries for an enumeration of `values`: each value and value + 1.
  static std::vector<Sample> ArrayToCustomEnumRanges(const std::vector<Sample>& values);

  HistogramType GetHistogramType() const override;
  bool HasConstructionArguments(Sample expected_minimum,
                                Sample expected_maximum,
                                size_t expected_bucket_count) const override;

 private:
  using Histogram::Histogram;
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_H_
