/*
 * Declares a DirectRenderer that adds no data members, only overrides, so all per-frame state
 * stays in the base. It goes with surfaces whose `draw_skipped` capability is set. SwapBuffers is
 * the one public override; the drawing hooks are protected and so are reached through the base.
 */
#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_NULL_RENDERER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_NULL_RENDERER_H_

#include <memory>

#include "components/zell/service/display/direct_renderer.h"
#include "components/zell/service/service_export.h"

namespace zell {

// The renderer of an output surface that skips drawing: the whole drawing
// walk of the base runs, but nothing is drawn, no non-root pass gets a
// backing and no swap happens.
class ZELL_SERVICE_EXPORT NullRenderer : public DirectRenderer {
 public:
  // Takes raw pointers and passes them on unchecked; this class neither keeps nor deletes them.
  NullRenderer(const RendererSettings* settings,
               const DebugRendererSettings* debug_settings,
               OutputSurface* output_surface,
               DisplayResourceProvider* resource_provider,
               OverlayProcessorInterface* overlay_processor);
  ~NullRenderer() override;

  void SwapBuffers(SwapFrameData swap_frame_data) override;

 protected:
  bool CanPartialSwap() override;
  // Creates no textures for the passes listed, so IsRenderPassResourceAllocated must keep
  // answering false for them. An override that starts allocating here has to change that query and
  // GetRenderPassBackingPixelSize with it.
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
  // Ignores the initialization mode, so no clear takes place even when one is asked for.
  void PrepareSurfaceForPass(SurfaceInitializationMode initialization_mode,
                             const gfx::Rect& render_pass_scissor) override;
  // Reads neither pointer, so a null `clip_region` and a real one have the same effect.
  void DoDrawQuad(const DrawQuad* quad, const gfx::QuadF* clip_region) override;
  void BeginDrawingFrame() override;
  void FinishDrawingFrame() override;
  bool FlippedFramebuffer() const override;
  void EnsureScissorTestEnabled() override;
  void EnsureScissorTestDisabled() override;
  void DidChangeVisibility() override;
  // Takes ownership of `request`; the caller's pointer is null after it is moved in.
  void CopyDrawnRenderPass(const copy_output::RenderPassGeometry& geometry,
                           std::unique_ptr<CopyOutputRequest> request) override;
  void GenerateMipmap() override;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_NULL_RENDERER_H_
