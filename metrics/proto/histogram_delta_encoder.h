#ifndef METRICS_PROTO_HISTOGRAM_DELTA_ENCODER_H_
#define METRICS_PROTO_HISTOGRAM_DELTA_ENCODER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/metrics/histogram_flattener.h"
#include "base/metrics/histogram_snapshot_manager.h"
#include "base/synchronization/lock_impl.h"
#include "metrics/proto/ostrel_user_metrics_extension.pb.h"

namespace metrics {

// Appends one histogram event for `samples` to `log`'s histogram events:
// the hash of `name`, the sum when it is not 0, and one bucket per
// non-empty bucket of the samples. Fields a reader can restore are left
// out: a count of 1 (the default); a max equal to the next bucket's min
// (restored from it); otherwise a min equal to max - 1.
void EncodeHistogramDelta(const std::string& name,
                          const base::HistogramSamples& samples,
                          OstrelUserMetricsExtension* log);

// Collects the new samples of every histogram reported in the metrics logs
// and serializes them as a log that holds only histogram events. The log,
// its events and their buckets are reused from one collection to the next.
class HistogramDeltaCollector final : public base::HistogramFlattener {
 public:
  HistogramDeltaCollector();
  ~HistogramDeltaCollector() override;

  // Fills `out` with the serialized log of the deltas since the previous
  // collection (empty when there are none) and returns true. Returns false
  // with `out` empty when another call is collecting at the moment (it
  // does not wait) or when serialization fails.
  bool SerializeDeltas(std::vector<uint8_t>* out);

  // base::HistogramFlattener:
  void RecordDelta(const base::HistogramBase& histogram,
                   const base::HistogramSamples& snapshot) override;

 private:
  friend class HistogramDeltaCollectorTest;

  base::HistogramSnapshotManager snapshot_manager_;
  OstrelUserMetricsExtension log_;
  base::internal::LockImpl lock_;
};

// The process's collector, created on first use and never destroyed.
HistogramDeltaCollector* GetHistogramDeltaCollector();

}  // namespace metrics

#endif  // METRICS_PROTO_HISTOGRAM_DELTA_ENCODER_H_
