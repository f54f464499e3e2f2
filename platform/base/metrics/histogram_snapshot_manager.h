#ifndef BASE_METRICS_HISTOGRAM_SNAPSHOT_MANAGER_H_
#define BASE_METRICS_HISTOGRAM_SNAPSHOT_MANAGER_H_

#include <stdint.h>

#include <vector>

#include "base/base_export.h"
#include "base/metrics/histogram_base.h"

namespace base {

class HistogramFlattener;

// Takes the deltas of histograms and hands the non-empty ones to a
// flattener. The flattener must outlive the manager.
class BASE_EXPORT HistogramSnapshotManager {
 public:
  explicit HistogramSnapshotManager(HistogramFlattener* histogram_flattener);
  HistogramSnapshotManager(const HistogramSnapshotManager&) = delete;
  HistogramSnapshotManager& operator=(const HistogramSnapshotManager&) = delete;
  virtual ~HistogramSnapshotManager();

  // For each histogram: adds `flags_to_set`, and when it then has every
  // flag of `required_flags`, calls PrepareDelta on it.
  void PrepareDeltas(const std::vector<HistogramBase*>& histograms,
                     int32_t flags_to_set,
                     int32_t required_flags);

  // Takes the histogram's delta and, when it holds any sample, calls the
  // flattener's RecordDelta with it.
  void PrepareDelta(HistogramBase* histogram);

 private:
  HistogramFlattener* const histogram_flattener_;
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_SNAPSHOT_MANAGER_H_
