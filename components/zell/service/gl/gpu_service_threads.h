#ifndef COMPONENTS_ZELL_SERVICE_GL_GPU_SERVICE_THREADS_H_
#define COMPONENTS_ZELL_SERVICE_GL_GPU_SERVICE_THREADS_H_

#include <memory>
#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency_impl.h"
#include "components/zell/service/display_embedder/output_surface_provider_impl.h"
#include "components/zell/service/gl/gpu_service_impl.h"
#include "gpu/vulkan/vulkan_implementation.h"

namespace zell {

// The GPU service as the GPU process runs it, for programs over the shared
// library (all inline), tests and benchmarks: on a main and an IO thread
// of its own, over GL on Mesa, or over Vulkan when asked and the instance
// can be made, reporting to `host` and asking `exit` to end the process
// when they are given. As the provider's
// GPU branch it gives each display the dependency of its window.
class GpuServiceThreads : public OutputSurfaceProviderImpl::GpuBranch {
 public:
  explicit GpuServiceThreads(
      bool vulkan,
      wirra::PendingRemote<wirram::GpuHost> host = wirra::PendingRemote<wirram::GpuHost>(),
      GpuServiceImpl::ExitCallback exit = GpuServiceImpl::ExitCallback()) {
    main_.Start();
    io_.Start();
    gpu::GpuPreferences preferences;
    if (vulkan && vulkan_.InitializeVulkanInstance())
      preferences.gr_context_type = gpu::GrContextType::kVulkan;
    RunOnMain(base::BindOnce(
        [](GpuServiceThreads* self, wirra::PendingRemote<wirram::GpuHost> host,
           GpuServiceImpl::ExitCallback exit, gpu::GpuPreferences preferences) {
          const bool use_vulkan = preferences.gr_context_type == gpu::GrContextType::kVulkan;
          self->service_ = std::make_unique<GpuServiceImpl>(
              gpu::GPUInfo(), nullptr, self->io_.task_runner(), gpu::GpuFeatureInfo(), preferences,
              std::nullopt, std::nullopt, gfx::GpuExtraInfo(),
              use_vulkan ? &self->vulkan_ : nullptr, std::move(exit));
          self->service_->InitializeWithHost(std::move(host), nullptr);
        },
        this, std::move(host), std::move(exit), preferences));
  }
  GpuServiceThreads(const GpuServiceThreads&) = delete;
  GpuServiceThreads& operator=(const GpuServiceThreads&) = delete;
  ~GpuServiceThreads() override {
    RunOnMain(base::BindOnce([](std::unique_ptr<GpuServiceImpl>) {}, std::move(service_)));
    main_.Stop();
    io_.Stop();
  }

  GpuServiceImpl* service() { return service_.get(); }
  bool has_vulkan() const { return service_->vulkan_context_provider() != nullptr; }

  // Runs `task` on the GPU main thread and waits until it ran.
  void RunOnMain(base::OnceClosure task) {
    base::WaitableEvent done;
    main_.task_runner()->PostTask(
        FROM_HERE, std::move(task).Then(
                       base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done))));
    done.Wait();
  }

  // OutputSurfaceProviderImpl::GpuBranch:
  std::unique_ptr<DisplayCompositorMemoryAndTaskController> CreateGpuDependency(
      gpu::SurfaceHandle surface_handle) override {
    return std::make_unique<DisplayCompositorMemoryAndTaskController>(
        std::make_unique<KelvarOutputSurfaceDependencyImpl>(service_.get(), surface_handle));
  }
  void DisableGpuCompositing() override { service_->DisableGpuCompositing(); }

 private:
  // Outlives the service, whose Vulkan context provider is made from it.
  gpu::VulkanImplementation vulkan_;
  base::Thread main_{"GpuMain"};
  base::Thread io_{"GpuIO"};
  std::unique_ptr<GpuServiceImpl> service_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_GL_GPU_SERVICE_THREADS_H_
