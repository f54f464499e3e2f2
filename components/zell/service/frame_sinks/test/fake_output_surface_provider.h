#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FAKE_OUTPUT_SURFACE_PROVIDER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FAKE_OUTPUT_SURFACE_PROVIDER_H_

#include <memory>

#include "base/functional/callback.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/display_embedder/output_surface_provider.h"

namespace zell {

class FakeOutputSurface;

// Makes a `FakeOutputSurface` over a software output device for every
// display, GPU or software compositing alike, with the capabilities the
// test sets; the software renderer draws into the device. GPU compositing
// displays get the GPU dependency of the test's factory.
class FakeOutputSurfaceProvider : public OutputSurfaceProvider {
 public:
  FakeOutputSurfaceProvider();
  ~FakeOutputSurfaceProvider() override;

  using GpuDependencyFactory =
      base::RepeatingCallback<std::unique_ptr<DisplayCompositorMemoryAndTaskController>()>;

  // Makes the GPU dependency of GPU compositing displays (none without).
  void set_gpu_dependency_factory(GpuDependencyFactory factory) {
    gpu_dependency_factory_ = std::move(factory);
  }
  // The capabilities of the surfaces made from now on.
  OutputSurface::Capabilities& capabilities() { return capabilities_; }
  // The last surface made, owned by its display (dangling once that goes).
  FakeOutputSurface* last_surface() const { return last_surface_; }
  int surfaces_made() const { return surfaces_made_; }

  // OutputSurfaceProvider:
  std::unique_ptr<DisplayCompositorMemoryAndTaskController> CreateGpuDependency(
      bool gpu_compositing,
      gpu::SurfaceHandle surface_handle) override;
  std::unique_ptr<OutputSurface> CreateOutputSurface(
      gpu::SurfaceHandle surface_handle,
      bool gpu_compositing,
      wirram::DisplayClient* display_client,
      DisplayCompositorMemoryAndTaskController* gpu_dependency,
      const RendererSettings& renderer_settings,
      const DebugRendererSettings* debug_settings) override;

 private:
  GpuDependencyFactory gpu_dependency_factory_;
  OutputSurface::Capabilities capabilities_;
  FakeOutputSurface* last_surface_ = nullptr;
  int surfaces_made_ = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FAKE_OUTPUT_SURFACE_PROVIDER_H_
