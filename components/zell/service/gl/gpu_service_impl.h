#ifndef COMPONENTS_ZELL_SERVICE_GL_GPU_SERVICE_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_GL_GPU_SERVICE_IMPL_H_

#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "components/zell/service/service_export.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_preferences.h"
#include "gpu/scheduler.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_manager.h"
#include "gpu/sync_point_manager.h"

namespace zell {

// The GPU service of the process: its scheduler, sync points, shared images
// and shared context, used on the GPU main thread.
class ZELL_SERVICE_EXPORT GpuServiceImpl {
 public:
  // |context_state| may be null (no shared context could be made) and
  // |image_factory| may be null (no GPU memory buffer factory);
  // |image_factory| must outlive this.
  GpuServiceImpl(scoped_refptr<base::SingleThreadTaskRunner> main_runner,
                 const gpu::GpuPreferences& gpu_preferences,
                 const gpu::GpuDriverBugWorkarounds& gpu_driver_bug_workarounds,
                 const gpu::GpuFeatureInfo& gpu_feature_info,
                 scoped_refptr<gpu::SharedContextState> context_state,
                 gpu::ImageFactory* image_factory);
  GpuServiceImpl(const GpuServiceImpl&) = delete;
  GpuServiceImpl& operator=(const GpuServiceImpl&) = delete;
  ~GpuServiceImpl();

  gpu::Scheduler* GetGpuScheduler() { return &scheduler_; }
  // The shared context of the channel manager; null when there is none.
  scoped_refptr<gpu::SharedContextState> GetContextState() { return context_state_; }
  gpu::ImageFactory* gpu_image_factory() { return image_factory_; }

  const scoped_refptr<base::SingleThreadTaskRunner>& main_runner() const {
    return main_runner_;
  }
  const gpu::GpuPreferences& gpu_preferences() const { return gpu_preferences_; }
  const gpu::GpuDriverBugWorkarounds& gpu_driver_bug_workarounds() const {
    return gpu_driver_bug_workarounds_;
  }
  const gpu::GpuFeatureInfo& gpu_feature_info() const { return gpu_feature_info_; }
  gpu::SyncPointManager* sync_point_manager() { return &sync_point_manager_; }
  gpu::SharedImageManager* shared_image_manager() { return &shared_image_manager_; }

 private:
  const scoped_refptr<base::SingleThreadTaskRunner> main_runner_;
  const gpu::GpuPreferences gpu_preferences_;
  const gpu::GpuDriverBugWorkarounds gpu_driver_bug_workarounds_;
  const gpu::GpuFeatureInfo gpu_feature_info_;
  gpu::SyncPointManager sync_point_manager_;
  // Thread-safe: clients register images from their own threads.
  gpu::SharedImageManager shared_image_manager_{/*thread_safe=*/true};
  gpu::Scheduler scheduler_{&sync_point_manager_};
  const scoped_refptr<gpu::SharedContextState> context_state_;
  gpu::ImageFactory* const image_factory_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_GL_GPU_SERVICE_IMPL_H_
