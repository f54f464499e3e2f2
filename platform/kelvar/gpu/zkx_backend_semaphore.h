#ifndef KELVAR_GPU_ZKX_BACKEND_SEMAPHORE_H_
#define KELVAR_GPU_ZKX_BACKEND_SEMAPHORE_H_

#include <cstddef>
#include <cstdint>

#include "kelvar/gpu/zkx_backend_surface.h"

// A semaphore of the backend: a GL sync object or a Vulkan semaphore,
// held by value. The in-process "GPU" finishes work at once, so a
// semaphore is signalled as soon as a flush names it.
class ZkxBackendSemaphore {
 public:
  ZkxBackendSemaphore() = default;

  void initGL(uint64_t sync) {
    fBackend = ZkxBackendApi::kOpenGL;
    fHandle = sync;
    fInitialized = true;
  }
  void initVulkan(uint64_t semaphore) {
    fBackend = ZkxBackendApi::kVulkan;
    fHandle = semaphore;
    fInitialized = true;
  }
  bool isInitialized() const { return fInitialized; }
  ZkxBackendApi backend() const { return fBackend; }
  uint64_t glSync() const { return fBackend == ZkxBackendApi::kOpenGL ? fHandle : 0; }
  uint64_t vkSemaphore() const { return fBackend == ZkxBackendApi::kVulkan ? fHandle : 0; }

 private:
  ZkxBackendApi fBackend = ZkxBackendApi::kOpenGL;
  uint64_t fHandle = 0;
  bool fInitialized = false;
};

enum class ZkxSemaphoresSubmitted : bool { kNo = false, kYes = true };

using ZkxGpuFinishedContext = void*;
using ZkxGpuFinishedProc = void (*)(ZkxGpuFinishedContext);
using ZkxGpuSubmittedContext = void*;
using ZkxGpuSubmittedProc = void (*)(ZkxGpuSubmittedContext, bool success);

// What a flush signals and whom it tells: submitted runs once the work was
// handed to the GPU (with success), finished once the GPU completed it.
// Both run exactly once per flush, also when the flush fails.
struct ZkxFlushInfo {
  size_t fNumSemaphores = 0;
  ZkxBackendSemaphore* fSignalSemaphores = nullptr;
  ZkxGpuFinishedProc fFinishedProc = nullptr;
  ZkxGpuFinishedContext fFinishedContext = nullptr;
  ZkxGpuSubmittedProc fSubmittedProc = nullptr;
  ZkxGpuSubmittedContext fSubmittedContext = nullptr;
};

namespace kvgpu {

// The state a texture is left in after a flush (a Vulkan image layout and
// queue family); GL textures have none.
class MutableTextureState {
 public:
  MutableTextureState() = default;
  MutableTextureState(uint32_t vk_image_layout, uint32_t queue_family_index)
      : fLayout(vk_image_layout), fQueueFamily(queue_family_index), fValid(true) {}

  bool isValid() const { return fValid; }
  uint32_t getVkImageLayout() const { return fLayout; }
  uint32_t getQueueFamilyIndex() const { return fQueueFamily; }
  bool operator==(const MutableTextureState&) const = default;

 private:
  uint32_t fLayout = 0;
  uint32_t fQueueFamily = 0;
  bool fValid = false;
};

}  // namespace kvgpu

#endif  // KELVAR_GPU_ZKX_BACKEND_SEMAPHORE_H_
