/*
 * Collects streamed points into one trail per pointer and lets a frame's metadata choose the trail
 * to draw. A subclass sets the metadata, calls FilterPoints and hands the result to PredictPoints.
 * The steps share pointer_id_: setting metadata chooses it, and without it the first step returns
 * nothing and the second adds nothing. Points stored later join their trails but do not change the
 * choice until metadata is set again.
 */
#include "components/zell/service/display/delegated_ink_point_renderer_base.h"

#include <cmath>
#include <utility>

#include "base/trace_event/trace_event.h"

namespace zell {

DelegatedInkPointRendererBase::DelegatedInkPointRendererBase() = default;

DelegatedInkPointRendererBase::~DelegatedInkPointRendererBase() = default;

void DelegatedInkPointRendererBase::InitMessagePipeline(
    wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver) {
  // State is dropped only when a pipe is replaced; a first bind keeps points already stored.
  // pointer_id_ goes too, as it names a key of trails_.
  if (receiver_.is_bound()) {
    receiver_.reset();
    metadata_.reset();
    trails_.clear();
    pointer_id_.reset();
  }
  if (pending_receiver.is_valid())
    receiver_.Bind(std::move(pending_receiver));
}

DelegatedInkTrailData* DelegatedInkPointRendererBase::trail_for_test(int32_t pointer_id) {
  auto it = trails_.find(pointer_id);
  return it == trails_.end() ? nullptr : &it->second;
}

void DelegatedInkPointRendererBase::StoreDelegatedInkPoint(const gfx::DelegatedInkPoint& point) {
  TRACE_EVENT1("delegated_ink_trails", "DelegatedInkPointRendererImpl::StoreDelegatedInkPoint",
               "point", point.ToString());
  // A point without a position cannot be drawn or predicted from.
  if (!std::isfinite(point.point().x()) || !std::isfinite(point.point().y()))
    return;
  // A refused point has returned by now, so it neither creates a trail nor evicts one.
  auto it = trails_.find(point.pointer_id());
  if (it == trails_.end()) {
    if (trails_.size() >= kMaximumDelegatedInkTrails)
      EvictTrail();
    it = trails_.try_emplace(point.pointer_id()).first;
  }
  it->second.AddPoint(point);
}

void DelegatedInkPointRendererBase::EvictTrail() {
  auto victim = trails_.end();
  for (auto it = trails_.begin(); it != trails_.end(); ++it) {
    if (pointer_id_ == it->first)
      continue;
    if (victim == trails_.end())
      victim = it;
    const auto& points = it->second.GetPoints();
    const auto& victim_points = victim->second.GetPoints();
    // An empty trail has no newest time to compare and no points to lose, so it is taken at once.
    // Between newest times of 1001 ms and 1002 ms, the first is evicted.
    if (points.empty() ||
        (!victim_points.empty() && points.rbegin()->first < victim_points.rbegin()->first)) {
      victim = it;
      if (points.empty())
        break;
    }
  }
  if (victim != trails_.end())
    trails_.erase(victim);
}

void DelegatedInkPointRendererBase::ResetPrediction() {
  // The stored points stay; only the predictors and their metrics start over.
  for (auto& [id, trail] : trails_)
    trail.Reset();
  TRACE_EVENT_INSTANT0("delegated_ink_trails", "Delegated ink prediction reset.",
                       TRACE_EVENT_SCOPE_THREAD);
}

void DelegatedInkPointRendererBase::SetDelegatedInkMetadata(
    std::unique_ptr<gfx::DelegatedInkMetadata> metadata) {
  metadata_ = std::move(metadata);
  TRACE_EVENT1("delegated_ink_trails", "DelegatedInkPointRendererBase::SetDelegatedInkMetadata",
               "metadata", metadata_ ? metadata_->ToString() : std::string());
  if (!metadata_) {
    pointer_id_.reset();
    return;
  }
  // The current pointer is tried first, so that when several trails match, the choice does not
  // depend on the map's unspecified order.
  if (pointer_id_) {
    auto it = trails_.find(*pointer_id_);
    if (it != trails_.end() && it->second.ContainsMatchingPoint(metadata_.get()))
      return;
  }
  for (auto& [id, trail] : trails_) {
    if (trail.ContainsMatchingPoint(metadata_.get())) {
      pointer_id_ = id;
      return;
    }
  }
  pointer_id_.reset();
}

std::vector<gfx::DelegatedInkPoint> DelegatedInkPointRendererBase::FilterPoints() {
  if (trails_.empty() || !metadata_)
    return {};
  // Every trail is trimmed, even if no pointer is selected. With metadata at 8 ms, points at 0, 8
  // and 16 ms are cut to the last two.
  for (auto& [id, trail] : trails_)
    trail.ErasePointsOlderThanMetadata(metadata_.get());
  if (!pointer_id_)
    return {};
  auto it = trails_.find(*pointer_id_);
  if (it == trails_.end())
    return {};
  DelegatedInkTrailData& trail = it->second;
  trail.UpdateMetrics(metadata_.get());
  std::vector<gfx::DelegatedInkPoint> points;
  points.reserve(trail.GetPoints().size());
  for (const auto& [timestamp, position] : trail.GetPoints()) {
    points.emplace_back(position, timestamp, *pointer_id_);
    TRACE_EVENT1("delegated_ink_trails", "Filtering to draw point", "point",
                 points.back().ToString());
  }
  return points;
}

void DelegatedInkPointRendererBase::PredictPoints(
    std::vector<gfx::DelegatedInkPoint>* ink_points_to_draw) {
  // The trail reads the last element of the list, so an empty one must not get through.
  if (!pointer_id_ || ink_points_to_draw->empty() || !metadata_)
    return;
  auto it = trails_.find(*pointer_id_);
  if (it != trails_.end())
    it->second.PredictPoints(ink_points_to_draw, metadata_.get());
}

}  // namespace zell
