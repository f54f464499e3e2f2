#ifndef GPU_EGL_GL_FENCE_H_
#define GPU_EGL_GL_FENCE_H_

#include <memory>

#include "gfx/gpu_fence_handle.h"

namespace gl {

// A fence in the current GL context's command stream that another process
// can wait for: an EGL native fence, exported as a sync file descriptor.
// Only displays that offer native fences (EGL_ANDROID_native_fence_sync)
// make one. Mesa's software drivers offer EGL_KHR_fence_sync and
// EGL_KHR_wait_sync, whose fences cannot leave the process: there
// IsGpuFenceSupported() is false and the GPU work is complete once flushed.
// WGL has no such fences: on Windows it is always false.
class GLFence {
 public:
  GLFence(const GLFence&) = delete;
  GLFence& operator=(const GLFence&) = delete;
  ~GLFence();

  // Whether the current context's display exports fences.
  static bool IsGpuFenceSupported();
  // A fence after the commands issued so far (which are flushed); none
  // without support or a current context, or when the driver refuses.
  static std::unique_ptr<GLFence> CreateForGpuFence();

  // A handle of its own on the fence.
  gfx::GpuFenceHandle GetGpuFenceHandle() const { return handle_.Clone(); }

 private:
  explicit GLFence(gfx::GpuFenceHandle handle);

  const gfx::GpuFenceHandle handle_;
};

}  // namespace gl

#endif  // GPU_EGL_GL_FENCE_H_
