/*
 * Answers the renderer hooks declared in the header with empty bodies or fixed values, so a frame
 * can be walked without work reaching the output surface from here. The constructor hands its
 * pointers to DirectRenderer and nothing is stored in this class, so no hook depends on an earlier
 * one. The answers must agree with the empty bodies: because allocation does nothing, passes are
 * reported as unallocated and their backing size as empty.
 */
#include "components/zell/service/display/null_renderer.h"

#include <utility>

namespace zell {

NullRenderer::NullRenderer(const RendererSettings* settings,
                           const DebugRendererSettings* debug_settings,
                           OutputSurface* output_surface,
                           DisplayResourceProvider* resource_provider,
                           OverlayProcessorInterface* overlay_processor)
    : DirectRenderer(settings,
                     debug_settings,
                     output_surface,
                     resource_provider,
                     overlay_processor) {}

NullRenderer::~NullRenderer() = default;

// The frame data is taken by value and destroyed on return; OutputSurface::SwapBuffers is not
// called from here.
void NullRenderer::SwapBuffers(SwapFrameData swap_frame_data) {}

// False whatever `supports_partial_present` says, since no buffer content is produced that a later
// frame could build on.
bool NullRenderer::CanPartialSwap() {
  return false;
}

void NullRenderer::UpdateRenderPassTextures(
    const AggregatedRenderPassList& render_passes_in_draw_order,
    const base::flat_map<AggregatedRenderPassId, RenderPassRequirements>& render_passes_in_frame) {}

void NullRenderer::AllocateRenderPassResourceIfNeeded(const AggregatedRenderPassId& render_pass_id,
                                                      const RenderPassRequirements& requirements) {}

// Stays false even straight after AllocateRenderPassResourceIfNeeded for the same id, because that
// call creates nothing. Returning true would promise a backing that does not exist.
bool NullRenderer::IsRenderPassResourceAllocated(
    const AggregatedRenderPassId& render_pass_id) const {
  return false;
}

// Gives 0x0 for every id, known or not, so a caller must not divide by the width or height.
gfx::Size NullRenderer::GetRenderPassBackingPixelSize(
    const AggregatedRenderPassId& render_pass_id) {
  return gfx::Size();
}

void NullRenderer::BindFramebufferToOutputSurface() {}

void NullRenderer::BindFramebufferToTexture(const AggregatedRenderPassId render_pass_id) {}

void NullRenderer::SetScissorTestRect(const gfx::Rect& scissor_rect) {}

void NullRenderer::PrepareSurfaceForPass(SurfaceInitializationMode initialization_mode,
                                         const gfx::Rect& render_pass_scissor) {}

void NullRenderer::DoDrawQuad(const DrawQuad* quad, const gfx::QuadF* clip_region) {}

void NullRenderer::BeginDrawingFrame() {}

void NullRenderer::FinishDrawingFrame() {}

bool NullRenderer::FlippedFramebuffer() const {
  return false;
}

void NullRenderer::EnsureScissorTestEnabled() {}

void NullRenderer::EnsureScissorTestDisabled() {}

void NullRenderer::DidChangeVisibility() {}

// The request is owned by this call and destroyed on return, without a result being set here.
void NullRenderer::CopyDrawnRenderPass(const copy_output::RenderPassGeometry& geometry,
                                       std::unique_ptr<CopyOutputRequest> request) {}

void NullRenderer::GenerateMipmap() {}

}  // namespace zell
