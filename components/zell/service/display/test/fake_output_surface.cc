/*
 * Keeps what the renderer passes in, for tests to read back, and plays v-sync events when a test
 * asks for them. Most calls just append to a vector, bump a counter or replace a stored value;
 * Reshape() alone also passes its work on, to the software device. Callbacks handed over by the
 * setters wait until a Report method or the destructor runs them.
 */
#include "components/zell/service/display/test/fake_output_surface.h"

#include <utility>

#include "components/zell/service/display/software_output_device.h"

namespace zell {

FakeOutputSurface::FakeOutputSurface() : OutputSurface(kOpenGL) {}

FakeOutputSurface::FakeOutputSurface(std::unique_ptr<SoftwareOutputDevice> device)
    : OutputSurface(std::move(device)) {}

FakeOutputSurface::~FakeOutputSurface() {
  // Run from the destructor body, while the members still exist. Running a null callback is an
  // error, hence the check.
  if (destruction_callback_)
    std::move(destruction_callback_).Run();
}

void FakeOutputSurface::BindToClient(OutputSurfaceClient* client) {
  client_ = client;
}

void FakeOutputSurface::EnsureBackbuffer() {
  ++ensure_backbuffer_count_;
}

void FakeOutputSurface::DiscardBackbuffer() {
  ++discard_backbuffer_count_;
}

void FakeOutputSurface::SetDrawRectangle(const gfx::Rect& draw_rectangle) {
  draw_rectangles_.push_back(draw_rectangle);
}

bool FakeOutputSurface::IsDisplayedAsOverlayPlane() const {
  return displayed_as_overlay_plane_;
}

void FakeOutputSurface::Reshape(const ReshapeParams& params) {
  reshapes_.push_back(params);
  // A surface built without a device only records the reshape; one with a device must resize it,
  // or drawing would have no target of the new size.
  if (software_device())
    software_device()->Resize(params.size, params.device_scale_factor);
}

void FakeOutputSurface::SwapBuffers(OutputSurfaceFrame frame) {
  // The frame is moved in whole, and client_ is told nothing about the swap.
  swapped_frames_.push_back(std::move(frame));
}

gfx::Rect FakeOutputSurface::GetCurrentFramebufferDamage() const {
  return framebuffer_damage_;
}

void FakeOutputSurface::SetUpdateVSyncParametersCallback(UpdateVSyncParametersCallback callback) {
  update_vsync_parameters_callback_ = std::move(callback);
}

void FakeOutputSurface::SetGpuVSyncCallback(GpuVSyncCallback callback) {
  gpu_vsync_callback_ = std::move(callback);
}

void FakeOutputSurface::SetGpuVSyncEnabled(bool enabled) {
  gpu_vsync_enabled_ = enabled;
}

void FakeOutputSurface::ReportVSyncParameters(base::TimeTicks timebase, base::TimeDelta interval) {
  // Run() leaves the callback stored, so a test can report any number of times.
  if (update_vsync_parameters_callback_)
    update_vsync_parameters_callback_.Run(timebase, interval);
}

void FakeOutputSurface::ReportGpuVSync(base::TimeTicks timestamp, base::TimeDelta interval) {
  // Depends only on a callback being stored; gpu_vsync_enabled_ is not consulted here.
  if (gpu_vsync_callback_)
    gpu_vsync_callback_.Run(timestamp, interval);
}

// The hint is dropped, so GetDisplayTransform() keeps answering with what the test set.
void FakeOutputSurface::SetDisplayTransformHint(gfx::OverlayTransform transform) {}

gfx::OverlayTransform FakeOutputSurface::GetDisplayTransform() {
  return display_transform_;
}

void FakeOutputSurface::SetNeedsMeasureNextDrawLatency() {
  ++measure_latency_count_;
}

void FakeOutputSurface::InitDelegatedInkPointRendererReceiver(
    wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver) {
  // The receiver is stored unbound, which leaves a test free to move it out and bind its own
  // implementation.
  platform_ink_receivers_.push_back(std::move(pending_receiver));
}

}  // namespace zell
