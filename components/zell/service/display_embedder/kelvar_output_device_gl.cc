/*
 * Draws a window's frames into framebuffer 0 and has the window's GL surface show them. The
 * constructor turns what the surface and the driver report into capabilities and color types, and
 * so needs a current context. Reshape resizes the GL surface first and then wraps its framebuffer
 * as `surface_`, which painting draws to and presenting takes its size from. The three presenting
 * calls meet in DoPresent, which finishes the swap either before it returns or later through
 * OnPresented. Failures of the resize and of the wrapping feed one process-wide check.
 */
#include "components/zell/service/display_embedder/kelvar_output_device_gl.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "kelvar/core/kv_surface_props.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {

namespace {

constexpr uint32_t kGLFramebuffer = 0x8D40;
constexpr uint32_t kGLBackLeft = 0x0402;
constexpr uint32_t kGLFramebufferAttachmentAlphaSize = 0x8215;
constexpr uint32_t kGLAlphaBits = 0x0D55;
// The 2D library's cached render-target state.
constexpr uint32_t kRenderTargetState = 1;

// Two failed reshapes within a second mean the device cannot recover: the
// process ends rather than loop through context losses.
void CheckForLoopFailures() {
  // Shared by the devices of the whole process, hence the lock: failures of two different devices
  // count as a pair too.
  static base::NoDestructor<base::Lock> lock;
  static base::NoDestructor<std::optional<base::TimeTicks>> last_failure;
  const base::TimeTicks now = base::TimeTicks::Now();
  base::AutoLock hold(*lock);
  // The first failure is only recorded. After one at 10.0 s, another at 10.9 s ends the process,
  // while one at 11.0 s becomes the new `last_failure`.
  if (*last_failure && now - **last_failure < base::Seconds(1))
    CHECK(false);
  *last_failure = now;
}

// Bytes of one image of the GL format with rows aligned to 4 bytes.
uint64_t ImageBytes(int width, int height, KvColorType color_type) {
  // Three 2-byte pixels take 6 bytes and are rounded up to 8: (6 + 3) / 4 * 4. The casts come
  // before the multiplication so that large sizes are computed in 64 bits; a negative width or
  // height counts as 0.
  const uint64_t row = (static_cast<uint64_t>(std::max(width, 0)) *
                            static_cast<uint64_t>(KvColorTypeBytesPerPixel(color_type)) +
                        3) /
                       4 * 4;
  return row * static_cast<uint64_t>(std::max(height, 0));
}

}  // namespace

KelvarOutputDeviceGL::KelvarOutputDeviceGL(
    gpu::SharedContextState* context_state,
    scoped_refptr<gl::GLSurface> gl_surface,
    scoped_refptr<gpu::gles2::FeatureInfo> feature_info,
    gpu::MemoryTracker* memory_tracker,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback)
    : KelvarOutputDevice(context_state->zkx_context(),
                         memory_tracker,
                         std::move(did_swap_buffer_complete_callback)),
      context_state_(context_state),
      gl_surface_(std::move(gl_surface)),
      supports_async_swap_(gl_surface_->SupportsAsyncSwap()) {
  const gpu::GpuDriverBugWorkarounds& workarounds = feature_info->workarounds();
  capabilities_.draws_to_default_framebuffer = true;
  capabilities_.surface_origin = gl_surface_->GetOrigin();
  capabilities_.supports_partial_present =
      gl_surface_->SupportsPostSubBuffer() &&
      !workarounds.disable_post_sub_buffers_for_onscreen_surfaces;
  capabilities_.two_yuv_overlays_capable = workarounds.supports_two_yuv_hardware_overlays;
  // One buffer is being shown, so three buffers leave room for two pending swaps and two for one.
  capabilities_.pending_swap_params.max_pending_swaps = gl_surface_->GetBufferCount() - 1;
  capabilities_.supports_commit_overlay_planes = gl_surface_->SupportsCommitOverlayPlanes();
  capabilities_.gpu_vsync_capable = gl_surface_->SupportsGpuVSync();
  capabilities_.dcomp_layers_capable = gl_surface_->SupportsDCLayers();

  if (gl_surface_->SupportsSwapTimestamps()) {
    gl_surface_->SetEnableSwapTimestamps();
    context_state_->ReleaseCurrent();
    context_state_->MakeCurrent(gl_surface_.get(), /*needs_gl=*/true);
  }

  // The alpha bits of the default framebuffer; without GL functions, those
  // the surface was made with.
  int alpha_bits = gl_surface_->GetFormat().alpha_bits;
  const ZkxGLInterface* gl = context() ? context()->glInterface() : nullptr;
  if (gl) {
    const ZkxGLInterface::Functions& f = gl->fFunctions;
    f.fBindFramebuffer(kGLFramebuffer, 0);
    // The binding above went past the 2D library, which must drop its cached render target or it
    // could go on drawing to the wrong one.
    context()->resetContext(kRenderTargetState);
    // Starts at 0, so a query that fails without writing a value reads as no alpha. A core profile
    // has no GL_ALPHA_BITS, hence the attachment query.
    ZkxGLint bits = 0;
    if (feature_info->is_desktop_core_profile())
      f.fGetFramebufferAttachmentParameteriv(kGLFramebuffer, kGLBackLeft,
                                             kGLFramebufferAttachmentAlphaSize, &bits);
    else
      f.fGetIntegerv(kGLAlphaBits, &bits);
    alpha_bits = bits;
  }

  const gl::GLSurfaceFormat& format = gl_surface_->GetFormat();
  const int buffer_bits = format.red_bits + format.green_bits + format.blue_bits + format.alpha_bits;
  // With alpha the type is RGBA_8888. Without it, 5 + 6 + 5 + 0 = 16 bits give RGB_565 and 8 + 8 +
  // 8 + 0 = 24 give RGB_888x, as long as the context can render to that type; otherwise RGBA_8888
  // is used.
  KvColorType color_type = kRGBA_8888_KvColorType;
  if (alpha_bits == 0) {
    color_type = buffer_bits == 16 ? kRGB_565_KvColorType : kRGB_888x_KvColorType;
    if (!context() ||
        !context()->threadSafeProxy()->defaultBackendFormat(color_type, ZkxRenderable::kYes)
             .isValid()) {
      color_type = kRGBA_8888_KvColorType;
    }
  }
  // The four 8-bit formats share the type chosen above, since they stand for the same back buffer.
  for (gfx::BufferFormat buffer_format :
       {gfx::BufferFormat::RGBX_8888, gfx::BufferFormat::RGBA_8888, gfx::BufferFormat::BGRX_8888,
        gfx::BufferFormat::BGRA_8888}) {
    capabilities_.color_type_by_format[static_cast<size_t>(buffer_format)] = color_type;
  }
  capabilities_.color_type_by_format[static_cast<size_t>(gfx::BufferFormat::RGBA_1010102)] =
      kRGBA_1010102_KvColorType;
  capabilities_.color_type_by_format[static_cast<size_t>(gfx::BufferFormat::RGBA_F16)] =
      kRGBA_F16_KvColorType;
}

KelvarOutputDeviceGL::~KelvarOutputDeviceGL() {
  memory_type_tracker()->TrackMemFree(backbuffer_estimated_size_);
  // An asynchronous swap may still be under way; its completion is bound to a weak pointer and is
  // dropped from here on.
  weak_ptr_factory_.InvalidateWeakPtrs();
  surface_.reset();
}

bool KelvarOutputDeviceGL::Reshape(const KvSurfaceCharacterization& characterization,
                                   const gfx::ColorSpace& color_space,
                                   float device_scale_factor,
                                   gfx::OverlayTransform transform) {
  const gfx::Size size(characterization.width(), characterization.height());
  const KvColorType color_type = characterization.colorType();
  // A failed resize returns before anything here changes, so the old `surface_` and memory
  // estimate stay in use.
  if (!gl_surface_->Resize(size, device_scale_factor, color_space,
                           characterization.alphaType() != kOpaque_KvAlphaType)) {
    CheckForLoopFailures();
    return false;
  }

  const uint32_t gl_format =
      context() ? context()->threadSafeProxy()
                      ->defaultBackendFormat(color_type, ZkxRenderable::kYes)
                      .asGLFormat()
                : 0;
  const ZkxGLFramebufferInfo framebuffer_info{0, gl_format};
  const ZkxBackendRenderTarget render_target(size.width(), size.height(),
                                             characterization.sampleCount(), 0, framebuffer_info);
  // The wrapper has to agree with the GL surface on where row 0 lies, or frames would come out
  // upside down.
  const ZkxSurfaceOrigin origin = capabilities_.surface_origin == gpu::SurfaceOrigin::kTopLeft
                                      ? kTopLeft_ZkxSurfaceOrigin
                                      : kBottomLeft_ZkxSurfaceOrigin;
  const KvSurfaceProps props(0, kUnknown_KvPixelGeometry);
  surface_ = KvSurface::MakeFromBackendRenderTarget(context(), render_target, origin, color_type,
                                                    characterization.refColorSpace(), &props);
  // The old surface is already gone here, so after this failure there is nothing to paint on until
  // a later Reshape succeeds.
  if (!surface_) {
    LOG(ERROR) << "Couldn't create surface:" << "\n  abandoned()="
               << (context() ? context()->abandoned() : true)
               << "\n  color_type=" << static_cast<int>(color_type)
               << "\n  framebuffer_info.fFBOID=" << framebuffer_info.fFBOID
               << "\n  framebuffer_info.fFormat=" << framebuffer_info.fFormat
               << "\n  color_space=" << color_space.ToString() << "\n  size=" << size.ToString();
    CheckForLoopFailures();
  }

  // The old estimate is taken off before the new one is added, so the tracker never holds both.
  // This runs even when the wrapping failed, because the GL surface has been resized by then. For
  // 100x50 RGBA_8888 and two buffers: 400 * 50 * 2 = 40,000 bytes.
  memory_type_tracker()->TrackMemFree(backbuffer_estimated_size_);
  backbuffer_estimated_size_ = ImageBytes(size.width(), size.height(), color_type) *
                               static_cast<uint64_t>(std::max(gl_surface_->GetBufferCount(), 0));
  memory_type_tracker()->TrackMemAlloc(backbuffer_estimated_size_);
  return !!surface_;
}

void KelvarOutputDeviceGL::SwapBuffers(BufferPresentedCallback feedback,
                                       OutputSurfaceFrame frame) {
  DoPresent(Present::kSwap, gfx::Rect(), std::move(feedback), std::move(frame));
}

void KelvarOutputDeviceGL::PostSubBuffer(const gfx::Rect& rect,
                                         BufferPresentedCallback feedback,
                                         OutputSurfaceFrame frame) {
  DoPresent(Present::kPostSubBuffer, rect, std::move(feedback), std::move(frame));
}

void KelvarOutputDeviceGL::CommitOverlayPlanes(BufferPresentedCallback feedback,
                                               OutputSurfaceFrame frame) {
  DoPresent(Present::kCommitOverlayPlanes, gfx::Rect(), std::move(feedback), std::move(frame));
}

void KelvarOutputDeviceGL::DoPresent(Present kind,
                                     const gfx::Rect& rect,
                                     BufferPresentedCallback feedback,
                                     OutputSurfaceFrame frame) {
  const gfx::Size size(surface_ ? std::max(surface_->width(), 0) : 0,
                       surface_ ? std::max(surface_->height(), 0) : 0);
  // Copied now, because `frame` is moved into the completion below.
  const gl::FrameData data{frame.sequence_number};
  if (supports_async_swap_) {
    // The GL surface reports presentation itself.
    StartSwapBuffers(BufferPresentedCallback());
    // The size is bound by value, so a Reshape before the completion runs does not change what
    // this swap reports.
    auto completion = base::BindOnce(&KelvarOutputDeviceGL::OnPresented,
                                     weak_ptr_factory_.GetWeakPtr(), size, std::move(frame));
    switch (kind) {
      case Present::kSwap:
        gl_surface_->SwapBuffersAsync(std::move(completion), std::move(feedback), data);
        break;
      case Present::kPostSubBuffer:
        gl_surface_->PostSubBufferAsync(rect.x(), rect.y(), rect.width(), rect.height(),
                                        std::move(completion), std::move(feedback), data);
        break;
      case Present::kCommitOverlayPlanes:
        gl_surface_->CommitOverlayPlanesAsync(std::move(completion), std::move(feedback), data);
        break;
    }
    return;
  }
  // The lambda captures locals by reference and moves `feedback` out, so it has to run once,
  // before DoPresent returns.
  PresentAndFinish(size, std::move(frame), [&] {
    switch (kind) {
      case Present::kSwap:
        return gl_surface_->SwapBuffers(std::move(feedback), data);
      case Present::kPostSubBuffer:
        return gl_surface_->PostSubBuffer(rect.x(), rect.y(), rect.width(), rect.height(),
                                          std::move(feedback), data);
      case Present::kCommitOverlayPlanes:
        return gl_surface_->CommitOverlayPlanes(std::move(feedback), data);
    }
    return gfx::SwapResult::FAILED;
  });
}

void KelvarOutputDeviceGL::OnPresented(const gfx::Size& size,
                                       OutputSurfaceFrame frame,
                                       gfx::SwapCompletionResult result) {
  FinishSwapBuffers(std::move(result), size, std::move(frame));
}

void KelvarOutputDeviceGL::EnsureBackbuffer() {
  gl_surface_->SetBackbufferAllocation(true);
}

void KelvarOutputDeviceGL::DiscardBackbuffer() {
  gl_surface_->SetBackbufferAllocation(false);
}

// Null before the first successful Reshape. The surface stays owned by the device and is replaced
// by the next Reshape that gets past the resize.
KvSurface* KelvarOutputDeviceGL::BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) {
  return surface_.get();
}

void KelvarOutputDeviceGL::EndPaint() {}

}  // namespace zell
