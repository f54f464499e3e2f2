/*
 * Runs a ring of device-local images through acquire, write, present and wait, using semaphores
 * between submissions and one fence per present. A ScopedWrite opens the current image through
 * BeginWrite and closes it through EndWrite; PostSubBuffer then submits the present and moves the
 * current index on. Before an image is written again or read back, WaitForImage waits on its
 * fence. The current index is guarded by the lock, while the other state belongs to the device
 * queue's thread.
 */
#include "gpu/vulkan/vulkan_swap_chain.h"

#include <cstring>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_fence_helper.h"
#include "gpu/vulkan/vulkan_util.h"

namespace gpu {

namespace {

// Transfer source is needed by ReadPixels, and transfer destination lets a write fill the image by
// a clear or a copy as well as by rendering.
constexpr VkImageUsageFlags kImageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT |
                                          VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                                          VK_IMAGE_USAGE_TRANSFER_SRC_BIT;

// Returns a null handle on failure, which Initialize checks for.
VkSemaphore CreateSemaphore(VkDevice device) {
  VkSemaphoreCreateInfo info{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
  VkSemaphore semaphore = VK_NULL_HANDLE;
  if (vkCreateSemaphore(device, &info, nullptr, &semaphore) != VK_SUCCESS)
    return VK_NULL_HANDLE;
  return semaphore;
}

}  // namespace

VulkanSwapChain::ScopedWrite::ScopedWrite(VulkanSwapChain* swap_chain) : swap_chain_(swap_chain) {
  success_ = swap_chain_->BeginWrite(this);
}

// A refused write must not call EndWrite, since that would close the write another ScopedWrite
// still has open.
VulkanSwapChain::ScopedWrite::~ScopedWrite() {
  if (success_)
    swap_chain_->EndWrite(image_index_, submitted_, image_layout_);
}

// Only records the outcome; the chain learns of it when this object is destroyed. Call it after
// the submission, and only on a write that succeeded.
void VulkanSwapChain::ScopedWrite::DidSubmitImageWork(VkImageLayout layout) {
  DCHECK(success_);
  submitted_ = true;
  image_layout_ = layout;
}

VulkanSwapChain::VulkanSwapChain() = default;

VulkanSwapChain::~VulkanSwapChain() {
  Destroy();
}

bool VulkanSwapChain::Initialize(VulkanDeviceQueue* device_queue,
                                 const gfx::Size& size,
                                 VkFormat format,
                                 uint32_t image_count,
                                 gfx::OverlayTransform transform) {
  // A chain that already has images must go through Destroy before it is initialised again.
  DCHECK(images_.empty());
  if (!device_queue || !device_queue->initialized() || size.IsEmpty() || image_count == 0)
    return false;
  device_queue_ = device_queue;
  const VkDevice device = device_queue_->GetVulkanDevice();
  size_ = size;
  format_ = format;
  transform_ = transform;
  for (uint32_t i = 0; i < image_count; ++i) {
    // The entry is added before its handles are made, so that Destroy also finds a half-built
    // image when a later step fails.
    Image& image = images_.emplace_back();
    VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = format;
    info.extent = {static_cast<uint32_t>(size.width()), static_cast<uint32_t>(size.height()), 1};
    info.mipLevels = 1;
    info.arrayLayers = 1;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = kImageUsage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    if (vkCreateImage(device, &info, nullptr, &image.image) != VK_SUCCESS) {
      // The handle is set back to null because the cleanup task passes it to vkDestroyImage, which
      // ignores null.
      image.image = VK_NULL_HANDLE;
      Destroy();
      return false;
    }
    VkMemoryRequirements requirements{};
    vkGetImageMemoryRequirements(device, image.image, &requirements);
    const int type =
        device_queue_->FindMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    allocate.allocationSize = requirements.size;
    allocate.memoryTypeIndex = static_cast<uint32_t>(type);
    // The type is tested first: a negative result means no memory type fits, and its cast value
    // must not reach the allocation.
    if (type < 0 || vkAllocateMemory(device, &allocate, nullptr, &image.memory) != VK_SUCCESS ||
        vkBindImageMemory(device, image.image, image.memory, 0) != VK_SUCCESS) {
      Destroy();
      return false;
    }
    image.begin_semaphore = CreateSemaphore(device);
    image.end_semaphore = CreateSemaphore(device);
    if (!image.begin_semaphore || !image.end_semaphore) {
      Destroy();
      return false;
    }
  }
  return true;
}

// Does nothing without a device queue, so the destructor may follow an explicit call or a failed
// Initialize. No ScopedWrite may be open, since its EndWrite would index images that are gone.
void VulkanSwapChain::Destroy() {
  if (!device_queue_)
    return;
  DCHECK(!write_open_);
  // This also destroys the present fences, which the cleanup task below does not handle.
  for (Image& image : images_)
    WaitForImage(&image);
  // Work on the images may still be queued (an upload, the drain of an
  // unused begin semaphore): they go once it has finished.
  device_queue_->GetFenceHelper()->EnqueueCleanupTaskForSubmittedWork(base::BindOnce(
      [](std::vector<Image> images, VulkanDeviceQueue* queue, bool device_lost) {
        const VkDevice device = queue->GetVulkanDevice();
        // Images from a failed Initialize may hold null handles, which these Vulkan calls accept
        // and ignore.
        for (Image& image : images) {
          vkDestroySemaphore(device, image.begin_semaphore, nullptr);
          vkDestroySemaphore(device, image.end_semaphore, nullptr);
          vkDestroyImage(device, image.image, nullptr);
          vkFreeMemory(device, image.memory, nullptr);
        }
      },
      std::move(images_)));
  // Brings the moved-from vector to a known empty state, so that num_images() is 0 and Initialize
  // may run again.
  images_.clear();
  {
    base::AutoLock hold(lock_);
    current_index_.reset();
  }
  presented_index_.reset();
  device_queue_ = nullptr;
}

// Blocks without a timeout until the image's last present has finished. Returns true at once when
// there is no fence to wait for, and false when the wait reports an error such as a lost device.
bool VulkanSwapChain::WaitForImage(Image* image) {
  if (image->present_fence == VK_NULL_HANDLE)
    return true;
  const VkResult result = vkWaitForFences(device_queue_->GetVulkanDevice(), 1,
                                          &image->present_fence, VK_TRUE, UINT64_MAX);
  // The fence serves one present only and goes whatever the wait returned, so a second call finds
  // none and returns true.
  vkDestroyFence(device_queue_->GetVulkanDevice(), image->present_fence, nullptr);
  image->present_fence = VK_NULL_HANDLE;
  return result == VK_SUCCESS;
}

// Acquires the current image and fills in the write. Only one write may be open at a time; a
// refusal leaves the current index and the open flag as they were.
bool VulkanSwapChain::BeginWrite(ScopedWrite* write) {
  if (!device_queue_ || write_open_ || images_.empty())
    return false;
  uint32_t next = 0;
  {
    base::AutoLock hold(lock_);
    // Before the first write there is no current index, and the ring starts at image 0.
    next = current_index_.value_or(0);
  }
  Image& image = images_[next];
  // The presentation engine gives the image back once it has shown it.
  if (!WaitForImage(&image))
    return false;
  // An empty submission stands in for the acquire: it signals the begin semaphore that the
  // writer's work will wait on.
  if (device_queue_->Submit(nullptr, {}, {image.begin_semaphore}) != VK_SUCCESS)
    return false;
  {
    base::AutoLock hold(lock_);
    current_index_ = next;
  }
  write_open_ = true;
  write->image_ = image.image;
  write->image_index_ = next;
  write->image_layout_ = image.layout;
  write->image_usage_ = kImageUsage;
  write->begin_semaphore_ = image.begin_semaphore;
  write->end_semaphore_ = image.end_semaphore;
  return true;
}

void VulkanSwapChain::EndWrite(uint32_t index, bool submitted, VkImageLayout layout) {
  DCHECK(write_open_);
  write_open_ = false;
  Image& image = images_[index];
  // Set for an unsubmitted write too, so such an image can still be presented, just without an end
  // semaphore from this write.
  written_ = true;
  if (submitted) {
    image.end_pending = true;
    // The next write or read starts its layout transition from this value, so it must match what
    // the submitted work left behind.
    image.layout = layout;
    return;
  }
  // Nobody waited on the begin semaphore: consume it, so that it can be
  // signalled again at the next acquire.
  device_queue_->Submit(nullptr, {image.begin_semaphore}, {});
}

gfx::SwapResult VulkanSwapChain::PostSubBuffer(const gfx::Rect& rect) {
  // Only a written image is presented, once.
  if (!device_queue_ || write_open_ || !written_)
    return gfx::SwapResult::FAILED;
  // Cleared up front, so a present that fails further down needs a new write before it can be
  // tried again.
  written_ = false;
  uint32_t index = 0;
  {
    base::AutoLock hold(lock_);
    if (!current_index_)
      return gfx::SwapResult::FAILED;
    index = *current_index_;
  }
  Image& image = images_[index];
  std::vector<VkSemaphore> waits;
  // Waiting on a semaphore that nobody signals would never finish, so the end semaphore is added
  // only when submitted work will signal it.
  if (image.end_pending)
    waits.push_back(image.end_semaphore);
  image.end_pending = false;
  VkFence fence = VK_NULL_HANDLE;
  VkFenceCreateInfo fence_info{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  if (vkCreateFence(device_queue_->GetVulkanDevice(), &fence_info, nullptr, &fence) != VK_SUCCESS)
    return gfx::SwapResult::FAILED;
  const VkResult result = device_queue_->SubmitWithFence(waits, fence);
  if (result != VK_SUCCESS) {
    // The fence was not submitted and must not be stored, or a later WaitForImage would block on
    // it forever.
    vkDestroyFence(device_queue_->GetVulkanDevice(), fence, nullptr);
    return gfx::SwapResult::FAILED;
  }
  image.present_fence = fence;
  presented_index_ = index;
  // The next image is acquired at once, as a presentation engine hands it
  // out; its begin semaphore is signalled when its write opens.
  {
    base::AutoLock hold(lock_);
    // Wraps around: with three images the index goes 0, 1, 2 and back to 0.
    current_index_ = (index + 1) % num_images();
  }
  return gfx::SwapResult::ACK;
}

bool VulkanSwapChain::WaitForPresentation() {
  if (!presented_index_)
    return true;
  return WaitForImage(&images_[*presented_index_]);
}

uint32_t VulkanSwapChain::current_image_index() const {
  // The caller must hold lock() across the call and for as long as it relies on the index.
  lock_.AssertAcquired();
  CHECK(current_index_) << "no image was acquired";
  return *current_index_;
}

bool VulkanSwapChain::has_current_image() const {
  // Takes the lock itself, and base::Lock is not recursive, so do not call this while holding
  // lock().
  base::AutoLock hold(lock_);
  return current_index_.has_value();
}

// Copies through a staging buffer and blocks until the device is idle. Refused while a write is
// open or for an index out of range.
bool VulkanSwapChain::ReadPixels(uint32_t index, std::vector<uint8_t>* pixels) {
  if (!device_queue_ || index >= num_images() || write_open_)
    return false;
  Image& image = images_[index];
  if (!WaitForImage(&image))
    return false;
  // Widened before multiplying so that large sizes do not overflow an int. A 5 by 3 image takes 5
  // * 3 * 4 = 60 bytes.
  const VkDeviceSize bytes = static_cast<VkDeviceSize>(size_.width()) * size_.height() * 4;
  StagingBuffer buffer;
  if (!buffer.Initialize(device_queue_, bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT))
    return false;
  const VkImageLayout layout = image.layout;
  const VkImage vk_image = image.image;
  const gfx::Size size = size_;
  const VkBuffer vk_buffer = buffer.buffer();
  // A written but not yet presented image still has its end semaphore pending. The copy waits on
  // it and signals it again, so that a later present can wait on it as usual.
  std::vector<VkSemaphore> waits;
  if (image.end_pending)
    waits.push_back(image.end_semaphore);
  VkResult result = device_queue_->Submit(
      [&](VkCommandBuffer commands) {
        TransitionImageLayout(commands, vk_image, layout, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {static_cast<uint32_t>(size.width()),
                              static_cast<uint32_t>(size.height()), 1};
        vkCmdCopyImageToBuffer(commands, vk_image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, vk_buffer, 1,
                               &region);
        // The image goes back to its earlier layout, so the recorded one stays true. An image
        // cannot be moved into the undefined layout, so a never-written one ends in the general
        // layout, which is recorded below.
        TransitionImageLayout(commands, vk_image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                              layout == VK_IMAGE_LAYOUT_UNDEFINED ? VK_IMAGE_LAYOUT_GENERAL : layout);
      },
      waits, image.end_pending ? std::vector<VkSemaphore>{image.end_semaphore}
                               : std::vector<VkSemaphore>{});
  if (layout == VK_IMAGE_LAYOUT_UNDEFINED)
    image.layout = VK_IMAGE_LAYOUT_GENERAL;
  if (result != VK_SUCCESS)
    return false;
  // The copy must have finished on the device before the staging buffer is read, and before it is
  // freed on return.
  device_queue_->WaitIdle();
  pixels->resize(bytes);
  return buffer.Read(pixels->data(), bytes);
}

}  // namespace gpu
