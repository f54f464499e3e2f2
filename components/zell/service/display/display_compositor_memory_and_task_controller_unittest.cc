#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "components/zell/service/display/test/fake_kelvar_output_surface_dependency.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"
#include "gpu/gpu_task_scheduler_helper.h"
#include "gpu/scheduler.h"
#include "gpu/sync_point_manager.h"

namespace zell {
namespace {

TEST(DisplayCompositorMemoryAndTaskControllerTest, GpuSideExistsBetweenConstructionAndDestruction) {
  base::Thread gpu_thread("GpuMain");
  ASSERT_TRUE(gpu_thread.Start());
  gpu::SyncPointManager scheduler_sync_points;
  gpu::Scheduler scheduler(&scheduler_sync_points);
  std::atomic<base::PlatformThreadId> gpu_thread_seen{0};

  auto controller = std::make_unique<DisplayCompositorMemoryAndTaskController>(
      std::make_unique<FakeKelvarOutputSurfaceDependency>(&scheduler, gpu_thread.task_runner(),
                                                          &gpu_thread_seen));
  // Construction returned only after the GPU side was made, on the GPU
  // thread.
  EXPECT_TRUE(controller->controller_on_gpu());
  EXPECT_TRUE(controller->shared_image_interface());
  EXPECT_NE(0, static_cast<int>(gpu_thread_seen.load()));
  EXPECT_NE(base::PlatformThread::CurrentId(), gpu_thread_seen.load());

  // Work queued before destruction runs first.
  std::atomic<bool> ran{false};
  controller->gpu_task_scheduler()->ScheduleGpuTask(
      base::BindOnce([](std::atomic<bool>* flag) { flag->store(true); }, &ran), {});
  controller.reset();
  EXPECT_TRUE(ran.load());
  gpu_thread.Stop();
}

}  // namespace
}  // namespace zell
