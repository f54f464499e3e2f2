#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_COMPOSITOR_MEMORY_AND_TASK_CONTROLLER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_COMPOSITOR_MEMORY_AND_TASK_CONTROLLER_H_

#include <memory>

#include "components/zell/service/service_export.h"

namespace base {
class WaitableEvent;
}

namespace gpu {
class DisplayCompositorMemoryAndTaskControllerOnGpu;
class GpuTaskSchedulerHelper;
class SharedImageInterface;
class SharedImageInterfaceInProcess;
}  // namespace gpu

namespace zell {

class KelvarOutputSurfaceDependency;

// The GPU task sequence, the GPU-side controller and the shared image
// interface of one GPU-composited display. Construction and destruction
// run on the display compositor thread and each waits for one task on the
// GPU sequence: the GPU-side controller exists exactly between them.
class ZELL_SERVICE_EXPORT DisplayCompositorMemoryAndTaskController {
 public:
  explicit DisplayCompositorMemoryAndTaskController(
      std::unique_ptr<KelvarOutputSurfaceDependency> dependency);
  DisplayCompositorMemoryAndTaskController(const DisplayCompositorMemoryAndTaskController&) =
      delete;
  DisplayCompositorMemoryAndTaskController& operator=(
      const DisplayCompositorMemoryAndTaskController&) = delete;
  ~DisplayCompositorMemoryAndTaskController();

  gpu::SharedImageInterface* shared_image_interface();
  KelvarOutputSurfaceDependency* dependency() const { return dependency_.get(); }
  gpu::GpuTaskSchedulerHelper* gpu_task_scheduler() const { return gpu_task_scheduler_.get(); }
  gpu::DisplayCompositorMemoryAndTaskControllerOnGpu* controller_on_gpu() const {
    return controller_on_gpu_.get();
  }

 private:
  void InitializeOnGpu(KelvarOutputSurfaceDependency* dependency, base::WaitableEvent* event);
  void DestroyOnGpu(base::WaitableEvent* event);

  std::unique_ptr<KelvarOutputSurfaceDependency> dependency_;
  std::unique_ptr<gpu::GpuTaskSchedulerHelper> gpu_task_scheduler_;
  std::unique_ptr<gpu::DisplayCompositorMemoryAndTaskControllerOnGpu> controller_on_gpu_;
  std::unique_ptr<gpu::SharedImageInterfaceInProcess> shared_image_interface_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_COMPOSITOR_MEMORY_AND_TASK_CONTROLLER_H_
