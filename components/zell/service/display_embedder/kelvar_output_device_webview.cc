/*
 * Wraps the framebuffer object of a GL surface as a drawing surface and presents by swapping that
 * GL surface. Reshape resizes it, stores the size and colour space, then wraps. BeginPaint wraps
 * again only when the framebuffer's id has changed, reusing the stored size and colour space, so a
 * reshape has to come before the first paint.
 */
#include "components/zell/service/display_embedder/kelvar_output_device_webview.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "kelvar/core/kv_surface_props.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {

KelvarOutputDeviceWebView::KelvarOutputDeviceWebView(
    gpu::SharedContextState* context_state,
    scoped_refptr<gl::GLSurface> gl_surface,
    gpu::MemoryTracker* memory_tracker,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback)
    : KelvarOutputDevice(context_state->zkx_context(),
                         memory_tracker,
                         std::move(did_swap_buffer_complete_callback)),
      context_state_(context_state),
      gl_surface_(std::move(gl_surface)) {
  capabilities_.draws_to_default_framebuffer = true;
  // Reads go through the member, because the parameter of nearly the same name was moved from
  // above.
  capabilities_.surface_origin = gl_surface_->GetOrigin();
  // One less than the buffer count: three buffers allow two pending swaps, a single one none.
  capabilities_.pending_swap_params.max_pending_swaps = gl_surface_->GetBufferCount() - 1;
  // Both formats map to RGBA because InitKelvarSurface wraps every framebuffer as RGBA8.
  capabilities_.color_type_by_format[static_cast<size_t>(gfx::BufferFormat::RGBA_8888)] =
      kRGBA_8888_KvColorType;
  capabilities_.color_type_by_format[static_cast<size_t>(gfx::BufferFormat::BGRA_8888)] =
      kRGBA_8888_KvColorType;
}

KelvarOutputDeviceWebView::~KelvarOutputDeviceWebView() = default;

bool KelvarOutputDeviceWebView::Reshape(const KvSurfaceCharacterization& characterization,
                                        const gfx::ColorSpace& color_space,
                                        float device_scale_factor,
                                        gfx::OverlayTransform transform) {
  const gfx::Size size(characterization.width(), characterization.height());
  // A failed resize returns before any field changes, so the earlier size and surface stay in
  // place.
  if (!gl_surface_->Resize(size, device_scale_factor, color_space, /*has_alpha=*/true))
    return false;
  size_ = size;
  color_space_ = characterization.refColorSpace();
  // Wraps even when the id is unchanged, since BeginPaint compares only ids and would miss a new
  // size.
  InitKelvarSurface(gl_surface_->GetBackingFramebufferObject());
  return !!surface_;
}

void KelvarOutputDeviceWebView::SwapBuffers(BufferPresentedCallback feedback,
                                            OutputSurfaceFrame frame) {
  const gfx::Size size(surface_ ? std::max(surface_->width(), 0) : 0,
                       surface_ ? std::max(surface_->height(), 0) : 0);
  // Taken before the frame is moved into the call below.
  const gl::FrameData data{frame.sequence_number};
  // The lambda captures by reference, so it has to run before PresentAndFinish returns.
  PresentAndFinish(size, std::move(frame),
                   [&] { return gl_surface_->SwapBuffers(std::move(feedback), data); });
}

KvSurface* KelvarOutputDeviceWebView::BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) {
  const unsigned int fbo = gl_surface_->GetBackingFramebufferObject();
  if (fbo != last_fbo_)
    InitKelvarSurface(fbo);
  return surface_.get();
}

void KelvarOutputDeviceWebView::EndPaint() {}

void KelvarOutputDeviceWebView::InitKelvarSurface(unsigned int fbo) {
  // Recorded before the wrap, so a failed one isn't repeated at each paint: the next try comes
  // when the id changes or Reshape wraps again.
  last_fbo_ = fbo;
  const ZkxGLFramebufferInfo framebuffer_info{fbo, kZkxGL_RGBA8};
  const ZkxBackendRenderTarget render_target(size_.width(), size_.height(), /*sample_count=*/0,
                                             /*stencil_bits=*/0, framebuffer_info);
  const ZkxSurfaceOrigin origin = capabilities_.surface_origin == gpu::SurfaceOrigin::kTopLeft
                                      ? kTopLeft_ZkxSurfaceOrigin
                                      : kBottomLeft_ZkxSurfaceOrigin;
  const KvSurfaceProps props(0, kUnknown_KvPixelGeometry);
  surface_ = KvSurface::MakeFromBackendRenderTarget(context(), render_target, origin,
                                                    kRGBA_8888_KvColorType, color_space_, &props);
  if (!surface_) {
    // A missing context is logged as abandoned.
    LOG(ERROR) << "Couldn't create surface: " << (context() ? context()->abandoned() : true) << " "
               << static_cast<int>(kRGBA_8888_KvColorType) << " " << framebuffer_info.fFBOID << " "
               << framebuffer_info.fFormat << " " << size_.ToString();
  }
}

}  // namespace zell
