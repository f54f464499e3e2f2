#include "components/zell/service/display_embedder/output_surface_provider_impl.h"

#include <utility>

#include "base/task/sequenced_task_runner.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"
#include "components/zell/service/display_embedder/software_output_device_win.h"
#include "components/zell/service/display_embedder/software_output_surface.h"
#include "gpu/gpu_task_scheduler_helper.h"

namespace zell {

OutputSurfaceProviderImpl::OutputSurfaceProviderImpl(GpuBranch* gpu_branch, bool headless)
    : gpu_branch_(gpu_branch), headless_(headless) {}

OutputSurfaceProviderImpl::OutputSurfaceProviderImpl(bool headless)
    : OutputSurfaceProviderImpl(nullptr, headless) {}

OutputSurfaceProviderImpl::~OutputSurfaceProviderImpl() = default;

void OutputSurfaceProviderImpl::SetSoftwareDeviceFactory(SoftwareDeviceFactory factory) {
  software_device_factory_ = std::move(factory);
}

std::unique_ptr<DisplayCompositorMemoryAndTaskController>
OutputSurfaceProviderImpl::CreateGpuDependency(bool gpu_compositing,
                                               gpu::SurfaceHandle surface_handle) {
  if (!gpu_compositing || !gpu_branch_)
    return nullptr;
  [[maybe_unused]] gpu::ScopedAllowScheduleGpuTask allow_schedule;
  return gpu_branch_->CreateGpuDependency(surface_handle);
}

std::unique_ptr<OutputSurface> OutputSurfaceProviderImpl::CreateOutputSurface(
    gpu::SurfaceHandle surface_handle,
    bool gpu_compositing,
    wirram::DisplayClient* display_client,
    DisplayCompositorMemoryAndTaskController* gpu_dependency,
    const RendererSettings& renderer_settings,
    const DebugRendererSettings* debug_settings) {
  if (gpu_compositing) {
    if (!gpu_branch_)
      return nullptr;
    std::unique_ptr<OutputSurface> output_surface;
    // Without a dependency there is no GPU to draw with.
    if (gpu_dependency) {
      [[maybe_unused]] gpu::ScopedAllowScheduleGpuTask allow_schedule;
      output_surface =
          KelvarOutputSurfaceImpl::Create(gpu_dependency, renderer_settings, debug_settings);
    }
    if (!output_surface)
      gpu_branch_->DisableGpuCompositing();
    return output_surface;
  }
  return std::make_unique<SoftwareOutputSurface>(
      CreateSoftwareOutputDeviceForPlatform(surface_handle, display_client));
}

std::unique_ptr<SoftwareOutputDevice> OutputSurfaceProviderImpl::CreateSoftwareOutputDeviceForPlatform(
    gpu::SurfaceHandle surface_handle,
    wirram::DisplayClient* display_client) {
  if (software_device_factory_)
    return software_device_factory_.Run(surface_handle);
  if (headless_ || !window_system_)
    return std::make_unique<SoftwareOutputDevice>(base::SequencedTaskRunner::GetCurrentDefault());
  return CreateSoftwareOutputDeviceWin(surface_handle, &output_device_backing_, display_client,
                                       window_system_,
                                       base::SequencedTaskRunner::GetCurrentDefault());
}

}  // namespace zell
