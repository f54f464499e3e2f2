/*
 * Creates surfaces, tracks which ids reference which, and destroys marked surfaces that nothing
 * live leads to. CreateSurface gives a surface a temporary reference, which the first real
 * reference to it replaces. MarkSurfaceForDestruction just records the id; the surface goes in a
 * later GarbageCollectSurfaces, which asks GetLiveMarkedSurfaces what to spare. |references_| and
 * |parents_| hold the same edges in opposite directions and have to change together. Surface
 * events are passed to the observers, whose answer about damage helps decide whether
 * SurfaceActivated acknowledges a frame at once.
 */
#include "components/zell/service/surfaces/surface_manager.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/default_tick_clock.h"
#include "base/trace_event/trace_event.h"
#include "zell_common/features.h"

namespace zell {
namespace {

// This id counts as live whether or not a surface has it. The fresh token sets it apart from the
// root ids of other managers.
SurfaceId MakeRootSurfaceId() {
  return SurfaceId(FrameSinkId(), LocalSurfaceId(1, 1, base::UnguessableToken::Create()));
}

}  // namespace

// A waiting limit of 0 is raised to 1. With 0, AddTemporaryReference would drop the very reference
// it had just added.
SurfaceManager::SurfaceManager(SurfaceManagerDelegate* delegate,
                               std::optional<uint32_t> activation_deadline_in_frames,
                               size_t max_uncommitted_frames,
                               size_t max_surfaces_awaiting_reference)
    : delegate_(delegate),
      activation_deadline_in_frames_(activation_deadline_in_frames),
      root_surface_id_(MakeRootSurfaceId()),
      tick_clock_(base::DefaultTickClock::GetInstance()),
      max_uncommitted_frames_(max_uncommitted_frames),
      max_surfaces_awaiting_reference_(std::max<size_t>(max_surfaces_awaiting_reference, 1)) {
  // Without a task runner there is no timer, so temporary references do not expire with time. The
  // limit per frame sink still holds.
  if (base::SequencedTaskRunner::HasCurrentDefault())
    expire_timer_.emplace();
}

SurfaceManager::~SurfaceManager() {
  // Temporary references and the root's references are sources of life. They go first, or marked
  // surfaces would survive the collection below.
  temporary_references_.clear();
  temporary_reference_ranges_.clear();
  // A copy, because each removal changes the set inside |references_| and the last one erases it.
  base::flat_set<SurfaceId> root_children = GetSurfacesReferencedByParent(root_surface_id_);
  for (const SurfaceId& child : root_children)
    RemoveSurfaceReferenceImpl(SurfaceReference(root_surface_id_, child));
  GarbageCollectSurfaces();
  // Surfaces left unmarked by their owners go before the observer list, in
  // id order.
  for (const SurfaceId& id : GetCreatedSurfaceIds())
    DestroySurfaceInternal(id);
  while (!surface_map_.empty())
    DestroySurfaceInternal(surface_map_.begin()->first);
}

Surface* SurfaceManager::CreateSurface(base::WeakPtr<SurfaceClient> surface_client,
                                       const SurfaceInfo& surface_info) {
  const SurfaceId& id = surface_info.id();
  if (surface_map_.contains(id))
    return nullptr;
  SurfaceAllocationGroup* group = GetOrCreateAllocationGroupForSurfaceId(id);
  if (!group)
    return nullptr;
  // A group keeps its surfaces in ascending id order.
  if (!group->surfaces().empty() && !id.IsNewerThan(group->surfaces().back()->surface_id()))
    return nullptr;
  auto surface = std::make_unique<Surface>(surface_info, this, group, std::move(surface_client),
                                           max_uncommitted_frames_);
  surface->SetDependencyDeadline(std::make_unique<SurfaceDependencyDeadline>(tick_clock_));
  Surface* raw = surface.get();
  surface_map_.emplace(id, std::move(surface));
  // Carries the surface through collections if it is marked before an embedder has referenced it.
  AddTemporaryReference(id);
  return raw;
}

Surface* SurfaceManager::GetSurfaceForId(const SurfaceId& surface_id) const {
  auto it = surface_map_.find(surface_id);
  return it == surface_map_.end() ? nullptr : it->second.get();
}

std::vector<SurfaceId> SurfaceManager::GetCreatedSurfaceIds() const {
  std::vector<SurfaceId> ids;
  ids.reserve(surface_map_.size());
  for (const auto& entry : surface_map_)
    ids.push_back(entry.first);
  // The map is hashed, so its own order means nothing. The result is a snapshot, which lets the
  // destructor destroy surfaces while walking it.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Destroys nothing by itself. Marking an id twice changes nothing in the set, but the observers
// are told each time. An id without a surface may be marked too; if nothing keeps it live, a
// collection simply unmarks it.
void SurfaceManager::MarkSurfaceForDestruction(const SurfaceId& surface_id) {
  for (SurfaceObserver& observer : observer_list_)
    observer.OnSurfaceMarkedForDestruction(surface_id);
  surfaces_to_destroy_.insert(surface_id);
}

void SurfaceManager::InvalidateFrameSinkId(const FrameSinkId& frame_sink_id) {
  auto it = frame_sink_id_to_allocation_groups_.find(frame_sink_id);
  if (it != frame_sink_id_to_allocation_groups_.end()) {
    // A copy, so that changes to the map or its lists during the calls cannot disturb the loop.
    std::vector<SurfaceAllocationGroup*> groups = it->second;
    for (SurfaceAllocationGroup* group : groups)
      group->WillNotRegisterNewSurfaces();
  }
  GarbageCollectSurfaces();
}

// Example: A and B are marked, the root references A, and A references B. The walk up finds the
// root above A and makes A live; above B it finds A, which is no source. Handing life down from A
// then reaches B, so both are spared. Without the root's reference neither is live, even if B also
// references A, so a cycle cannot keep itself alive.
SurfaceManager::SurfaceIdSet SurfaceManager::GetLiveMarkedSurfaces() {
  // What lives is what the root, an unmarked surface or a temporary
  // reference leads to. Only the marked surfaces and the ids above them that
  // are no such source can be dead: those are walked up to their sources,
  // then life is handed down among them.
  auto is_source = [this](const SurfaceId& id) {
    // An id that is unmarked but has no surface is not a source. It passes life on only if
    // something live leads to it in turn.
    return id == root_surface_id_ || temporary_references_.contains(id) ||
           (!surfaces_to_destroy_.contains(id) && surface_map_.contains(id));
  };
  // Doubles as the visited set: an id enters |pending| once, so the walk ends even when references
  // form a cycle.
  SurfaceIdSet candidates(surfaces_to_destroy_.begin(), surfaces_to_destroy_.end());
  std::vector<SurfaceId> pending(surfaces_to_destroy_.begin(), surfaces_to_destroy_.end());
  SurfaceIdSet live;
  std::vector<SurfaceId> live_pending;
  auto make_live = [&](const SurfaceId& id) {
    if (live.insert(id).second)
      live_pending.push_back(id);
  };
  while (!pending.empty()) {
    const SurfaceId id = pending.back();
    pending.pop_back();
    // is_source is asked about parents, so a marked id's own temporary reference has to be checked
    // here.
    if (temporary_references_.contains(id))
      make_live(id);
    auto parents = parents_.find(id);
    if (parents == parents_.end())
      continue;
    for (const SurfaceId& parent : parents->second) {
      if (is_source(parent))
        make_live(id);
      else if (candidates.insert(parent).second)
        pending.push_back(parent);
    }
  }
  while (!live_pending.empty()) {
    const SurfaceId id = live_pending.back();
    live_pending.pop_back();
    for (const SurfaceId& child : GetSurfacesReferencedByParent(id)) {
      // Marked ids are all candidates from the start, so a child outside the set is not up for
      // destruction and can be passed over.
      if (candidates.contains(child))
        make_live(child);
    }
  }
  // This can include ids without a surface that were met on the way up. The caller looks up marked
  // ids only, so they do no harm.
  return live;
}

void SurfaceManager::AddParent(const SurfaceId& child, const SurfaceId& parent) {
  parents_[child].insert(parent);
}

void SurfaceManager::RemoveParent(const SurfaceId& child, const SurfaceId& parent) {
  auto it = parents_.find(child);
  if (it == parents_.end())
    return;
  it->second.erase(parent);
  // Empty sets are erased, so an id missing from |parents_| is one that nothing references.
  if (it->second.empty())
    parents_.erase(it);
}

void SurfaceManager::GarbageCollectSurfaces() {
  TRACE_EVENT0("zell", "SurfaceManager::GarbageCollectSurfaces");
  // With no marked surfaces there may still be allocation groups waiting to go.
  if (surfaces_to_destroy_.empty()) {
    MaybeGarbageCollectAllocationGroups();
    return;
  }
  // Judged once for the whole pass. A marked chain without a source goes in one collection, since
  // no member of it is live.
  const SurfaceIdSet live = GetLiveMarkedSurfaces();
  // Ascending, as the marked set is.
  std::vector<SurfaceId> to_destroy;
  for (const SurfaceId& id : surfaces_to_destroy_) {
    if (!live.contains(id))
      to_destroy.push_back(id);
  }
  // Erases all ids in one sweep, because single erases from a flat_set would move its tail each
  // time. The binary search depends on |to_destroy| being ascending.
  auto unmark_destroyed = [&] {
    base::EraseIf(surfaces_to_destroy_, [&](const SurfaceId& id) {
      return std::binary_search(to_destroy.begin(), to_destroy.end(), id);
    });
  };
  // Unmarked before anything is destroyed, so that a collection started from within a destruction
  // does not select these ids again.
  unmark_destroyed();
  for (const SurfaceId& id : to_destroy)
    DestroySurfaceInternal(id);
  // Repeated to clear marks put back on these ids while the loop ran. Other ids marked in that
  // time stay marked for the next collection.
  unmark_destroyed();
  MaybeGarbageCollectAllocationGroups();
}

void SurfaceManager::DestroySurfaceInternal(const SurfaceId& surface_id) {
  auto it = surface_map_.find(surface_id);
  if (it == surface_map_.end())
    return;
  // The surface leaves the map before its destructor runs, so anything that looks up its id
  // meanwhile gets null instead of a half-destroyed object.
  std::unique_ptr<Surface> surface = std::move(it->second);
  surface_map_.erase(it);
  auto references = references_.find(surface_id);
  if (references != references_.end()) {
    // Removes the edges from this surface to its children in both maps. Edges from its parents
    // stay until they are removed or the parents are destroyed.
    for (const SurfaceId& child : references->second)
      RemoveParent(child, surface_id);
    references_.erase(references);
  }
  surface.reset();
}

void SurfaceManager::MaybeGarbageCollectAllocationGroups() {
  // The scan below visits every group, so it runs only after
  // SetAllocationGroupsNeedGarbageCollection asked for it.
  if (!allocation_groups_need_garbage_collection_)
    return;
  bool sink_emptied = false;
  for (auto& [token, group] : embed_token_to_allocation_group_) {
    if (!group || !group->IsReadyToDestroy())
      continue;
    // The list per frame sink holds raw pointers, so the group has to leave it before it is freed.
    auto sink_it = frame_sink_id_to_allocation_groups_.find(group->frame_sink_id());
    if (sink_it != frame_sink_id_to_allocation_groups_.end()) {
      std::erase(sink_it->second, group.get());
      sink_emptied |= sink_it->second.empty();
    }
    group.reset();
  }
  // Freed groups leave null entries that are erased here in one go; erasing inside the loop would
  // invalidate its iterators.
  base::EraseIf(embed_token_to_allocation_group_,
                [](const auto& entry) { return !entry.second; });
  if (sink_emptied) {
    base::EraseIf(frame_sink_id_to_allocation_groups_,
                  [](const auto& entry) { return entry.second.empty(); });
  }
  allocation_groups_need_garbage_collection_ = false;
}

SurfaceAllocationGroup* SurfaceManager::FindGroup(const LocalSurfaceId& id,
                                                  const FrameSinkId& sink) const {
  auto it = embed_token_to_allocation_group_.find(id.embed_token());
  if (it == embed_token_to_allocation_group_.end() || !it->second)
    return nullptr;
  // A token registered under another frame sink counts as not found.
  return it->second->frame_sink_id() == sink ? it->second.get() : nullptr;
}

SurfaceAllocationGroup* SurfaceManager::GetAllocationGroupForSurfaceId(
    const SurfaceId& surface_id) const {
  return FindGroup(surface_id.local_surface_id(), surface_id.frame_sink_id());
}

SurfaceAllocationGroup* SurfaceManager::GetOrCreateAllocationGroupForSurfaceId(
    const SurfaceId& surface_id) {
  const base::UnguessableToken& token = surface_id.local_surface_id().embed_token();
  auto it = embed_token_to_allocation_group_.find(token);
  if (it != embed_token_to_allocation_group_.end() && it->second) {
    return it->second->frame_sink_id() == surface_id.frame_sink_id() ? it->second.get()
                                                                     : nullptr;
  }
  auto group =
      std::make_unique<SurfaceAllocationGroup>(this, surface_id.frame_sink_id(), token);
  SurfaceAllocationGroup* raw = group.get();
  embed_token_to_allocation_group_[token] = std::move(group);
  frame_sink_id_to_allocation_groups_[surface_id.frame_sink_id()].push_back(raw);
  return raw;
}

Surface* SurfaceManager::GetLatestInFlightSurface(const SurfaceRange& range) const {
  SurfaceAllocationGroup* end_group = GetAllocationGroupForSurfaceId(range.end());
  // The group of the range's end is asked first, and its answer wins. The start's group is a
  // fallback for ranges that span two embed tokens; with a shared token both ends have the same
  // group, and a second search would repeat the first.
  if (end_group) {
    if (Surface* surface = end_group->FindLatestActiveSurfaceInRange(range))
      return surface;
  }
  if (!range.start() || !range.HasDifferentEmbedTokens())
    return nullptr;
  SurfaceAllocationGroup* start_group = GetAllocationGroupForSurfaceId(*range.start());
  return start_group ? start_group->FindLatestActiveSurfaceInRange(range) : nullptr;
}

void SurfaceManager::CommitFramesInRangeRecursively(const SurfaceRange& range,
                                                    const Surface::CommitPredicate& predicate) {
  auto commit_group = [&](SurfaceAllocationGroup* group) {
    if (!group)
      return;
    // Copied: commits may create or destroy surfaces of the group.
    std::vector<SurfaceId> ids;
    for (Surface* surface : group->surfaces()) {
      if (range.IsInRangeInclusive(surface->surface_id()))
        ids.push_back(surface->surface_id());
    }
    // The id is looked up again each time, so a surface destroyed by an earlier commit in this
    // loop is skipped.
    for (const SurfaceId& id : ids) {
      if (Surface* surface = GetSurfaceForId(id))
        surface->CommitFramesRecursively(predicate);
    }
  };
  // The start's group is committed before the end's. When both ends share an embed token this step
  // is left out, or the same surfaces would be committed twice.
  if (range.start() && range.HasDifferentEmbedTokens())
    commit_group(GetAllocationGroupForSurfaceId(*range.start()));
  commit_group(GetAllocationGroupForSurfaceId(range.end()));
}

void SurfaceManager::AddSurfaceReferences(const std::vector<SurfaceReference>& references) {
  for (const SurfaceReference& reference : references)
    AddSurfaceReferenceImpl(reference);
}

void SurfaceManager::RemoveSurfaceReferences(const std::vector<SurfaceReference>& references) {
  for (const SurfaceReference& reference : references)
    RemoveSurfaceReferenceImpl(reference);
}

const base::flat_set<SurfaceId>& SurfaceManager::GetSurfacesReferencedByParent(
    const SurfaceId& parent) const {
  auto it = references_.find(parent);
  // The reference points into |references_| or at the shared empty set. Copy the set before adding
  // or removing references while using it.
  return it == references_.end() ? empty_surface_id_set_ : it->second;
}

void SurfaceManager::AddSurfaceReferenceImpl(const SurfaceReference& reference) {
  const SurfaceId& parent = reference.parent_id();
  const SurfaceId& child = reference.child_id();
  if (parent.frame_sink_id() == child.frame_sink_id())
    return;
  // Only the child must have a surface. The parent may have none, as with the root id.
  if (!surface_map_.contains(child))
    return;
  // A repeated reference leaves |parents_| alone, but the observers below are told of it again.
  if (references_[parent].insert(child).second)
    AddParent(child, parent);
  for (SurfaceObserver& observer : observer_list_)
    observer.OnAddedSurfaceReference(parent, child);
  // Done after the real reference is in place, so the child is held by one or the other
  // throughout.
  if (HasTemporaryReference(child))
    RemoveTemporaryReferenceImpl(child);
}

void SurfaceManager::RemoveSurfaceReferenceImpl(const SurfaceReference& reference) {
  auto it = references_.find(reference.parent_id());
  if (it == references_.end() || !it->second.contains(reference.child_id()))
    return;
  for (SurfaceObserver& observer : observer_list_)
    observer.OnRemovedSurfaceReference(reference.parent_id(), reference.child_id());
  // Observers may have changed the map.
  it = references_.find(reference.parent_id());
  if (it == references_.end())
    return;
  // Erases nothing if an observer has already removed this edge; |parents_| was then updated along
  // with it.
  if (it->second.erase(reference.child_id()) != 0)
    RemoveParent(reference.child_id(), reference.parent_id());
  if (it->second.empty())
    references_.erase(it);
}

void SurfaceManager::AddTemporaryReference(const SurfaceId& surface_id) {
  temporary_references_[surface_id] = TemporaryReferenceData();
  // Holds the frame sink's waiting ids in order of creation, oldest first. The trimming below and
  // RemoveTemporaryReferenceImpl both work from the front.
  std::vector<LocalSurfaceId>& range = temporary_reference_ranges_[surface_id.frame_sink_id()];
  range.push_back(surface_id.local_surface_id());
  // A client that makes surfaces faster than embedders reference them (a new
  // embed token for every frame) keeps only its newest ones waiting.
  if (range.size() > max_surfaces_awaiting_reference_) {
    // With a limit of 2 and ids 1 and 2 waiting, adding 3 takes the reference from 1. The surface
    // itself stays until it is marked and collected.
    temporary_references_.erase(SurfaceId(surface_id.frame_sink_id(), range.front()));
    range.erase(range.begin());
  }
  // A running timer is left alone; restarting it for each new surface would keep putting expiry
  // off.
  if (expire_timer_ && !expire_timer_->IsRunning()) {
    expire_timer_->Start(FROM_HERE, kExpireInterval, this,
                         &SurfaceManager::ExpireOldTemporaryReferences);
  }
}

void SurfaceManager::DropTemporaryReference(const SurfaceId& surface_id) {
  RemoveTemporaryReferenceImpl(surface_id);
}

// Drops the given id and the ones queued before it, up to the first newer id. With 1, 2 and 3 of
// one embed token waiting, dropping 2 also drops 1 and leaves 3: once an embedder has moved on to
// 2, it no longer needs 1.
void SurfaceManager::RemoveTemporaryReferenceImpl(const SurfaceId& surface_id) {
  const FrameSinkId& frame_sink_id = surface_id.frame_sink_id();
  std::vector<LocalSurfaceId>& range = temporary_reference_ranges_[frame_sink_id];
  auto newer = std::find_if(range.begin(), range.end(), [&](const LocalSurfaceId& id) {
    return id.IsNewerThan(surface_id.local_surface_id());
  });
  for (auto it = range.begin(); it != newer; ++it)
    temporary_references_.erase(SurfaceId(frame_sink_id, *it));
  range.erase(range.begin(), newer);
  // Also removes the empty entry that the lookup above creates for a frame sink with nothing
  // waiting.
  if (range.empty())
    temporary_reference_ranges_.erase(frame_sink_id);
  // With nothing left to expire the timer rests until AddTemporaryReference starts it again.
  if (temporary_references_.empty() && expire_timer_ && expire_timer_->IsRunning())
    expire_timer_->Stop();
}

void SurfaceManager::ExpireOldTemporaryReferences() {
  if (temporary_references_.empty())
    return;
  // Expiry takes two ticks: the first flags the reference of a marked surface, the next removes
  // it. With ticks at 10 s and 20 s, a surface marked at 4 s is flagged at 10 s and loses its
  // reference at 20 s. The ids are collected first because removal changes the map being walked.
  std::vector<SurfaceId> expired;
  for (auto& [id, data] : temporary_references_) {
    if (data.marked_as_old)
      expired.push_back(id);
    else if (IsMarkedForDestruction(id))
      data.marked_as_old = true;
  }
  for (const SurfaceId& id : expired)
    RemoveTemporaryReferenceImpl(id);
  // Without the feature, surfaces that lost their reference here wait for the next collection from
  // elsewhere.
  if (base::FeatureList::IsEnabled(features::kEagerSurfaceGarbageCollection))
    GarbageCollectSurfaces();
}

void SurfaceManager::FirstSurfaceActivation(const SurfaceInfo& surface_info) {
  for (SurfaceObserver& observer : observer_list_)
    observer.OnFirstSurfaceActivation(surface_info);
}

void SurfaceManager::OnSurfaceHasNewUncommittedFrame(Surface* surface) {
  for (SurfaceObserver& observer : observer_list_)
    observer.OnSurfaceHasNewUncommittedFrame(surface);
}

void SurfaceManager::SurfaceActivated(Surface* surface) {
  const SurfaceId surface_id = surface->surface_id();
  bool damage_visible =
      SurfaceModified(surface_id, surface->GetActiveFrameMetadata().begin_frame_ack);
  // If no observer reports visible damage, the ack is sent now rather than left to a later draw.
  // The same goes for visible damage when an embedder of this frame sink is blocked, so the client
  // need not wait for that embedder.
  if (!damage_visible) {
    TRACE_EVENT_INSTANT0("zell", "Damage not visible.", TRACE_EVENT_SCOPE_THREAD);
    surface->SendAckToClient();
  } else if (HasBlockedEmbedder(surface_id.frame_sink_id())) {
    surface->SendAckToClient();
  }
  for (SurfaceObserver& observer : observer_list_)
    observer.OnSurfaceActivated(surface_id);
}

bool SurfaceManager::SurfaceModified(const SurfaceId& surface_id, const BeginFrameAck& ack) {
  bool changed = false;
  // The |= calls each observer even after one has returned true. A short-circuiting || would leave
  // later observers unaware of the damage.
  for (SurfaceObserver& observer : observer_list_)
    changed |= observer.OnSurfaceDamaged(surface_id, ack);
  return changed;
}

void SurfaceManager::SurfaceDamageExpected(const SurfaceId& surface_id,
                                           const BeginFrameArgs& args) {
  for (SurfaceObserver& observer : observer_list_)
    observer.OnSurfaceDamageExpected(surface_id, args);
}

void SurfaceManager::SurfaceWillBeDrawn(Surface* surface) {
  for (SurfaceObserver& observer : observer_list_)
    observer.OnSurfaceWillBeDrawn(surface);
}

void SurfaceManager::SurfaceDestroyed(Surface* surface) {
  for (SurfaceObserver& observer : observer_list_)
    observer.OnSurfaceDestroyed(surface->surface_id());
}

bool SurfaceManager::HasBlockedEmbedder(const FrameSinkId& frame_sink_id) const {
  auto it = frame_sink_id_to_allocation_groups_.find(frame_sink_id);
  if (it == frame_sink_id_to_allocation_groups_.end())
    return false;
  // One blocked group is enough to answer for the whole frame sink; a sink without groups has no
  // blocked embedder.
  for (SurfaceAllocationGroup* group : it->second) {
    if (group->HasBlockedEmbedder())
      return true;
  }
  return false;
}

void SurfaceManager::AggregatedFrameSinksChanged() {
  if (delegate_)
    delegate_->AggregatedFrameSinksChanged();
}

}  // namespace zell
