/*
 * Presents frames through a DirectComposition-capable GL surface and turns a frame's overlays into
 * layers of it. Reshape sizes the surface and wraps its framebuffer in a drawing surface, which
 * BeginPaint then hands to the paint. ScheduleOverlays opens reads on the overlay images and
 * queues the layers; the swap that follows presents them and then closes the reads. Two members
 * carry overlay state between those calls: a cache of representations and the set of mailboxes
 * scheduled since the last present. Failed reshapes are timed in one process-wide value, so
 * failures of different devices count together.
 */
#include "components/zell/service/display_embedder/kelvar_output_device_dcomp.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "base/time/time.h"
#include "kelvar/core/kv_surface_props.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {

// The function-local static is created on first use and starts at the sentinel, the lowest
// int64_t, so a real tick value cannot be mistaken for "no failure yet".
std::atomic<int64_t>& internal::LastReshapeFailure() {
  static std::atomic<int64_t> last{kNoReshapeFailure};
  return last;
}

namespace {

// A device whose reshapes keep failing would loop forever: the second
// failure within a second ends the process.
void CheckForLoopFailures() {
  const base::TimeTicks now = base::TimeTicks::Now();
  // The exchange stores this failure and fetches the previous one in a single atomic step, so two
  // devices failing at once cannot both read the same old value. Each failure therefore restarts
  // the window: failures at 10.0 s, 11.2 s and 11.9 s pass the second (1.2 s apart) and end the
  // process at the third (0.7 s apart).
  const int64_t last =
      internal::LastReshapeFailure().exchange((now - base::TimeTicks()).InMicroseconds());
  if (last == internal::kNoReshapeFailure)
    return;
  const base::TimeDelta since_last = now - (base::TimeTicks() + base::Microseconds(last));
  if (since_last < base::Seconds(1))
    CHECK(false);
}

// BGRA has no case here. The constructor maps the 8-bit RGBA and BGRA buffer formats to
// kRGBA_8888_KvColorType, so they arrive as kZkxGL_RGBA8. A color type without a case gives 0.
uint32_t GLFormatForColorType(KvColorType color_type) {
  switch (color_type) {
    case kRGB_565_KvColorType:
      return kZkxGL_RGB565;
    case kRGBA_8888_KvColorType:
      return kZkxGL_RGBA8;
    case kRGB_888x_KvColorType:
      return kZkxGL_RGB8;
    case kRGBA_1010102_KvColorType:
      return kZkxGL_RGB10_A2;
    case kRGBA_F16_KvColorType:
      return kZkxGL_RGBA16F;
    default:
      return 0;
  }
}

// The GLES2 size of one image: rows padded to 4 bytes but the last.
uint64_t ImageBytes(const gfx::Size& size, KvColorType color_type) {
  // Without this check a height of 0 would make height - 1 negative, and the cast below would turn
  // it into a huge unsigned count.
  if (size.IsEmpty())
    return 0;
  const uint64_t row = static_cast<uint64_t>(size.width()) * KvColorTypeBytesPerPixel(color_type);
  // Rounds up to a multiple of 4. For a 3x2 image at 2 bytes per pixel, row is 6 and padded is 8,
  // so the result is 8 * 1 + 6 = 14. The 64-bit cast of the width comes before the multiplication,
  // which keeps large sizes from overflowing int.
  const uint64_t padded = (row + 3) & ~uint64_t{3};
  return padded * static_cast<uint64_t>(size.height() - 1) + row;
}

}  // namespace

KelvarOutputDeviceDComp::OverlayData::OverlayData() = default;
KelvarOutputDeviceDComp::OverlayData::OverlayData(OverlayData&&) = default;
KelvarOutputDeviceDComp::OverlayData& KelvarOutputDeviceDComp::OverlayData::operator=(
    OverlayData&&) = default;
// Member destruction would already run in this order, because access is declared after
// representation. The explicit resets keep the order even if the fields are rearranged.
KelvarOutputDeviceDComp::OverlayData::~OverlayData() {
  access.reset();
  representation.reset();
}

// The base class is initialized before the members, so context_state is still set when
// zkx_context() is read and is moved from only afterwards.
KelvarOutputDeviceDComp::KelvarOutputDeviceDComp(
    gpu::MailboxManager* mailbox_manager,
    gpu::SharedImageRepresentationFactory* representation_factory,
    scoped_refptr<gpu::SharedContextState> context_state,
    gl::DCLayerSurface* gl_surface,
    gpu::MemoryTracker* memory_tracker,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback)
    : KelvarOutputDevice(context_state->zkx_context(),
                         memory_tracker,
                         std::move(did_swap_buffer_complete_callback)),
      mailbox_manager_(mailbox_manager),
      representation_factory_(representation_factory),
      context_state_(std::move(context_state)) {
  capabilities_.draws_to_default_framebuffer = true;
  // Must agree with the kTopLeft_ZkxSurfaceOrigin that Reshape gives the drawing surface, or the
  // picture would be flipped.
  capabilities_.surface_origin = gpu::SurfaceOrigin::kTopLeft;
  capabilities_.supports_partial_present = true;
  // CommitOverlayPlanes is not overridden, and the base version does nothing: it would start no
  // swap and drop the feedback.
  capabilities_.supports_commit_overlay_planes = false;
  capabilities_.gpu_vsync_capable = true;
  capabilities_.dcomp_layers_capable = true;
  capabilities_.buffer_count = gl::DirectCompositionRootSurfaceBufferCount();
  // One less than the surface's buffer count, so 2 buffers give 1.
  capabilities_.pending_swap_params = PendingSwapParams(gl_surface->GetBufferCount() - 1);
  capabilities_.platform_ink_capable = gl_surface->SupportsDelegatedInk();
  SetColorTypeOf8BitFormats(kRGBA_8888_KvColorType);
  capabilities_.color_type_by_format[static_cast<size_t>(gfx::BufferFormat::RGBA_1010102)] =
      kRGBA_1010102_KvColorType;
  capabilities_.color_type_by_format[static_cast<size_t>(gfx::BufferFormat::RGBA_F16)] =
      kRGBA_F16_KvColorType;
}

KelvarOutputDeviceDComp::~KelvarOutputDeviceDComp() {
  weak_ptr_factory_.InvalidateWeakPtrs();
  // Ends open reads and drops the representations while context_state_ is still held. Left to
  // member destruction, context_state_ would be released first, since it is declared after
  // overlays_.
  overlays_.clear();
  scheduled_mailboxes_.clear();
}

void KelvarOutputDeviceDComp::SwapBuffers(BufferPresentedCallback feedback,
                                          OutputSurfaceFrame frame) {
  PostSubBuffer(gfx::Rect(GetRootSurfaceSize()), std::move(feedback), std::move(frame));
}

void KelvarOutputDeviceDComp::PostSubBuffer(const gfx::Rect& rect,
                                            BufferPresentedCallback feedback,
                                            OutputSurfaceFrame frame) {
  // The frame's sequence number is the data the surface gets with the swap.
  const int64_t swap_data = frame.sequence_number;
  // The frame is moved into the call, which is why its sequence number is copied beforehand. The
  // pending swap gets an empty feedback callback; the real one goes to the surface, which reports
  // the presentation. The overlays are released inside the lambda, after the present has used
  // their images and before the swap is completed.
  PresentAndFinish(GetRootSurfaceSize(), std::move(frame), [&] {
    const gfx::SwapResult result = DoPostSubBuffer(rect, std::move(feedback), swap_data);
    ReleaseUnscheduledOverlays();
    return result;
  });
}

void KelvarOutputDeviceDComp::ReleaseUnscheduledOverlays() {
  // With no cached overlays there is nothing to clear either, since a mailbox enters
  // scheduled_mailboxes_ only after it has an entry in overlays_.
  if (!overlays_.empty()) {
    // If frame 1 schedules A and B, both entries survive its present. If frame 2 schedules just B,
    // its present erases A here and keeps B. Erasing returns the next iterator, so the loop
    // advances by hand only when it keeps an entry.
    for (auto it = overlays_.begin(); it != overlays_.end();) {
      if (!scheduled_mailboxes_.count(it->first))
        it = overlays_.erase(it);
      else
        ++it;
    }
    // Emptied after the loop above has consulted it, so the next frame starts its own set.
    scheduled_mailboxes_.clear();
    for (auto& [mailbox, data] : overlays_)
      data.access.reset();
  }
}

gpu::OverlayImageRepresentation::ScopedReadAccess* KelvarOutputDeviceDComp::BeginOverlayAccess(
    const gpu::Mailbox& mailbox) {
  auto it = overlays_.find(mailbox);
  if (it == overlays_.end()) {
    std::unique_ptr<gpu::OverlayImageRepresentation> representation =
        representation_factory_->ProduceOverlay(mailbox);
    // A failure is not cached, so a later frame that schedules the mailbox tries again.
    if (!representation)
      return nullptr;
    it = overlays_.emplace(mailbox, OverlayData()).first;
    it->second.representation = std::move(representation);
  }
  // A cached representation still needs a new read each frame, because the last present closed the
  // previous one. The returned pointer is owned by the map entry and is valid until that read is
  // reset or replaced.
  it->second.access = it->second.representation->BeginScopedReadAccess();
  return it->second.access.get();
}

void KelvarOutputDeviceDComp::ScheduleOverlays(std::vector<DCLayerOverlay> overlays) {
  for (const DCLayerOverlay& overlay : overlays) {
    auto params = std::make_unique<ui::DCRendererLayerParams>();
    // The breaks below leave just the plane loop, so this flag carries the failure out to skip the
    // whole overlay.
    bool dropped = false;
    for (int i = 0; i < DCLayerOverlay::kNumResources; ++i) {
      const gpu::Mailbox& mailbox = overlay.mailbox[i];
      // A second plane is optional.
      if (i > 0 && mailbox.IsZero())
        break;
      gpu::OverlayImageRepresentation::ScopedReadAccess* access = BeginOverlayAccess(mailbox);
      if (!access) {
        dropped = true;
        break;
      }
      // The composition surface proxy is preferred. Only the GL image path sets the overlay's
      // color space on the image and fills a slot per plane.
      if (scoped_refptr<gl::DCOMPSurfaceProxy> proxy = access->GetDCOMPSurfaceProxy()) {
        params->dcomp_surface_proxy = std::move(proxy);
      } else if (scoped_refptr<gl::GLImage> image = access->GetGLImage()) {
        image->SetColorSpace(overlay.color_space);
        params->images[i] = std::move(image);
      } else {
        dropped = true;
        break;
      }
      // Marked once the plane has something to show. If plane 0 succeeds and plane 1 fails, the
      // layer is dropped but plane 0's representation still survives the next present.
      scheduled_mailboxes_.insert(mailbox);
    }
    if (dropped)
      continue;
    params->z_order = overlay.z_order;
    params->content_rect = overlay.content_rect;
    params->quad_rect = overlay.quad_rect;
    params->transform = overlay.transform;
    params->clip_rect = overlay.clip_rect;
    params->hdr_metadata = overlay.hdr_metadata;
    params->is_video_fullscreen_letterboxing = overlay.is_video_fullscreen_letterboxing;
    ScheduleDCLayer(std::move(params));
  }
}

// The base constructor runs before gl_surface_ is initialized, so the raw pointer it receives is
// taken while the parameter still holds the reference.
KelvarOutputDeviceDCompGLSurface::KelvarOutputDeviceDCompGLSurface(
    gpu::MailboxManager* mailbox_manager,
    gpu::SharedImageRepresentationFactory* representation_factory,
    scoped_refptr<gpu::SharedContextState> context_state,
    scoped_refptr<gl::DCLayerSurface> gl_surface,
    gpu::MemoryTracker* memory_tracker,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback)
    : KelvarOutputDeviceDComp(mailbox_manager,
                              representation_factory,
                              std::move(context_state),
                              gl_surface.get(),
                              memory_tracker,
                              std::move(did_swap_buffer_complete_callback)),
      gl_surface_(std::move(gl_surface)) {}

KelvarOutputDeviceDCompGLSurface::~KelvarOutputDeviceDCompGLSurface() {
  // Returns the bytes last reported by Reshape, so the tracker does not keep counting a destroyed
  // device's buffers.
  memory_type_tracker()->TrackMemFree(backbuffer_estimated_size_);
  surface_.reset();
}

// static

bool KelvarOutputDeviceDCompGLSurface::Reshape(const KvSurfaceCharacterization& characterization,
                                               const gfx::ColorSpace& color_space,
                                               float device_scale_factor,
                                               gfx::OverlayTransform transform) {
  const gfx::Size size(characterization.width(), characterization.height());
  const KvColorType color_type = characterization.colorType();
  // On failure the earlier drawing surface and its memory figure stay as they were.
  if (!gl_surface_->Resize(size)) {
    CheckForLoopFailures();
    return false;
  }
  const uint32_t gl_format = GLFormatForColorType(color_type);
  const ZkxGLFramebufferInfo framebuffer_info{gl_surface_->GetBackingFramebufferObject(),
                                              gl_format};
  const ZkxBackendRenderTarget render_target(size.width(), size.height(),
                                             characterization.sampleCount(), /*stencil_bits=*/0,
                                             framebuffer_info);
  const KvSurfaceProps props(0, kUnknown_KvPixelGeometry);
  surface_ = KvSurface::MakeFromBackendRenderTarget(context(), render_target,
                                                    kTopLeft_ZkxSurfaceOrigin, color_type,
                                                    characterization.refColorSpace(), &props);
  // A failure here leaves surface_ null, so BeginPaint returns null and no paint can begin until a
  // later Reshape succeeds. The color_space argument serves only this log; the surface takes its
  // color space from the characterization.
  if (!surface_) {
    LOG(ERROR) << "Couldn't create surface:"
               << "\n  abandoned()=" << (context() ? context()->abandoned() : true)
               << "\n  color_type=" << static_cast<int>(color_type)
               << "\n  framebuffer_info.fFBOID=" << framebuffer_info.fFBOID
               << "\n  framebuffer_info.fFormat=" << framebuffer_info.fFormat
               << "\n  color_space=" << color_space.ToString() << "\n  size=" << size.ToString();
    CheckForLoopFailures();
  }
  // The old figure is freed before it is overwritten, keeping the tracker balanced over repeated
  // reshapes. A 100x50 RGBA_8888 surface with 2 buffers counts 20000 * 2 = 40000 bytes.
  memory_type_tracker()->TrackMemFree(backbuffer_estimated_size_);
  backbuffer_estimated_size_ =
      ImageBytes(size, color_type) * static_cast<uint64_t>(gl_surface_->GetBufferCount());
  memory_type_tracker()->TrackMemAlloc(backbuffer_estimated_size_);
  return surface_ != nullptr;
}

bool KelvarOutputDeviceDCompGLSurface::SetDrawRectangle(const gfx::Rect& draw_rectangle) {
  return gl_surface_->SetDrawRectangle(draw_rectangle);
}

void KelvarOutputDeviceDCompGLSurface::SetEnableDCLayers(bool enable) {
  gl_surface_->SetEnableDCLayers(enable);
}

void KelvarOutputDeviceDCompGLSurface::SetGpuVSyncEnabled(bool enabled) {
  gl_surface_->SetGpuVSyncEnabled(enabled);
}

// Leaves end_semaphores untouched, so this device adds none to the paint.
KvSurface* KelvarOutputDeviceDCompGLSurface::BeginPaint(
    std::vector<ZkxBackendSemaphore>* end_semaphores) {
  return surface_.get();
}

void KelvarOutputDeviceDCompGLSurface::EndPaint() {}

bool KelvarOutputDeviceDCompGLSurface::ScheduleDCLayer(
    std::unique_ptr<ui::DCRendererLayerParams> params) {
  return gl_surface_->ScheduleDCLayer(std::move(params));
}

gfx::Size KelvarOutputDeviceDCompGLSurface::GetRootSurfaceSize() const {
  return gl_surface_->GetSize();
}

gfx::SwapResult KelvarOutputDeviceDCompGLSurface::DoPostSubBuffer(const gfx::Rect& rect,
                                                                  BufferPresentedCallback feedback,
                                                                  int64_t swap_data) {
  return gl_surface_->PostSubBuffer(rect.x(), rect.y(), rect.width(), rect.height(),
                                    std::move(feedback), gl::FrameData{swap_data});
}

std::unique_ptr<KelvarOutputDevice> CreateKelvarOutputDeviceDCompIfSupported(
    gpu::MailboxManager* mailbox_manager,
    gpu::SharedImageRepresentationFactory* representation_factory,
    scoped_refptr<gpu::SharedContextState> context_state,
    gl::GLSurface* gl_surface,
    gpu::MemoryTracker* memory_tracker,
    KelvarOutputDevice::DidSwapBufferCompleteCallback did_swap_buffer_complete_callback) {
  // The null test comes first so that a missing surface skips the conversion. The device then
  // takes its own reference to the surface, while the factory stays a raw pointer.
  gl::DCLayerSurface* dc_surface = gl_surface ? gl::AsDCLayerSurface(gl_surface) : nullptr;
  if (!dc_surface || !dc_surface->SupportsDCLayers() || !representation_factory)
    return nullptr;
  return std::make_unique<KelvarOutputDeviceDCompGLSurface>(
      mailbox_manager, representation_factory, std::move(context_state),
      scoped_refptr<gl::DCLayerSurface>(dc_surface), memory_tracker,
      std::move(did_swap_buffer_complete_callback));
}

}  // namespace zell
