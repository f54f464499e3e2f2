/*
 * Finds the surface of a group that can stand for a referenced id, and passes news between
 * surfaces and their embedders. Searches bisect surfaces_ for the newest id up to a limit, then
 * step back to one with an active frame. References arrive through the two Update methods, which
 * remember the newest id and push the matching surface towards activation. Activation comes back
 * through OnFirstSurfaceActivation, which tells active embedders first and then releases blocked
 * ones. When the last surface or embedder unregisters, the surface manager is told that a sweep is
 * due.
 */
#include "components/zell/service/surfaces/surface_allocation_group.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"

namespace zell {

SurfaceAllocationGroup::SurfaceAllocationGroup(SurfaceManager* surface_manager,
                                               const FrameSinkId& frame_sink_id,
                                               const base::UnguessableToken& embed_token)
    : frame_sink_id_(frame_sink_id), embed_token_(embed_token), surface_manager_(surface_manager) {}

SurfaceAllocationGroup::~SurfaceAllocationGroup() = default;

bool SurfaceAllocationGroup::IsReadyToDestroy() const {
  return surfaces_.empty() && active_embedders_.empty() && blocked_embedders_.empty();
}

void SurfaceAllocationGroup::RegisterSurface(Surface* surface) {
  DCHECK_EQ(surface->surface_id().frame_sink_id(), frame_sink_id_);
  // Surfaces must be registered in ascending id order: the new one is appended, and the bisection
  // gives wrong results on an unsorted list.
  DCHECK(surfaces_.empty() || surface->surface_id().IsNewerThan(surfaces_.back()->surface_id()));
  surfaces_.push_back(surface);
}

void SurfaceAllocationGroup::UnregisterSurface(Surface* surface) {
  auto it = std::find(surfaces_.begin(), surfaces_.end(), surface);
  DCHECK(it != surfaces_.end());
  if (it != surfaces_.end())
    surfaces_.erase(it);
  MaybeMarkForDestruction();
}

void SurfaceAllocationGroup::RegisterActiveEmbedder(Surface* surface) {
  active_embedders_.insert(surface);
}

void SurfaceAllocationGroup::UnregisterActiveEmbedder(Surface* surface) {
  active_embedders_.erase(surface);
  MaybeMarkForDestruction();
}

void SurfaceAllocationGroup::RegisterBlockedEmbedder(Surface* surface,
                                                     const SurfaceId& activation_dependency) {
  // Overwrites an earlier entry, so an embedder waits for at most one id per group.
  blocked_embedders_[surface] = activation_dependency;
}

void SurfaceAllocationGroup::UnregisterBlockedEmbedder(Surface* surface, bool did_activate) {
  blocked_embedders_.erase(surface);
  // An embedder that activated registers as an active embedder at once.
  if (!did_activate)
    MaybeMarkForDestruction();
}

void SurfaceAllocationGroup::MaybeMarkForDestruction() {
  if (IsReadyToDestroy())
    surface_manager_->SetAllocationGroupsNeedGarbageCollection();
}

std::optional<size_t> SurfaceAllocationGroup::FindLatestSurfaceUpTo(
    const SurfaceId& surface_id) const {
  if (surfaces_.empty() || !surface_id.IsSameOrNewerThan(surfaces_.front()->surface_id()))
    return std::nullopt;
  // Invariant: the surface at |low| is not newer than |surface_id|, and the one at |high|, if it
  // exists, is. With ids 1, 3, 5, 8 and a limit of 6, the bounds go from (0, 4) to (2, 4) to (2,
  // 3), and index 2, id 5, is returned.
  int32_t low = 0;
  int32_t high = static_cast<int32_t>(surfaces_.size());
  while (high - low >= 2) {
    int32_t middle = (high + low) / 2;
    if (surface_id.IsSameOrNewerThan(surfaces_[middle]->surface_id()))
      low = middle;
    else
      high = middle;
  }
  return static_cast<size_t>(low);
}

std::optional<size_t> SurfaceAllocationGroup::FindLatestActiveSurfaceUpTo(
    const SurfaceId& surface_id) const {
  auto index = FindLatestSurfaceUpTo(surface_id);
  if (!index)
    return std::nullopt;
  // Counts down from *index to 0; testing before the decrement keeps the unsigned counter from
  // wrapping inside the loop.
  for (size_t i = *index + 1; i-- > 0;) {
    if (surfaces_[i]->HasActiveFrame())
      return i;
  }
  return std::nullopt;
}

void SurfaceAllocationGroup::UpdateLastPendingReferenceAndMaybeActivate(
    const SurfaceId& surface_id) {
  UpdateLastReferenceAndMaybeActivate(surface_id);
}

void SurfaceAllocationGroup::UpdateLastReferenceAndMaybeActivate(const SurfaceId& surface_id) {
  if (last_reference_.IsSameOrNewerThan(surface_id))
    return;
  // Stored before the surface is called, so a nested call with the same id returns at the top.
  last_reference_ = surface_id;
  if (surfaces_.empty())
    return;
  auto index = FindLatestSurfaceUpTo(surface_id);
  // An exact match is the referenced surface itself, not a fallback for it.
  if (index && surfaces_[*index]->surface_id() != surface_id)
    surfaces_[*index]->SetIsFallbackAndMaybeActivate();
}

void SurfaceAllocationGroup::UpdateLastActiveReferenceAndMaybeActivate(
    const SurfaceId& surface_id) {
  // Until a first reference is stored the id is invalid and must not be compared.
  if (last_active_reference_.is_valid() && last_active_reference_.IsSameOrNewerThan(surface_id))
    return;
  last_active_reference_ = surface_id;
  auto index = FindLatestSurfaceUpTo(surface_id);
  if (index && !surfaces_[*index]->HasActiveFrame())
    surfaces_[*index]->ActivatePendingFrameForInheritedDeadline();
  UpdateLastReferenceAndMaybeActivate(surface_id);
}

Surface* SurfaceAllocationGroup::FindLatestActiveSurfaceInRange(const SurfaceRange& range) const {
  Surface* found = nullptr;
  if (range.end().local_surface_id().embed_token() == embed_token_) {
    auto index = FindLatestActiveSurfaceUpTo(range.end());
    if (index)
      found = surfaces_[*index];
  } else {
    // The end of the range belongs to another group, so it sets no limit here: the newest active
    // surface is taken and only the start is checked.
    DCHECK(range.start());
    for (size_t i = surfaces_.size(); i-- > 0;) {
      if (surfaces_[i]->HasActiveFrame()) {
        found = surfaces_[i];
        break;
      }
    }
  }
  if (!found)
    return nullptr;
  // The search looked only at the upper end. For a range from 3 to 7 where the newest active
  // surface is 2, the result is null.
  if (range.start() && range.start()->IsNewerThan(found->surface_id()))
    return nullptr;
  return found;
}

void SurfaceAllocationGroup::TakeAggregatedLatencyInfoUpTo(Surface* surface,
                                                           std::vector<ui::LatencyInfo>* out) {
  surface->TakeActiveLatencyInfo(out);
  auto index = FindLatestSurfaceUpTo(surface->surface_id());
  if (!index)
    return;
  // |surface| itself was handled above, so the walk begins one below it: index 3 visits 2, 1, 0.
  for (size_t i = *index; i-- > 0;) {
    if (surfaces_[i]->is_latency_info_taken())
      break;
    surfaces_[i]->TakeActiveAndPendingLatencyInfo(out);
  }
}

void SurfaceAllocationGroup::OnFirstSurfaceActivation(Surface* surface) {
  // Copies: embedders may unregister while they are told.
  std::vector<Surface*> active_embedders(active_embedders_.begin(), active_embedders_.end());
  for (Surface* embedder : active_embedders) {
    // An earlier call in this loop may have unregistered this embedder, and its pointer may no
    // longer be valid.
    if (active_embedders_.contains(embedder))
      embedder->OnChildActivatedForActiveFrame(surface->surface_id());
  }
  std::vector<std::pair<Surface*, SurfaceId>> satisfied;
  for (const auto& [embedder, awaited] : blocked_embedders_) {
    // When 5 activates, embedders awaiting 4 or 5 are released and one awaiting 6 stays blocked.
    if (!awaited.IsNewerThan(surface->surface_id()))
      satisfied.emplace_back(embedder, awaited);
  }
  // Erased in a separate pass, as erasing during the loop above would invalidate its iterators,
  // and before the notifications, so that an embedder can register again from its callback without
  // losing the new entry.
  for (const auto& entry : satisfied)
    blocked_embedders_.erase(entry.first);
  for (const auto& [embedder, awaited] : satisfied)
    embedder->OnActivationDependencyResolved(awaited, this);
}

void SurfaceAllocationGroup::WillNotRegisterNewSurfaces() {
  auto blocked = std::move(blocked_embedders_);
  // A moved-from container has no guaranteed content; clearing it ensures that callbacks find no
  // blocked embedders left.
  blocked_embedders_.clear();
  for (const auto& [embedder, awaited] : blocked)
    embedder->OnActivationDependencyResolved(awaited, this);
}

void SurfaceAllocationGroup::AckLastestActiveUnAckedFrame() {
  if (!last_active_reference_.is_valid())
    return;
  // Older surfaces with unacked frames are left alone: only the one that the last active reference
  // resolves to is considered.
  Surface* surface = FindLatestActiveSurfaceInRange(SurfaceRange(last_active_reference_));
  if (surface && surface->HasUnackedActiveFrame())
    surface->SendAckToClient();
}

}  // namespace zell
