/*
 * Declares fixed-size sample storage whose bucket layout is borrowed and whose counts are owned.
 */
#ifndef BASE_METRICS_SAMPLE_VECTOR_H_
#define BASE_METRICS_SAMPLE_VECTOR_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <memory>
#include <vector>

#include "base/base_export.h"
#include "base/metrics/bucket_ranges.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"

namespace base {

// Samples counted in the buckets of a BucketRanges, one atomic count per
// bucket. The ranges must outlive the vector.
class BASE_EXPORT SampleVector : public HistogramSamples {
 public:
  SampleVector(uint64_t id, const BucketRanges* bucket_ranges);
  explicit SampleVector(const BucketRanges* bucket_ranges) : SampleVector(0, bucket_ranges) {}
  ~SampleVector() override;

  void Accumulate(HistogramBase::Sample value, HistogramBase::Count count) override;
  HistogramBase::Count GetCount(HistogramBase::Sample value) const override;
  HistogramBase::Count TotalCount() const override;
  std::unique_ptr<SampleCountIterator> Iterator() const override;

  // Takes a bucket number and CHECKs it against bucket_count(), whereas GetCount() takes a sample
  // value and looks up its bucket first.
  HistogramBase::Count GetCountAtIndex(size_t bucket_index) const;
  const BucketRanges* bucket_ranges() const { return bucket_ranges_; }

 protected:
  bool AddSubtractImpl(SampleCountIterator* iter, Operator op) override;

 private:
  // Not owned. The pointer is fixed at construction because counts_ is sized from it; another
  // layout would need another array.
  const BucketRanges* const bucket_ranges_;
  // Holds bucket_count() entries, where entry i counts the samples from range(i) up to, but not
  // including, range(i + 1).
  std::unique_ptr<HistogramBase::AtomicCount[]> counts_;
};


}  // namespace base

#endif  // BASE_METRICS_SAMPLE_VECTOR_H_
