#ifndef GPU_VULKAN_VULKAN_FENCE_HELPER_H_
#define GPU_VULKAN_VULKAN_FENCE_HELPER_H_

#include <vulkan/vulkan.h>

#include <deque>
#include <vector>

#include "base/functional/callback.h"

namespace gpu {

class VulkanDeviceQueue;

// Tracks the fences of submitted work and runs clean-up tasks once the work
// submitted before them has finished. One per device queue, used on the
// queue's thread.
class VulkanFenceHelper {
 public:
  // `device_lost` is true when the work can no longer finish.
  using CleanupTask = base::OnceCallback<void(VulkanDeviceQueue* device_queue, bool device_lost)>;

  explicit VulkanFenceHelper(VulkanDeviceQueue* device_queue);
  VulkanFenceHelper(const VulkanFenceHelper&) = delete;
  VulkanFenceHelper& operator=(const VulkanFenceHelper&) = delete;
  ~VulkanFenceHelper();

  // A new unsignalled fence for work about to be submitted.
  VkResult GetFence(VkFence* fence);
  // Takes over a fence given to a submit: the tasks queued so far wait for it.
  void EnqueueFence(VkFence fence);
  // Runs `task` once all work submitted until now has finished.
  void EnqueueCleanupTaskForSubmittedWork(CleanupTask task);
  // Destroys the semaphores once all work submitted until now has finished.
  void EnqueueSemaphoresCleanupForSubmittedWork(std::vector<VkSemaphore> semaphores);
  // Runs the tasks whose work has finished; does not wait.
  void ProcessCleanupTasks();
  // Waits for all submitted work, then runs every task.
  void PerformImmediateCleanup();
  // PerformImmediateCleanup; nothing may be queued afterwards.
  void Destroy();

  size_t pending_fences() const;

 private:
  struct Entry {
    Entry();
    Entry(Entry&&);
    Entry& operator=(Entry&&);
    ~Entry();
    VkFence fence = VK_NULL_HANDLE;  // null: nothing to wait for
    std::vector<CleanupTask> tasks;
  };

  void RunFront(bool device_lost);

  VulkanDeviceQueue* const device_queue_;
  std::deque<Entry> entries_;
};

}  // namespace gpu

#endif  // GPU_VULKAN_VULKAN_FENCE_HELPER_H_
