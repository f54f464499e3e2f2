#ifndef BASE_METRICS_STATISTICS_RECORDER_H_
#define BASE_METRICS_STATISTICS_RECORDER_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/base_export.h"
#include "base/metrics/histogram_base.h"

namespace base {

class HistogramSnapshotManager;

// The process-wide registry of histograms, keyed by name. All functions are
// static and thread-safe. Histograms are never destroyed: a histogram stays
// valid for the life of the process, even after the temporary registry that
// held it is gone.
class BASE_EXPORT StatisticsRecorder {
 public:
  using Histograms = std::vector<HistogramBase*>;

  StatisticsRecorder(const StatisticsRecorder&) = delete;
  StatisticsRecorder& operator=(const StatisticsRecorder&) = delete;
  // Ends a temporary registry and brings back the one it replaced.
  ~StatisticsRecorder();

  // Replaces the current registry with an empty one until the returned
  // object is destroyed. Histogram macros notice the switch and look their
  // histogram up again in the new registry.
  [[nodiscard]] static std::unique_ptr<StatisticsRecorder> CreateTemporaryForTesting();

  // Registers `histogram` (taking ownership), or deletes it and returns the
  // histogram already registered under its name.
  static HistogramBase* RegisterOrDeleteDuplicate(HistogramBase* histogram);

  static HistogramBase* FindHistogram(std::string_view name);

  // Every registered histogram, sorted by name. `include_persistent` false
  // leaves out histograms flagged kIsPersistent.
  static Histograms GetHistograms(bool include_persistent = true);
  // The histograms whose names start with `prefix`, sorted by name.
  static Histograms GetSnapshot(std::string_view prefix);
  // The histograms of `histograms` whose names contain `query`.
  static Histograms WithName(Histograms histograms,
                             std::string_view query,
                             bool case_sensitive = true);
  static Histograms Sort(Histograms histograms);
  static size_t GetHistogramCount();

  // Hands the delta of every histogram that has all `required_flags` (after
  // adding `flags_to_set` to it) to `snapshot_manager`, on this thread,
  // before returning. Histograms without new samples are skipped.
  static void PrepareDeltas(bool include_persistent,
                            int32_t flags_to_set,
                            int32_t required_flags,
                            HistogramSnapshotManager* snapshot_manager);

  // Changes whenever a temporary registry starts or ends.
  static uint32_t generation();

  // Drops `name` from the registry; the histogram object itself stays valid.
  static void ForgetHistogramForTesting(std::string_view name);

 private:
  StatisticsRecorder();

  std::map<std::string_view, HistogramBase*, std::less<>> histograms_;
  StatisticsRecorder* previous_ = nullptr;
};

}  // namespace base

#endif  // BASE_METRICS_STATISTICS_RECORDER_H_
