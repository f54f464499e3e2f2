#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_RENDERER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_RENDERER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/memory/scoped_refptr.h"
#include "components/zell/service/display/delegated_ink_handler.h"
#include "components/zell/service/display/direct_renderer.h"
#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer_draw_params.h"
#include "components/zell/service/display/kelvar_renderer_overlay_locks.h"
#include "components/zell/service/display/resource_fence.h"
#include "components/zell/service/service_export.h"
#include "gfx/color_conversion_kv_filter_cache.h"
#include "gfx/geometry/rect.h"
#include "gpu/mailbox.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/gpu/zkx_backend_surface.h"

namespace lamc {
class FilterOperations;
class PaintOpBuffer;
}  // namespace lamc

namespace zell {

class AggregatedRenderPassDrawQuad;
class BufferQueue;
class DebugBorderDrawQuad;
class KelvarOutputSurface;
class PictureDrawQuad;
class SolidColorDrawQuad;
class TextureDrawQuad;
class TileDrawQuad;
class YUVVideoDrawQuad;

// The GPU renderer: paints every aggregated frame through the 2D graphics
// library into recording canvases of the KelvarOutputSurface, which
// replays them on the GPU thread. It never touches GPU objects itself:
// images are promise images of the output surface, over resources locked
// for external use.
//
// When the output surface asks the renderer to allocate the window buffers
// (`renderer_allocates_root_backing`), a BufferQueue keeps them and the
// root pass is painted like any other pass into the queue's current buffer.
//
// Files: kelvar_renderer.cc (construction, backings, passes, fences, swap,
// overlays, delegated ink),
// kelvar_renderer_draw.cc (draw parameters, the quad batch and the draws of
// every quad kind), kelvar_renderer_render_pass.cc (render pass quads,
// filters, bypass); the overlay read locks live in
// KelvarRendererOverlayLocks.
class ZELL_SERVICE_EXPORT KelvarRenderer : public DirectRenderer {
 public:
  using DrawQuadParams = KelvarRendererDrawQuadParams;
  using DrawRPDQParams = KelvarRendererDrawRPDQParams;
  using BypassMode = KelvarBypassMode;

  KelvarRenderer(const RendererSettings* settings,
                 const DebugRendererSettings* debug_settings,
                 OutputSurface* output_surface,
                 DisplayResourceProviderKelvar* resource_provider,
                 OverlayProcessorInterface* overlay_processor,
                 KelvarOutputSurface* kelvar_output_surface);
  KelvarRenderer(const KelvarRenderer&) = delete;
  KelvarRenderer& operator=(const KelvarRenderer&) = delete;
  ~KelvarRenderer() override;

  void SwapBuffers(SwapFrameData swap_frame_data) override;
  void SwapBuffersSkipped() override;
  void SwapBuffersComplete(const gpu::SwapBuffersCompleteParams& params,
                           gfx::GpuFenceHandle release_fence) override;
  void BuffersPresented() override;
  void DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>& released_overlays) override;
  gfx::Rect GetCurrentFramebufferDamage() const override;
  void Reshape(const OutputSurface::ReshapeParams& reshape_params) override;
  void EnsureMinNumberOfBuffers(int n) override;
  gpu::Mailbox GetPrimaryPlaneOverlayTestingMailbox() override;
  DelegatedInkPointRendererBase* GetDelegatedInkPointRenderer(bool create_if_necessary) override;
  void SetDelegatedInkMetadata(std::unique_ptr<gfx::DelegatedInkMetadata> metadata) override;
  // A new delegated ink handler, drawing through `renderer`, replaces the
  // current one.
  void SetDelegatedInkPointRendererKelvarForTest(
      std::unique_ptr<DelegatedInkPointRendererKelvar> renderer) override;

  // Flushes the output surface and unlocks the resources drawn so far.
  void FlushOutputSurface();
  // Clears the current pass to transparent black when it has a transparent
  // background.
  void ClearFramebuffer();
  // The cached conversion filter for these values and the frame's luminance.
  kv_sp<KvColorFilter> GetColorSpaceConversionFilter(
      const gfx::ColorSpace& src,
      std::optional<uint32_t> src_bit_depth,
      std::optional<gfx::HDRMetadata> src_hdr_metadata,
      const gfx::ColorSpace& dst,
      float resource_offset,
      float resource_multiplier);

  // For tests.
  size_t batched_entry_count_for_testing() const { return batch_entries_.size(); }
  int image_set_draw_count_for_testing() const { return image_set_draw_count_; }
  // Entries and matrices of the last batch drawn.
  size_t last_batch_entry_count_for_testing() const { return last_batch_entry_count_; }
  size_t last_batch_matrix_count_for_testing() const { return last_batch_matrix_count_; }
  const KvCanvas* active_canvas_for_testing() const { return active_canvas_; }
  KelvarRendererOverlayLocks& overlay_locks_for_testing() { return overlay_locks_; }
  const BufferQueue* buffer_queue_for_testing() const { return buffer_queue_.get(); }
  bool raw_draw_enabled_for_testing() const { return raw_draw_enabled_; }

 protected:
  bool CanPartialSwap() override;
  void UpdateRenderPassTextures(
      const AggregatedRenderPassList& render_passes_in_draw_order,
      const base::flat_map<AggregatedRenderPassId, RenderPassRequirements>& requirements) override;
  void AllocateRenderPassResourceIfNeeded(const AggregatedRenderPassId& render_pass_id,
                                          const RenderPassRequirements& requirements) override;
  bool IsRenderPassResourceAllocated(const AggregatedRenderPassId& render_pass_id) const override;
  gfx::Size GetRenderPassBackingPixelSize(const AggregatedRenderPassId& render_pass_id) override;
  void BindFramebufferToOutputSurface() override;
  void BindFramebufferToTexture(const AggregatedRenderPassId render_pass_id) override;
  void SetScissorTestRect(const gfx::Rect& scissor_rect) override;
  void PrepareSurfaceForPass(SurfaceInitializationMode initialization_mode,
                             const gfx::Rect& render_pass_scissor) override;
  void DoDrawQuad(const DrawQuad* quad, const gfx::QuadF* draw_region) override;
  void BeginDrawingFrame() override;
  void FinishDrawingFrame() override;
  const DrawQuad* CanPassBeDrawnDirectly(const AggregatedRenderPass* pass) override;
  void FinishDrawingQuadList() override;
  bool FlippedFramebuffer() const override;
  void EnsureScissorTestEnabled() override;
  void EnsureScissorTestDisabled() override;
  void DidChangeVisibility() override;
  void CopyDrawnRenderPass(const copy_output::RenderPassGeometry& geometry,
                           std::unique_ptr<CopyOutputRequest> request) override;
  void GenerateMipmap() override;
  void DrawDelegatedInkTrail() override;

 private:
  friend class KelvarRendererTest;

  // Locks one resource for external use and gets its promise image (or the
  // raw-draw source) through the output surface; nothing for id 0.
  class ZELL_SERVICE_EXPORT ScopedImageForResource {
   public:
    ScopedImageForResource(KelvarRenderer* renderer,
                           ResourceId resource_id,
                           bool maybe_concurrent_reads,
                           KvAlphaType alpha_type,
                           ZkxSurfaceOrigin origin,
                           kv_sp<KvColorSpace> override_color_space,
                           bool raw_draw_if_possible);
    const KvImage* image() const { return image_.get(); }
    const lamc::PaintOpBuffer* paint_ops() const { return paint_ops_; }
    const std::optional<KvColor4f>& clear_color() const { return clear_color_; }

   private:
    kv_sp<KvImage> image_;
    const lamc::PaintOpBuffer* paint_ops_ = nullptr;
    std::optional<KvColor4f> clear_color_;
  };

  struct PassBacking {
    gfx::Size size;
    bool mipmapped = false;
    gfx::ColorSpace color_space;
    ResourceFormat format = ResourceFormat::RGBA_8888;
    gpu::Mailbox mailbox;
    bool root_buffer = false;
  };

  // The bypass test of CanPassBeDrawnDirectly: the quad to draw in place of
  // the pass, and whether the pass holds one render pass quad without mask
  // over an unfiltered pass.
  const DrawQuad* CanPassBeDrawnDirectlyInternal(const AggregatedRenderPass* pass,
                                                 bool* is_directly_drawable_rpdq);

  // kelvar_renderer.cc
  void ClearCanvas(const KvColor4f& color);
  // `is_overlay`: the root pass painted into a buffer of the queue.
  void EndPaint(bool is_overlay);
  bool IsRootPass() const;
  // The rect at the origin of the reshape size (empty before a reshape).
  gfx::Rect ReshapeRect() const;
  kv_sp<KvColorSpace> PassKvColorSpace(const gfx::ColorSpace& color_space) const;

  // kelvar_renderer_draw.cc
  DrawQuadParams CalculateDrawQuadParams(const gfx::AxisTransform2d& target_to_device,
                                         const std::optional<gfx::Rect>& scissor_rect,
                                         const DrawQuad* quad,
                                         const gfx::QuadF* draw_region) const;
  void DrawQuadInternal(const DrawQuad* quad,
                        const DrawRPDQParams* rpdq_params,
                        DrawQuadParams* params);
  bool MustFlushBatchedQuads(const DrawQuad* new_quad,
                             const DrawRPDQParams* rpdq_params,
                             const DrawQuadParams& params) const;
  void AddQuadToBatch(const KvImage* image,
                      const gfx::RectF& valid_texel_bounds,
                      DrawQuadParams* params);
  void FlushBatchedQuads();
  KvCanvas::ImageSetEntry MakeEntry(const KvImage* image,
                                    int matrix_index,
                                    const DrawQuadParams& params) const;
  KvCanvas::SrcRectConstraint ResolveTextureConstraints(const KvImage* image,
                                                        const gfx::RectF& valid_texel_bounds,
                                                        DrawQuadParams* params) const;
  void PrepareCanvas(const std::optional<gfx::Rect>& scissor_rect,
                     const std::optional<gfx::MaskFilterInfo>& mask_filter_info,
                     const gfx::Transform* cdt);
  void PrepareGradient(const std::optional<gfx::MaskFilterInfo>& mask_filter_info);
  kv_sp<KvColorFilter> GetContentColorFilter();
  void DrawSingleImage(const KvImage* image,
                       const gfx::RectF& valid_texel_bounds,
                       const DrawRPDQParams* rpdq_params,
                       KvPaint* paint,
                       DrawQuadParams* params);
  void DrawColoredQuad(const KvColor4f& color,
                       const DrawRPDQParams* rpdq_params,
                       DrawQuadParams* params);
  void DrawDebugBorderQuad(const DebugBorderDrawQuad* quad, DrawQuadParams* params);
  void DrawPictureQuad(const PictureDrawQuad* quad, DrawQuadParams* params);
  void DrawSolidColorQuad(const SolidColorDrawQuad* quad,
                          const DrawRPDQParams* rpdq_params,
                          DrawQuadParams* params);
  void DrawTextureQuad(const TextureDrawQuad* quad,
                       const DrawRPDQParams* rpdq_params,
                       DrawQuadParams* params);
  void DrawTileDrawQuad(const TileDrawQuad* quad,
                        const DrawRPDQParams* rpdq_params,
                        DrawQuadParams* params);
  // Plays a raw-draw tile's paint operations into the tile's visible rect.
  void DrawPaintOpBuffer(const lamc::PaintOpBuffer* paint_ops,
                         const std::optional<KvColor4f>& clear_color,
                         const TileDrawQuad* quad,
                         const DrawQuadParams* params);
  void DrawYUVVideoQuad(const YUVVideoDrawQuad* quad,
                        const DrawRPDQParams* rpdq_params,
                        DrawQuadParams* params);
  void DrawUnsupportedQuad(const DrawQuad* quad,
                           const DrawRPDQParams* rpdq_params,
                           DrawQuadParams* params);
  kv_sp<KvImage> MakeYUVImage(const YUVVideoDrawQuad* quad, kv_sp<KvColorSpace> image_color_space);

  // kelvar_renderer_render_pass.cc
  void DrawRenderPassQuad(const AggregatedRenderPassDrawQuad* quad, DrawQuadParams* params);
  DrawRPDQParams CalculateRPDQParams(const AggregatedRenderPassDrawQuad* quad,
                                     const DrawQuadParams* params);
  void PrepareCanvasForRPDQ(const DrawRPDQParams& rpdq_params, DrawQuadParams* params);
  void PreparePaintOrCanvasForRPDQ(const DrawRPDQParams& rpdq_params,
                                   DrawQuadParams* params,
                                   KvPaint* paint);
  void PrepareColorOrCanvasForRPDQ(const DrawRPDQParams& rpdq_params,
                                   DrawQuadParams* params,
                                   KvColor4f* color);
  BypassMode CalculateBypassParams(const DrawQuad* bypass_quad,
                                   DrawRPDQParams* rpdq_params,
                                   DrawQuadParams* params) const;

  // Locks the resources of the frame's overlays for this frame's swap, fills
  // their mailboxes and hands them to the output surface; starts the
  // frame's lock list also when there are none.
  void ScheduleOverlays();
  // The delegated ink handler, made when absent.
  DelegatedInkHandler* GetOrCreateInkHandler();

  KelvarOutputSurface* const kelvar_output_surface_;
  DisplayResourceProviderKelvar* const resource_provider_kelvar_;
  // Members are destroyed bottom to top: the buffer queue first, the ink
  // handler last.
  std::unique_ptr<DelegatedInkHandler> ink_handler_;
  base::flat_map<AggregatedRenderPassId, PassBacking> pass_backings_;
  scoped_refptr<ResourceFence> frame_completion_fence_;
  scoped_refptr<ResourceFence> frame_release_fence_;
  KvCanvas* active_canvas_ = nullptr;
  bool scissor_enabled_ = false;
  gfx::Rect scissor_rect_;
  gfx::Rect pending_swap_rect_;

  std::vector<KvCanvas::ImageSetEntry> batch_entries_;
  std::vector<KvPoint> batch_clip_points_;
  std::vector<KvMatrix> batch_matrices_;
  KelvarRendererBatchState batch_state_;
  int image_set_draw_count_ = 0;
  size_t last_batch_entry_count_ = 0;
  size_t last_batch_matrix_count_ = 0;

  std::optional<DisplayResourceProviderKelvar::LockSetForExternalUse> external_use_locks_;
  KelvarRendererOverlayLocks overlay_locks_;
  gfx::ColorConversionKvFilterCache conversion_filter_cache_;
  bool raw_draw_enabled_ = false;
  uint32_t frame_count_ = 0;
  std::unique_ptr<BufferQueue> buffer_queue_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_RENDERER_H_
