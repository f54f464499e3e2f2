/*
 * Turns the surfaces drawn in one aggregation into a preferred frame interval for the client.
 * Between the start and end of a ScopedAggregate, OnSurfaceWillBeDrawn notes which sinks were
 * drawn and which brought a new frame; closing the scope runs the decision. Drawn sinks settle
 * whether a preference is warranted, updated sinks settle its value. Both sets survive until the
 * next aggregation starts, so newly supported intervals are judged against the last frame.
 */
#include "components/zell/service/display/frame_rate_decider.h"

#include <algorithm>
#include <utility>

#include "base/trace_event/trace_event.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"

namespace zell {

namespace {

// Infinite values are compared exactly. Finite ones match within 500 us: 33000 and 33333 count as
// the same rate, 16666 and 8333 do not.
bool AreAlmostEqual(base::TimeDelta a, base::TimeDelta b) {
  if (a.is_inf() || b.is_inf())
    return a == b;
  return (a - b).magnitude() < base::Microseconds(500);
}

}  // namespace

FrameRateDecider::ScopedAggregate::ScopedAggregate(FrameRateDecider* decider)
    : decider_(decider) {
  decider_->StartAggregation();
}

FrameRateDecider::ScopedAggregate::~ScopedAggregate() {
  decider_->EndAggregation();
}

FrameRateDecider::FrameRateDecider(SurfaceManager* surface_manager,
                                   Client* client,
                                   bool refresh_rate_switching,
                                   bool frame_rate_settable)
    : surface_manager_(surface_manager),
      client_(client),
      refresh_rate_switching_(refresh_rate_switching),
      frame_rate_settable_(frame_rate_settable) {
  // The destructor unregisters through the same pointer, so the manager must outlive the decider.
  surface_manager_->AddObserver(this);
}

FrameRateDecider::~FrameRateDecider() {
  surface_manager_->RemoveObserver(this);
}

void FrameRateDecider::SetSupportedFrameIntervals(
    std::vector<base::TimeDelta> supported_intervals) {
  supported_intervals_ = std::move(supported_intervals);
  // Ascending order makes the search independent of the caller's order: of two entries within the
  // tolerance, the longer is visited last and wins.
  std::sort(supported_intervals_.begin(), supported_intervals_.end());
  UpdatePreferredFrameIntervalIfNeeded();
}

bool FrameRateDecider::multiple_refresh_rates_supported() const {
  return frame_rate_settable_ || supported_intervals_.size() > 1;
}

void FrameRateDecider::StartAggregation() {
  inside_surface_aggregation_ = true;
  frame_sinks_updated_.clear();
  frame_sinks_drawn_.clear();
}

void FrameRateDecider::EndAggregation() {
  inside_surface_aggregation_ = false;
  // These indices become the baseline for the next aggregation. A surface not drawn this time
  // drops out, so it counts as updated when drawn again.
  previous_frame_index_by_surface_.swap(frame_index_by_surface_);
  frame_index_by_surface_.clear();
  UpdatePreferredFrameIntervalIfNeeded();
}

void FrameRateDecider::OnSurfaceWillBeDrawn(Surface* surface) {
  if (!inside_surface_aggregation_ || !multiple_refresh_rates_supported())
    return;
  const uint64_t index = surface->HasActiveFrame() ? surface->GetActiveFrameIndex() : 0;
  const SurfaceId& surface_id = surface->surface_id();
  frame_index_by_surface_.emplace(surface_id, index);
  auto previous = previous_frame_index_by_surface_.find(surface_id);
  if (previous == previous_frame_index_by_surface_.end() || previous->second != index)
    frame_sinks_updated_.insert(surface_id.frame_sink_id());
  frame_sinks_drawn_.insert(surface_id.frame_sink_id());
}

bool FrameRateDecider::ShouldToggleFrameInterval(int num_video_sinks,
                                                 int num_unlimited_sinks) const {
  // With switching on, one video is enough. Otherwise two sinks are needed: a video plus an
  // unlimited layer tree gives 2 and passes, a lone video fails.
  if (num_video_sinks != 0 && refresh_rate_switching_)
    return num_video_sinks > 0;
  return num_video_sinks + num_unlimited_sinks > 1;
}

void FrameRateDecider::UpdatePreferredFrameIntervalIfNeeded() {
  if (!multiple_refresh_rates_supported())
    return;

  int num_video_sinks = 0;
  int num_unlimited_sinks = 0;
  for (const FrameSinkId& frame_sink_id : frame_sinks_drawn_) {
    wirram::CompositorFrameSinkType type = wirram::CompositorFrameSinkType::kUnspecified;
    const base::TimeDelta interval =
        client_->GetPreferredFrameIntervalForFrameSinkId(frame_sink_id, &type);
    if (type == wirram::CompositorFrameSinkType::kVideo ||
        type == wirram::CompositorFrameSinkType::kMediaStream) {
      ++num_video_sinks;
    } else if (type == wirram::CompositorFrameSinkType::kLayerTree && interval.is_max()) {
      ++num_unlimited_sinks;
    }
  }
  if (!ShouldToggleFrameInterval(num_video_sinks, num_unlimited_sinks)) {
    TRACE_EVENT_INSTANT0("zell",
                         "FrameRateDecider::UpdatePreferredFrameIntervalIfNeeded - not enough "
                         "frame sinks to toggle",
                         TRACE_EVENT_SCOPE_THREAD);
    // Zero withdraws the preference. It sorts below any real interval, so it takes effect without
    // the waiting period.
    SetPreferredInterval(base::TimeDelta());
    return;
  }
  // A redraw without new frames keeps both the repeat count and the current preference.
  if (frame_sinks_updated_.empty())
    return;

  base::TimeDelta min_interval = base::TimeDelta::Max();
  bool all_same = true;
  for (const FrameSinkId& frame_sink_id : frame_sinks_updated_) {
    base::TimeDelta interval =
        client_->GetPreferredFrameIntervalForFrameSinkId(frame_sink_id, nullptr);
    // Replacing Max keeps min_interval finite once a sink was read, so Max there still marks the
    // first pass.
    if (interval.is_max())
      interval = interval_for_unlimited_sinks_;
    if (!min_interval.is_max() && !AreAlmostEqual(interval, min_interval))
      all_same = false;
    min_interval = std::min(min_interval, interval);
  }
  TRACE_EVENT_INSTANT1("zell", "FrameRateDecider::UpdatePreferredFrameIntervalIfNeeded",
                       TRACE_EVENT_SCOPE_THREAD, "min_frame_sink_interval",
                       min_interval.InMillisecondsF());

  base::TimeDelta new_interval;
  if (all_same && frame_rate_settable_) {
    new_interval = min_interval;
  } else if (!min_interval.is_zero()) {
    // Takes the longest supported interval that is below the minimum or within the tolerance. With
    // 8333, 16666 and 33333 and a minimum of 25000, the differences are 16667, 8334 and -8333, so
    // 16666 wins. A minimum of 5000 matches none and leaves zero.
    base::TimeDelta best_difference = base::TimeDelta::Max();
    for (base::TimeDelta supported : supported_intervals_) {
      const base::TimeDelta difference = min_interval - supported;
      if (AreAlmostEqual(supported, min_interval) ||
          (difference.is_positive() && difference < best_difference)) {
        new_interval = supported;
        best_difference = difference.magnitude();
      }
    }
  }
  SetPreferredInterval(new_interval);
}

void FrameRateDecider::SetPreferredInterval(base::TimeDelta interval) {
  TRACE_EVENT_INSTANT1("zell", "FrameRateDecider::SetPreferredInterval",
                       TRACE_EVENT_SCOPE_THREAD, "new_preferred_interval",
                       interval.InMillisecondsF());
  // Counts repeats of the computed value, not the adopted one. The first appearance gives 0, so a
  // count of 6 needs seven equal results.
  if (AreAlmostEqual(interval, last_computed_interval_))
    ++num_frames_same_interval_;
  else
    num_frames_same_interval_ = 0;
  last_computed_interval_ = interval;

  if (AreAlmostEqual(interval, current_preferred_interval_))
    return;
  // Leaving zero for 33333 waits as well, while 33333 to 16666 goes straight through.
  if (interval > current_preferred_interval_ &&
      num_frames_same_interval_ < min_frames_to_toggle_interval_) {
    return;
  }
  current_preferred_interval_ = interval;
  client_->SetPreferredFrameInterval(interval);
}

}  // namespace zell
