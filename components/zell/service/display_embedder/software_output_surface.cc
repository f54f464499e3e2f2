/*
 * Passes each swap to the software device and, when the device acknowledges it, reports completion
 * and presentation feedback to the bound client. SwapBuffers queues the frame's latency records
 * and SwapBuffersCallback takes them from the front, so the device must acknowledge swaps in the
 * order it received them. A client has to be bound before the first swap. The refresh timebase and
 * interval used for the feedback are updated through queries made on swaps.
 */
#include "components/zell/service/display_embedder/software_output_surface.h"

#include <utility>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display/software_output_device.h"
#include "gfx/presentation_feedback.h"
#include "gpu/swap_buffers_complete_params.h"

namespace zell {

SoftwareOutputSurface::SoftwareOutputSurface(std::unique_ptr<SoftwareOutputDevice> software_device)
    : OutputSurface(std::move(software_device)) {
  // The accessor is reached through `this` because the parameter of the same name hides it and has
  // already been moved from.
  capabilities_.pending_swap_params.max_pending_swaps = this->software_device()->MaxFramesPending();
  capabilities_.supports_override_platform_size =
      this->software_device()->SupportsOverridePlatformSize();
}

SoftwareOutputSurface::~SoftwareOutputSurface() = default;

void SoftwareOutputSurface::BindToClient(OutputSurfaceClient* client) {
  DCHECK(client);
  DCHECK(!client_);
  client_ = client;
}

void SoftwareOutputSurface::EnsureBackbuffer() {
  software_device()->EnsureBackbuffer();
}

void SoftwareOutputSurface::DiscardBackbuffer() {
  software_device()->DiscardBackbuffer();
}

void SoftwareOutputSurface::Reshape(const ReshapeParams& params) {
  software_device()->Resize(params.size, params.device_scale_factor);
}

void SoftwareOutputSurface::SwapBuffers(OutputSurfaceFrame frame) {
  DCHECK(client_);
  const base::TimeTicks swap_time = base::TimeTicks::Now();
  for (ui::LatencyInfo& info : frame.latency_info) {
    info.AddLatencyComponentAt(ui::INPUT_EVENT_GPU_SWAP_BUFFER_COMPONENT, swap_time);
    info.AddLatencyComponentAt(ui::INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, swap_time);
  }
  // Queued before the device is called, since the acknowledgement pops this entry and relies on
  // finding it.
  stored_latency_info_.push_back(std::move(frame.latency_info));
  // The weak pointer drops an acknowledgement that arrives after the surface is gone.
  software_device()->OnSwapBuffers(base::BindOnce(&SoftwareOutputSurface::SwapBuffersCallback,
                                                  weak_factory_.GetWeakPtr(), swap_time),
                                   frame);

  gfx::VSyncProvider* vsync_provider = software_device()->GetVSyncProvider();
  // Without a listener the provider is not asked, and the refresh grid stays as it was.
  if (vsync_provider && update_vsync_parameters_callback_) {
    vsync_provider->GetVSyncParameters(
        base::BindOnce(&SoftwareOutputSurface::UpdateVSyncParameters, weak_factory_.GetWeakPtr()));
  }
}

bool SoftwareOutputSurface::IsDisplayedAsOverlayPlane() const {
  return false;
}

void SoftwareOutputSurface::SetUpdateVSyncParametersCallback(
    UpdateVSyncParametersCallback callback) {
  update_vsync_parameters_callback_ = std::move(callback);
}

gfx::OverlayTransform SoftwareOutputSurface::GetDisplayTransform() {
  return gfx::OVERLAY_TRANSFORM_NONE;
}

void SoftwareOutputSurface::SwapBuffersCallback(base::TimeTicks swap_time,
                                                const gfx::Size& pixel_size) {
  DCHECK(!stored_latency_info_.empty());
  std::vector<ui::LatencyInfo> latency_info = std::move(stored_latency_info_.front());
  stored_latency_info_.pop_front();
  latency_tracker_.OnGpuSwapBuffersCompleted(std::move(latency_info),
                                             /*top_controls_visible_height_changed=*/false);

  gpu::SwapBuffersCompleteParams params;
  params.swap_response.result = gfx::SwapResult::ACK;
  params.swap_response.timings.swap_start = swap_time;
  params.swap_response.timings.swap_end = swap_time;
  client_->DidReceiveSwapBuffersAck(params, gfx::GpuFenceHandle());

  const base::TimeTicks now = base::TimeTicks::Now();
  // With a timebase of 1000 us, an interval of 10000 us and now at 2500 us, the next tick is 11000
  // us and the feedback interval 8500 us.
  const base::TimeTicks next_vsync = now.SnappedToNextTick(refresh_timebase_, refresh_interval_);
  const base::TimeDelta interval_to_next_refresh = next_vsync - now;
  client_->DidReceivePresentationFeedback(
      gfx::PresentationFeedback(now, interval_to_next_refresh, 0));
}

void SoftwareOutputSurface::UpdateVSyncParameters(base::TimeTicks timebase,
                                                  base::TimeDelta interval) {
  refresh_timebase_ = timebase;
  refresh_interval_ = interval;
  // The grid is stored first and in any case; the listener may have been cleared between the query
  // and its answer.
  if (update_vsync_parameters_callback_)
    update_vsync_parameters_callback_.Run(timebase, interval);
}

}  // namespace zell
