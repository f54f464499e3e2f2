/*
 * Filters histograms by flags, takes the delta of each one that passes and forwards it to the
 * flattener unless it is empty.
 */
#include "base/metrics/histogram_snapshot_manager.h"

#include <memory>

#include "base/check.h"
#include "base/metrics/histogram_flattener.h"
#include "base/metrics/histogram_samples.h"

namespace base {

HistogramSnapshotManager::HistogramSnapshotManager(HistogramFlattener* histogram_flattener)
    : histogram_flattener_(histogram_flattener) {
  CHECK(histogram_flattener_);
}

HistogramSnapshotManager::~HistogramSnapshotManager() = default;

void HistogramSnapshotManager::PrepareDeltas(const std::vector<HistogramBase*>& histograms,
                                             int32_t flags_to_set,
                                             int32_t required_flags) {
  for (HistogramBase* histogram : histograms) {
    // Flags are set before the test, so they count towards required_flags and stay set on
    // histograms that are then skipped.
    if (flags_to_set)
      histogram->SetFlags(flags_to_set);
    if (histogram->HasFlags(required_flags))
      PrepareDelta(histogram);
  }
}

void HistogramSnapshotManager::PrepareDelta(HistogramBase* histogram) {
  CHECK(histogram);
  std::unique_ptr<HistogramSamples> delta = histogram->SnapshotDelta();
  // A zero count with a nonzero sum is still forwarded.
  if (delta->TotalCount() == 0 && delta->sum() == 0)
    return;
  // The delta is destroyed on return, so the flattener must not keep a reference to it.
  histogram_flattener_->RecordDelta(*histogram, *delta);
}

}  // namespace base
