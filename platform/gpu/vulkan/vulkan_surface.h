#ifndef GPU_VULKAN_VULKAN_SURFACE_H_
#define GPU_VULKAN_VULKAN_SURFACE_H_

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/overlay_transform.h"
#include "gfx/presentation_feedback.h"
#include "gfx/swap_result.h"
#include "gpu/surface_handle.h"
#include "gpu/vulkan/vulkan_swap_chain.h"

namespace gpu {

class VulkanDeviceQueue;

// The presentation surface of one window and its swap chain. Each Reshape
// to a new size or transform makes a new swap chain and counts a new
// generation. Used on the device queue's thread.
class VulkanSurface {
 public:
  enum Format : uint32_t {
    // The default: B8G8R8A8 unsigned normalised.
    FORMAT_BGRA8 = 0,
    FORMAT_RGBA8 = 1,
  };
  static constexpr uint32_t kImageCount = 3;

  using SwapCompletionCallback = base::OnceCallback<void(gfx::SwapResult)>;
  using PresentationCallback = base::OnceCallback<void(const gfx::PresentationFeedback&)>;

  // `presented_window` is the window the images reach, which may be a
  // child of `window`.
  VulkanSurface(SurfaceHandle window, SurfaceHandle presented_window);
  VulkanSurface(const VulkanSurface&) = delete;
  VulkanSurface& operator=(const VulkanSurface&) = delete;
  virtual ~VulkanSurface();

  bool Initialize(VulkanDeviceQueue* device_queue, Format format);
  // Waits for the presentations in flight and drops the swap chain.
  void Destroy();
  // A new swap chain when the size or transform changed; false for an
  // empty size or when the images cannot be made (the old chain is gone).
  bool Reshape(const gfx::Size& size, gfx::OverlayTransform transform);
  // Hands the current image to presentation, then, from a task on this
  // thread once it was shown, runs `completion` with the result and
  // `presentation` with its feedback. Both are dropped if the surface is
  // destroyed first.
  void PostSubBufferAsync(const gfx::Rect& rect,
                          SwapCompletionCallback completion,
                          PresentationCallback presentation);

  VulkanSwapChain* swap_chain() const { return swap_chain_.get(); }
  uint64_t swap_chain_generation() const { return generation_; }
  const gfx::Size& image_size() const { return image_size_; }
  gfx::OverlayTransform transform() const { return transform_; }
  VkFormat surface_format() const { return format_; }
  SurfaceHandle window() const { return window_; }
  SurfaceHandle presented_window() const { return presented_window_; }
  base::TimeDelta GetDisplayRefreshInterval() const { return base::Seconds(1) / 60; }

 private:
  void FinishPresent(gfx::SwapResult result,
                     SwapCompletionCallback completion,
                     PresentationCallback presentation);

  const SurfaceHandle window_;
  const SurfaceHandle presented_window_;
  VulkanDeviceQueue* device_queue_ = nullptr;
  VkFormat format_ = VK_FORMAT_UNDEFINED;
  std::unique_ptr<VulkanSwapChain> swap_chain_;
  uint64_t generation_ = 0;
  gfx::Size image_size_;
  gfx::OverlayTransform transform_ = gfx::OVERLAY_TRANSFORM_NONE;
  base::WeakPtrFactory<VulkanSurface> weak_ptr_factory_{this};
};

}  // namespace gpu

#endif  // GPU_VULKAN_VULKAN_SURFACE_H_
