#ifndef GPU_DISPLAY_COMPOSITOR_MEMORY_AND_TASK_CONTROLLER_ON_GPU_H_
#define GPU_DISPLAY_COMPOSITOR_MEMORY_AND_TASK_CONTROLLER_ON_GPU_H_

#include "base/memory/scoped_refptr.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_preferences.h"
#include "gpu/mailbox_manager.h"
#include "gpu/memory_tracking.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_manager.h"
#include "gpu/sync_point_manager.h"

namespace gpu {

// The factory of images over GPU memory buffers; only passed through here.
class ImageFactory {
 public:
  virtual ~ImageFactory() = default;
};

// The GPU-side state of one display compositor: its shared context, the
// managers it draws from, and a memory tracker of its own. Made and
// destroyed on the GPU thread.
class DisplayCompositorMemoryAndTaskControllerOnGpu {
 public:
  // CHECKs a shared image manager and a sync point manager; the others may
  // be null. Everything but the context must outlive this.
  DisplayCompositorMemoryAndTaskControllerOnGpu(scoped_refptr<SharedContextState> shared_context_state,
                                                MailboxManager* mailbox_manager,
                                                ImageFactory* image_factory,
                                                SharedImageManager* shared_image_manager,
                                                SyncPointManager* sync_point_manager,
                                                const GpuPreferences& gpu_preferences,
                                                const GpuDriverBugWorkarounds& workarounds,
                                                const GpuFeatureInfo& gpu_feature_info);
  DisplayCompositorMemoryAndTaskControllerOnGpu(
      const DisplayCompositorMemoryAndTaskControllerOnGpu&) = delete;
  DisplayCompositorMemoryAndTaskControllerOnGpu& operator=(
      const DisplayCompositorMemoryAndTaskControllerOnGpu&) = delete;
  ~DisplayCompositorMemoryAndTaskControllerOnGpu();

  SharedContextState* shared_context_state() const { return shared_context_state_.get(); }
  MailboxManager* mailbox_manager() const { return mailbox_manager_; }
  ImageFactory* image_factory() const { return image_factory_; }
  SharedImageManager* shared_image_manager() const { return shared_image_manager_; }
  SyncPointManager* sync_point_manager() const { return sync_point_manager_; }
  MemoryTracker* memory_tracker() const { return memory_tracker_.get(); }
  const GpuPreferences& gpu_preferences() const { return gpu_preferences_; }
  const GpuDriverBugWorkarounds& workarounds() const { return workarounds_; }
  const GpuFeatureInfo& gpu_feature_info() const { return gpu_feature_info_; }

 private:
  const scoped_refptr<SharedContextState> shared_context_state_;
  MailboxManager* const mailbox_manager_;
  ImageFactory* const image_factory_;
  SharedImageManager* const shared_image_manager_;
  SyncPointManager* const sync_point_manager_;
  const GpuPreferences gpu_preferences_;
  const GpuDriverBugWorkarounds workarounds_;
  const GpuFeatureInfo gpu_feature_info_;
  const scoped_refptr<MemoryTracker> memory_tracker_;
};

}  // namespace gpu

#endif  // GPU_DISPLAY_COMPOSITOR_MEMORY_AND_TASK_CONTROLLER_ON_GPU_H_
