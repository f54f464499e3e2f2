/*
 * Drives a WebGPU swap chain that shows frames in a child window. Reshape builds a new chain for
 * the new size, each paint wraps the chain's current texture for the 2D library, and ending the
 * paint flushes the drawing so that the following swap can present it. The result of the present
 * decides both the completion and the feedback, which this device runs itself. When no chain could
 * be made, paints give no surface and swaps complete as failed, until a later Reshape succeeds.
 */
#include "components/zell/service/display_embedder/kelvar_output_device_pellis.h"

#include <algorithm>
#include <utility>

#include "kelvar/core/kv_surface_props.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "webgpu/pellis/native/d3d12_backend.h"
#include "zell_common/gpu/pellis_context_provider.h"

namespace zell {

namespace {

// Used both to configure the chain and to describe its texture views in BeginPaint; the two have
// to agree.
constexpr WGPUTextureFormat kSwapChainFormat = WGPUTextureFormat_RGBA8Unorm;
constexpr WGPUTextureUsageFlags kSwapChainUsage =
    WGPUTextureUsage_CopySrc | WGPUTextureUsage_RenderAttachment;

}  // namespace

// The v-sync provider is given the parent window, while the swap chain presents into the child
// made inside it.
KelvarOutputDevicePellis::KelvarOutputDevicePellis(
    PellisContextProvider* context_provider,
    gpu::SurfaceHandle parent_window,
    gpu::SurfaceOrigin origin,
    gpu::MemoryTracker* memory_tracker,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback)
    : KelvarOutputDevice(context_provider->GetZkxContext(),
                         memory_tracker,
                         std::move(did_swap_buffer_complete_callback)),
      context_provider_(context_provider),
      vsync_provider_(std::make_unique<gl::VSyncProviderWin>(parent_window)),
      child_window_(parent_window) {
  capabilities_.surface_origin = origin;
  capabilities_.draws_to_default_framebuffer = false;
  capabilities_.supports_partial_present = false;
  SetColorTypeOf8BitFormats(kRGBA_8888_KvColorType);
  child_window_.Initialize();
}

// The surface goes before the swap chain it drew into, and the chain before its window:
// `child_window_` is a member and is destroyed after this body.
KelvarOutputDevicePellis::~KelvarOutputDevicePellis() {
  surface_.reset();
  if (texture_)
    wgpuTextureRelease(texture_);
  if (swap_chain_)
    wgpuSwapChainRelease(swap_chain_);
  pellis::native::DestroySwapChainImplementation(&swap_chain_implementation_);
}

bool KelvarOutputDevicePellis::Reshape(const KvSurfaceCharacterization& characterization,
                                       const gfx::ColorSpace& color_space,
                                       float device_scale_factor,
                                       gfx::OverlayTransform transform) {
  // Recorded before anything can fail, so a swap after a failed Reshape still reports the size
  // that was asked for.
  size_ = gfx::Size(characterization.width(), characterization.height());
  color_space_ = characterization.refColorSpace();
  sample_count_ = characterization.sampleCount();

  // The swap chain takes the record it is made from; a record no swap
  // chain took is destroyed here, so none leaks across reshapes.
  wgpu::Device device = context_provider_->GetDevice();
  swap_chain_implementation_ =
      pellis::native::d3d12::CreateNativeSwapChainImpl(device.Get(), child_window_.window());
  WGPUSwapChainDescriptor descriptor = {};
  // The descriptor carries the record's address as an integer, so the record must stay in place
  // while the chain is created.
  descriptor.implementation = reinterpret_cast<uintptr_t>(&swap_chain_implementation_);
  WGPUSwapChain swap_chain =
      device ? wgpuDeviceCreateSwapChain(device.Get(), nullptr, &descriptor) : nullptr;
  if (!swap_chain)
    pellis::native::DestroySwapChainImplementation(&swap_chain_implementation_);
  else
    swap_chain_implementation_ = pellis::native::SwapChainImplementation();
  // The old chain goes even when the new one failed, so later paints cannot draw at an outdated
  // size.
  if (swap_chain_)
    wgpuSwapChainRelease(swap_chain_);
  swap_chain_ = swap_chain;

  if (swap_chain_) {
    wgpuSwapChainConfigure(swap_chain_, kSwapChainFormat, kSwapChainUsage,
                           static_cast<uint32_t>(std::max(size_.width(), 0)),
                           static_cast<uint32_t>(std::max(size_.height(), 0)));
  }
  return swap_chain_ != nullptr;
}

void KelvarOutputDevicePellis::SwapBuffers(BufferPresentedCallback feedback,
                                           OutputSurfaceFrame frame) {
  // The base gets an empty callback because the feedback depends on the present below; it runs at
  // the end, after the completion was reported.
  StartSwapBuffers(BufferPresentedCallback());
  const bool presented =
      swap_chain_ && wgpuSwapChainPresent(swap_chain_) == WGPUPresentStatus_Success;
  const gfx::Size size(std::max(size_.width(), 0), std::max(size_.height(), 0));
  FinishSwapBuffers(
      gfx::SwapCompletionResult(presented ? gfx::SwapResult::ACK : gfx::SwapResult::FAILED), size,
      std::move(frame));
  if (feedback)
    std::move(feedback).Run(presented ? PresentedFeedback() : gfx::PresentationFeedback::Failure());
}

// Estimates when the frame becomes visible. With a timebase of 100 ms, an interval of 16 ms and a
// present at 110 ms, the next tick and so the timestamp is 116 ms. Without v-sync data it is the
// current time with no interval and no flags.
gfx::PresentationFeedback KelvarOutputDevicePellis::PresentedFeedback() {
  const base::TimeTicks now = base::TimeTicks::Now();
  base::TimeTicks timebase;
  base::TimeDelta interval;
  if (!vsync_provider_->GetVSyncParametersIfAvailable(&timebase, &interval))
    return gfx::PresentationFeedback(now, base::TimeDelta(), 0);
  return gfx::PresentationFeedback(
      now.SnappedToNextTick(timebase, interval), interval,
      gfx::PresentationFeedback::kVSync | gfx::PresentationFeedback::kHWClock);
}

KvSurface* KelvarOutputDevicePellis::BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) {
  // After a failed Reshape there is no swap chain to draw into.
  if (!swap_chain_)
    return nullptr;
  // Asked for at every paint, because the chain may move on to another texture after a present.
  WGPUTextureView view = wgpuSwapChainGetCurrentTextureView(swap_chain_);
  if (!view)
    return nullptr;
  ZkxPellisTextureInfo info;
  info.fTextureView = view;
  info.fFormat = kSwapChainFormat;
  info.fLevelCount = 1;
  const ZkxBackendRenderTarget render_target(size_.width(), size_.height(), sample_count_,
                                             /*stencil_bits=*/0, info);
  const ZkxSurfaceOrigin origin = capabilities_.surface_origin == gpu::SurfaceOrigin::kTopLeft
                                      ? kTopLeft_ZkxSurfaceOrigin
                                      : kBottomLeft_ZkxSurfaceOrigin;
  const KvSurfaceProps props(0, kUnknown_KvPixelGeometry);
  surface_ = KvSurface::MakeFromBackendRenderTarget(context(), render_target, origin,
                                                    kRGBA_8888_KvColorType, color_space_, &props);
  // Gives up the reference that the call above handed out; without this each paint would leak one
  // view.
  wgpuTextureViewRelease(view);
  return surface_.get();
}

void KelvarOutputDevicePellis::EndPaint() {
  // Submits the drawing before the surface is dropped, so it is queued ahead of the present. The
  // check covers a paint that got no surface.
  if (surface_)
    surface_->flush(ZkxFlushInfo(), nullptr);
  surface_.reset();
}

}  // namespace zell
