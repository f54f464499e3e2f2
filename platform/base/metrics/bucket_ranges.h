#ifndef BASE_METRICS_BUCKET_RANGES_H_
#define BASE_METRICS_BUCKET_RANGES_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/base_export.h"
#include "base/metrics/histogram_base.h"

namespace base {

// The boundaries of a histogram's buckets: bucket i holds the samples in
// [range(i), range(i + 1)). range(0) is 0 (or the smallest custom boundary)
// and the last range is HistogramBase::kSampleType_MAX, so the last bucket
// is the overflow bucket.
class BASE_EXPORT BucketRanges {
 public:
  using Ranges = std::vector<HistogramBase::Sample>;

  explicit BucketRanges(size_t num_ranges);
  BucketRanges(const BucketRanges&) = delete;
  BucketRanges& operator=(const BucketRanges&) = delete;
  ~BucketRanges();

  size_t size() const { return ranges_.size(); }
  size_t bucket_count() const { return ranges_.size() - 1; }
  HistogramBase::Sample range(size_t i) const { return ranges_[i]; }
  void set_range(size_t i, HistogramBase::Sample value);
  const Ranges& ranges() const { return ranges_; }

  // Index of the bucket that holds `value`. Values below range(0) go to
  // bucket 0, values at or above the last range to the last bucket.
  size_t BucketIndex(HistogramBase::Sample value) const;

  // A checksum over the boundaries, so two layouts can be compared quickly.
  uint32_t checksum() const { return checksum_; }
  void ResetChecksum();
  uint32_t CalculateChecksum() const;
  bool HasValidChecksum() const { return checksum_ == CalculateChecksum(); }

  bool Equals(const BucketRanges* other) const;

 private:
  Ranges ranges_;
  uint32_t checksum_ = 0;
};

}  // namespace base

#endif  // BASE_METRICS_BUCKET_RANGES_H_
