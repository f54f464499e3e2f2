/*
 * Drives the swap chain of one window: Initialize fixes the device queue and pixel format, Reshape
 * builds the chain, and PostSubBufferAsync presents from it. A present is submitted at once, but
 * its callbacks run from a task posted to the same sequence, which first waits for the
 * presentation. Destroy cancels such tasks through the weak pointers.
 */
#include "gpu/vulkan/vulkan_surface.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "gpu/vulkan/vulkan_device_queue.h"

namespace gpu {

VulkanSurface::VulkanSurface(SurfaceHandle window, SurfaceHandle presented_window)
    : window_(window), presented_window_(presented_window) {}

VulkanSurface::~VulkanSurface() {
  Destroy();
}

bool VulkanSurface::Initialize(VulkanDeviceQueue* device_queue, Format format) {
  if (!device_queue || !device_queue->initialized())
    return false;
  // An unknown format returns before the queue is stored, so Reshape keeps failing until an
  // Initialize succeeds.
  switch (format) {
    case FORMAT_BGRA8:
      format_ = VK_FORMAT_B8G8R8A8_UNORM;
      break;
    case FORMAT_RGBA8:
      format_ = VK_FORMAT_R8G8B8A8_UNORM;
      break;
    default:
      return false;
  }
  device_queue_ = device_queue;
  return true;
}

void VulkanSurface::Destroy() {
  // Pending FinishPresent tasks are cancelled first, so their callbacks never run. Dropping the
  // chain then waits for its presentations.
  weak_ptr_factory_.InvalidateWeakPtrs();
  swap_chain_.reset();
  device_queue_ = nullptr;
}

bool VulkanSurface::Reshape(const gfx::Size& size, gfx::OverlayTransform transform) {
  if (!device_queue_ || size.IsEmpty())
    return false;
  if (swap_chain_ && size == image_size_ && transform == transform_)
    return true;
  swap_chain_.reset();
  // With no chain the size reads as empty, and it stays so if the new chain cannot be made.
  image_size_ = gfx::Size();
  auto swap_chain = std::make_unique<VulkanSwapChain>();
  if (!swap_chain->Initialize(device_queue_, size, format_, kImageCount, transform))
    return false;
  swap_chain_ = std::move(swap_chain);
  image_size_ = size;
  transform_ = transform;
  ++generation_;
  return true;
}

void VulkanSurface::PostSubBufferAsync(const gfx::Rect& rect,
                                       SwapCompletionCallback completion,
                                       PresentationCallback presentation) {
  const gfx::SwapResult result =
      swap_chain_ ? swap_chain_->PostSubBuffer(rect) : gfx::SwapResult::FAILED;
  // Even a failed present reports through a task, so the callbacks never run inside the caller's
  // own call.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&VulkanSurface::FinishPresent, weak_ptr_factory_.GetWeakPtr(),
                                result, std::move(completion), std::move(presentation)));
}

void VulkanSurface::FinishPresent(gfx::SwapResult result,
                                  SwapCompletionCallback completion,
                                  PresentationCallback presentation) {
  // This blocks the thread until the image's fence signals. If a Reshape replaced the chain
  // meanwhile, the new one has presented nothing and returns at once; the old one waited when it
  // was destroyed.
  if (result == gfx::SwapResult::ACK && swap_chain_ && !swap_chain_->WaitForPresentation())
    result = gfx::SwapResult::FAILED;
  // Taken after the wait, so the feedback carries the time at which the presentation was seen to
  // finish.
  const base::TimeTicks shown = base::TimeTicks::Now();
  if (completion)
    std::move(completion).Run(result);
  if (presentation) {
    std::move(presentation)
        .Run(result == gfx::SwapResult::ACK
                 ? gfx::PresentationFeedback(shown, GetDisplayRefreshInterval(), 0)
                 : gfx::PresentationFeedback::Failure());
  }
}

}  // namespace gpu
