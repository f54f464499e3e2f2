/*
 * Runs a window's output from a CPU raster surface that Reshape makes and BeginPaint hands out for
 * drawing. SwapBuffers reads that surface's pixels, schedules them with the presenter and asks for
 * a present, whose callback, OnPresented, finishes the swap. A Reshape has to succeed before the
 * first paint, since until then there is no surface. The tracker is charged for the current
 * surface, and the charge moves whenever the surface is replaced.
 */
#include "components/zell/service/display_embedder/kelvar_output_device_presenter.h"

#include <utility>

#include "base/functional/bind.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_surface_props.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {

KelvarOutputDevicePresenter::KelvarOutputDevicePresenter(
    scoped_refptr<gpu::SharedContextState> context_state,
    scoped_refptr<gl::Presenter> presenter,
    gpu::MemoryTracker* memory_tracker,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback)
    : KelvarOutputDevice(context_state->zkx_context(),
                         memory_tracker,
                         std::move(did_swap_buffer_complete_callback)),
      context_state_(std::move(context_state)),
      presenter_(std::move(presenter)) {
  capabilities_.draws_to_default_framebuffer = false;
  capabilities_.surface_origin = gpu::SurfaceOrigin::kTopLeft;
  SetColorTypeOf8BitFormats(kRGBA_8888_KvColorType);
}

KelvarOutputDevicePresenter::~KelvarOutputDevicePresenter() {
  // Still 0 when no Reshape succeeded, so such a device gives nothing back to the tracker.
  memory_type_tracker()->TrackMemFree(surface_bytes_);
}

bool KelvarOutputDevicePresenter::Reshape(const KvSurfaceCharacterization& characterization,
                                          const gfx::ColorSpace& color_space,
                                          float device_scale_factor,
                                          gfx::OverlayTransform transform) {
  const gfx::Size size(characterization.width(), characterization.height());
  if (!presenter_->Resize(size))
    return false;
  const KvSurfaceProps props(0, kUnknown_KvPixelGeometry);
  kv_sp<KvSurface> surface = KvSurface::MakeRaster(
      KvImageInfo::Make(size.width(), size.height(), characterization.colorType(),
                        kPremul_KvAlphaType, characterization.refColorSpace()),
      &props);
  if (!surface)
    return false;
  // The old charge is dropped only once the new surface exists. A Reshape that failed above leaves
  // surface_, size_ and surface_bytes_ agreeing with one another.
  memory_type_tracker()->TrackMemFree(surface_bytes_);
  surface_ = std::move(surface);
  size_ = size;
  // At 4 bytes a pixel, a 100 by 50 surface counts as 100 * 4 * 50 = 20,000 bytes.
  surface_bytes_ = KvImageInfo::Make(size.width(), size.height(), characterization.colorType(),
                                     kPremul_KvAlphaType)
                       .computeMinByteSize();
  memory_type_tracker()->TrackMemAlloc(surface_bytes_);
  return true;
}

void KelvarOutputDevicePresenter::SwapBuffers(BufferPresentedCallback feedback,
                                              OutputSurfaceFrame frame) {
  StartSwapBuffers(std::move(feedback));
  KvPixmap pixels;
  // The swap has already been started, so each failure here, including a swap before any Reshape,
  // must still finish it.
  if (!surface_ || !surface_->peekPixels(&pixels) || !presenter_->SchedulePrimaryPlane(pixels)) {
    FinishSwapBuffers(gfx::SwapCompletionResult(gfx::SwapResult::FAILED), size_, std::move(frame));
    return;
  }
  // The weak pointer makes a present that completes after the device is gone a no-op.
  presenter_->Present(base::BindOnce(&KelvarOutputDevicePresenter::OnPresented,
                                     weak_ptr_factory_.GetWeakPtr(), std::move(frame)));
}

void KelvarOutputDevicePresenter::OnPresented(OutputSurfaceFrame frame, bool success) {
  FinishSwapBuffers(
      gfx::SwapCompletionResult(success ? gfx::SwapResult::ACK : gfx::SwapResult::FAILED), size_,
      std::move(frame));
}

bool KelvarOutputDevicePresenter::IsPrimaryPlaneOverlay() const {
  return true;
}

KvSurface* KelvarOutputDevicePresenter::BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) {
  // Null before the first successful Reshape. No end semaphore is added for the raster drawing.
  return surface_.get();
}

void KelvarOutputDevicePresenter::EndPaint() {}

}  // namespace zell
