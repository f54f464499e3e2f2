#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_OBSERVER_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_OBSERVER_H_

#include "zell_common/frame_sinks/begin_frame_args.h"
#include "zell_common/surfaces/surface_id.h"
#include "zell_common/surfaces/surface_info.h"

namespace zell {

class Surface;

// Surface events of the surface manager. Every operation does nothing by
// default; OnSurfaceDamaged answers false.
class SurfaceObserver {
 public:
  virtual ~SurfaceObserver() = default;
  // A surface activated a frame for the first time.
  virtual void OnFirstSurfaceActivation(const SurfaceInfo& surface_info) {}
  // A surface queued a frame that is not committed yet.
  virtual void OnSurfaceHasNewUncommittedFrame(Surface* surface) {}
  virtual void OnSurfaceActivated(const SurfaceId& surface_id) {}
  virtual void OnSurfaceMarkedForDestruction(const SurfaceId& surface_id) {}
  virtual void OnSurfaceDestroyed(const SurfaceId& surface_id) {}
  // True when the observer considers the damage visible (it leads to a draw).
  virtual bool OnSurfaceDamaged(const SurfaceId& surface_id, const BeginFrameAck& ack) {
    return false;
  }
  virtual void OnSurfaceDamageExpected(const SurfaceId& surface_id, const BeginFrameArgs& args) {}
  virtual void OnSurfaceWillBeDrawn(Surface* surface) {}
  virtual void OnAddedSurfaceReference(const SurfaceId& parent_id, const SurfaceId& child_id) {}
  virtual void OnRemovedSurfaceReference(const SurfaceId& parent_id, const SurfaceId& child_id) {}
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_OBSERVER_H_
