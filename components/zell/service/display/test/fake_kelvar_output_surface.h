#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_KELVAR_OUTPUT_SURFACE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_KELVAR_OUTPUT_SURFACE_H_

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "components/zell/service/display/kelvar_output_surface.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "gpu/shared_image_interface_in_process.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_deferred_display_list.h"
#include "lamc/paint/paint_op_buffer.h"

namespace zell {

// A KelvarOutputSurface for tests that plays every recording back on CPU
// pixels as soon as its paint ends: the root into a framebuffer of the
// reshape size, each render pass into the bitmap of its shared image.
// Promise images read the bitmaps registered for resource mailboxes (and
// those of pass backings) when the recording replays. Shared images are
// made through an in-process shared image interface, each with a bitmap of
// its size. A resource may carry paint operations instead of pixels: an
// image context made with raw draw possible then gets them in place of an
// image. Every call is counted or recorded for the tests.
class FakeKelvarOutputSurface : public KelvarOutputSurface {
 public:
  FakeKelvarOutputSurface();
  ~FakeKelvarOutputSurface() override;

  // The pixels a resource's mailbox names (premultiplied N32).
  void RegisterResourcePixels(const gpu::Mailbox& mailbox, const KvBitmap& pixels);
  // The paint operations a raw-draw resource's mailbox names, and the colour
  // its content is cleared to first.
  void RegisterResourcePaintOps(const gpu::Mailbox& mailbox,
                                std::unique_ptr<lamc::PaintOpBuffer> paint_ops,
                                std::optional<KvColor4f> clear_color);
  void set_capabilities(const Capabilities& capabilities) { capabilities_ = capabilities; }
  void set_surface_handle(gpu::SurfaceHandle handle) { surface_handle_ = handle; }
  void set_overlay_mailbox(const gpu::Mailbox& mailbox) { overlay_mailbox_ = mailbox; }
  void set_framebuffer_damage(const gfx::Rect& damage) { framebuffer_damage_ = damage; }
  void set_displayed_as_overlay(bool displayed) { displayed_as_overlay_ = displayed; }
  // What EnsureMinNumberOfBuffers answers.
  void set_buffers_reallocated(bool reallocated) { buffers_reallocated_ = reallocated; }
  // Tells every context-lost observer, as a lost GPU context would.
  void LoseContext();
  size_t context_lost_observer_count() const { return context_lost_observers_.size(); }

  const KvBitmap& framebuffer() const { return framebuffer_; }
  // The bitmap of a live shared image; null when there is none.
  const KvBitmap* shared_image(const gpu::Mailbox& mailbox) const;
  const gpu::SharedImageInterfaceInProcess& shared_image_interface() const {
    return shared_image_interface_;
  }

  struct Counts {
    int reshape = 0;
    int create_shared_image = 0;
    int destroy_shared_image = 0;
    std::vector<std::vector<AggregatedRenderPassId>> remove_render_pass_resource;
    int begin_paint_current_frame = 0;
    int begin_paint_render_pass = 0;
    int record_overdraw = 0;
    int end_paint = 0;
    int flush = 0;
    int swap_buffers = 0;
    int swap_buffers_skipped = 0;
    int copy_output = 0;
    // The backing mailbox of each copy (zero for the root).
    std::vector<gpu::Mailbox> copy_output_mailboxes;
    int promise_images = 0;
    int ensure_backbuffer = 0;
    int discard_backbuffer = 0;
    // The surface handle of each CreateSharedImage.
    std::vector<gpu::SurfaceHandle> shared_image_surface_handles;
    // The overlay flag of each EndPaint.
    std::vector<bool> end_paint_overlay;
    std::vector<int> ensure_min_number_of_buffers;
    std::vector<OverlayProcessorInterface::OutputSurfaceOverlayPlane> output_surface_overlays;
  };
  // One ScheduleOverlays call.
  struct ScheduledOverlays {
    DCLayerOverlayList overlays;
    std::vector<gpu::SyncToken> sync_tokens;
  };
  const Counts& counts() const { return counts_; }
  // Forgets the counts and everything recorded so far (the images stay).
  void ClearRecords();
  const std::vector<OutputSurfaceFrame>& swapped_frames() const { return swapped_frames_; }
  const std::vector<gfx::Rect>& skipped_damage() const { return skipped_damage_; }
  const std::optional<ReshapeParams>& last_reshape() const { return last_reshape_; }
  const std::vector<ScheduledOverlays>& scheduled_overlays() const { return scheduled_overlays_; }
  // The op count of the overdraw recording of the last paint that had one.
  int last_overdraw_op_count() const { return last_overdraw_op_count_; }

  // OutputSurface:
  gpu::SurfaceHandle GetSurfaceHandle() const override { return surface_handle_; }
  void BindToClient(OutputSurfaceClient* client) override {}
  void EnsureBackbuffer() override { ++counts_.ensure_backbuffer; }
  void DiscardBackbuffer() override { ++counts_.discard_backbuffer; }
  bool IsDisplayedAsOverlayPlane() const override { return displayed_as_overlay_; }
  gpu::Mailbox GetOverlayMailbox() const override { return overlay_mailbox_; }
  gfx::Rect GetCurrentFramebufferDamage() const override { return framebuffer_damage_; }
  void Reshape(const ReshapeParams& params) override;
  void SwapBuffers(OutputSurfaceFrame frame) override;
  void SetUpdateVSyncParametersCallback(UpdateVSyncParametersCallback callback) override {}
  void SetDisplayTransformHint(gfx::OverlayTransform transform) override {}
  gfx::OverlayTransform GetDisplayTransform() override { return gfx::OVERLAY_TRANSFORM_NONE; }

  // ExternalUseClient:
  std::unique_ptr<ImageContext> CreateImageContext(
      const gpu::MailboxHolder& holder,
      const gfx::Size& size,
      SharedImageFormat format,
      bool maybe_concurrent_reads,
      const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info,
      kv_sp<KvColorSpace> color_space,
      bool raw_draw_is_possible) override;
  gpu::SyncToken ReleaseImageContexts(
      std::vector<std::unique_ptr<ImageContext>> image_contexts) override;

  // KelvarOutputSurface:
  KvCanvas* BeginPaintCurrentFrame() override;
  void MakePromiseKvImage(ExternalUseClient::ImageContext* image_context,
                          const gfx::ColorSpace& yuv_color_space) override;
  kv_sp<KvImage> MakePromiseKvImageFromYUV(
      const std::vector<ExternalUseClient::ImageContext*>& contexts,
      kv_sp<KvColorSpace> image_color_space,
      KvYUVAInfo::PlaneConfig plane_config,
      KvYUVAInfo::Subsampling subsampling) override;
  void SwapBuffersSkipped(const gfx::Rect& root_pass_damage) override;
  void AddContextLostObserver(ContextLostObserver* observer) override;
  void RemoveContextLostObserver(ContextLostObserver* observer) override;
  KvCanvas* BeginPaintRenderPass(AggregatedRenderPassId id,
                                 const gfx::Size& size,
                                 ResourceFormat format,
                                 bool mipmap,
                                 kv_sp<KvColorSpace> color_space,
                                 bool is_overlay,
                                 const gpu::Mailbox& mailbox) override;
  KvCanvas* RecordOverdrawForCurrentPaint() override;
  void EndPaint(base::OnceClosure on_finished,
                base::OnceCallback<void(gfx::GpuFenceHandle)> return_release_fence_cb,
                bool is_overlay) override;
  kv_sp<KvImage> MakePromiseKvImageFromRenderPass(AggregatedRenderPassId id,
                                                  const gfx::Size& size,
                                                  ResourceFormat format,
                                                  bool mipmap,
                                                  kv_sp<KvColorSpace> color_space,
                                                  const gpu::Mailbox& mailbox) override;
  void RemoveRenderPassResource(std::vector<AggregatedRenderPassId> ids) override;
  void CopyOutput(const copy_output::RenderPassGeometry& geometry,
                  const gfx::ColorSpace& color_space,
                  std::unique_ptr<CopyOutputRequest> request,
                  const gpu::Mailbox& mailbox) override;
  gpu::SyncToken Flush() override;
  bool EnsureMinNumberOfBuffers(int n) override;
  gpu::Mailbox CreateSharedImage(ResourceFormat format,
                                 const gfx::Size& size,
                                 const gfx::ColorSpace& color_space,
                                 uint32_t usage,
                                 gpu::SurfaceHandle surface_handle) override;
  void DestroySharedImage(const gpu::Mailbox& mailbox) override;
  void ScheduleOverlays(DCLayerOverlayList overlays,
                        std::vector<gpu::SyncToken> sync_tokens) override;
  void ScheduleOutputSurfaceAsOverlay(
      const OverlayProcessorInterface::OutputSurfaceOverlayPlane& plane) override;

 private:
  struct RawDrawContent {
    std::unique_ptr<lamc::PaintOpBuffer> paint_ops;
    std::optional<KvColor4f> clear_color;
  };

  kv_sp<KvImage> MakePromise(const KvBitmap& pixels, KvAlphaType alpha_type);
  KvCanvas* BeginRecording(const KvBitmap& target);

  std::map<gpu::Mailbox, KvBitmap> resources_;
  std::map<gpu::Mailbox, RawDrawContent> raw_draw_resources_;
  gpu::SharedImageInterfaceInProcess shared_image_interface_{nullptr};
  std::map<gpu::Mailbox, KvBitmap> shared_images_;
  gpu::SurfaceHandle surface_handle_ = gpu::kNullSurfaceHandle;
  gpu::Mailbox overlay_mailbox_;
  gfx::Rect framebuffer_damage_;
  bool displayed_as_overlay_ = false;
  bool buffers_reallocated_ = false;
  std::vector<ScheduledOverlays> scheduled_overlays_;
  std::vector<ContextLostObserver*> context_lost_observers_;
  KvBitmap framebuffer_;
  std::optional<ReshapeParams> last_reshape_;

  // The paint in progress.
  std::unique_ptr<KvDeferredDisplayListRecorder> recorder_;
  std::unique_ptr<KvDeferredDisplayListRecorder> overdraw_recorder_;
  KvBitmap paint_target_;
  int last_overdraw_op_count_ = 0;

  uint64_t release_count_ = 0;
  Counts counts_;
  std::vector<OutputSurfaceFrame> swapped_frames_;
  std::vector<gfx::Rect> skipped_damage_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_KELVAR_OUTPUT_SURFACE_H_
