/*
 * Keeps a first-in, first-out list of entries, each a fence with the tasks that wait for it. New
 * tasks join the newest entry, while clean-up takes entries from the front, either polling or
 * blocking on their fences. Both clean-up paths go through RunFront, which destroys the fence and
 * then runs the tasks in the order they were queued.
 */
#include "gpu/vulkan/vulkan_fence_helper.h"

#include <utility>

#include "base/functional/bind.h"
#include "gpu/vulkan/vulkan_device_queue.h"

namespace gpu {

VulkanFenceHelper::Entry::Entry() = default;
VulkanFenceHelper::Entry::Entry(Entry&&) = default;
VulkanFenceHelper::Entry& VulkanFenceHelper::Entry::operator=(Entry&&) = default;
VulkanFenceHelper::Entry::~Entry() = default;

VulkanFenceHelper::VulkanFenceHelper(VulkanDeviceQueue* device_queue)
    : device_queue_(device_queue) {}

VulkanFenceHelper::~VulkanFenceHelper() {
  Destroy();
}

VkResult VulkanFenceHelper::GetFence(VkFence* fence) {
  VkFenceCreateInfo info{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  return vkCreateFence(device_queue_->GetVulkanDevice(), &info, nullptr, fence);
}

void VulkanFenceHelper::EnqueueFence(VkFence fence) {
  // Tasks queued while nothing was pending wait for this fence too: the
  // work they follow may still run until it signals.
  if (!entries_.empty() && entries_.back().fence == VK_NULL_HANDLE) {
    entries_.back().fence = fence;
    return;
  }
  Entry entry;
  entry.fence = fence;
  entries_.push_back(std::move(entry));
}

// With fence A pending, the task joins A. With nothing pending it gets an entry with a null fence,
// which the next clean-up runs at once unless EnqueueFence fills in a fence first.
void VulkanFenceHelper::EnqueueCleanupTaskForSubmittedWork(CleanupTask task) {
  if (entries_.empty())
    entries_.emplace_back();
  entries_.back().tasks.push_back(std::move(task));
}

void VulkanFenceHelper::EnqueueSemaphoresCleanupForSubmittedWork(
    std::vector<VkSemaphore> semaphores) {
  if (semaphores.empty())
    return;
  EnqueueCleanupTaskForSubmittedWork(base::BindOnce(
      [](std::vector<VkSemaphore> semaphores, VulkanDeviceQueue* queue, bool device_lost) {
        for (VkSemaphore semaphore : semaphores)
          vkDestroySemaphore(queue->GetVulkanDevice(), semaphore, nullptr);
      },
      std::move(semaphores)));
}

// Needs a non-empty list. The entry is moved out and popped before its tasks run, so a task may
// queue more work without changing the vector being iterated.
void VulkanFenceHelper::RunFront(bool device_lost) {
  Entry entry = std::move(entries_.front());
  entries_.pop_front();
  if (entry.fence != VK_NULL_HANDLE)
    vkDestroyFence(device_queue_->GetVulkanDevice(), entry.fence, nullptr);
  for (CleanupTask& task : entry.tasks)
    std::move(task).Run(device_queue_, device_lost);
}

void VulkanFenceHelper::ProcessCleanupTasks() {
  while (!entries_.empty()) {
    const VkFence fence = entries_.front().fence;
    VkResult status = VK_SUCCESS;
    if (fence != VK_NULL_HANDLE)
      status = vkGetFenceStatus(device_queue_->GetVulkanDevice(), fence);
    // Stops at the first unfinished fence, even if a later one has signalled, which keeps tasks in
    // submission order. An error status is not waited on: it counts as device loss.
    if (status == VK_NOT_READY)
      return;
    RunFront(/*device_lost=*/status != VK_SUCCESS);
  }
}

// Works entry by entry: waits for the front fence, runs its tasks, then goes on to the next,
// including entries those tasks add. The timeout is unlimited.
void VulkanFenceHelper::PerformImmediateCleanup() {
  while (!entries_.empty()) {
    const VkFence fence = entries_.front().fence;
    VkResult status = VK_SUCCESS;
    if (fence != VK_NULL_HANDLE)
      status = vkWaitForFences(device_queue_->GetVulkanDevice(), 1, &fence, VK_TRUE, UINT64_MAX);
    RunFront(/*device_lost=*/status != VK_SUCCESS);
  }
}

void VulkanFenceHelper::Destroy() {
  PerformImmediateCleanup();
}

size_t VulkanFenceHelper::pending_fences() const {
  size_t count = 0;
  for (const Entry& entry : entries_)
    count += entry.fence != VK_NULL_HANDLE;
  return count;
}

}  // namespace gpu
