#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_MANAGER_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_MANAGER_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/time/tick_clock.h"
#include "base/timer/timer.h"
#include "base/unguessable_token.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/client_frame_budget.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_allocation_group.h"
#include "components/zell/service/surfaces/surface_manager_delegate.h"
#include "components/zell/service/surfaces/surface_observer.h"
#include "components/zell/service/surfaces/surface_reference.h"

namespace zell {

// Owns every surface, the surface reference graph, the temporary references
// that keep a new surface alive until an embedder references it, and the
// allocation groups. A surface marked for destruction lives while it is
// reachable from a live surface, the root surface id or a temporary
// reference; GarbageCollectSurfaces destroys the rest.
//
// Invalid requests are ignored: a reference within one frame sink or to an
// unknown child, removing a missing reference, creating an existing id or
// one whose embed token belongs to another frame sink (null).
class ZELL_SERVICE_EXPORT SurfaceManager {
 public:
  // Temporary references of surfaces marked for destruction expire after
  // one to two of these periods.
  static constexpr base::TimeDelta kExpireInterval = base::Seconds(10);

  // At most `max_surfaces_awaiting_reference` surfaces of one frame sink
  // hold a temporary reference; a newer one takes the oldest's.
  SurfaceManager(
      SurfaceManagerDelegate* delegate,
      std::optional<uint32_t> activation_deadline_in_frames,
      size_t max_uncommitted_frames,
      size_t max_surfaces_awaiting_reference = ClientFrameBudget().max_surfaces_awaiting_reference);
  SurfaceManager(const SurfaceManager&) = delete;
  SurfaceManager& operator=(const SurfaceManager&) = delete;
  ~SurfaceManager();

  void SetActivationDeadlineInFramesForTesting(std::optional<uint32_t> deadline_in_frames);
  std::optional<uint32_t> activation_deadline_in_frames() const {
    return activation_deadline_in_frames_;
  }
  void SetTickClockForTesting(const base::TickClock* tick_clock);
  const base::TickClock* tick_clock() const { return tick_clock_; }

  void AddObserver(SurfaceObserver* observer) { observer_list_.AddObserver(observer); }
  void RemoveObserver(SurfaceObserver* observer) { observer_list_.RemoveObserver(observer); }

  // Null when the id exists or its embed token belongs to another sink.
  Surface* CreateSurface(base::WeakPtr<SurfaceClient> surface_client,
                         const SurfaceInfo& surface_info);
  Surface* GetSurfaceForId(const SurfaceId& surface_id) const;
  std::vector<SurfaceId> GetCreatedSurfaceIds() const;
  void MarkSurfaceForDestruction(const SurfaceId& surface_id);
  bool IsMarkedForDestruction(const SurfaceId& surface_id) const {
    return surfaces_to_destroy_.contains(surface_id);
  }
  void InvalidateFrameSinkId(const FrameSinkId& frame_sink_id);
  void GarbageCollectSurfaces();
  Surface* GetLatestInFlightSurface(const SurfaceRange& surface_range) const;
  void CommitFramesInRangeRecursively(const SurfaceRange& range,
                                      const Surface::CommitPredicate& predicate);
  const SurfaceId& GetRootSurfaceId() const { return root_surface_id_; }

  void AddSurfaceReferences(const std::vector<SurfaceReference>& references);
  void RemoveSurfaceReferences(const std::vector<SurfaceReference>& references);
  const base::flat_set<SurfaceId>& GetSurfacesReferencedByParent(const SurfaceId& parent) const;
  base::flat_set<SurfaceId> GetSurfacesThatReferenceChildForTesting(const SurfaceId& child) const;
  bool HasTemporaryReference(const SurfaceId& surface_id) const {
    return temporary_references_.contains(surface_id);
  }
  void DropTemporaryReference(const SurfaceId& surface_id);
  size_t temporary_reference_count_for_testing() const { return temporary_references_.size(); }
  bool expiry_timer_running_for_testing() const {
    return expire_timer_ && expire_timer_->IsRunning();
  }

  SurfaceAllocationGroup* GetOrCreateAllocationGroupForSurfaceId(const SurfaceId& surface_id);
  SurfaceAllocationGroup* GetAllocationGroupForSurfaceId(const SurfaceId& surface_id) const;
  void SetAllocationGroupsNeedGarbageCollection() {
    allocation_groups_need_garbage_collection_ = true;
  }
  size_t allocation_group_count_for_testing() const;

  // Events; each tells the observers in registration order.
  void FirstSurfaceActivation(const SurfaceInfo& surface_info);
  void OnSurfaceHasNewUncommittedFrame(Surface* surface);
  void SurfaceActivated(Surface* surface);
  // Every observer's OnSurfaceDamaged; true when any saw visible damage.
  bool SurfaceModified(const SurfaceId& surface_id, const BeginFrameAck& ack);
  void SurfaceDamageExpected(const SurfaceId& surface_id, const BeginFrameArgs& args);
  void SurfaceWillBeDrawn(Surface* surface);
  void SurfaceDestroyed(Surface* surface);
  bool HasBlockedEmbedder(const FrameSinkId& frame_sink_id) const;
  void AggregatedFrameSinksChanged();

 private:
  using SurfaceIdSet = std::unordered_set<SurfaceId, SurfaceIdHash>;

  struct TemporaryReferenceData {
    bool marked_as_old = false;
  };

  void AddSurfaceReferenceImpl(const SurfaceReference& reference);
  void RemoveSurfaceReferenceImpl(const SurfaceReference& reference);
  void AddTemporaryReference(const SurfaceId& surface_id);
  void RemoveTemporaryReferenceImpl(const SurfaceId& surface_id);
  void ExpireOldTemporaryReferences();
  // The surfaces marked for destruction that are still reachable.
  SurfaceIdSet GetLiveMarkedSurfaces();
  void AddParent(const SurfaceId& child, const SurfaceId& parent);
  void RemoveParent(const SurfaceId& child, const SurfaceId& parent);
  void DestroySurfaceInternal(const SurfaceId& surface_id);
  void MaybeGarbageCollectAllocationGroups();
  SurfaceAllocationGroup* FindGroup(const LocalSurfaceId& id, const FrameSinkId& sink) const;

  SurfaceManagerDelegate* const delegate_;
  std::optional<uint32_t> activation_deadline_in_frames_;
  base::flat_map<base::UnguessableToken, std::unique_ptr<SurfaceAllocationGroup>>
      embed_token_to_allocation_group_;
  base::flat_map<FrameSinkId, std::vector<SurfaceAllocationGroup*>>
      frame_sink_id_to_allocation_groups_;
  // Hashed: garbage collection erases and looks up surfaces among many.
  // Where the order shows, the ids are sorted.
  std::unordered_map<SurfaceId, std::unique_ptr<Surface>, SurfaceIdHash> surface_map_;
  base::ObserverList<SurfaceObserver> observer_list_;
  base::flat_set<SurfaceId> surfaces_to_destroy_;
  const SurfaceId root_surface_id_;
  const base::flat_set<SurfaceId> empty_surface_id_set_;
  const base::TickClock* tick_clock_;
  std::unordered_map<SurfaceId, base::flat_set<SurfaceId>, SurfaceIdHash> references_;
  // `references_` turned around: the parents of each referenced id. Garbage
  // collection walks up from the marked surfaces, not over all surfaces.
  std::unordered_map<SurfaceId, base::flat_set<SurfaceId>, SurfaceIdHash> parents_;
  std::unordered_map<SurfaceId, TemporaryReferenceData, SurfaceIdHash> temporary_references_;
  std::unordered_map<FrameSinkId, std::vector<LocalSurfaceId>, FrameSinkIdHash>
      temporary_reference_ranges_;
  std::optional<base::RepeatingTimer> expire_timer_;
  bool allocation_groups_need_garbage_collection_ = false;
  const size_t max_uncommitted_frames_;
  const size_t max_surfaces_awaiting_reference_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_MANAGER_H_
