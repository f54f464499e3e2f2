#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_SOFTWARE_RENDERER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_SOFTWARE_RENDERER_H_

#include <stddef.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "components/zell/service/display/direct_renderer.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/client_frame_budget.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_filter.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_sampling_options.h"
#include "kelvar/core/kv_shader.h"

namespace zell {

class AggregatedRenderPassDrawQuad;
class DebugBorderDrawQuad;
class DisplayResourceProviderSoftware;
class PictureDrawQuad;
class SoftwareOutputDevice;
class SolidColorDrawQuad;
class TextureDrawQuad;
class TileDrawQuad;

// Draws aggregated frames on the CPU with the 2D library: pass backings are
// bitmaps in memory, the root pass is painted into the canvas the software
// output device hands out for the damaged area. Supports partial swap.
// Display compositor thread only.
class ZELL_SERVICE_EXPORT SoftwareRenderer : public DirectRenderer {
 public:
  // `output_surface` must hold a software output device.
  SoftwareRenderer(const RendererSettings* settings,
                   const DebugRendererSettings* debug_settings,
                   OutputSurface* output_surface,
                   DisplayResourceProviderSoftware* resource_provider,
                   OverlayProcessorInterface* overlay_processor);
  ~SoftwareRenderer() override;

  void SwapBuffers(SwapFrameData swap_frame_data) override;

  // Turns off image filtering of picture quads; the display clears it
  // before every draw.
  void SetDisablePictureQuadImageFiltering(bool disable) {
    disable_picture_quad_image_filtering_ = disable;
  }

  // Render pass backings are kept within `bytes` over a frame's passes; a
  // pass past it gets no backing and draws nothing.
  void SetMaxRenderPassBackingBytes(size_t bytes) { max_render_pass_backing_bytes_ = bytes; }
  // The bytes of the pass backings held now.
  size_t render_pass_backing_bytes() const { return render_pass_backing_bytes_; }

  // The bitmap of a pass backing, or null.
  const KvBitmap* GetRenderPassBitmapForTesting(AggregatedRenderPassId render_pass_id) const;
  const KvSamplingOptions& current_sampling_options_for_testing() const {
    return current_sampling_;
  }
  const KvPaint& last_paint_for_testing() const { return current_paint_; }

 protected:
  bool CanPartialSwap() override;
  void UpdateRenderPassTextures(
      const AggregatedRenderPassList& render_passes_in_draw_order,
      const base::flat_map<AggregatedRenderPassId, RenderPassRequirements>& render_passes_in_frame)
      override;
  void AllocateRenderPassResourceIfNeeded(const AggregatedRenderPassId& render_pass_id,
                                          const RenderPassRequirements& requirements) override;
  bool IsRenderPassResourceAllocated(const AggregatedRenderPassId& render_pass_id) const override;
  gfx::Size GetRenderPassBackingPixelSize(const AggregatedRenderPassId& render_pass_id) override;
  void BindFramebufferToOutputSurface() override;
  void BindFramebufferToTexture(const AggregatedRenderPassId render_pass_id) override;
  void SetScissorTestRect(const gfx::Rect& scissor_rect) override;
  void PrepareSurfaceForPass(SurfaceInitializationMode initialization_mode,
                             const gfx::Rect& render_pass_scissor) override;
  void DoDrawQuad(const DrawQuad* quad, const gfx::QuadF* clip_region) override;
  void BeginDrawingFrame() override;
  void FinishDrawingFrame() override;
  bool FlippedFramebuffer() const override;
  void EnsureScissorTestEnabled() override;
  void EnsureScissorTestDisabled() override;
  void DidChangeVisibility() override;
  void CopyDrawnRenderPass(const copy_output::RenderPassGeometry& geometry,
                           std::unique_ptr<CopyOutputRequest> request) override;
  void GenerateMipmap() override;

 private:
  void ClearCanvas(KvColor color);
  void ClearFramebuffer();
  void SetClipRect(const gfx::Rect& rect);
  bool IsScissorEnabled() const { return is_scissor_enabled_; }

  void DrawDebugBorderQuad(const DebugBorderDrawQuad* quad);
  void DrawPictureQuad(const PictureDrawQuad* quad);
  void DrawRenderPassQuad(const AggregatedRenderPassDrawQuad* quad);
  void DrawSolidColorQuad(const SolidColorDrawQuad* quad);
  void DrawTextureQuad(const TextureDrawQuad* quad);
  void DrawTileQuad(const TileDrawQuad* quad);
  void DrawUnsupportedQuad(const DrawQuad* quad);

  // The image `filter` makes of `source_bitmap` for `quad`, and in
  // `auto_bounding_box` the filter's result rect (only its part within
  // `visible`, when given); null without a filter or when the result cannot
  // be allocated.
  kv_sp<KvImage> ApplyImageFilter(KvImageFilter* filter,
                                  const AggregatedRenderPassDrawQuad* quad,
                                  const KvBitmap& source_bitmap,
                                  bool offset_expanded_bounds,
                                  KvIRect* auto_bounding_box,
                                  const KvIRect* visible = nullptr) const;
  gfx::Rect GetBackdropBoundingBoxForRenderPassQuad(const AggregatedRenderPassDrawQuad* quad,
                                                    const gfx::Transform& contents_device_transform,
                                                    const lamc::FilterOperations* backdrop_filters,
                                                    gfx::Rect* unclipped_rect) const;
  KvBitmap GetBackdropBitmap(const gfx::Rect& bounding_rect) const;
  kv_sp<KvShader> GetBackdropFilterShader(const AggregatedRenderPassDrawQuad* quad,
                                          KvTileMode content_tile_mode) const;

  // The bitmap of a pass backing, or null.
  const KvBitmap* FindRenderPassBitmap(AggregatedRenderPassId render_pass_id) const;

  // Render pass backings by id.
  std::vector<std::pair<AggregatedRenderPassId, KvBitmap>> render_pass_bitmaps_;
  size_t max_render_pass_backing_bytes_ = ClientFrameBudget().max_render_pass_backing_bytes;
  // The bytes of `render_pass_bitmaps_`.
  size_t render_pass_backing_bytes_ = 0;

  bool is_scissor_enabled_ = false;
  gfx::Rect scissor_rect_;

  SoftwareOutputDevice* const output_device_;
  KvCanvas* root_canvas_ = nullptr;
  KvCanvas* current_canvas_ = nullptr;
  KvPaint current_paint_;
  KvSamplingOptions current_sampling_;
  std::unique_ptr<KvCanvas> current_framebuffer_canvas_;
  bool disable_picture_quad_image_filtering_ = false;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_SOFTWARE_RENDERER_H_
