#ifndef BASE_METRICS_SPARSE_HISTOGRAM_H_
#define BASE_METRICS_SPARSE_HISTOGRAM_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string_view>

#include "base/base_export.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/sample_map.h"
#include "base/synchronization/lock.h"

namespace base {

// A histogram that counts each exact value in its own bucket
// [value, value + 1), for values spread thinly over a large range (hashes,
// error codes). Every value is a valid sample, negative ones included.
class BASE_EXPORT SparseHistogram : public HistogramBase {
 public:
  // Returns the histogram registered under `name`, creating it when there is
  // none; an existing histogram of another type is returned as it is (and
  // reported with DLOG(ERROR)).
  static HistogramBase* FactoryGet(std::string_view name, int32_t flags);

  ~SparseHistogram() override;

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

 private:
  explicit SparseHistogram(std::string_view name);

  std::unique_ptr<SampleMap> CopySamples() const;

  SampleMap samples_;
  mutable Lock snapshot_lock_;
  SampleMap logged_samples_;
};

}  // namespace base

#endif  // BASE_METRICS_SPARSE_HISTOGRAM_H_
