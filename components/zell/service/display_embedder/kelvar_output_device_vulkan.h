#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_VULKAN_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_VULKAN_H_

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "components/zell/service/display_embedder/kelvar_output_device.h"
#include "components/zell/service/service_export.h"
#include "gpu/surface_handle.h"
#include "gpu/vulkan/vulkan_swap_chain.h"

namespace gpu {
class VulkanSurface;
}

namespace zell {

class VulkanContextProvider;

// Presents through the Vulkan swap chain of a window. Each swap-chain image
// gets one drawing surface (the 2D library draws on the CPU), made on first
// use and kept until the swap chain changes; a frame opens a write on the swap chain (acquiring the
// next image), and its submit copies what was drawn into the image under
// the write's semaphores, leaving it ready to present. Keeps per-image
// damage, so a swap reports how much of the next image is out of date.
class ZELL_SERVICE_EXPORT KelvarOutputDeviceVulkan final : public KelvarOutputDevice {
 public:
  // None when the window has no Vulkan surface or it cannot be set up.
  static std::unique_ptr<KelvarOutputDeviceVulkan> Create(
      VulkanContextProvider* context_provider,
      gpu::SurfaceHandle surface_handle,
      gpu::MemoryTracker* memory_tracker,
      DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);
  ~KelvarOutputDeviceVulkan() override;

  // The window the surface presents to when it is not the one given, else
  // the null handle.
  gpu::SurfaceHandle GetChildSurfaceHandle() const;

  // KelvarOutputDevice:
  bool Reshape(const KvSurfaceCharacterization& characterization,
               const gfx::ColorSpace& color_space,
               float device_scale_factor,
               gfx::OverlayTransform transform) override;
  void Submit(bool sync_cpu, base::OnceClosure callback) override;
  void SwapBuffers(BufferPresentedCallback feedback, OutputSurfaceFrame frame) override;
  void PostSubBuffer(const gfx::Rect& rect,
                     BufferPresentedCallback feedback,
                     OutputSurfaceFrame frame) override;

  gpu::VulkanSurface* vulkan_surface_for_testing() const { return vulkan_surface_.get(); }

 protected:
  KvSurface* BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) override;
  void EndPaint() override;
  ZkxSemaphoresSubmitted Flush(KvSurface* surface,
                               std::vector<ZkxBackendSemaphore> end_semaphores,
                               base::OnceClosure on_finished) override;

 private:
  struct ZELL_SERVICE_EXPORT ImageSurface {
    ImageSurface();
    ImageSurface(ImageSurface&&);
    ImageSurface& operator=(ImageSurface&&);
    ~ImageSurface();

    kv_sp<KvSurface> surface;
    uint64_t bytes = 0;
  };

  KelvarOutputDeviceVulkan(VulkanContextProvider* context_provider,
                           gpu::SurfaceHandle surface_handle,
                           gpu::MemoryTracker* memory_tracker,
                           DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);
  bool Initialize();
  void DropImageSurfaces();
  // Copies the open image's drawing into the image; the result of the
  // submission.
  VkResult UploadOpenImage();
  void OnPresentComplete(OutputSurfaceFrame frame, gfx::SwapResult result);
  gfx::Rect ImageRect() const;

  VulkanContextProvider* const context_provider_;
  const gpu::SurfaceHandle surface_handle_;
  std::unique_ptr<gpu::VulkanSurface> vulkan_surface_;
  std::optional<gpu::VulkanSwapChain::ScopedWrite> scoped_write_;
  std::vector<ImageSurface> image_surfaces_;
  KvColorType color_type_ = kUnknown_KvColorType;
  kv_sp<KvColorSpace> color_space_;
  int sample_count_ = 1;
  bool is_new_swap_chain_ = true;
  std::vector<gfx::Rect> image_damage_;
  // Semaphores of the paint's flush besides the write's end semaphore; the
  // upload signals them.
  std::vector<VkSemaphore> pending_signal_semaphores_;
  // The last frame's upload failed: its swap fails too.
  bool upload_failed_ = false;
  base::WeakPtrFactory<KelvarOutputDeviceVulkan> weak_ptr_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_VULKAN_H_
