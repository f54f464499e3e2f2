/*
 * Files each accepted list under its surface and frame index and hands the aggregator the one that
 * belongs to the active frame. Submission validates a list in place, stores it and trims the
 * oldest; activation then prunes the rest, and destruction drops the surface's entry. Reads go
 * from a frame sink id through the lookup delegate to a surface, and from its active frame index
 * to a list.
 */
#include "components/zell/service/hit_test/hit_test_manager.h"

#include <utility>

#include "components/zell/service/hit_test/hit_test_aggregator_delegate.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"

namespace zell {

HitTestManager::HitTestManager(SurfaceManager* surface_manager)
    : surface_manager_(surface_manager) {}

HitTestManager::~HitTestManager() = default;

// Rewrites regions as it checks them, so a refused list may be partly changed; the caller discards
// it.
bool HitTestManager::ValidateHitTestRegionList(const SurfaceId& surface_id,
                                               HitTestRegionList* list) const {
  if (list->regions.size() > kMaxRegionsPerList)
    return false;
  if (!HasConsistentAsyncFlags(list->flags, list->async_hit_test_reasons))
    return false;
  for (HitTestRegion& region : list->regions) {
    // Client id 0 stands for the submitter's own client: in a list from client 7, region (0, 3)
    // becomes (7, 3).
    if (region.frame_sink_id.client_id() == 0) {
      region.frame_sink_id =
          FrameSinkId(surface_id.frame_sink_id().client_id(), region.frame_sink_id.sink_id());
    }
    if (!HasConsistentAsyncFlags(region.flags, region.async_hit_test_reasons))
      return false;
  }
  return true;
}

void HitTestManager::SubmitHitTestRegionList(
    const SurfaceId& surface_id,
    uint64_t frame_index,
    std::optional<HitTestRegionList> hit_test_region_list) {
  // The newest list carries over to a frame that brings none: lists under 1 and 5 become 1 and 100
  // for frame 100. The submit counter does not move.
  if (!hit_test_region_list) {
    auto& lists = hit_test_region_lists_[surface_id];
    if (lists.empty())
      return;
    auto last = std::prev(lists.end());
    if (last->first == frame_index)
      return;
    // Taken out before the erase, which would destroy it.
    HitTestRegionList list = std::move(last->second);
    lists.erase(last);
    lists[frame_index] = std::move(list);
    return;
  }
  if (!ValidateHitTestRegionList(surface_id, &*hit_test_region_list))
    return;
  ++submit_hit_test_region_list_index_;
  auto& lists = hit_test_region_lists_[surface_id];
  lists[frame_index] = std::move(*hit_test_region_list);
  // The flat_map is sorted by frame index, so begin() is the oldest list.
  while (lists.size() > kMaxListsPerSurface)
    lists.erase(lists.begin());
}

// The pointer leads into the stored map, so it must not be kept across a later submission,
// activation or destruction. The index is written only once the surface is known to have an entry;
// earlier exits leave it untouched.
const HitTestRegionList* HitTestManager::GetActiveHitTestRegionList(
    const LatestLocalSurfaceIdLookupDelegate* delegate,
    const FrameSinkId& frame_sink_id,
    uint64_t* store_active_frame_index) const {
  if (!delegate)
    return nullptr;
  LocalSurfaceId local_surface_id = delegate->GetSurfaceAtAggregation(frame_sink_id);
  if (!local_surface_id.is_valid())
    return nullptr;
  SurfaceId surface_id(frame_sink_id, local_surface_id);
  auto it = hit_test_region_lists_.find(surface_id);
  if (it == hit_test_region_lists_.end())
    return nullptr;
  Surface* surface = surface_manager_->GetSurfaceForId(surface_id);
  // Without a surface the index falls back to 0, which matches only a list filed under 0.
  uint64_t frame_index = surface ? surface->GetActiveFrameIndex() : 0;
  if (store_active_frame_index)
    *store_active_frame_index = frame_index;
  auto list = it->second.find(frame_index);
  return list == it->second.end() ? nullptr : &list->second;
}

int64_t HitTestManager::GetTraceId(const SurfaceId& id) const {
  Surface* surface = surface_manager_->GetSurfaceForId(id);
  if (!surface || !surface->HasActiveFrame())
    return -1;
  return surface->GetActiveFrameMetadata().begin_frame_ack.trace_id;
}

void HitTestManager::OnSurfaceActivated(const SurfaceId& surface_id) {
  auto it = hit_test_region_lists_.find(surface_id);
  if (it == hit_test_region_lists_.end())
    return;
  Surface* surface = surface_manager_->GetSurfaceForId(surface_id);
  uint64_t active = surface ? surface->GetActiveFrameIndex() : 0;
  base::EraseIf(it->second, [active](const auto& entry) { return entry.first != active; });
}

void HitTestManager::OnSurfaceDestroyed(const SurfaceId& surface_id) {
  hit_test_region_lists_.erase(surface_id);
}

}  // namespace zell
