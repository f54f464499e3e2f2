/*
 * Builds and tears down the GPU half of a display by posting one task to the GPU sequence and
 * blocking until that task signals an event. Because the calling thread sleeps meanwhile, the two
 * threads hand controller_on_gpu_ over without a lock. Objects are made in the order they depend
 * on each other and released in reverse.
 */
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"
#include "gpu/gpu_task_scheduler_helper.h"
#include "gpu/scheduler_sequence.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_interface_in_process.h"

namespace zell {

// |dependency| must not be null: it is used at once to create the sequence. The initializer reads
// dependency_, as the parameter has already been moved from, which relies on dependency_ being
// declared before gpu_task_scheduler_. The caller must not be on the thread that serves the GPU
// sequence, or the wait below would block the very task it waits for.
DisplayCompositorMemoryAndTaskController::DisplayCompositorMemoryAndTaskController(
    std::unique_ptr<KelvarOutputSurfaceDependency> dependency)
    : dependency_(std::move(dependency)),
      gpu_task_scheduler_(
          std::make_unique<gpu::GpuTaskSchedulerHelper>(dependency_->CreateSequence())) {
  base::WaitableEvent event;
  // Unretained and the pointer to a stack event hold only because the constructor does not go on
  // until the task has signalled.
  gpu_task_scheduler_->ScheduleGpuTask(
      base::BindOnce(&DisplayCompositorMemoryAndTaskController::InitializeOnGpu,
                     base::Unretained(this), dependency_.get(), &event),
      {});
  event.Wait();
  // Takes the raw controller pointer, which is set only once the wait is over.
  shared_image_interface_ = std::make_unique<gpu::SharedImageInterfaceInProcess>(
      gpu_task_scheduler_->GetTaskSequence(), controller_on_gpu_.get());
}

DisplayCompositorMemoryAndTaskController::~DisplayCompositorMemoryAndTaskController() {
  // Held for its lifetime alone, so that it covers the scheduling call below.
  [[maybe_unused]] gpu::ScopedAllowScheduleGpuTask allow_schedule;
  // Goes first because it was given a raw pointer to the controller that the GPU task is about to
  // delete.
  shared_image_interface_.reset();
  base::WaitableEvent event;
  gpu_task_scheduler_->GetTaskSequence()->ScheduleTask(
      base::BindOnce(&DisplayCompositorMemoryAndTaskController::DestroyOnGpu,
                     base::Unretained(this), &event),
      {});
  event.Wait();
  // Already null here, since DestroyOnGpu did the deletion on the GPU sequence.
  controller_on_gpu_.reset();
  // The scheduler runs on a sequence made by the dependency, so it is released before the
  // dependency.
  gpu_task_scheduler_.reset();
  dependency_.reset();
}

gpu::SharedImageInterface* DisplayCompositorMemoryAndTaskController::shared_image_interface() {
  return shared_image_interface_.get();
}

void DisplayCompositorMemoryAndTaskController::InitializeOnGpu(
    KelvarOutputSurfaceDependency* dependency,
    base::WaitableEvent* event) {
  scoped_refptr<gpu::SharedContextState> context_state = dependency->GetSharedContextState();
  gpu::MailboxManager* mailbox_manager = dependency->GetMailboxManager();
  gpu::ImageFactory* image_factory = dependency->GetGpuImageFactory();
  gpu::SharedImageManager* shared_image_manager = dependency->GetSharedImageManager();
  gpu::SyncPointManager* sync_point_manager = dependency->GetSyncPointManager();
  const gpu::GpuPreferences& preferences = dependency->GetGpuPreferences();
  const gpu::GpuDriverBugWorkarounds& workarounds = dependency->GetGpuDriverBugWorkarounds();
  const gpu::GpuFeatureInfo& feature_info = dependency->GetGpuFeatureInfo();
  controller_on_gpu_ = std::make_unique<gpu::DisplayCompositorMemoryAndTaskControllerOnGpu>(
      std::move(context_state), mailbox_manager, image_factory, shared_image_manager,
      sync_point_manager, preferences, workarounds, feature_info);
  // Must stay the last statement: the waiting thread may then resume and destroy the event.
  event->Signal();
}

void DisplayCompositorMemoryAndTaskController::DestroyOnGpu(base::WaitableEvent* event) {
  controller_on_gpu_.reset();
  event->Signal();
}

}  // namespace zell
