#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_PELLIS_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_PELLIS_H_

#include <memory>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "components/zell/service/display_embedder/kelvar_output_device.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/size.h"
#include "gpu/gl/win/native_window.h"
#include "gpu/shared_image_usage.h"
#include "gpu/surface_handle.h"
#include "webgpu/pellis/native/swap_chain_implementation.h"
#include "webgpu/webgpu.h"

namespace zell {

class PellisContextProvider;

// Presents through a WebGPU swap chain into a child window that it makes
// inside the display's window. Each paint draws into the swap chain's
// current texture; each swap presents it.
//
// Failures: a Reshape that makes no swap chain answers false, and the
// paints after it get no surface (BeginScopedPaint answers none) until a
// Reshape succeeds. A present the swap chain reports as failed, or one
// without a swap chain, completes with gfx::SwapResult::FAILED and failure
// feedback.
class ZELL_SERVICE_EXPORT KelvarOutputDevicePellis : public KelvarOutputDevice {
 public:
  // `context_provider` is not owned and outlives the device.
  KelvarOutputDevicePellis(PellisContextProvider* context_provider,
                           gpu::SurfaceHandle parent_window,
                           gpu::SurfaceOrigin origin,
                           gpu::MemoryTracker* memory_tracker,
                           DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);
  ~KelvarOutputDevicePellis() override;

  // The child window the swap chain presents into; null when it could not
  // be made.
  gpu::SurfaceHandle GetChildSurfaceHandle() const { return child_window_.window(); }

  // KelvarOutputDevice:
  bool Reshape(const KvSurfaceCharacterization& characterization,
               const gfx::ColorSpace& color_space,
               float device_scale_factor,
               gfx::OverlayTransform transform) override;
  void SwapBuffers(BufferPresentedCallback feedback, OutputSurfaceFrame frame) override;

 protected:
  KvSurface* BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) override;
  void EndPaint() override;

 private:
  gfx::PresentationFeedback PresentedFeedback();

  const raw_ptr<PellisContextProvider> context_provider_;
  // Owned by `swap_chain_` once one was made from it; empty otherwise.
  pellis::native::SwapChainImplementation swap_chain_implementation_;
  WGPUSwapChain swap_chain_ = nullptr;
  WGPUTexture texture_ = nullptr;
  kv_sp<KvSurface> surface_;
  std::unique_ptr<gl::VSyncProviderWin> vsync_provider_;
  gfx::Size size_;
  kv_sp<KvColorSpace> color_space_;
  int sample_count_ = 1;
  gl::ChildWindowWin child_window_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_PELLIS_H_
