#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_OUTPUT_SURFACE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_OUTPUT_SURFACE_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "components/zell/service/display/dc_layer_overlay.h"
#include "components/zell/service/display/external_use_client.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/service_export.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_fence_handle.h"
#include "gpu/mailbox.h"
#include "gpu/surface_handle.h"
#include "gpu/sync_token.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_yuva_info.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_util.h"
#include "zell_common/gpu/context_lost_observer.h"
#include "zell_common/quads/aggregated_render_pass_id.h"
#include "zell_common/resources/resource_format.h"

namespace zell {

// The 2D-library output surface: what the GPU renderer paints through. It
// hands out recording canvases (one per render pass and one for the root),
// makes promise images over locked resources and render pass backings, and
// takes the recordings, copy requests, overlays and swaps in the order the
// renderer makes them; nothing here runs GPU work itself.
//
// Call order of a frame (the renderer relies on it being replayed in the
// same order): shared-image changes; per pass BeginPaintRenderPass or
// BeginPaintCurrentFrame (optionally RecordOverdrawForCurrentPaint), promise
// images and CopyOutput while painting, EndPaint, then Flush for non-root
// passes; at the end of the frame ScheduleOutputSurfaceAsOverlay (when the
// surface is shown as an overlay plane and the renderer has no buffer queue)
// and ScheduleOverlays; SwapBuffers or SwapBuffersSkipped followed by Flush.
class ZELL_SERVICE_EXPORT KelvarOutputSurface : public OutputSurface, public ExternalUseClient {
 public:
  explicit KelvarOutputSurface(OutputSurface::Type type);
  KelvarOutputSurface(const KelvarOutputSurface&) = delete;
  KelvarOutputSurface& operator=(const KelvarOutputSurface&) = delete;
  ~KelvarOutputSurface() override;

  KelvarOutputSurface* AsKelvarOutputSurface() override;

  // The root recording's canvas (valid until EndPaint).
  virtual KvCanvas* BeginPaintCurrentFrame() = 0;
  // The image of a resource through its image context: sets the context's
  // promise image (or raw-draw paint ops); leaves it without one on failure.
  virtual void MakePromiseKvImage(ExternalUseClient::ImageContext* image_context,
                                  const gfx::ColorSpace& yuv_color_space) = 0;
  // One image over one to four plane contexts; null on failure.
  virtual kv_sp<KvImage> MakePromiseKvImageFromYUV(
      const std::vector<ExternalUseClient::ImageContext*>& contexts,
      kv_sp<KvColorSpace> image_color_space,
      KvYUVAInfo::PlaneConfig plane_config,
      KvYUVAInfo::Subsampling subsampling) = 0;
  virtual void SwapBuffersSkipped(const gfx::Rect& root_pass_damage) = 0;
  // Observers told when the surface's GPU context is lost; an observer
  // added twice is kept once.
  virtual void AddContextLostObserver(ContextLostObserver* observer) = 0;
  virtual void RemoveContextLostObserver(ContextLostObserver* observer) = 0;
  // A render pass recording's canvas; null on failure.
  virtual KvCanvas* BeginPaintRenderPass(AggregatedRenderPassId id,
                                         const gfx::Size& size,
                                         ResourceFormat format,
                                         bool mipmap,
                                         kv_sp<KvColorSpace> color_space,
                                         bool is_overlay,
                                         const gpu::Mailbox& mailbox) = 0;
  // The canvas to draw into when overdraw is shown.
  virtual KvCanvas* RecordOverdrawForCurrentPaint() = 0;
  // Ends the paint started last. on_finished runs once the GPU finished
  // the paint; the release callback gets the fence of the pass's image.
  virtual void EndPaint(base::OnceClosure on_finished,
                        base::OnceCallback<void(gfx::GpuFenceHandle)> return_release_fence_cb,
                        bool is_overlay) = 0;
  // The image of a render pass backing, read when the recording replays.
  virtual kv_sp<KvImage> MakePromiseKvImageFromRenderPass(AggregatedRenderPassId id,
                                                          const gfx::Size& size,
                                                          ResourceFormat format,
                                                          bool mipmap,
                                                          kv_sp<KvColorSpace> color_space,
                                                          const gpu::Mailbox& mailbox) = 0;
  virtual void RemoveRenderPassResource(std::vector<AggregatedRenderPassId> ids) = 0;
  // mailbox is zero for the root.
  virtual void CopyOutput(const copy_output::RenderPassGeometry& geometry,
                          const gfx::ColorSpace& color_space,
                          std::unique_ptr<CopyOutputRequest> request,
                          const gpu::Mailbox& mailbox) = 0;
  // Sends what was queued; the token is released once it ran.
  virtual gpu::SyncToken Flush() = 0;
  virtual bool EnsureMinNumberOfBuffers(int n) = 0;
  virtual gpu::Mailbox CreateSharedImage(ResourceFormat format,
                                         const gfx::Size& size,
                                         const gfx::ColorSpace& color_space,
                                         uint32_t usage,
                                         gpu::SurfaceHandle surface_handle) = 0;
  virtual void DestroySharedImage(const gpu::Mailbox& mailbox) = 0;
  // The overlays of the frame, shown with the next swap in place of those
  // scheduled before; their mailboxes are filled. The GPU side reads them
  // once `sync_tokens` are released.
  virtual void ScheduleOverlays(DCLayerOverlayList overlays,
                                std::vector<gpu::SyncToken> sync_tokens) = 0;
  // The surface itself is presented as the primary overlay plane.
  virtual void ScheduleOutputSurfaceAsOverlay(
      const OverlayProcessorInterface::OutputSurfaceOverlayPlane& plane) = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_OUTPUT_SURFACE_H_
