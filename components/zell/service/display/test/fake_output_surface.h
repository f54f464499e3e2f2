/*
 * Declares an output surface with two sides: the overrides a renderer calls, and the setters and
 * getters a test uses to prepare answers and inspect the calls. Both work on the same plain
 * members with no locking, so the two sides have to run on one thread or be synchronized by the
 * test. Records grow for the life of the surface, since nothing in the class clears them.
 */
#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_OUTPUT_SURFACE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_OUTPUT_SURFACE_H_

#include <memory>
#include <utility>
#include <vector>

#include "base/functional/callback.h"

#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "gfx/geometry/rect.h"

namespace zell {

class SoftwareOutputDevice;

// An output surface that records what the renderer asks of it. Its
// capabilities, display transform and framebuffer damage are set by tests.
class FakeOutputSurface : public OutputSurface {
 public:
  // A GPU-type surface.
  FakeOutputSurface();
  // A software surface over `device`.
  explicit FakeOutputSurface(std::unique_ptr<SoftwareOutputDevice> device);
  ~FakeOutputSurface() override;

  // Refers to the base class's own member, so an edit shows at once. Make edits before building a
  // renderer that may read them during its setup.
  Capabilities& mutable_capabilities() { return capabilities_; }
  void set_display_transform(gfx::OverlayTransform transform) { display_transform_ = transform; }
  // Returned unchanged by GetCurrentFramebufferDamage() until set again; swaps and reshapes do not
  // reset it.
  void set_framebuffer_damage(const gfx::Rect& damage) { framebuffer_damage_ = damage; }
  void set_displayed_as_overlay_plane(bool displayed) { displayed_as_overlay_plane_ = displayed; }
  // Run when the surface is destroyed.
  void set_destruction_callback(base::OnceClosure callback) {
    // A later call replaces an earlier callback, which is then dropped without being run.
    destruction_callback_ = std::move(callback);
  }

  // OutputSurface:
  void BindToClient(OutputSurfaceClient* client) override;
  void EnsureBackbuffer() override;
  void DiscardBackbuffer() override;
  void SetDrawRectangle(const gfx::Rect& draw_rectangle) override;
  bool IsDisplayedAsOverlayPlane() const override;
  void Reshape(const ReshapeParams& params) override;
  void SwapBuffers(OutputSurfaceFrame frame) override;
  gfx::Rect GetCurrentFramebufferDamage() const override;
  void SetUpdateVSyncParametersCallback(UpdateVSyncParametersCallback callback) override;
  void SetGpuVSyncCallback(GpuVSyncCallback callback) override;
  void SetGpuVSyncEnabled(bool enabled) override;
  void SetDisplayTransformHint(gfx::OverlayTransform transform) override;
  gfx::OverlayTransform GetDisplayTransform() override;
  void SetNeedsMeasureNextDrawLatency() override;
  void InitDelegatedInkPointRendererReceiver(
      wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver) override;

  // Runs the stored callbacks as the surface would on new v-sync parameters
  // or a GPU v-sync (nothing when none is stored).
  void ReportVSyncParameters(base::TimeTicks timebase, base::TimeDelta interval);
  // Unlike ReportVSyncParameters(), this passes the time of one v-sync, through a separate
  // callback.
  void ReportGpuVSync(base::TimeTicks timestamp, base::TimeDelta interval);
  bool gpu_vsync_enabled() const { return gpu_vsync_enabled_; }
  // The ink point pipes handed to the platform, oldest first.
  std::vector<wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer>>&
  platform_ink_receivers() {
    // Mutable because a receiver can only be moved out, not copied.
    return platform_ink_receivers_;
  }

  OutputSurfaceClient* client() const { return client_; }
  const std::vector<ReshapeParams>& reshapes() const { return reshapes_; }
  // Mutable, unlike reshapes() and draw_rectangles(), so that a test can move a frame out or clear
  // the list between steps.
  std::vector<OutputSurfaceFrame>& swapped_frames() { return swapped_frames_; }
  const std::vector<gfx::Rect>& draw_rectangles() const { return draw_rectangles_; }
  int ensure_backbuffer_count() const { return ensure_backbuffer_count_; }
  int discard_backbuffer_count() const { return discard_backbuffer_count_; }
  int measure_latency_count() const { return measure_latency_count_; }

 private:
  // Consumed by the destructor, so it runs at most once.
  base::OnceClosure destruction_callback_;
  // Not owned, and null until BindToClient() is called.
  OutputSurfaceClient* client_ = nullptr;
  gfx::OverlayTransform display_transform_ = gfx::OVERLAY_TRANSFORM_NONE;
  // Empty by default, which reports no damage until a test sets some.
  gfx::Rect framebuffer_damage_;
  bool displayed_as_overlay_plane_ = false;
  // One entry for each call, oldest first, including repeated identical parameters.
  std::vector<ReshapeParams> reshapes_;
  std::vector<OutputSurfaceFrame> swapped_frames_;
  std::vector<gfx::Rect> draw_rectangles_;
  int ensure_backbuffer_count_ = 0;
  int discard_backbuffer_count_ = 0;
  int measure_latency_count_ = 0;
  // Both v-sync callbacks start null, and each setter call replaces the one before.
  UpdateVSyncParametersCallback update_vsync_parameters_callback_;
  GpuVSyncCallback gpu_vsync_callback_;
  // Holds just the last value passed in; the number of switches is not kept.
  bool gpu_vsync_enabled_ = false;
  std::vector<wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer>>
      platform_ink_receivers_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_OUTPUT_SURFACE_H_
