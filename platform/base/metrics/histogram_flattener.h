#ifndef BASE_METRICS_HISTOGRAM_FLATTENER_H_
#define BASE_METRICS_HISTOGRAM_FLATTENER_H_

#include "base/base_export.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"

namespace base {

// Receives histogram deltas from a HistogramSnapshotManager, typically to
// write them into a log.
class BASE_EXPORT HistogramFlattener {
 public:
  HistogramFlattener(const HistogramFlattener&) = delete;
  HistogramFlattener& operator=(const HistogramFlattener&) = delete;
  virtual ~HistogramFlattener() = default;

  // Called once per histogram with new samples; `snapshot` holds only the
  // samples not reported before.
  virtual void RecordDelta(const HistogramBase& histogram, const HistogramSamples& snapshot) = 0;

 protected:
  HistogramFlattener() = default;
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_FLATTENER_H_
