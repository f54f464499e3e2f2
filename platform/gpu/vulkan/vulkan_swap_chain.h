#ifndef GPU_VULKAN_VULKAN_SWAP_CHAIN_H_
#define GPU_VULKAN_VULKAN_SWAP_CHAIN_H_

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/synchronization/lock.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/overlay_transform.h"
#include "gfx/swap_result.h"

namespace gpu {

class VulkanDeviceQueue;

// A swap chain over images of its own: there is no window system here, so
// the "presentation engine" is a queue submission that waits on the
// frame's end semaphore, and tests read what was presented back from the
// image. The images are used in turn: a present makes the next one
// current, and its write opens once its last presentation has finished. Used on the device
// queue's thread; the current image index is also read under lock().
class VulkanSwapChain {
 public:
  // The write of one image between acquire and present.
  class ScopedWrite {
   public:
    explicit ScopedWrite(VulkanSwapChain* swap_chain);
    ScopedWrite(const ScopedWrite&) = delete;
    ScopedWrite& operator=(const ScopedWrite&) = delete;
    ~ScopedWrite();

    bool success() const { return success_; }
    VkImage image() const { return image_; }
    uint32_t image_index() const { return image_index_; }
    VkImageLayout image_layout() const { return image_layout_; }
    VkImageUsageFlags image_usage() const { return image_usage_; }
    // Signalled when the image may be written; to be waited on once.
    VkSemaphore begin_semaphore() const { return begin_semaphore_; }
    // To be signalled by the work that writes the image; presentation
    // waits on it.
    VkSemaphore end_semaphore() const { return end_semaphore_; }

    // The work on the image was submitted: it waited on the begin
    // semaphore, will signal the end semaphore and leaves the image in
    // `layout`. Without this the write ends with the image untouched.
    void DidSubmitImageWork(VkImageLayout layout);

   private:
    friend class VulkanSwapChain;
    VulkanSwapChain* const swap_chain_;
    bool success_ = false;
    bool submitted_ = false;
    VkImage image_ = VK_NULL_HANDLE;
    uint32_t image_index_ = 0;
    VkImageLayout image_layout_ = VK_IMAGE_LAYOUT_UNDEFINED;
    VkImageUsageFlags image_usage_ = 0;
    VkSemaphore begin_semaphore_ = VK_NULL_HANDLE;
    VkSemaphore end_semaphore_ = VK_NULL_HANDLE;
  };

  VulkanSwapChain();
  VulkanSwapChain(const VulkanSwapChain&) = delete;
  VulkanSwapChain& operator=(const VulkanSwapChain&) = delete;
  ~VulkanSwapChain();

  // `image_count` images of `size` and `format`; false when one cannot be
  // made (nothing kept).
  bool Initialize(VulkanDeviceQueue* device_queue,
                  const gfx::Size& size,
                  VkFormat format,
                  uint32_t image_count,
                  gfx::OverlayTransform transform);
  // Waits for the presentations in flight and destroys the images.
  void Destroy();

  // Presents the current image (`rect` is the damage; the whole image is
  // shown): ACK when handed to the presentation engine, FAILED when the
  // submission failed. Requires a current image whose write has ended.
  gfx::SwapResult PostSubBuffer(const gfx::Rect& rect);
  // Waits until the last presentation has finished; false when the device
  // was lost.
  bool WaitForPresentation();

  base::Lock& lock() const { return lock_; }
  // The image being written, or after a present the next one to write;
  // requires lock() and a first write.
  uint32_t current_image_index() const;
  bool has_current_image() const;
  uint32_t num_images() const { return static_cast<uint32_t>(images_.size()); }
  const gfx::Size& size() const { return size_; }
  VkFormat format() const { return format_; }
  gfx::OverlayTransform transform() const { return transform_; }
  VkImage image(uint32_t index) const { return images_[index].image; }
  // The index of the last image presented, none before the first present.
  std::optional<uint32_t> presented_image_index() const { return presented_index_; }

  // Copies image `index` into `pixels` (rows of 4 bytes per pixel, top row
  // first, as the image holds them); waits for the image's work first.
  bool ReadPixels(uint32_t index, std::vector<uint8_t>* pixels);

 private:
  struct Image {
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkImageLayout layout = VK_IMAGE_LAYOUT_UNDEFINED;
    VkSemaphore begin_semaphore = VK_NULL_HANDLE;
    VkSemaphore end_semaphore = VK_NULL_HANDLE;
    // The end semaphore was signalled by a write and not yet waited on.
    bool end_pending = false;
    // The fence of the last presentation, until it has been waited on.
    VkFence present_fence = VK_NULL_HANDLE;
  };

  bool BeginWrite(ScopedWrite* write);
  void EndWrite(uint32_t index, bool submitted, VkImageLayout layout);
  bool WaitForImage(Image* image);

  VulkanDeviceQueue* device_queue_ = nullptr;
  gfx::Size size_;
  VkFormat format_ = VK_FORMAT_UNDEFINED;
  gfx::OverlayTransform transform_ = gfx::OVERLAY_TRANSFORM_NONE;
  std::vector<Image> images_;
  mutable base::Lock lock_;
  std::optional<uint32_t> current_index_;
  bool write_open_ = false;
  // A write ended since the last present.
  bool written_ = false;
  std::optional<uint32_t> presented_index_;
};

}  // namespace gpu

#endif  // GPU_VULKAN_VULKAN_SWAP_CHAIN_H_
