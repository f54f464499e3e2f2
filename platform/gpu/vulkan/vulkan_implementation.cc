#include "gpu/vulkan/vulkan_implementation.h"

#include <dlfcn.h>

#include "base/logging.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_surface.h"

namespace gpu {

VulkanImplementation::VulkanImplementation() = default;

VulkanImplementation::~VulkanImplementation() {
  if (instance_ != VK_NULL_HANDLE)
    vkDestroyInstance(instance_, nullptr);
}

bool VulkanImplementation::InitializeVulkanInstance() {
  if (instance_ != VK_NULL_HANDLE)
    return true;
  VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
  app.pApplicationName = "zell";
  app.apiVersion = VK_API_VERSION_1_1;
  VkInstanceCreateInfo info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
  info.pApplicationInfo = &app;
  if (vkCreateInstance(&info, nullptr, &instance_) != VK_SUCCESS) {
    LOG(ERROR) << "vkCreateInstance failed.";
    instance_ = VK_NULL_HANDLE;
    return false;
  }
  // The loader unloads the driver with the last instance. Mesa's software
  // driver allocates state in its one-time initialisation that it never
  // frees, so every reload would lose another copy: it stays loaded for the
  // process (the handle is never closed).
  static void* const kept_driver = dlopen("libvulkan_lvp.so", RTLD_NOW | RTLD_NOLOAD);
  (void)kept_driver;
  return true;
}

std::unique_ptr<VulkanSurface> VulkanImplementation::CreateViewSurface(SurfaceHandle window) {
  if (window == kNullSurfaceHandle || instance_ == VK_NULL_HANDLE)
    return nullptr;
  return std::make_unique<VulkanSurface>(window, window);
}

VkSemaphore VulkanImplementation::CreateExternalSemaphore(VkDevice device) {
  if (!vkGetDeviceProcAddr(device, "vkGetSemaphoreFdKHR"))
    return VK_NULL_HANDLE;
  VkExportSemaphoreCreateInfo export_info{VK_STRUCTURE_TYPE_EXPORT_SEMAPHORE_CREATE_INFO};
  export_info.handleTypes = VK_EXTERNAL_SEMAPHORE_HANDLE_TYPE_SYNC_FD_BIT;
  VkSemaphoreCreateInfo info{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
  info.pNext = &export_info;
  VkSemaphore semaphore = VK_NULL_HANDLE;
  if (vkCreateSemaphore(device, &info, nullptr, &semaphore) != VK_SUCCESS)
    return VK_NULL_HANDLE;
  return semaphore;
}

gfx::ScopedNativeHandle VulkanImplementation::GetSemaphoreHandle(VkDevice device,
                                                                 VkSemaphore semaphore) {
  auto get_fd =
      reinterpret_cast<PFN_vkGetSemaphoreFdKHR>(vkGetDeviceProcAddr(device, "vkGetSemaphoreFdKHR"));
  if (!get_fd || semaphore == VK_NULL_HANDLE)
    return gfx::ScopedNativeHandle();
  VkSemaphoreGetFdInfoKHR info{VK_STRUCTURE_TYPE_SEMAPHORE_GET_FD_INFO_KHR};
  info.semaphore = semaphore;
  info.handleType = VK_EXTERNAL_SEMAPHORE_HANDLE_TYPE_SYNC_FD_BIT;
  int fd = -1;
  if (get_fd(device, &info, &fd) != VK_SUCCESS)
    return gfx::ScopedNativeHandle();
  return gfx::ScopedNativeHandle(fd);
}

std::unique_ptr<VulkanDeviceQueue> CreateVulkanDeviceQueue(VulkanImplementation* implementation) {
  if (!implementation || implementation->instance() == VK_NULL_HANDLE)
    return nullptr;
  auto queue = std::make_unique<VulkanDeviceQueue>(implementation->instance());
  if (!queue->Initialize())
    return nullptr;
  return queue;
}

}  // namespace gpu
