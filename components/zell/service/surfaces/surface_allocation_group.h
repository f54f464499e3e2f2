#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_ALLOCATION_GROUP_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_ALLOCATION_GROUP_H_

#include <optional>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "base/unguessable_token.h"
#include "components/zell/service/service_export.h"
#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/surfaces/surface_id.h"
#include "zell_common/surfaces/surface_range.h"

namespace ui {
class LatencyInfo;
}

namespace zell {

class Surface;
class SurfaceManager;

// The surfaces of one frame sink that share one embed token, in ascending
// id order, with the embedders that reference them (active frames) or wait
// for one of them (pending frames). The surface manager owns groups and
// sweeps them once they are empty.
//
// The ascending order is an invariant the searches rely on: RegisterSurface
// inserts a surface at its place by id, so a frame sink that registers an
// older id after a newer one cannot break the bisection.
class ZELL_SERVICE_EXPORT SurfaceAllocationGroup {
 public:
  SurfaceAllocationGroup(SurfaceManager* surface_manager,
                         const FrameSinkId& frame_sink_id,
                         const base::UnguessableToken& embed_token);
  SurfaceAllocationGroup(const SurfaceAllocationGroup&) = delete;
  SurfaceAllocationGroup& operator=(const SurfaceAllocationGroup&) = delete;
  ~SurfaceAllocationGroup();

  const FrameSinkId& frame_sink_id() const { return frame_sink_id_; }
  const base::UnguessableToken& embed_token() const { return embed_token_; }
  const std::vector<Surface*>& surfaces() const { return surfaces_; }

  void RegisterSurface(Surface* surface);
  void UnregisterSurface(Surface* surface);
  void RegisterActiveEmbedder(Surface* surface);
  void UnregisterActiveEmbedder(Surface* surface);
  void RegisterBlockedEmbedder(Surface* surface, const SurfaceId& activation_dependency);
  // Without |did_activate| the group is marked for the sweep when it is
  // empty now.
  void UnregisterBlockedEmbedder(Surface* surface, bool did_activate);
  bool HasBlockedEmbedder() const { return !blocked_embedders_.empty(); }
  bool HasActiveEmbedderForTesting(Surface* surface) const {
    return active_embedders_.contains(surface);
  }

  // No surfaces and no embedders.
  bool IsReadyToDestroy() const;

  void UpdateLastActiveReferenceAndMaybeActivate(const SurfaceId& surface_id);
  void UpdateLastPendingReferenceAndMaybeActivate(const SurfaceId& surface_id);
  const SurfaceId& GetLastActiveReference() const { return last_active_reference_; }
  const SurfaceId& GetLastReference() const { return last_reference_; }

  // The newest surface in |range| with an active frame, or null.
  Surface* FindLatestActiveSurfaceInRange(const SurfaceRange& range) const;
  // The newest surface whose id is not newer than |surface_id|, or null.
  Surface* FindLatestSurfaceUpToForTesting(const SurfaceId& surface_id) const;

  // Takes |surface|'s active latency records and those of the older
  // surfaces that were never drawn.
  void TakeAggregatedLatencyInfoUpTo(Surface* surface, std::vector<ui::LatencyInfo>* out);

  void OnFirstSurfaceActivation(Surface* surface);
  // The frame sink is gone: releases every blocked embedder.
  void WillNotRegisterNewSurfaces();
  // Acknowledges the frame an embedder shows of this group, if unacked.
  void AckLastestActiveUnAckedFrame();

 private:
  std::optional<size_t> FindLatestSurfaceUpTo(const SurfaceId& surface_id) const;
  std::optional<size_t> FindLatestActiveSurfaceUpTo(const SurfaceId& surface_id) const;
  void UpdateLastReferenceAndMaybeActivate(const SurfaceId& surface_id);
  void MaybeMarkForDestruction();

  const FrameSinkId frame_sink_id_;
  const base::UnguessableToken embed_token_;
  std::vector<Surface*> surfaces_;
  base::flat_map<Surface*, SurfaceId> blocked_embedders_;
  base::flat_set<Surface*> active_embedders_;
  SurfaceManager* const surface_manager_;
  SurfaceId last_active_reference_;
  SurfaceId last_reference_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_ALLOCATION_GROUP_H_
