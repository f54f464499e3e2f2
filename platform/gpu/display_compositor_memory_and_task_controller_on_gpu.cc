/*
 * Gathers the objects and settings one display compositor works with and keeps them unchanged for
 * its lifetime. The context is held by reference count and the managers by plain pointer, while
 * the preferences, workarounds and feature info are stored by value. The memory tracker is created
 * here, not passed in.
 */
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"

#include <utility>

#include "base/check.h"

namespace gpu {

DisplayCompositorMemoryAndTaskControllerOnGpu::DisplayCompositorMemoryAndTaskControllerOnGpu(
    scoped_refptr<SharedContextState> shared_context_state,
    MailboxManager* mailbox_manager,
    ImageFactory* image_factory,
    SharedImageManager* shared_image_manager,
    SyncPointManager* sync_point_manager,
    const GpuPreferences& gpu_preferences,
    const GpuDriverBugWorkarounds& workarounds,
    const GpuFeatureInfo& gpu_feature_info)
    : shared_context_state_(std::move(shared_context_state)),
      mailbox_manager_(mailbox_manager),
      image_factory_(image_factory),
      shared_image_manager_(shared_image_manager),
      sync_point_manager_(sync_point_manager),
      gpu_preferences_(gpu_preferences),
      workarounds_(workarounds),
      gpu_feature_info_(gpu_feature_info),
      memory_tracker_(base::MakeRefCounted<MemoryTracker>()) {
  // The checks read the members, which are already set by the time the body runs.
  CHECK(shared_image_manager_) << "the display compositor needs a shared image manager";
  CHECK(sync_point_manager_) << "the display compositor needs a sync point manager";
}

DisplayCompositorMemoryAndTaskControllerOnGpu::~DisplayCompositorMemoryAndTaskControllerOnGpu() =
    default;

}  // namespace gpu
