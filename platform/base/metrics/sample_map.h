/*
 * Declares sample storage that keeps one map entry per distinct value, so memory follows the
 * number of different values seen, not their range.
 */
#ifndef BASE_METRICS_SAMPLE_MAP_H_
#define BASE_METRICS_SAMPLE_MAP_H_

#include <stdint.h>

#include <map>
#include <memory>
#include "base/synchronization/lock.h"

#include "base/base_export.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"

namespace base {

// Samples kept per exact value (bucket [value, value + 1)), for sparse
// histograms. Thread-safe.
class BASE_EXPORT SampleMap : public HistogramSamples {
 public:
  explicit SampleMap(uint64_t id = 0);
  ~SampleMap() override;

  void Accumulate(HistogramBase::Sample value, HistogramBase::Count count) override;
  HistogramBase::Count GetCount(HistogramBase::Sample value) const override;
  HistogramBase::Count TotalCount() const override;
  std::unique_ptr<SampleCountIterator> Iterator() const override;

 protected:
  bool AddSubtractImpl(SampleCountIterator* iter, Operator op) override;

 private:
  // Guards counts_; mutable so that the const readers can lock it.
  mutable Lock lock_;
  // Sorted by value, which gives iteration its order; a missing entry means a count of zero.
  std::map<HistogramBase::Sample, HistogramBase::Count> counts_;
};

}  // namespace base

#endif  // BASE_METRICS_SAMPLE_MAP_H_
