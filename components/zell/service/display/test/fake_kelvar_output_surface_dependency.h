#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_KELVAR_OUTPUT_SURFACE_DEPENDENCY_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_KELVAR_OUTPUT_SURFACE_DEPENDENCY_H_

#include <atomic>
#include <memory>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_preferences.h"
#include "gpu/shared_image_manager.h"
#include "gpu/sync_point_manager.h"

namespace gpu {
class Scheduler;
}

namespace zell {

// The GPU service's part of a GPU display, with its sequences on
// `gpu_runner` (a real GPU thread in tests). Notes the thread that asks for
// the shared context and its own destruction, when given places for them.
class FakeKelvarOutputSurfaceDependency : public KelvarOutputSurfaceDependency {
 public:
  // Leaving either trailing pointer null turns off that report and changes nothing else.
  FakeKelvarOutputSurfaceDependency(gpu::Scheduler* scheduler,
                                    scoped_refptr<base::SingleThreadTaskRunner> gpu_runner,
                                    std::atomic<base::PlatformThreadId>* gpu_thread_seen = nullptr,
                                    bool* destroyed = nullptr);
  ~FakeKelvarOutputSurfaceDependency() override;

  // Work posted to the returned sequence is tied to the runner given at construction.
  std::unique_ptr<gpu::SingleTaskSequence> CreateSequence() override;
  gpu::SharedImageManager* GetSharedImageManager() override;
  gpu::SyncPointManager* GetSyncPointManager() override;
  const gpu::GpuDriverBugWorkarounds& GetGpuDriverBugWorkarounds() override;
  // The recorded id is that of the caller's thread, whether or not it is the thread of the GPU
  // runner.
  scoped_refptr<gpu::SharedContextState> GetSharedContextState() override;
  const gpu::GpuPreferences& GetGpuPreferences() const override;
  const gpu::GpuFeatureInfo& GetGpuFeatureInfo() override;
  gpu::MailboxManager* GetMailboxManager() override;
  gpu::ImageFactory* GetGpuImageFactory() override;
  bool IsOffscreen() override;
  gpu::SurfaceHandle GetSurfaceHandle() override;
  void ScheduleZkxContextCleanup() override;
  scoped_refptr<base::SingleThreadTaskRunner> GetClientTaskRunner() override;
  void DidLoseContext(gpu::error::ContextLostReason reason, const std::string& url) override;
  bool IsUsingCompositorGpuThread() override;

 private:
  // Not owned; it has to outlive this object, which passes it to each new sequence.
  gpu::Scheduler* const scheduler_;
  const scoped_refptr<base::SingleThreadTaskRunner> gpu_runner_;
  // Atomic because a test may read it on one thread while GetSharedContextState() stores on
  // another.
  std::atomic<base::PlatformThreadId>* const gpu_thread_seen_;
  // A plain bool: a test that reads it on a thread other than the destroying one has to
  // synchronize first, for example by joining that thread.
  bool* const destroyed_;
  gpu::SharedImageManager shared_images_;
  gpu::SyncPointManager sync_points_;
  gpu::GpuDriverBugWorkarounds workarounds_;
  gpu::GpuPreferences preferences_;
  gpu::GpuFeatureInfo feature_info_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_KELVAR_OUTPUT_SURFACE_DEPENDENCY_H_
