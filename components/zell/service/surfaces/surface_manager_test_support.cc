/*
 * Backs the surface manager's test hooks: two overwrite its activation deadline and clock, and two
 * read its allocation groups and reference graph.
 */
#include "components/zell/service/surfaces/surface_manager.h"

namespace zell {

void SurfaceManager::SetActivationDeadlineInFramesForTesting(
    std::optional<uint32_t> deadline_in_frames) {
  activation_deadline_in_frames_ = deadline_in_frames;
}

void SurfaceManager::SetTickClockForTesting(const base::TickClock* tick_clock) {
  tick_clock_ = tick_clock;
}

size_t SurfaceManager::allocation_group_count_for_testing() const {
  return embed_token_to_allocation_group_.size();
}

base::flat_set<SurfaceId> SurfaceManager::GetSurfacesThatReferenceChildForTesting(
    const SurfaceId& child) const {
  base::flat_set<SurfaceId> parents;
  // The map is keyed by parent, so finding a child's parents means scanning it whole.
  for (const auto& [parent, children] : references_) {
    if (children.contains(child))
      parents.insert(parent);
  }
  return parents;
}

}  // namespace zell
