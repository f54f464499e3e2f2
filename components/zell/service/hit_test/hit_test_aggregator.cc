/*
 * Builds a flat array of hit-test records from the manager's region lists and hands it to the
 * delegate. Aggregate starts a pass only when the manager's submit index has moved; AppendRoot
 * then walks the root's list and AppendRegion recurses into embedded surfaces. Each call receives
 * the slot to fill and returns the next free one, so a parent can work out its child count once
 * its subtree is done. The capacity, the record count and the set of sinks on the current path are
 * shared by the whole walk.
 */
#include "components/zell/service/hit_test/hit_test_aggregator.h"

#include "base/trace_event/trace_event.h"
#include "components/zell/service/hit_test/hit_test_aggregator_delegate.h"
#include "components/zell/service/hit_test/hit_test_manager.h"

namespace zell {
namespace {
// The prefix keeps the category out of a trace unless it is asked for by name.
constexpr char kHitTestCategory[] = "disabled-by-default-zell.hit_testing_flow";
}  // namespace

// The initial size doubles as the growth step. The maximum is compared before growing, so the
// array can end one step above it: with 100 and 10000, a capacity of 10000 still grows to 10100.
HitTestAggregator::HitTestAggregator(
    const HitTestManager* hit_test_manager,
    HitTestAggregatorDelegate* delegate,
    LatestLocalSurfaceIdLookupDelegate* local_surface_id_lookup_delegate,
    const FrameSinkId& frame_sink_id,
    uint32_t initial_region_size,
    uint32_t max_region_size)
    : hit_test_manager_(hit_test_manager),
      delegate_(delegate),
      local_surface_id_lookup_delegate_(local_surface_id_lookup_delegate),
      root_frame_sink_id_(frame_sink_id),
      initial_region_size_(initial_region_size),
      incremental_region_size_(initial_region_size),
      max_region_size_(max_region_size) {}

HitTestAggregator::~HitTestAggregator() = default;

void HitTestAggregator::Aggregate(const SurfaceId& display_surface_id) {
  uint64_t index = hit_test_manager_->submit_hit_test_region_list_index();
  // The stored index starts at 0, so nothing is sent while the manager's index is still 0.
  if (index == last_submit_hit_test_region_list_index_)
    return;
  last_submit_hit_test_region_list_index_ = index;

  hit_test_data_.clear();
  // Each pass starts again at the initial capacity, however far the previous one grew.
  hit_test_data_capacity_ = initial_region_size_;
  hit_test_data_size_ = 0;
  hit_test_data_.resize(hit_test_data_capacity_);
  AppendRoot(display_surface_id);
  SendHitTestData();
}

void HitTestAggregator::SendHitTestData() {
  // Cuts the unused slots off. If the root has no active list the size is still 0, and the
  // delegate gets an empty array.
  hit_test_data_.resize(hit_test_data_size_);
  delegate_->OnAggregatedHitTestRegionListUpdated(root_frame_sink_id_, hit_test_data_);
}

void HitTestAggregator::AppendRoot(const SurfaceId& surface_id) {
  uint64_t frame_index = 0;
  const HitTestRegionList* list = hit_test_manager_->GetActiveHitTestRegionList(
      local_surface_id_lookup_delegate_, surface_id.frame_sink_id(), &frame_index);
  if (!list)
    return;
  TraceStep(surface_id, frame_index, "AggregateHitTestData(Root)");
  // Puts the root on the path, so a surface that embeds it again is left out.
  referenced_child_regions_.insert(surface_id.frame_sink_id());

  // Slot 0 is kept for the root, whose child count is known only after the loop.
  size_t region_index = 1;
  for (const HitTestRegion& region : list->regions) {
    if (region_index >= hit_test_data_capacity_ - 1)
      break;
    region_index = AppendRegion(region_index, region);
  }
  referenced_child_regions_.clear();
  // The index is one past the last record, so with records in slots 1 to 3 it is 4 and the root's
  // count is 3.
  SetRegionAt(0, surface_id.frame_sink_id(), list->flags, list->async_hit_test_reasons,
              list->bounds, list->transform, static_cast<int32_t>(region_index - 1));
}

// Writes the region and its subtree from region_index on and returns the next free slot. Getting
// region_index back means that nothing was written, and the next sibling takes that slot.
size_t HitTestAggregator::AppendRegion(size_t region_index, const HitTestRegion& region) {
  size_t next = region_index + 1;
  // Leaves spare room at the end: with a capacity of 100, slot 97 is used as is, while slot 98
  // makes the array grow first.
  if (next >= hit_test_data_capacity_ - 1) {
    // Full: the region is left out and its slot is not counted, so the
    // records stay contiguous and every child count stays in the array.
    if (hit_test_data_capacity_ > max_region_size_)
      return region_index;
    hit_test_data_capacity_ += incremental_region_size_;
    hit_test_data_.resize(hit_test_data_capacity_);
  }

  uint32_t flags = region.flags;
  uint32_t reasons = region.async_hit_test_reasons;
  gfx::Transform transform = region.transform;

  if (region.flags & kHitTestChildSurface) {
    // The sink is already on the path from the root, so following it would recurse without end.
    if (referenced_child_regions_.contains(region.frame_sink_id))
      return region_index;
    referenced_child_regions_.insert(region.frame_sink_id);
    uint64_t frame_index = 0;
    const HitTestRegionList* list = hit_test_manager_->GetActiveHitTestRegionList(
        local_surface_id_lookup_delegate_, region.frame_sink_id, &frame_index);
    if (!list) {
      // The region stays as a record without children, flagged as not active.
      flags |= kHitTestAsk | kHitTestNotActive;
      reasons |= kRegionNotActive;
    } else {
      if (!list->transform.IsIdentity())
        transform.PreConcat(list->transform);
      // Without the lookup there is no surface id to trace; the aggregation itself goes on.
      if (local_surface_id_lookup_delegate_) {
        TraceStep(SurfaceId(region.frame_sink_id,
                            local_surface_id_lookup_delegate_->GetSurfaceAtAggregation(
                                region.frame_sink_id)),
                  frame_index, "AggregateHitTestData");
      }
      for (const HitTestRegion& child : list->regions) {
        next = AppendRegion(next, child);
        if (next >= hit_test_data_capacity_ - 1)
          break;
      }
      flags |= list->flags;
      reasons |= list->async_hit_test_reasons;
    }
    // Only sinks on the current path are held, so the same sink may appear again under a sibling.
    referenced_child_regions_.erase(region.frame_sink_id);
  }
  // Written after the children because it needs their count: a region in slot 1 with leaves in 2
  // and 3 ends with next = 4, giving 4 - 1 - 1 = 2.
  SetRegionAt(region_index, region.frame_sink_id, flags, reasons, region.rect, transform,
              static_cast<int32_t>(next - region_index - 1));
  return next;
}

void HitTestAggregator::SetRegionAt(size_t index,
                                    const FrameSinkId& frame_sink_id,
                                    uint32_t flags,
                                    uint32_t async_hit_test_reasons,
                                    const gfx::Rect& rect,
                                    const gfx::Transform& transform,
                                    int32_t child_count) {
  // Looked up by index at the time of writing, since growth during the recursion may have moved
  // the array. The size counts writes, so each slot must be written just once per pass.
  AggregatedHitTestRegion& record = hit_test_data_.at(index);
  record.frame_sink_id = frame_sink_id;
  record.flags = flags;
  record.async_hit_test_reasons = async_hit_test_reasons;
  record.rect = rect;
  record.transform = transform;
  record.child_count = child_count;
  ++hit_test_data_size_;
}

std::optional<int64_t> HitTestAggregator::GetTraceIdIfUpdated(const SurfaceId& surface_id,
                                                              uint64_t active_frame_index) {
  // A sink seen for the first time counts as being at frame index 0, so an active index of 0
  // yields no id.
  auto [it, inserted] = last_active_frame_index_.emplace(surface_id.frame_sink_id(), 0);
  if (it->second == active_frame_index)
    return std::nullopt;
  it->second = active_frame_index;
  return ~hit_test_manager_->GetTraceId(surface_id);
}

void HitTestAggregator::TraceStep(const SurfaceId& surface_id,
                                  uint64_t frame_index,
                                  const char* step) {
  // Checked before the frame index is recorded, so frames that pass while tracing is off are not
  // marked as traced.
  if (!TRACE_EVENT_API_TRACING_ACTIVE() ||
      !::trace_event_internal::IsCategoryEnabled(
          TRACE_EVENT_API_GET_CATEGORY_GROUP_ENABLED(kHitTestCategory))) {
    return;
  }
  std::optional<int64_t> trace_id = GetTraceIdIfUpdated(surface_id, frame_index);
  if (trace_id) {
    TRACE_EVENT_WITH_FLOW1(kHitTestCategory, "Event.Pipeline", TRACE_ID_GLOBAL(*trace_id),
                           TRACE_EVENT_FLAG_FLOW_OUT, "step", step);
  } else {
    // The frame was traced before, so the step is logged without starting a second flow for it.
    TRACE_EVENT1(kHitTestCategory, "Event.Pipeline", "step", step);
  }
}

}  // namespace zell
