/*
 * Draws frames on the CPU and presents them through a Vulkan swap chain. BeginPaint opens a write
 * on the chain's next image and returns a raster surface kept for that image; Submit copies the
 * surface into the image; EndPaint closes the write; SwapBuffers or PostSubBuffer then presents.
 * Flush and Submit have to come while the write is open, or no image is uploaded. A failed upload
 * is remembered until the swap, which then fails instead of presenting. Per-image damage records
 * what each image has missed since it was last current, and is reported when a swap finishes.
 */
#include "components/zell/service/display_embedder/kelvar_output_device_vulkan.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "gpu/vulkan/vulkan_context_provider.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_fence_helper.h"
#include "gpu/vulkan/vulkan_implementation.h"
#include "gpu/vulkan/vulkan_surface.h"
#include "gpu/vulkan/vulkan_util.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_surface_props.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {

namespace {

// The colour type whose bytes are the image format's.
KvColorType ColorTypeOf(VkFormat format) {
  // Every format other than RGBA is taken as BGRA, which is what Initialize asks the surface for.
  return format == VK_FORMAT_R8G8B8A8_UNORM ? kRGBA_8888_KvColorType : kBGRA_8888_KvColorType;
}

}  // namespace

KelvarOutputDeviceVulkan::ImageSurface::ImageSurface() = default;
KelvarOutputDeviceVulkan::ImageSurface::ImageSurface(ImageSurface&&) = default;
KelvarOutputDeviceVulkan::ImageSurface& KelvarOutputDeviceVulkan::ImageSurface::operator=(
    ImageSurface&&) = default;
KelvarOutputDeviceVulkan::ImageSurface::~ImageSurface() = default;

// static
std::unique_ptr<KelvarOutputDeviceVulkan> KelvarOutputDeviceVulkan::Create(
    VulkanContextProvider* context_provider,
    gpu::SurfaceHandle surface_handle,
    gpu::MemoryTracker* memory_tracker,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback) {
  std::unique_ptr<KelvarOutputDeviceVulkan> device(
      new KelvarOutputDeviceVulkan(context_provider, surface_handle, memory_tracker,
                                   std::move(did_swap_buffer_complete_callback)));
  // A device that fails here is destroyed with vulkan_surface_ still null, which the destructor
  // allows for.
  if (!device->Initialize())
    return nullptr;
  return device;
}

KelvarOutputDeviceVulkan::KelvarOutputDeviceVulkan(
    VulkanContextProvider* context_provider,
    gpu::SurfaceHandle surface_handle,
    gpu::MemoryTracker* memory_tracker,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback)
    : KelvarOutputDevice(context_provider->GetZkxContext(),
                         memory_tracker,
                         std::move(did_swap_buffer_complete_callback)),
      context_provider_(context_provider),
      surface_handle_(surface_handle) {}

KelvarOutputDeviceVulkan::~KelvarOutputDeviceVulkan() {
  // The write goes first: closing it may still submit to the swap chain.
  scoped_write_.reset();
  DropImageSurfaces();
  if (vulkan_surface_) {
    // The images may still be in use by submitted work.
    context_provider_->GetDeviceQueue()->GetFenceHelper()->EnqueueCleanupTaskForSubmittedWork(
        base::BindOnce([](std::unique_ptr<gpu::VulkanSurface> surface, gpu::VulkanDeviceQueue*,
                          bool device_lost) { surface->Destroy(); },
                       std::move(vulkan_surface_)));
  }
  weak_ptr_factory_.InvalidateWeakPtrs();
}

bool KelvarOutputDeviceVulkan::Initialize() {
  std::unique_ptr<gpu::VulkanSurface> surface =
      context_provider_->GetVulkanImplementation()->CreateViewSurface(surface_handle_);
  if (!surface) {
    LOG(ERROR) << "Failed to create vulkan surface.";
    return false;
  }
  if (!surface->Initialize(context_provider_->GetDeviceQueue(), gpu::VulkanSurface::FORMAT_BGRA8)) {
    LOG(ERROR) << "Failed to initialize vulkan surface.";
    surface->Destroy();
    return false;
  }
  vulkan_surface_ = std::move(surface);

  capabilities_.draws_to_default_framebuffer = false;
  capabilities_.pending_swap_params.max_pending_swaps = 1;
  capabilities_.buffer_content_preserved = true;
  capabilities_.device_reports_damage_area = true;
  capabilities_.target_damage_capable = true;
  capabilities_.surface_origin = gpu::SurfaceOrigin::kTopLeft;
  capabilities_.supports_partial_present = true;
  capabilities_.applies_display_transform = true;
  capabilities_.buffer_count = 0;
  // All three buffer formats map to the one colour type that matches the surface's actual format,
  // so drawing in it needs no channel swap at upload.
  const KvColorType color_type = ColorTypeOf(vulkan_surface_->surface_format());
  for (gfx::BufferFormat format : {gfx::BufferFormat::RGBA_8888, gfx::BufferFormat::BGRA_8888,
                                   gfx::BufferFormat::BGRX_8888}) {
    capabilities_.color_type_by_format[static_cast<size_t>(format)] = color_type;
  }
  return true;
}

gpu::SurfaceHandle KelvarOutputDeviceVulkan::GetChildSurfaceHandle() const {
  // The surface may present to a window other than the one it was given. Only then is there a
  // child to report; otherwise the result is the null handle.
  const gpu::SurfaceHandle presented = vulkan_surface_->presented_window();
  return presented != surface_handle_ ? presented : gpu::kNullSurfaceHandle;
}

gfx::Rect KelvarOutputDeviceVulkan::ImageRect() const {
  return gfx::Rect(vulkan_surface_->image_size());
}

// Entries are filled on an image's first paint, so one without a surface was never charged to the
// tracker and must not be freed from it.
void KelvarOutputDeviceVulkan::DropImageSurfaces() {
  for (ImageSurface& entry : image_surfaces_) {
    if (!entry.surface)
      continue;
    memory_type_tracker()->TrackMemFree(entry.bytes);
    entry.surface.reset();
  }
  image_surfaces_.clear();
}

bool KelvarOutputDeviceVulkan::Reshape(const KvSurfaceCharacterization& characterization,
                                       const gfx::ColorSpace& color_space,
                                       float device_scale_factor,
                                       gfx::OverlayTransform transform) {
  if (!vulkan_surface_)
    return false;
  // Read before the surface's Reshape, so that comparing it afterwards tells whether the swap
  // chain was replaced. If it wasn't, and colour space and sample count are the same, the drawing
  // surfaces and their damage stay valid and are kept.
  const uint64_t generation = vulkan_surface_->swap_chain_generation();
  if (!vulkan_surface_->Reshape(gfx::Size(characterization.width(), characterization.height()),
                                transform)) {
    return false;
  }
  kv_sp<KvColorSpace> new_color_space = characterization.refColorSpace();
  if (generation == vulkan_surface_->swap_chain_generation() &&
      KvColorSpace::Equals(new_color_space.get(), color_space_.get()) &&
      characterization.sampleCount() == sample_count_) {
    return true;
  }
  // Clearing before the resize leaves every entry empty, so BeginPaint makes surfaces with the new
  // size and colours instead of reusing old ones.
  DropImageSurfaces();
  const uint32_t count = vulkan_surface_->swap_chain()->num_images();
  image_surfaces_.resize(count);
  color_type_ = characterization.colorType();
  color_space_ = std::move(new_color_space);
  sample_count_ = characterization.sampleCount();
  // Nothing has been drawn for these images yet, so each starts out wholly damaged.
  image_damage_.assign(count, ImageRect());
  is_new_swap_chain_ = true;
  return true;
}

KvSurface* KelvarOutputDeviceVulkan::BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) {
  // Only one write can be open at a time; a second BeginPaint before EndPaint gets null.
  if (!vulkan_surface_ || !vulkan_surface_->swap_chain() || scoped_write_)
    return nullptr;
  scoped_write_.emplace(vulkan_surface_->swap_chain());
  if (!scoped_write_->success()) {
    // Every failure from here on closes the write again, since one left open would make each later
    // BeginPaint return null.
    scoped_write_.reset();
    return nullptr;
  }
  const uint32_t index = scoped_write_->image_index();
  ImageSurface& entry = image_surfaces_[index];
  if (!entry.surface) {
    // The 2D library draws on the CPU: the image's drawing surface is a
    // raster surface of its size, copied into the image at submit.
    const gfx::Size size = vulkan_surface_->image_size();
    const KvSurfaceProps props(0, kUnknown_KvPixelGeometry);
    kv_sp<KvSurface> surface = KvSurface::MakeRaster(
        KvImageInfo::Make(size.width(), size.height(), color_type_, kPremul_KvAlphaType,
                          color_space_),
        &props);
    if (!surface) {
      scoped_write_.reset();
      return nullptr;
    }
    // The tracker is charged with the memory the Vulkan image needs, not the size of the raster
    // surface. The amount is kept in the entry so that DropImageSurfaces frees exactly what was
    // added.
    VkMemoryRequirements requirements{};
    vkGetImageMemoryRequirements(context_provider_->GetDeviceQueue()->GetVulkanDevice(),
                                 scoped_write_->image(), &requirements);
    entry.surface = std::move(surface);
    entry.bytes = requirements.size;
    memory_type_tracker()->TrackMemAlloc(entry.bytes);
  }
  ZkxBackendSemaphore begin;
  begin.initVulkan(reinterpret_cast<uint64_t>(scoped_write_->begin_semaphore()));
  if (!entry.surface->wait(1, &begin, /*delete_semaphores_after_wait=*/false)) {
    scoped_write_.reset();
    return nullptr;
  }
  ZkxBackendSemaphore end;
  end.initVulkan(reinterpret_cast<uint64_t>(scoped_write_->end_semaphore()));
  // The caller is expected to pass this back to Flush, which recognises it as the open write's own
  // end semaphore.
  end_semaphores->push_back(end);
  return entry.surface.get();
}

void KelvarOutputDeviceVulkan::EndPaint() {
  DCHECK(scoped_write_);
  // Closing the write ends access to the image, so the upload in Submit must have happened by now.
  scoped_write_.reset();
}

// Gathers the semaphores that the upload will signal. The write's own end semaphore is left out
// because UploadOpenImage adds it itself, and queuing it here would signal it twice. The answer is
// kYes only with a write open, at least one semaphore given and none of them null.
ZkxSemaphoresSubmitted KelvarOutputDeviceVulkan::Flush(
    KvSurface* surface,
    std::vector<ZkxBackendSemaphore> end_semaphores,
    base::OnceClosure on_finished) {
  // The upload at submit signals every Vulkan semaphore of the flush.
  const VkSemaphore own_end = scoped_write_ ? scoped_write_->end_semaphore() : VK_NULL_HANDLE;
  bool signalled = scoped_write_.has_value();
  for (const ZkxBackendSemaphore& semaphore : end_semaphores) {
    VkSemaphore vk = reinterpret_cast<VkSemaphore>(semaphore.vkSemaphore());
    if (vk == VK_NULL_HANDLE)
      signalled = false;
    else if (vk != own_end)
      pending_signal_semaphores_.push_back(vk);
  }
  // The raster surface's drawing is done when the flush returns.
  const bool any = !end_semaphores.empty();
  // The base gets an empty list, because the semaphores are signalled by the upload and not by the
  // raster surface.
  KelvarOutputDevice::Flush(surface, {}, std::move(on_finished));
  return any && signalled ? ZkxSemaphoresSubmitted::kYes : ZkxSemaphoresSubmitted::kNo;
}

// Copies the open image's drawing surface into the image by way of a staging buffer. Needs an open
// write whose entry has a surface. A failure to read the pixels or fill the buffer is reported as
// out of device memory, before anything is submitted.
VkResult KelvarOutputDeviceVulkan::UploadOpenImage() {
  gpu::VulkanDeviceQueue* queue = context_provider_->GetDeviceQueue();
  KvSurface* surface = image_surfaces_[scoped_write_->image_index()].surface.get();
  const gfx::Size size = vulkan_surface_->image_size();
  const KvImageInfo info = KvImageInfo::Make(size.width(), size.height(),
                                             ColorTypeOf(vulkan_surface_->surface_format()),
                                             kPremul_KvAlphaType);
  // Rows are packed without padding: a 100 by 50 image has rows of 400 bytes and takes 20,000 in
  // all. readPixels converts when the surface was drawn in another colour type.
  const size_t row_bytes = info.minRowBytes();
  const size_t bytes = row_bytes * static_cast<size_t>(size.height());
  auto staging = std::make_unique<gpu::StagingBuffer>();
  std::vector<uint8_t> pixels(bytes);
  if (!surface->readPixels(info, pixels.data(), row_bytes, 0, 0) ||
      !staging->Initialize(queue, bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT) ||
      !staging->Write(pixels.data(), bytes)) {
    return VK_ERROR_OUT_OF_DEVICE_MEMORY;
  }
  const VkImage image = scoped_write_->image();
  const VkImageLayout layout = scoped_write_->image_layout();
  const VkBuffer buffer = staging->buffer();
  std::vector<VkSemaphore> signals = std::move(pending_signal_semaphores_);
  pending_signal_semaphores_.clear();
  signals.push_back(scoped_write_->end_semaphore());
  // Counted for as long as the GPU may need the staging buffer; the cleanup callback takes the
  // same number off again.
  queue->AddPendingTransferBytes(static_cast<int64_t>(bytes));
  const VkResult result = queue->Submit(
      [&](VkCommandBuffer commands) {
        gpu::TransitionImageLayout(commands, image, layout, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
        // The zeroed row length and image height tell Vulkan that the buffer is tightly packed,
        // which matches minRowBytes above.
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {static_cast<uint32_t>(size.width()),
                              static_cast<uint32_t>(size.height()), 1};
        vkCmdCopyBufferToImage(commands, buffer, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
                               &region);
        gpu::TransitionImageLayout(commands, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                   VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
      },
      {scoped_write_->begin_semaphore()}, signals,
      base::BindOnce(
          [](std::unique_ptr<gpu::StagingBuffer> staging, gpu::VulkanDeviceQueue* queue,
             int64_t bytes) { queue->AddPendingTransferBytes(-bytes); },
          std::move(staging), queue, static_cast<int64_t>(bytes)));
  // The write has to know the layout the commands leave the image in, but only if they were really
  // submitted.
  if (result == VK_SUCCESS)
    scoped_write_->DidSubmitImageWork(VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
  return result;
}

void KelvarOutputDeviceVulkan::Submit(bool sync_cpu, base::OnceClosure callback) {
  // What earlier frames' finished work held (staging buffers, surfaces of
  // old swap chains) goes now.
  context_provider_->GetDeviceQueue()->GetFenceHelper()->ProcessCleanupTasks();
  // Without an open write there is no image to fill, and only the base class's submit runs.
  if (scoped_write_) {
    ImageSurface& entry = image_surfaces_[scoped_write_->image_index()];
    const kvgpu::MutableTextureState present_state(
        VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, context_provider_->GetDeviceQueue()->GetVulkanQueueIndex());
    entry.surface->flush(ZkxFlushInfo(), &present_state);
    const VkResult result = UploadOpenImage();
    // Kept for PostSubBuffer, since Submit itself returns nothing to its caller.
    upload_failed_ = result != VK_SUCCESS;
    if (upload_failed_)
      LOG(ERROR) << "Submitting the frame's image failed: " << result;
    if (sync_cpu)
      context_provider_->GetDeviceQueue()->WaitIdle();
  }
  KelvarOutputDevice::Submit(sync_cpu, std::move(callback));
}

void KelvarOutputDeviceVulkan::SwapBuffers(BufferPresentedCallback feedback,
                                           OutputSurfaceFrame frame) {
  PostSubBuffer(ImageRect(), std::move(feedback), std::move(frame));
}

// Presents rect of the current image. The swap finishes in OnPresentComplete on every path: at
// once after a failed upload or for an empty rect, otherwise when the asynchronous present reports
// back.
void KelvarOutputDeviceVulkan::PostSubBuffer(const gfx::Rect& rect,
                                             BufferPresentedCallback feedback,
                                             OutputSurfaceFrame frame) {
  // The base gets an empty callback because this class sees to the feedback itself; passing it to
  // both would not work, as it can run only once.
  StartSwapBuffers(BufferPresentedCallback());
  gpu::VulkanSwapChain* swap_chain = vulkan_surface_->swap_chain();
  // Until a new swap chain has had one full swap, its images keep their whole-image damage, and
  // partial swaps don't reduce it.
  const bool full = rect == ImageRect();
  if (full)
    is_new_swap_chain_ = false;
  if (!is_new_swap_chain_ && swap_chain && swap_chain->has_current_image() &&
      !image_damage_.empty()) {
    // The image just drawn is up to date, and the others now lack rect. With three images and
    // image 1 current, a 10 by 10 rect empties entry 1 and is added to entries 0 and 2. This comes
    // before the present, after which another image may be current.
    base::AutoLock hold(swap_chain->lock());
    const uint32_t current = swap_chain->current_image_index();
    for (uint32_t i = 0; i < image_damage_.size(); ++i) {
      if (i == current)
        image_damage_[i] = gfx::Rect();
      else
        image_damage_[i].Union(rect);
    }
  }

  if (upload_failed_) {
    // What was drawn never reached the image: nothing is presented.
    upload_failed_ = false;
    OnPresentComplete(std::move(frame), gfx::SwapResult::FAILED);
    if (feedback)
      std::move(feedback).Run(gfx::PresentationFeedback::Failure());
    return;
  }
  if (!rect.IsEmpty()) {
    vulkan_surface_->PostSubBufferAsync(
        rect,
        base::BindOnce(&KelvarOutputDeviceVulkan::OnPresentComplete,
                       weak_ptr_factory_.GetWeakPtr(), std::move(frame)),
        std::move(feedback));
    return;
  }
  // An empty rect changes nothing on screen, so the swap succeeds without a present and its
  // feedback carries the present time.
  OnPresentComplete(std::move(frame), gfx::SwapResult::ACK);
  if (feedback) {
    std::move(feedback).Run(gfx::PresentationFeedback(
        base::TimeTicks::Now(), vulkan_surface_->GetDisplayRefreshInterval(), 0));
  }
}

void KelvarOutputDeviceVulkan::OnPresentComplete(OutputSurfaceFrame frame,
                                                 gfx::SwapResult result) {
  const gfx::Size size = vulkan_surface_->image_size();
  if (result != gfx::SwapResult::ACK) {
    // After a failure the whole image is reported as damaged, so that the next frame can redraw
    // all of it.
    FinishSwapBuffers(gfx::SwapCompletionResult(result), size, std::move(frame), ImageRect());
    return;
  }
  // Stays unset when there is no current image to describe. Otherwise it is what the image that is
  // current now has missed: in the example above, if image 2 follows image 1, its damage includes
  // the 10 by 10 rect.
  std::optional<gfx::Rect> damage;
  gpu::VulkanSwapChain* swap_chain = vulkan_surface_->swap_chain();
  if (swap_chain && swap_chain->has_current_image() && !image_damage_.empty()) {
    base::AutoLock hold(swap_chain->lock());
    damage = image_damage_[swap_chain->current_image_index()];
  }
  FinishSwapBuffers(gfx::SwapCompletionResult(result), size, std::move(frame), damage);
}

}  // namespace zell
