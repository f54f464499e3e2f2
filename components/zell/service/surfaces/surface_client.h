/*
 * Declares the calls a surface makes on its client: notices of commit, activation, drawing,
 * presentation and destruction, the counting and return of resources, and queries for copy
 * requests, video capture and threads. Surfaces hold the client through a weak pointer, so it can
 * go away before they do. A surface then skips the notice, or answers the query itself with false
 * or an empty set.
 */
#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_CLIENT_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_CLIENT_H_

#include <stdint.h>

#include <vector>

#include "base/containers/flat_set.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "components/zell/service/surfaces/pending_copy_output_request.h"
#include "gfx/geometry/rect.h"
#include "gfx/presentation_feedback.h"
#include "gfx/swap_result.h"
#include "zell_common/resources/returned_resource.h"
#include "zell_common/resources/transferable_resource.h"
#include "zell_common/surfaces/local_surface_id.h"

namespace zell {

class CompositorFrame;
class Surface;

// How a surface talks to the frame sink support that owns it.
class SurfaceClient {
 public:
  virtual ~SurfaceClient() = default;
  // A frame was committed (activated or made pending).
  virtual void OnSurfaceCommitted(Surface* surface) = 0;
  virtual void OnSurfaceActivated(Surface* surface) = 0;
  virtual void OnSurfaceDestroyed(Surface* surface) = 0;
  // Can come more than once for one frame: drawing the surface and taking its copy requests both
  // lead here.
  virtual void OnSurfaceWillDraw(Surface* surface) = 0;
  virtual void RefResources(const std::vector<TransferableResource>& resources) = 0;
  virtual void UnrefResources(std::vector<ReturnedResource> resources) = 0;
  virtual void ReturnResources(std::vector<ReturnedResource> resources) = 0;
  // The resources of a newly queued frame.
  virtual void ReceiveFromChild(const std::vector<TransferableResource>& resources) = 0;
  // The pending copy requests meant for |local_surface_id|.
  virtual std::vector<PendingCopyOutputRequest> TakeCopyOutputRequests(
      const LocalSurfaceId& local_surface_id) = 0;
  virtual void OnFrameTokenChanged(uint32_t frame_token) = 0;
  virtual void SendCompositorFrameAck() = 0;
  // |frame_token| is not 0. If a presentation helper is destroyed before it reported, this comes
  // with failure feedback and a null draw start.
  virtual void OnSurfacePresented(uint32_t frame_token,
                                  base::TimeTicks draw_start_timestamp,
                                  const gfx::SwapTimings& swap_timings,
                                  const gfx::PresentationFeedback& feedback) = 0;
  // |frame| is the active frame, even while an interpolated one is shown.
  virtual void OnSurfaceAggregatedDamage(Surface* surface,
                                         const LocalSurfaceId& local_surface_id,
                                         const CompositorFrame& frame,
                                         const gfx::Rect& damage_rect,
                                         base::TimeTicks expected_display_time) = 0;
  virtual bool IsVideoCaptureStarted() = 0;
  virtual base::flat_set<base::PlatformThreadId> GetThreadIds() = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_CLIENT_H_
