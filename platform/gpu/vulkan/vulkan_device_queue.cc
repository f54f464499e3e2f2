/*
 * Picks a graphics-capable GPU or borrows another queue's device, then submits one-time command
 * buffers to it and ties their clean-up to fences. Both initialisers end in CreateCommandPool,
 * which also makes the fence helper, so the submit path can rely on the two after a successful
 * start. A successful Submit hands its fence to the helper first and its clean-up task second; the
 * helper later frees the command buffer and runs the caller's callback. device_lost_ is sticky:
 * once it is set, both submit methods answer VK_ERROR_DEVICE_LOST without calling vkQueueSubmit.
 */
#include "gpu/vulkan/vulkan_device_queue.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "gpu/vulkan/vulkan_fence_helper.h"

namespace gpu {

namespace {

// Queues may be shared by the device queues of two threads.
std::mutex& QueueSubmitLock() {
  // One lock covers all queues, not one per VkQueue, because Vulkan requires access to a queue to
  // be externally synchronised and two device queues may hold the same handle. NoDestructor keeps
  // the mutex alive during process exit, when another thread may still submit.
  static base::NoDestructor<std::mutex> lock;
  return *lock;
}

}  // namespace

VulkanDeviceQueue::VulkanDeviceQueue(VkInstance instance) : instance_(instance) {}

VulkanDeviceQueue::~VulkanDeviceQueue() {
  Destroy();
}

bool VulkanDeviceQueue::Initialize() {
  if (initialized() || instance_ == VK_NULL_HANDLE)
    return false;
  uint32_t count = 0;
  vkEnumeratePhysicalDevices(instance_, &count, nullptr);
  std::vector<VkPhysicalDevice> devices(count);
  vkEnumeratePhysicalDevices(instance_, &count, devices.data());
  for (VkPhysicalDevice candidate : devices) {
    uint32_t family_count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(candidate, &family_count, nullptr);
    std::vector<VkQueueFamilyProperties> families(family_count);
    vkGetPhysicalDeviceQueueFamilyProperties(candidate, &family_count, families.data());
    for (uint32_t i = 0; i < family_count; ++i) {
      // The first match wins, with no ranking of devices: if device 0 has only a compute family
      // and device 1 has graphics in family 0, the result is device 1 with queue_index_ 0.
      if (families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) {
        physical_device_ = candidate;
        queue_index_ = i;
        break;
      }
    }
    // The break above leaves only the family loop; this one ends the device search, so a later
    // device cannot overwrite the choice.
    if (physical_device_ != VK_NULL_HANDLE)
      break;
  }
  if (physical_device_ == VK_NULL_HANDLE) {
    LOG(ERROR) << "No Vulkan device with a graphics queue.";
    return false;
  }

  uint32_t extension_count = 0;
  vkEnumerateDeviceExtensionProperties(physical_device_, nullptr, &extension_count, nullptr);
  std::vector<VkExtensionProperties> available(extension_count);
  vkEnumerateDeviceExtensionProperties(physical_device_, nullptr, &extension_count,
                                       available.data());
  std::vector<std::string> extensions;
  for (const char* wanted : {VK_KHR_EXTERNAL_SEMAPHORE_EXTENSION_NAME,
                             VK_KHR_EXTERNAL_SEMAPHORE_FD_EXTENSION_NAME}) {
    for (const VkExtensionProperties& property : available) {
      if (strcmp(property.extensionName, wanted) == 0)
        extensions.emplace_back(wanted);
    }
  }
  // The pointers are taken only once `extensions` is complete: a growing vector may relocate its
  // strings, and short strings keep their characters inside the object. For the same reason
  // `extensions` is moved into the member only after vkCreateDevice has read the names.
  std::vector<const char*> extension_names;
  for (const std::string& name : extensions)
    extension_names.push_back(name.c_str());

  const float priority = 1.0f;
  VkDeviceQueueCreateInfo queue_info{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
  queue_info.queueFamilyIndex = queue_index_;
  queue_info.queueCount = 1;
  queue_info.pQueuePriorities = &priority;
  VkDeviceCreateInfo device_info{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
  device_info.queueCreateInfoCount = 1;
  device_info.pQueueCreateInfos = &queue_info;
  device_info.enabledExtensionCount = static_cast<uint32_t>(extension_names.size());
  device_info.ppEnabledExtensionNames = extension_names.data();
  VkPhysicalDeviceFeatures features{};
  device_info.pEnabledFeatures = &features;
  // A local handle keeps device_ null until creation succeeds, so initialized() does not turn true
  // on a failure.
  VkDevice device = VK_NULL_HANDLE;
  if (vkCreateDevice(physical_device_, &device_info, nullptr, &device) != VK_SUCCESS) {
    LOG(ERROR) << "vkCreateDevice failed.";
    // Reset so that another Initialize starts its search from null; a stale value would end the
    // device loop at the first candidate, whether or not that one has a graphics queue.
    physical_device_ = VK_NULL_HANDLE;
    return false;
  }
  device_ = device;
  owns_device_ = true;
  vkGetDeviceQueue(device_, queue_index_, 0, &queue_);
  enabled_extensions_ = std::move(extensions);
  enabled_features_ = features;
  if (!CreateCommandPool()) {
    Destroy();
    return false;
  }
  return true;
}

bool VulkanDeviceQueue::InitializeForCompositorGpuThread(
    VkPhysicalDevice physical_device,
    VkDevice device,
    VkQueue queue,
    uint32_t queue_index,
    std::vector<std::string> enabled_extensions,
    const VkPhysicalDeviceFeatures& enabled_device_features,
    void* memory_allocator) {
  if (initialized() || physical_device == VK_NULL_HANDLE || device == VK_NULL_HANDLE ||
      queue == VK_NULL_HANDLE) {
    return false;
  }
  physical_device_ = physical_device;
  device_ = device;
  queue_ = queue;
  queue_index_ = queue_index;
  // Set before CreateCommandPool, because the Destroy on its failure path must drop the borrowed
  // handles without destroying the device. The lender has to outlive this object, whose own
  // Destroy still uses the device to free the command pool.
  owns_device_ = false;
  enabled_extensions_ = std::move(enabled_extensions);
  enabled_features_ = enabled_device_features;
  memory_allocator_ = memory_allocator;
  if (!CreateCommandPool()) {
    Destroy();
    return false;
  }
  return true;
}

bool VulkanDeviceQueue::CreateCommandPool() {
  VkCommandPoolCreateInfo info{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
  info.flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT |
               VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
  info.queueFamilyIndex = queue_index_;
  if (vkCreateCommandPool(device_, &info, nullptr, &command_pool_) != VK_SUCCESS)
    return false;
  // Made only after the pool exists. Submit uses the helper without a null check, so an
  // initialiser may report success only after this line.
  fence_helper_ = std::make_unique<VulkanFenceHelper>(this);
  return true;
}

// Safe to repeat: the handles are nulled at the end, so the destructor finds nothing left after an
// explicit call. The helper goes first, since its pending tasks free command buffers from the pool
// and need a live device.
void VulkanDeviceQueue::Destroy() {
  if (fence_helper_) {
    fence_helper_->Destroy();
    fence_helper_.reset();
  }
  if (command_pool_ != VK_NULL_HANDLE) {
    vkDestroyCommandPool(device_, command_pool_, nullptr);
    command_pool_ = VK_NULL_HANDLE;
  }
  if (owns_device_ && device_ != VK_NULL_HANDLE) {
    // Also covers SubmitWithFence work, whose fences the helper does not know about.
    vkDeviceWaitIdle(device_);
    vkDestroyDevice(device_, nullptr);
  }
  device_ = VK_NULL_HANDLE;
  queue_ = VK_NULL_HANDLE;
  physical_device_ = VK_NULL_HANDLE;
  owns_device_ = false;
}

VkResult VulkanDeviceQueue::Submit(const std::function<void(VkCommandBuffer)>& record,
                                   const std::vector<VkSemaphore>& wait_semaphores,
                                   const std::vector<VkSemaphore>& signal_semaphores,
                                   base::OnceClosure on_done) {
  if (!initialized())
    return VK_ERROR_INITIALIZATION_FAILED;
  if (!device_lost_ && submit_result_for_testing_ != VK_SUCCESS) {
    // The exchange restores VK_SUCCESS, so an injected result affects one submit. An injected
    // VK_ERROR_DEVICE_LOST falls through to the branch below, which runs `on_done` once; other
    // results run it here.
    const VkResult injected = std::exchange(submit_result_for_testing_, VK_SUCCESS);
    device_lost_ = injected == VK_ERROR_DEVICE_LOST;
    if (!device_lost_) {
      if (on_done)
        std::move(on_done).Run();
      return injected;
    }
  }
  // No fence will ever signal for this call, so the callback runs synchronously, before Submit
  // returns.
  if (device_lost_) {
    if (on_done)
      std::move(on_done).Run();
    return VK_ERROR_DEVICE_LOST;
  }

  // Stays null when `record` is null; the submission then carries only its semaphores and fence,
  // with a command buffer count of 0.
  VkCommandBuffer command_buffer = VK_NULL_HANDLE;
  if (record) {
    VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    allocate.commandPool = command_pool_;
    allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocate.commandBufferCount = 1;
    VkResult result = vkAllocateCommandBuffers(device_, &allocate, &command_buffer);
    if (result != VK_SUCCESS)
      return result;
    VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    vkBeginCommandBuffer(command_buffer, &begin);
    record(command_buffer);
    result = vkEndCommandBuffer(command_buffer);
    if (result != VK_SUCCESS) {
      vkFreeCommandBuffers(device_, command_pool_, 1, &command_buffer);
      return result;
    }
  }

  VkFence fence = VK_NULL_HANDLE;
  VkResult result = fence_helper_->GetFence(&fence);
  if (result == VK_SUCCESS) {
    // Vulkan reads one stage mask per wait semaphore, so the vector has the same length: 3
    // semaphores give 3 masks. ALL_COMMANDS holds back the whole batch until the semaphores
    // signal.
    const std::vector<VkPipelineStageFlags> stages(wait_semaphores.size(),
                                                   VK_PIPELINE_STAGE_ALL_COMMANDS_BIT);
    VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    submit.waitSemaphoreCount = static_cast<uint32_t>(wait_semaphores.size());
    submit.pWaitSemaphores = wait_semaphores.data();
    submit.pWaitDstStageMask = stages.data();
    submit.commandBufferCount = command_buffer != VK_NULL_HANDLE ? 1 : 0;
    submit.pCommandBuffers = &command_buffer;
    submit.signalSemaphoreCount = static_cast<uint32_t>(signal_semaphores.size());
    submit.pSignalSemaphores = signal_semaphores.data();
    // Held to the end of this block only, so the callback and clean-up below run outside the
    // process-wide lock. The mutex is not recursive, and a callback that submitted again under it
    // would deadlock.
    std::lock_guard<std::mutex> hold(QueueSubmitLock());
    result = vkQueueSubmit(queue_, 1, &submit, fence);
  }
  // Reached when either the fence or the submit failed. The helper has not been given anything
  // yet, so the fence and the command buffer are released here.
  if (result != VK_SUCCESS) {
    device_lost_ = result == VK_ERROR_DEVICE_LOST;
    if (fence != VK_NULL_HANDLE)
      vkDestroyFence(device_, fence, nullptr);
    if (command_buffer != VK_NULL_HANDLE)
      vkFreeCommandBuffers(device_, command_pool_, 1, &command_buffer);
    if (on_done)
      std::move(on_done).Run();
    return result;
  }
  // The fence must be enqueued before the task, because a task joins the newest entry. In the
  // reverse order, with an older fence still pending, the task would join that one and could free
  // this command buffer while the GPU is using it.
  fence_helper_->EnqueueFence(fence);
  // The first three arguments are bound here; the helper supplies the queue and `device_lost` when
  // it runs the task. The callback does not receive `device_lost`, so it cannot tell finished work
  // from lost work.
  fence_helper_->EnqueueCleanupTaskForSubmittedWork(base::BindOnce(
      [](VkCommandPool pool, VkCommandBuffer buffer, base::OnceClosure on_done,
         VulkanDeviceQueue* queue, bool device_lost) {
        if (buffer != VK_NULL_HANDLE)
          vkFreeCommandBuffers(queue->GetVulkanDevice(), pool, 1, &buffer);
        if (on_done)
          std::move(on_done).Run();
      },
      command_pool_, command_buffer, std::move(on_done)));
  return VK_SUCCESS;
}

// The fence is not enqueued in the helper, so the caller tracks completion through it and keeps it
// and the semaphores alive until then.
VkResult VulkanDeviceQueue::SubmitWithFence(const std::vector<VkSemaphore>& wait_semaphores,
                                            VkFence fence) {
  if (!initialized())
    return VK_ERROR_INITIALIZATION_FAILED;
  if (!device_lost_ && submit_result_for_testing_ != VK_SUCCESS) {
    const VkResult injected = std::exchange(submit_result_for_testing_, VK_SUCCESS);
    device_lost_ = injected == VK_ERROR_DEVICE_LOST;
    return injected;
  }
  if (device_lost_)
    return VK_ERROR_DEVICE_LOST;
  const std::vector<VkPipelineStageFlags> stages(wait_semaphores.size(),
                                                 VK_PIPELINE_STAGE_ALL_COMMANDS_BIT);
  VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
  submit.waitSemaphoreCount = static_cast<uint32_t>(wait_semaphores.size());
  submit.pWaitSemaphores = wait_semaphores.data();
  submit.pWaitDstStageMask = stages.data();
  VkResult result;
  {
    std::lock_guard<std::mutex> hold(QueueSubmitLock());
    result = vkQueueSubmit(queue_, 1, &submit, fence);
  }
  device_lost_ = result == VK_ERROR_DEVICE_LOST;
  return result;
}

// Clean-up tasks run inside this call, so `on_done` callbacks of earlier submits may fire before
// it returns. It does nothing before initialisation or after Destroy.
void VulkanDeviceQueue::WaitIdle() {
  if (fence_helper_)
    fence_helper_->PerformImmediateCleanup();
}

int VulkanDeviceQueue::FindMemoryType(uint32_t type_bits,
                                      VkMemoryPropertyFlags properties) const {
  VkPhysicalDeviceMemoryProperties memory{};
  vkGetPhysicalDeviceMemoryProperties(physical_device_, &memory);
  for (uint32_t i = 0; i < memory.memoryTypeCount; ++i) {
    // Bit i of `type_bits` allows type i, and the type must have all requested flags, though it
    // may have more. With type_bits 0b0110, type 0 is skipped whatever its flags; if type 1 lacks
    // a flag and type 2 has them all, the result is 2.
    if ((type_bits & (1u << i)) &&
        (memory.memoryTypes[i].propertyFlags & properties) == properties) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace gpu
