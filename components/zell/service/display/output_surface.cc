/*
 * Supplies construction and the default behaviour of the optional OutputSurface methods: queries
 * return null or empty values, and setters ignore their arguments. A derived surface overrides
 * those it supports and must implement the pure virtual ones. `capabilities_` begins with the
 * header's initializers and is left for the derived class to adjust.
 */
#include "components/zell/service/display/output_surface.h"

#include <utility>

#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display/software_output_device.h"

namespace zell {

OutputSurface::Capabilities::Capabilities() = default;
OutputSurface::Capabilities::Capabilities(const Capabilities&) = default;
OutputSurface::Capabilities& OutputSurface::Capabilities::operator=(const Capabilities&) = default;
OutputSurface::Capabilities::~Capabilities() = default;

// Leaves `software_device_` null, even if `type` is kSoftware.
OutputSurface::OutputSurface(Type type) : type_(type) {}

// Moves the device in, so it lives as long as the surface; there is no setter to replace it.
OutputSurface::OutputSurface(std::unique_ptr<SoftwareOutputDevice> software_device)
    : type_(kSoftware), software_device_(std::move(software_device)) {}

// Defined here because the header only forward-declares SoftwareOutputDevice, and deleting it
// through unique_ptr needs the complete type.
OutputSurface::~OutputSurface() = default;

// static
void OutputSurface::UpdateLatencyInfoOnSwap(const gfx::SwapResponse& response,
                                            std::vector<ui::LatencyInfo>* latency_info) {
  // Edits the records in place. An empty vector is left alone, but the pointer itself must not be
  // null. With a swap from 100 ms to 104 ms and three records, each of the three gets both times.
  for (ui::LatencyInfo& info : *latency_info) {
    info.AddLatencyComponentAt(ui::INPUT_EVENT_GPU_SWAP_BUFFER_COMPONENT,
                               response.timings.swap_start);
    info.AddLatencyComponentAt(ui::INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT,
                               response.timings.swap_end);
  }
}

// Null tells the caller that this is not a KelvarOutputSurface, so the result must be tested
// before use.
KelvarOutputSurface* OutputSurface::AsKelvarOutputSurface() {
  return nullptr;
}

gpu::SurfaceHandle OutputSurface::GetSurfaceHandle() const {
  return gpu::kNullSurfaceHandle;
}

void OutputSurface::SetDrawRectangle(const gfx::Rect& draw_rectangle) {}

void OutputSurface::SetEnableDCLayers(bool enabled) {}

gpu::Mailbox OutputSurface::GetOverlayMailbox() const {
  return gpu::Mailbox();
}

// An empty rect means the buffer lacks nothing; a surface whose buffers miss earlier damage has to
// override this.
gfx::Rect OutputSurface::GetCurrentFramebufferDamage() const {
  return gfx::Rect();
}

// The callback is dropped on return and never run from here.
void OutputSurface::SetGpuVSyncCallback(GpuVSyncCallback callback) {}

void OutputSurface::SetGpuVSyncEnabled(bool enabled) {}

// An empty runner does nothing when it goes out of scope.
base::ScopedClosureRunner OutputSurface::GetCacheBackBufferCb() {
  return base::ScopedClosureRunner();
}

void OutputSurface::SetNeedsSwapSizeNotifications(bool needs_swap_size_notifications) {}

void OutputSurface::SetNeedsMeasureNextDrawLatency() {}

void OutputSurface::SetFrameRate(float frame_rate) {}

// The receiver is not bound; it is destroyed on return.
void OutputSurface::InitDelegatedInkPointRendererReceiver(
    wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver) {}

}  // namespace zell
