#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_OUTPUT_SURFACE_CLIENT_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_OUTPUT_SURFACE_CLIENT_H_

#include <vector>

#include "gfx/ca_layer_params.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_fence_handle.h"
#include "gfx/presentation_feedback.h"
#include "gpu/mailbox.h"
#include "gpu/surface_handle.h"
#include "gpu/swap_buffers_complete_params.h"

namespace zell {

// What an output surface tells its display, on the display compositor
// thread. The display implements it.
class OutputSurfaceClient {
 public:
  // A swap finished; `release_fence` guards the buffer that the swap
  // replaced.
  virtual void DidReceiveSwapBuffersAck(const gpu::SwapBuffersCompleteParams& params,
                                        gfx::GpuFenceHandle release_fence) = 0;
  virtual void DidReceiveCALayerParams(const gfx::CALayerParams& ca_layer_params) = 0;
  virtual void DidSwapWithSize(const gfx::Size& pixel_size) = 0;
  virtual void DidReceivePresentationFeedback(const gfx::PresentationFeedback& feedback) = 0;
  virtual void DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>& released_overlays) = 0;
  virtual void AddChildWindowToBrowser(gpu::SurfaceHandle child_window) = 0;

 protected:
  virtual ~OutputSurfaceClient() = default;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_OUTPUT_SURFACE_CLIENT_H_
