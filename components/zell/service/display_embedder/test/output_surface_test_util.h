#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_OUTPUT_SURFACE_TEST_UTIL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_OUTPUT_SURFACE_TEST_UTIL_H_

#include <vector>

#include "base/functional/callback.h"
#include "components/zell/service/display/output_surface_client.h"
#include "gfx/presentation_feedback.h"
#include "gfx/swap_result.h"
#include "gpu/surface_handle.h"

namespace zell {

class KelvarOutputSurfaceImpl;
class KelvarOutputSurfaceImplOnGpu;

// Runs `task` with the output surface's GPU half on the GPU thread, after
// the GPU tasks queued so far, and waits for it.
void RunOnGpuHalf(KelvarOutputSurfaceImpl* output_surface,
                  base::OnceCallback<void(KelvarOutputSurfaceImplOnGpu*)> task);

// An output surface client that keeps the swap acknowledgements,
// presentation feedback and child windows it is told of.
class RecordingOutputSurfaceClient : public OutputSurfaceClient {
 public:
  void DidReceiveSwapBuffersAck(const gpu::SwapBuffersCompleteParams& params,
                                gfx::GpuFenceHandle release_fence) override;
  void DidReceiveCALayerParams(const gfx::CALayerParams& ca_layer_params) override {}
  void DidSwapWithSize(const gfx::Size& pixel_size) override {}
  void DidReceivePresentationFeedback(const gfx::PresentationFeedback& feedback) override;
  void DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>& released_overlays) override {}
  void AddChildWindowToBrowser(gpu::SurfaceHandle child_window) override;

  std::vector<gfx::SwapResponse> acks;
  std::vector<gfx::PresentationFeedback> feedbacks;
  std::vector<gpu::SurfaceHandle> child_windows;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_OUTPUT_SURFACE_TEST_UTIL_H_
