/*
 * Renders frames into a private GPU texture and acknowledges swaps at once, since nothing has to
 * reach a screen. Reshape records the size, colour and sample count and replaces the texture; a
 * paint wraps that texture in a surface on first use and keeps the wrapper for later paints.
 * Creating and discarding the texture go in pairs with the memory tracker, so its byte count
 * follows the texture's life. The wrapper must not outlive the texture, and discarding takes them
 * down in that order.
 */
#include "components/zell/service/display_embedder/kelvar_output_device_offscreen.h"

#include <algorithm>
#include <utility>

#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_surface_props.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {

// The base reads the 2D context before the reference is moved into the member, as bases are
// initialized first. The member then keeps the shared state alive as long as the device.
KelvarOutputDeviceOffscreen::KelvarOutputDeviceOffscreen(
    scoped_refptr<gpu::SharedContextState> context_state,
    gpu::SurfaceOrigin origin,
    bool has_alpha,
    gpu::MemoryTracker* memory_tracker,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback)
    : KelvarOutputDevice(context_state->zkx_context(),
                         memory_tracker,
                         std::move(did_swap_buffer_complete_callback)),
      context_state_(std::move(context_state)),
      has_alpha_(has_alpha) {
  capabilities_.draws_to_default_framebuffer = false;
  capabilities_.surface_origin = origin;
  capabilities_.supports_partial_present = true;
  SetColorTypeOf8BitFormats(kRGBA_8888_KvColorType);
}

// Runs while `context_state_` is still held, so the texture can be deleted through a live context
// and its bytes given back.
KelvarOutputDeviceOffscreen::~KelvarOutputDeviceOffscreen() {
  DiscardBackbuffer();
}

bool KelvarOutputDeviceOffscreen::Reshape(const KvSurfaceCharacterization& characterization,
                                          const gfx::ColorSpace& color_space,
                                          float device_scale_factor,
                                          gfx::OverlayTransform transform) {
  // Has to come first: EnsureBackbuffer keeps a valid texture, so the old one would survive at its
  // old size.
  DiscardBackbuffer();
  size_ = gfx::Size(characterization.width(), characterization.height());
  color_type_ = characterization.colorType();
  color_space_ = characterization.refColorSpace();
  sample_count_ = characterization.sampleCount();
  EnsureBackbuffer();
  return true;
}

void KelvarOutputDeviceOffscreen::SwapBuffers(BufferPresentedCallback feedback,
                                              OutputSurfaceFrame frame) {
  StartSwapBuffers(std::move(feedback));
  const gfx::Size size(std::max(size_.width(), 0), std::max(size_.height(), 0));
  FinishSwapBuffers(gfx::SwapCompletionResult(gfx::SwapResult::ACK), size, std::move(frame));
}

void KelvarOutputDeviceOffscreen::PostSubBuffer(const gfx::Rect& rect,
                                                BufferPresentedCallback feedback,
                                                OutputSurfaceFrame frame) {
  // The rectangle plays no part, because the texture already holds the whole frame and no part of
  // it is shown.
  SwapBuffers(std::move(feedback), std::move(frame));
}

void KelvarOutputDeviceOffscreen::EnsureBackbuffer() {
  // Calling again with a texture in place changes nothing, so bytes are not counted twice. An
  // empty size or a missing context leaves no back buffer, and BeginPaint then gives null.
  if (size_.IsEmpty() || backbuffer_.isValid() || !context())
    return;
  if (has_alpha_) {
    backbuffer_ = context()->createBackendTexture(size_.width(), size_.height(), color_type_,
                                                  ZkxMipmapped::kNo, ZkxRenderable::kYes);
  } else {
    is_emulated_rgbx_ = true;
    const ZkxBackendFormat format =
        context()->threadSafeProxy()->defaultBackendFormat(color_type_, ZkxRenderable::kYes);
    // Without alpha the texture starts as opaque black instead of undefined content.
    backbuffer_ = context()->createBackendTexture(size_.width(), size_.height(), format,
                                                  KvColor4f{0, 0, 0, 1}, ZkxMipmapped::kNo,
                                                  ZkxRenderable::kYes);
  }
  if (!backbuffer_.isValid())
    return;
  const KvImageInfo info =
      KvImageInfo::Make(size_.width(), size_.height(), color_type_, kUnpremul_KvAlphaType);
  const size_t row_bytes = info.minRowBytes();
  // Widened before multiplying so that large sizes do not overflow. A 4 x 4 RGBA texture gives
  // rows of 16 bytes and 64 in total; the sum is stored so that discarding frees exactly what was
  // counted.
  backbuffer_estimated_size_ = static_cast<uint64_t>(row_bytes) * static_cast<uint64_t>(size_.height());
  memory_type_tracker()->TrackMemAlloc(backbuffer_estimated_size_);
}

void KelvarOutputDeviceOffscreen::DiscardBackbuffer() {
  if (!backbuffer_.isValid())
    return;
  surface_.reset();
  if (context())
    context()->deleteBackendTexture(backbuffer_);
  // An invalid texture makes a second discard return at the top, so the bytes are freed once. They
  // are given back even when the context is gone.
  backbuffer_ = ZkxBackendTexture();
  memory_type_tracker()->TrackMemFree(backbuffer_estimated_size_);
  backbuffer_estimated_size_ = 0;
}

KvSurface* KelvarOutputDeviceOffscreen::BeginPaint(
    std::vector<ZkxBackendSemaphore>* end_semaphores) {
  // Does not create a texture: after DiscardBackbuffer, EnsureBackbuffer or Reshape must run
  // before a paint gets a surface.
  if (!surface_ && backbuffer_.isValid()) {
    const ZkxSurfaceOrigin origin =
        capabilities_.surface_origin == gpu::SurfaceOrigin::kTopLeft ? kTopLeft_ZkxSurfaceOrigin
                                                                     : kBottomLeft_ZkxSurfaceOrigin;
    const KvSurfaceProps props(0, kUnknown_KvPixelGeometry);
    surface_ = KvSurface::MakeFromBackendTexture(context(), backbuffer_, origin, sample_count_,
                                                 kRGBA_8888_KvColorType, color_space_, &props);
  }
  return surface_.get();
}

void KelvarOutputDeviceOffscreen::EndPaint() {}

}  // namespace zell
