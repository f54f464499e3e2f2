/*
 * Declares the observer that gathers drawn surfaces per aggregation and hands its client a frame
 * interval. Callers open and close an aggregation through ScopedAggregate, since the start and end
 * methods are private; notices outside one are ignored. Frame indices carry over from one
 * aggregation to the next to tell new frames from repeated ones.
 */
#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_FRAME_RATE_DECIDER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_FRAME_RATE_DECIDER_H_

#include <stdint.h>

#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "base/time/time.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/surface_observer.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram-shared.h"
#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/surfaces/surface_id.h"

namespace zell {

class SurfaceManager;

// Picks the display's preferred frame interval from the frame sinks drawn
// in each aggregation. A higher frame rate applies at once; a lower one only
// after the same answer came min_frames_to_toggle_interval + 1 times in a
// row. Display compositor thread only.
class ZELL_SERVICE_EXPORT FrameRateDecider : public SurfaceObserver {
 public:
  class Client {
   public:
    virtual ~Client() = default;
    // Zero: no preference.
    virtual void SetPreferredFrameInterval(base::TimeDelta interval) = 0;
    // TimeDelta::Max() means the sink has no limit. type may be null: the decider passes null when
    // it needs the interval alone.
    virtual base::TimeDelta GetPreferredFrameIntervalForFrameSinkId(
        const FrameSinkId& id,
        wirram::CompositorFrameSinkType* type) = 0;
  };

  // Collects the will-be-drawn notices of one aggregation.
  class ZELL_SERVICE_EXPORT ScopedAggregate {
   public:
    explicit ScopedAggregate(FrameRateDecider* decider);
    ScopedAggregate(const ScopedAggregate&) = delete;
    ScopedAggregate& operator=(const ScopedAggregate&) = delete;
    ~ScopedAggregate();

   private:
    // Must outlive the scope, whose destructor calls into it.
    FrameRateDecider* const decider_;
  };

  FrameRateDecider(SurfaceManager* surface_manager,
                   Client* client,
                   bool refresh_rate_switching,
                   bool frame_rate_settable);
  FrameRateDecider(const FrameRateDecider&) = delete;
  FrameRateDecider& operator=(const FrameRateDecider&) = delete;
  ~FrameRateDecider() override;

  // Recomputes at once from the sinks of the last aggregation.
  void SetSupportedFrameIntervals(std::vector<base::TimeDelta> supported_intervals);
  bool multiple_refresh_rates_supported() const;
  bool frame_rate_settable() const { return frame_rate_settable_; }

  // SurfaceObserver:
  void OnSurfaceWillBeDrawn(Surface* surface) override;

 private:
  void StartAggregation();
  void EndAggregation();
  void UpdatePreferredFrameIntervalIfNeeded();
  void SetPreferredInterval(base::TimeDelta interval);
  bool ShouldToggleFrameInterval(int num_video_sinks, int num_unlimited_sinks) const;

  bool inside_surface_aggregation_ = false;
  base::flat_map<SurfaceId, uint64_t> frame_index_by_surface_;
  base::flat_set<FrameSinkId> frame_sinks_updated_;
  base::flat_set<FrameSinkId> frame_sinks_drawn_;
  // Indices of the aggregation before; a differing or absent entry marks the sink as updated.
  base::flat_map<SurfaceId, uint64_t> previous_frame_index_by_surface_;
  std::vector<base::TimeDelta> supported_intervals_{base::Microseconds(16666)};
  // Consecutive repeats of last_computed_interval_. Aggregations that stop early for lack of
  // updated sinks leave it alone.
  uint64_t num_frames_same_interval_ = 0;
  base::TimeDelta last_computed_interval_;
  // Last value sent to the client; zero until the first one.
  base::TimeDelta current_preferred_interval_;
  const uint64_t min_frames_to_toggle_interval_ = 6;
  // Used in place of Max for an updated sink without a limit, so that it can take part in the
  // minimum.
  const base::TimeDelta interval_for_unlimited_sinks_ = base::Microseconds(41666);
  SurfaceManager* const surface_manager_;
  Client* const client_;
  const bool refresh_rate_switching_;
  const bool frame_rate_settable_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_FRAME_RATE_DECIDER_H_
