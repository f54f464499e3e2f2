#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_OUTPUT_SURFACE_PROVIDER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_OUTPUT_SURFACE_PROVIDER_H_

#include <memory>

#include "gpu/surface_handle.h"
#include "zell_common/display/renderer_settings.h"

namespace zell {

namespace wirram {
class DisplayClient;
}

class DisplayCompositorMemoryAndTaskController;
class OutputSurface;

// Decides what a display draws into. Called twice per display, on the
// display compositor thread: first for the GPU dependency, then for the
// output surface, with the same window and compositing mode.
class OutputSurfaceProvider {
 public:
  virtual ~OutputSurfaceProvider() = default;

  // None for software compositing.
  virtual std::unique_ptr<DisplayCompositorMemoryAndTaskController> CreateGpuDependency(
      bool gpu_compositing,
      gpu::SurfaceHandle surface_handle) = 0;
  // None when no output surface can be made (GPU compositing only).
  virtual std::unique_ptr<OutputSurface> CreateOutputSurface(
      gpu::SurfaceHandle surface_handle,
      bool gpu_compositing,
      wirram::DisplayClient* display_client,
      DisplayCompositorMemoryAndTaskController* gpu_dependency,
      const RendererSettings& renderer_settings,
      const DebugRendererSettings* debug_settings) = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_OUTPUT_SURFACE_PROVIDER_H_
