/*
 * Declares the two callback interfaces through which a display reports outward. One is for a
 * single client, which gets the draw, swap and surface events and also answers a question about
 * frame intervals; the other is for a list of observers, which only listen.
 */
#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_CLIENT_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_CLIENT_H_

#include "base/time/time.h"
#include "gfx/ca_layer_params.h"
#include "gfx/geometry/size.h"
#include "gpu/surface_handle.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram-shared.h"
#include "zell_common/frame_sinks/begin_frame_args.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/surfaces/frame_sink_id.h"

namespace zell {

// What a display tells its owner, the root compositor frame sink.
class DisplayClient {
 public:
  // The display keeps its client as a plain pointer, so ownership stays elsewhere and the client
  // must stay alive for as long as the display can call it.
  virtual ~DisplayClient() = default;
  virtual void DisplayOutputSurfaceLost() = 0;
  // The pass list comes as a mutable pointer, so an implementation can change the passes and not
  // only look at them.
  virtual void DisplayWillDrawAndSwap(bool will_draw_and_swap,
                                      AggregatedRenderPassList* render_passes) = 0;
  virtual void DisplayDidDrawAndSwap() = 0;
  virtual void DisplayDidReceiveCALayerParams(const gfx::CALayerParams& ca_layer_params) = 0;
  virtual void DisplayDidCompleteSwapWithSize(const gfx::Size& pixel_size) = 0;
  virtual void DisplayAddChildWindowToBrowser(gpu::SurfaceHandle child_window) = 0;
  virtual void SetWideColorEnabled(bool enabled) = 0;
  virtual void SetPreferredFrameInterval(base::TimeDelta interval) = 0;
  // Unlike the notifications above, this one asks the client: the interval is the return value and
  // the sink's type comes back through |type|.
  virtual base::TimeDelta GetPreferredFrameIntervalForFrameSinkId(
      const FrameSinkId& id,
      wirram::CompositorFrameSinkType* type) = 0;
};

// Display events for anyone interested.
class DisplayObserver {
 public:
  // base::ObserverList does not own its entries, so an observer that dies before the display has
  // to be removed first.
  virtual ~DisplayObserver() = default;
  virtual void OnDisplayDidFinishFrame(const BeginFrameAck& ack) = 0;
  virtual void OnDisplayDestroyed() = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_CLIENT_H_
