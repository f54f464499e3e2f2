#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_OUTPUT_SURFACE_PROVIDER_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_OUTPUT_SURFACE_PROVIDER_IMPL_H_

#include <memory>

#include "base/functional/callback.h"
#include "components/zell/service/display_embedder/output_device_backing.h"
#include "components/zell/service/display_embedder/output_surface_provider.h"
#include "components/zell/service/service_export.h"

namespace zell {

class SoftwareOutputDevice;
class SoftwareWindowSystem;

// Software compositing: a software output surface over a software output
// device: in memory when headless or without a window system, else a
// Windows device that paints into the window (directly, through the
// provider's one shared backing, or through the browser for a layered
// window). GPU compositing: the GPU output surface
// over the dependency that `GpuBranch`, standing for the GPU service, makes;
// a provider without one refuses GPU requests (no dependency, no output
// surface).
class ZELL_SERVICE_EXPORT OutputSurfaceProviderImpl : public OutputSurfaceProvider {
 public:
  // The GPU service's part.
  class GpuBranch {
   public:
    virtual ~GpuBranch() = default;
    virtual std::unique_ptr<DisplayCompositorMemoryAndTaskController> CreateGpuDependency(
        gpu::SurfaceHandle surface_handle) = 0;
    // Asks the GPU host to turn GPU compositing off.
    virtual void DisableGpuCompositing() = 0;
  };

  // Makes the device of every software display; a plain in-memory
  // SoftwareOutputDevice when not set.
  using SoftwareDeviceFactory =
      base::RepeatingCallback<std::unique_ptr<SoftwareOutputDevice>(gpu::SurfaceHandle)>;

  // `gpu_branch` (may be null) is not owned and outlives the provider.
  OutputSurfaceProviderImpl(GpuBranch* gpu_branch, bool headless);
  explicit OutputSurfaceProviderImpl(bool headless);
  OutputSurfaceProviderImpl(const OutputSurfaceProviderImpl&) = delete;
  OutputSurfaceProviderImpl& operator=(const OutputSurfaceProviderImpl&) = delete;
  ~OutputSurfaceProviderImpl() override;

  void SetSoftwareDeviceFactory(SoftwareDeviceFactory factory);
  // Not owned; outlives the provider. Without one, windows are not reached.
  void SetWindowSystem(SoftwareWindowSystem* window_system) { window_system_ = window_system; }
  OutputDeviceBacking* output_device_backing() { return &output_device_backing_; }
  bool headless() const { return headless_; }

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
  std::unique_ptr<SoftwareOutputDevice> CreateSoftwareOutputDeviceForPlatform(
      gpu::SurfaceHandle surface_handle,
      wirram::DisplayClient* display_client);

  GpuBranch* const gpu_branch_;
  const bool headless_;
  SoftwareDeviceFactory software_device_factory_;
  SoftwareWindowSystem* window_system_ = nullptr;
  // The pixel store of every direct device this provider made; they go
  // before it.
  OutputDeviceBacking output_device_backing_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_OUTPUT_SURFACE_PROVIDER_IMPL_H_
