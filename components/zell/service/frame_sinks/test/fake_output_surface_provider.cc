/*
 * Builds output surfaces and GPU dependencies for displays under test. Each surface gets a copy of
 * the capabilities set at that moment, and the provider keeps a plain pointer to the newest one so
 * that a test can inspect it.
 */
#include "components/zell/service/frame_sinks/test/fake_output_surface_provider.h"

#include <utility>

#include "base/task/single_thread_task_runner.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display/test/fake_output_surface.h"

namespace zell {

FakeOutputSurfaceProvider::FakeOutputSurfaceProvider() = default;
FakeOutputSurfaceProvider::~FakeOutputSurfaceProvider() = default;

std::unique_ptr<DisplayCompositorMemoryAndTaskController>
FakeOutputSurfaceProvider::CreateGpuDependency(bool gpu_compositing,
                                               gpu::SurfaceHandle surface_handle) {
  // Software displays get null, and so do GPU displays when the test has set no factory.
  if (!gpu_compositing || !gpu_dependency_factory_)
    return nullptr;
  return gpu_dependency_factory_.Run();
}

std::unique_ptr<OutputSurface> FakeOutputSurfaceProvider::CreateOutputSurface(
    gpu::SurfaceHandle surface_handle,
    bool gpu_compositing,
    wirram::DisplayClient* display_client,
    DisplayCompositorMemoryAndTaskController* gpu_dependency,
    const RendererSettings& renderer_settings,
    const DebugRendererSettings* debug_settings) {
  // The device takes the calling thread's default task runner, so this must run on a thread that
  // has one.
  auto surface = std::make_unique<FakeOutputSurface>(
      std::make_unique<SoftwareOutputDevice>(base::SingleThreadTaskRunner::GetCurrentDefault()));
  surface->mutable_capabilities() = capabilities_;
  // Taken before ownership moves to the caller, while the pointer still has the fake's own type.
  last_surface_ = surface.get();
  ++surfaces_made_;
  return surface;
}

}  // namespace zell
