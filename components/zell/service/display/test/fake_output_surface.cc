#include "components/zell/service/display/test/fake_output_surface.h"

#include <utility>

#include "components/zell/service/display/software_output_device.h"

namespace zell {

FakeOutputSurface::FakeOutputSurface() : OutputSurface(kOpenGL) {}

FakeOutputSurface::FakeOutputSurface(std::unique_ptr<SoftwareOutputDevice> device)
    : OutputSurface(std::move(device)) {}

FakeOutputSurface::~FakeOutputSurface() = default;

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
  if (software_device())
    software_device()->Resize(params.size, params.device_scale_factor);
}

void FakeOutputSurface::SwapBuffers(OutputSurfaceFrame frame) {
  swapped_frames_.push_back(std::move(frame));
}

gfx::Rect FakeOutputSurface::GetCurrentFramebufferDamage() const {
  return framebuffer_damage_;
}

void FakeOutputSurface::SetUpdateVSyncParametersCallback(UpdateVSyncParametersCallback callback) {}

void FakeOutputSurface::SetDisplayTransformHint(gfx::OverlayTransform transform) {}

gfx::OverlayTransform FakeOutputSurface::GetDisplayTransform() {
  return display_transform_;
}

void FakeOutputSurface::SetNeedsMeasureNextDrawLatency() {
  ++measure_latency_count_;
}

}  // namespace zell
