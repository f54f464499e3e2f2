/*
 * Runs the controller against a fake dependency and a real second thread, to check that
 * construction and destruction each block until their GPU task is done. The fake notes which
 * thread asks for the shared context state, and that shows where the GPU-side setup ran. A flag
 * set by a queued task shows the order of work at destruction.
 */
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_preferences.h"
#include "gpu/gpu_task_scheduler_helper.h"
#include "gpu/scheduler.h"
#include "gpu/scheduler_sequence.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_manager.h"
#include "gpu/sync_point_manager.h"

namespace zell {
namespace {

// The GPU service's part, on a real GPU thread.
class FakeDependency : public KelvarOutputSurfaceDependency {
 public:
  // |scheduler| and |gpu_thread_seen| are borrowed and must outlive the fake, which the controller
  // owns; the test therefore declares both before the controller.
  FakeDependency(gpu::Scheduler* scheduler,
                 scoped_refptr<base::SingleThreadTaskRunner> gpu_runner,
                 std::atomic<base::PlatformThreadId>* gpu_thread_seen)
      : scheduler_(scheduler), gpu_runner_(std::move(gpu_runner)), seen_(gpu_thread_seen) {}

  // Tasks of the sequence run on gpu_runner_, the thread the test started, and not on the thread
  // that calls this.
  std::unique_ptr<gpu::SingleTaskSequence> CreateSequence() override {
    return std::make_unique<gpu::SchedulerSequence>(scheduler_, gpu_runner_);
  }
  gpu::SharedImageManager* GetSharedImageManager() override { return &shared_images_; }
  gpu::SyncPointManager* GetSyncPointManager() override { return &sync_points_; }
  const gpu::GpuDriverBugWorkarounds& GetGpuDriverBugWorkarounds() override {
    return workarounds_;
  }
  // InitializeOnGpu makes this call, so the stored id is that of the thread running the GPU task.
  scoped_refptr<gpu::SharedContextState> GetSharedContextState() override {
    seen_->store(base::PlatformThread::CurrentId());
    return base::MakeRefCounted<gpu::SharedContextState>();
  }
  const gpu::GpuPreferences& GetGpuPreferences() const override { return preferences_; }
  const gpu::GpuFeatureInfo& GetGpuFeatureInfo() override { return feature_info_; }
  // InitializeOnGpu only passes the mailbox manager and the image factory on to the GPU-side
  // controller, without using them itself.
  gpu::MailboxManager* GetMailboxManager() override { return nullptr; }
  gpu::ImageFactory* GetGpuImageFactory() override { return nullptr; }
  bool IsOffscreen() override { return true; }
  gpu::SurfaceHandle GetSurfaceHandle() override { return gpu::kNullSurfaceHandle; }
  void ScheduleZkxContextCleanup() override {}
  scoped_refptr<base::SingleThreadTaskRunner> GetClientTaskRunner() override { return nullptr; }
  void DidLoseContext(gpu::error::ContextLostReason reason, const std::string& url) override {}
  bool IsUsingCompositorGpuThread() override { return false; }

 private:
  gpu::Scheduler* const scheduler_;
  const scoped_refptr<base::SingleThreadTaskRunner> gpu_runner_;
  std::atomic<base::PlatformThreadId>* const seen_;
  gpu::SharedImageManager shared_images_;
  gpu::SyncPointManager sync_points_;
  gpu::GpuDriverBugWorkarounds workarounds_;
  gpu::GpuPreferences preferences_;
  gpu::GpuFeatureInfo feature_info_;
};

TEST(DisplayCompositorMemoryAndTaskControllerTest, GpuSideExistsBetweenConstructionAndDestruction) {
  // A separate thread is essential: the constructor blocks the test's thread, so a GPU task queued
  // to that same thread would never run.
  base::Thread gpu_thread("GpuMain");
  ASSERT_TRUE(gpu_thread.Start());
  gpu::SyncPointManager scheduler_sync_points;
  gpu::Scheduler scheduler(&scheduler_sync_points);
  // Zero stands for "not recorded yet", which the first thread id check below relies on.
  std::atomic<base::PlatformThreadId> gpu_thread_seen{0};

  auto controller = std::make_unique<DisplayCompositorMemoryAndTaskController>(
      std::make_unique<FakeDependency>(&scheduler, gpu_thread.task_runner(), &gpu_thread_seen));
  // Construction returned only after the GPU side was made, on the GPU
  // thread.
  EXPECT_TRUE(controller->controller_on_gpu());
  EXPECT_TRUE(controller->shared_image_interface());
  // Leaving zero proves that the context state was asked for; the next check proves that this
  // happened off the test's thread.
  EXPECT_NE(0, static_cast<int>(gpu_thread_seen.load()));
  EXPECT_NE(base::PlatformThread::CurrentId(), gpu_thread_seen.load());

  // Work queued before destruction runs first.
  std::atomic<bool> ran{false};
  // Binding the address of a local is fine here because the controller is destroyed, and its wait
  // finished, before |ran| goes out of scope.
  controller->gpu_task_scheduler()->ScheduleGpuTask(
      base::BindOnce([](std::atomic<bool>* flag) { flag->store(true); }, &ran), {});
  // Has to come before the thread is stopped, since the destructor waits for a task that only this
  // thread can run.
  controller.reset();
  // No extra wait is needed: the destruction task queues behind the flag's task on the same
  // sequence, so once reset() returns both have run.
  EXPECT_TRUE(ran.load());
  gpu_thread.Stop();
}

}  // namespace
}  // namespace zell
