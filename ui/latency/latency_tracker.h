#ifndef UI_LATENCY_LATENCY_TRACKER_H_
#define UI_LATENCY_LATENCY_TRACKER_H_

#include <stdint.h>

#include <vector>

#include "base/time/time.h"
#include "ui/latency/latency_info.h"
#include "ui/latency/ui_latency_export.h"

namespace ui {

// Turns the latency records of each completed swap into input-latency
// histograms, scroll-jank statistics and URL-keyed metrics entries. Owned by
// an output device and used on its thread.
class UI_LATENCY_EXPORT LatencyTracker {
 public:
  LatencyTracker();
  LatencyTracker(const LatencyTracker&) = delete;
  LatencyTracker& operator=(const LatencyTracker&) = delete;
  ~LatencyTracker();

  // Reports the records of one swap, in trace id order. Records without a
  // swap end, without the begin component or of an unknown source are
  // skipped; one without a swap begin ends the list.
  void OnGpuSwapBuffersCompleted(std::vector<LatencyInfo> latency_info,
                                 bool top_controls_visible_height_changed);

 private:
  enum class ScrollType { kScrollBegin, kScrollUpdate, kScrollInertial };
  enum class Modality { kWheel, kTouch, kScrollbar };

  void ReportLatencyHistograms(base::TimeTicks swap_begin,
                               base::TimeTicks swap_end,
                               const LatencyInfo& latency,
                               bool top_controls_visible_height_changed);
  void ReportScrollStageHistograms(base::TimeTicks swap_begin,
                                   base::TimeTicks swap_end,
                                   base::TimeTicks event_time,
                                   const LatencyInfo& latency,
                                   ScrollType scroll_type,
                                   Modality modality);
  void ReportScrollUkmEntry(base::TimeTicks swap_begin,
                            base::TimeTicks event_time,
                            base::TimeTicks handled_time,
                            bool is_main_thread,
                            const LatencyInfo& latency,
                            ScrollType scroll_type,
                            Modality modality);
  void UpdateScrollJankState(base::TimeTicks event_time, base::TimeTicks swap_end, bool first);

  int32_t update_count_ = 0;
  int32_t janky_count_ = 0;
  bool previous_marked_janky_ = false;
  base::TimeDelta previous_duration_;
  base::TimeDelta total_duration_;
  base::TimeDelta janky_duration_;
};

}  // namespace ui

#endif  // UI_LATENCY_LATENCY_TRACKER_H_
