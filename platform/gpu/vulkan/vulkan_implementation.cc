/*
 * Owns the Vulkan instance and makes window surfaces, device queues and exportable semaphores from
 * it. InitializeVulkanInstance has to succeed first, since surface and queue creation answer null
 * without an instance. For semaphores, a single pair of constants per platform fixes both the
 * export function and the handle type, so that creation and export agree.
 */
#include "gpu/vulkan/vulkan_implementation.h"

#if defined(_WIN32)
#include <windows.h>

#include <vulkan/vulkan_win32.h>
#else
#include <dlfcn.h>
#endif

#include "base/logging.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_surface.h"

namespace gpu {

VulkanImplementation::VulkanImplementation() = default;

VulkanImplementation::~VulkanImplementation() {
  // Device queues made from this instance must be destroyed before this runs, as Vulkan requires
  // child objects to go before their instance.
  if (instance_ != VK_NULL_HANDLE)
    vkDestroyInstance(instance_, nullptr);
}

bool VulkanImplementation::InitializeVulkanInstance() {
  // Repeated calls keep the existing instance and report success.
  if (instance_ != VK_NULL_HANDLE)
    return true;
  VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
  app.pApplicationName = "zell";
  // Vulkan 1.1 has VkExportSemaphoreCreateInfo in core, which CreateExternalSemaphore relies on.
  app.apiVersion = VK_API_VERSION_1_1;
  VkInstanceCreateInfo info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
  info.pApplicationInfo = &app;
  if (vkCreateInstance(&info, nullptr, &instance_) != VK_SUCCESS) {
    LOG(ERROR) << "vkCreateInstance failed.";
    // Keeps the handle null after a failure, so that a later call can try again and the destructor
    // skips it.
    instance_ = VK_NULL_HANDLE;
    return false;
  }
  // The loader unloads the driver with the last instance. Mesa's software
  // driver allocates state in its one-time initialisation that it never
  // frees, so every reload would lose another copy: it stays loaded for the
  // process (the handle is never closed).
#if !defined(_WIN32)
  static void* const kept_driver = dlopen("libvulkan_lvp.so", RTLD_NOW | RTLD_NOLOAD);
  (void)kept_driver;
#endif
  return true;
}

std::unique_ptr<VulkanSurface> VulkanImplementation::CreateViewSurface(SurfaceHandle window) {
  if (window == kNullSurfaceHandle || instance_ == VK_NULL_HANDLE)
    return nullptr;
  return std::make_unique<VulkanSurface>(window, window);
}

// Semaphores leave the process as sync files on Linux and as NT handles on
// Windows, where the driver offers the export.
namespace {
#if defined(_WIN32)
// This name and the handle type below belong together: the function can only export the kind of
// handle the semaphore was created for. Change them as a pair.
constexpr char kGetSemaphoreHandle[] = "vkGetSemaphoreWin32HandleKHR";
constexpr VkExternalSemaphoreHandleTypeFlagBits kSemaphoreHandleType =
    VK_EXTERNAL_SEMAPHORE_HANDLE_TYPE_OPAQUE_WIN32_BIT;
#else
constexpr char kGetSemaphoreHandle[] = "vkGetSemaphoreFdKHR";
constexpr VkExternalSemaphoreHandleTypeFlagBits kSemaphoreHandleType =
    VK_EXTERNAL_SEMAPHORE_HANDLE_TYPE_SYNC_FD_BIT;
#endif
}  // namespace

VkSemaphore VulkanImplementation::CreateExternalSemaphore(VkDevice device) {
  // The entry point is looked up on the device, so the answer reflects what this device was
  // created with. Checking here avoids making a semaphore that GetSemaphoreHandle could not
  // export.
  if (!vkGetDeviceProcAddr(device, kGetSemaphoreHandle))
    return VK_NULL_HANDLE;
  VkExportSemaphoreCreateInfo export_info{VK_STRUCTURE_TYPE_EXPORT_SEMAPHORE_CREATE_INFO};
  export_info.handleTypes = kSemaphoreHandleType;
  VkSemaphoreCreateInfo info{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
  // Export has to be requested at creation; without this chained struct the semaphore would be
  // usable only inside this device.
  info.pNext = &export_info;
  VkSemaphore semaphore = VK_NULL_HANDLE;
  if (vkCreateSemaphore(device, &info, nullptr, &semaphore) != VK_SUCCESS)
    return VK_NULL_HANDLE;
  return semaphore;
}

// Failures all end in an empty handle, so the caller cannot tell a missing entry point from a
// failed export. With sync files, Vulkan requires the semaphore to be signalled or to have a
// signal pending, so submit the work that signals it before calling this.
gfx::ScopedNativeHandle VulkanImplementation::GetSemaphoreHandle(VkDevice device,
                                                                 VkSemaphore semaphore) {
  if (semaphore == VK_NULL_HANDLE)
    return gfx::ScopedNativeHandle();
#if defined(_WIN32)
  auto get_handle = reinterpret_cast<PFN_vkGetSemaphoreWin32HandleKHR>(
      vkGetDeviceProcAddr(device, kGetSemaphoreHandle));
  if (!get_handle)
    return gfx::ScopedNativeHandle();
  VkSemaphoreGetWin32HandleInfoKHR info{VK_STRUCTURE_TYPE_SEMAPHORE_GET_WIN32_HANDLE_INFO_KHR};
  info.semaphore = semaphore;
  info.handleType = kSemaphoreHandleType;
  HANDLE handle = nullptr;
  if (get_handle(device, &info, &handle) != VK_SUCCESS)
    return gfx::ScopedNativeHandle();
  return gfx::ScopedNativeHandle(handle);
#else
  auto get_fd =
      reinterpret_cast<PFN_vkGetSemaphoreFdKHR>(vkGetDeviceProcAddr(device, kGetSemaphoreHandle));
  if (!get_fd)
    return gfx::ScopedNativeHandle();
  VkSemaphoreGetFdInfoKHR info{VK_STRUCTURE_TYPE_SEMAPHORE_GET_FD_INFO_KHR};
  info.semaphore = semaphore;
  info.handleType = kSemaphoreHandleType;
  int fd = -1;
  if (get_fd(device, &info, &fd) != VK_SUCCESS)
    return gfx::ScopedNativeHandle();
  return gfx::ScopedNativeHandle(fd);
#endif
}

// A queue that fails to initialise is destroyed here, so a non-null result is ready to submit. It
// stores the bare VkInstance, so `implementation` must outlive the returned queue.
std::unique_ptr<VulkanDeviceQueue> CreateVulkanDeviceQueue(VulkanImplementation* implementation) {
  if (!implementation || implementation->instance() == VK_NULL_HANDLE)
    return nullptr;
  auto queue = std::make_unique<VulkanDeviceQueue>(implementation->instance());
  if (!queue->Initialize())
    return nullptr;
  return queue;
}

}  // namespace gpu
