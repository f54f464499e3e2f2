// The Vulkan paths of the GPU half of the output surface: the choice of
// device and the release fences of painted frames.

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/zell/service/display_embedder/kelvar_output_device_vulkan.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"
#include "gpu/gpu_preferences.h"
#include "gpu/vulkan/vulkan_context_provider.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_fence_helper.h"
#include "gpu/vulkan/vulkan_implementation.h"

namespace zell {

// Picks the device for a Vulkan display. On false `device_` is left as it was, and the caller has
// no Vulkan device to draw with.
bool KelvarOutputSurfaceImplOnGpu::InitializeForVulkan() {
  // Comes before the preference check, so disabling Vulkan surfaces affects displays with a window
  // and not offscreen ones.
  if (dependency_->IsOffscreen()) {
    device_ = CreateOffscreenDevice(gpu::SurfaceOrigin::kBottomLeft);
    return true;
  }
  if (dependency_->GetGpuPreferences().disable_vulkan_surface)
    return false;
  std::unique_ptr<KelvarOutputDeviceVulkan> device = KelvarOutputDeviceVulkan::Create(
      vulkan_context_provider_, dependency_->GetSurfaceHandle(), shared_gpu_deps_->memory_tracker(),
      GetDidSwapBuffersCompleteCallback());
  if (!device)
    return false;
  // The child handle is read while `device` still owns the object; the move below empties that
  // pointer.
  if (const gpu::SurfaceHandle child = device->GetChildSurfaceHandle();
      child != gpu::kNullSurfaceHandle) {
    // The callback belongs to the display thread.
    PostTaskToClientThread(base::BindOnce(add_child_window_to_browser_callback_, child));
  }
  device_ = std::move(device);
  return true;
}

// Appends a new semaphore on success and leaves the vector alone on failure. The semaphore is a
// raw handle that nothing here frees, so whoever takes it from the vector must see to its cleanup.
bool KelvarOutputSurfaceImplOnGpu::CreateAndStoreExternalSemaphoreVulkan(
    std::vector<ZkxBackendSemaphore>* end_semaphores) {
  const VkSemaphore semaphore =
      vulkan_context_provider_->GetVulkanImplementation()->CreateExternalSemaphore(
          vulkan_context_provider_->GetDeviceQueue()->GetVulkanDevice());
  if (semaphore == VK_NULL_HANDLE) {
    LOG(ERROR) << "Creation of an external semaphore for a release fence failed.";
    return false;
  }
  ZkxBackendSemaphore backend;
  backend.initVulkan(reinterpret_cast<uint64_t>(semaphore));
  end_semaphores->push_back(backend);
  return true;
}

// Exports the semaphore as a fence. With a valid fence the semaphore stays the caller's to clean
// up; with a null one it was either never made or has already been queued for cleanup here, so the
// caller must not queue it again.
gfx::GpuFenceHandle KelvarOutputSurfaceImplOnGpu::CreateReleaseFenceForVulkan(
    const ZkxBackendSemaphore& semaphore) {
  const VkSemaphore vk_semaphore = reinterpret_cast<VkSemaphore>(semaphore.vkSemaphore());
  if (!semaphore.isInitialized() || vk_semaphore == VK_NULL_HANDLE)
    return gfx::GpuFenceHandle();
  gpu::VulkanDeviceQueue* queue = vulkan_context_provider_->GetDeviceQueue();
  gfx::ScopedNativeHandle handle =
      vulkan_context_provider_->GetVulkanImplementation()->GetSemaphoreHandle(
          queue->GetVulkanDevice(), vk_semaphore);
  if (handle.is_valid())
    return gfx::GpuFenceHandle(std::move(handle));
  // The submitted paint may still signal it: it goes after that work.
  queue->GetFenceHelper()->EnqueueSemaphoresCleanupForSubmittedWork({vk_semaphore});
  LOG(ERROR) << "Failed to create a release fence for Vulkan.";
  return gfx::GpuFenceHandle();
}

void KelvarOutputSurfaceImplOnGpu::QueueRenderPassReleaseFenceForVulkan(
    ReleaseFenceCallback callback) {
  std::vector<ZkxBackendSemaphore> semaphores;
  ZkxBackendSemaphore signalled;
  if (CreateAndStoreExternalSemaphoreVulkan(&semaphores)) {
    const VkSemaphore semaphore = reinterpret_cast<VkSemaphore>(semaphores[0].vkSemaphore());
    gpu::VulkanDeviceQueue* queue = vulkan_context_provider_->GetDeviceQueue();
    // The submit carries no commands and just signals the semaphore, which by Vulkan's submission
    // order happens after the work submitted earlier to the queue.
    if (queue->Submit(nullptr, {}, {semaphore}) == VK_SUCCESS)
      signalled = semaphores[0];
    else
      queue->GetFenceHelper()->EnqueueSemaphoresCleanupForSubmittedWork({semaphore});
  }
  // The entry is queued even when the semaphore could not be made or submitted. It then holds an
  // uninitialized one, and its callback still runs later, with a null fence.
  release_fence_queue_.emplace_back(signalled, std::move(callback));
}

// Runs every queued callback in order, with a fence where one can be exported. Of three entries
// whose second has no semaphore, all three callbacks run, the second with a null fence, and two
// semaphores go to cleanup.
void KelvarOutputSurfaceImplOnGpu::ReturnReleaseFencesForVulkan() {
  if (release_fence_queue_.empty())
    return;
  std::vector<VkSemaphore> exported;
  for (auto& [semaphore, callback] : release_fence_queue_) {
    gfx::GpuFenceHandle fence = CreateReleaseFenceForVulkan(semaphore);
    // Just the exported ones are collected: CreateReleaseFenceForVulkan has dealt with a failed
    // one itself, and a second entry would destroy it twice.
    if (!fence.is_null())
      exported.push_back(reinterpret_cast<VkSemaphore>(semaphore.vkSemaphore()));
    else
      LOG(ERROR) << "Unable to create a release fence for Vulkan.";
    std::move(callback).Run(std::move(fence));
  }
  release_fence_queue_.clear();
  // The semaphores may still be in use by the GPU, so they are destroyed after the submitted work
  // instead of at once.
  if (!exported.empty()) {
    vulkan_context_provider_->GetDeviceQueue()->GetFenceHelper()
        ->EnqueueSemaphoresCleanupForSubmittedWork(std::move(exported));
  }
}

// Empties the queue without exporting anything: each callback still runs, with a null fence, so
// nobody is left waiting for an answer.
void KelvarOutputSurfaceImplOnGpu::DropReleaseFencesForVulkan() {
  std::vector<VkSemaphore> semaphores;
  for (auto& [semaphore, callback] : release_fence_queue_) {
    // Entries queued without a semaphore give a null handle and need no cleanup.
    if (VkSemaphore vk = reinterpret_cast<VkSemaphore>(semaphore.vkSemaphore()))
      semaphores.push_back(vk);
    std::move(callback).Run(gfx::GpuFenceHandle());
  }
  release_fence_queue_.clear();
  if (!semaphores.empty()) {
    vulkan_context_provider_->GetDeviceQueue()->GetFenceHelper()
        ->EnqueueSemaphoresCleanupForSubmittedWork(std::move(semaphores));
  }
}

bool KelvarOutputSurfaceImplOnGpu::IsVulkanDeviceLost() const {
  // The flag is tested first, so the Vulkan provider is not touched when another backend is in
  // use.
  return is_using_vulkan_ && vulkan_context_provider_->GetDeviceQueue()->device_lost();
}

}  // namespace zell
