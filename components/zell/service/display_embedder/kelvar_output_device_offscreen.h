/*
 * Declares an output device for drawing without a window, which owns its render target and the
 * bookkeeping around it. Reshape fixes the target's properties, and the back buffer can then be
 * dropped and made again from them between frames without another Reshape.
 */
#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_OFFSCREEN_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_OFFSCREEN_H_

#include <cstdint>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "components/zell/service/display_embedder/kelvar_output_device.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_usage.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/gpu/zkx_backend_surface.h"

namespace zell {

// Draws into a texture of its own that is never shown; a swap only
// completes.
class ZELL_SERVICE_EXPORT KelvarOutputDeviceOffscreen : public KelvarOutputDevice {
 public:
  // `origin` decides how rows are stored and `has_alpha` how the texture is made; neither changes
  // afterwards.
  KelvarOutputDeviceOffscreen(scoped_refptr<gpu::SharedContextState> context_state,
                              gpu::SurfaceOrigin origin,
                              bool has_alpha,
                              gpu::MemoryTracker* memory_tracker,
                              DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);
  ~KelvarOutputDeviceOffscreen() override;

  // KelvarOutputDevice:
  bool Reshape(const KvSurfaceCharacterization& characterization,
               const gfx::ColorSpace& color_space,
               float device_scale_factor,
               gfx::OverlayTransform transform) override;
  void SwapBuffers(BufferPresentedCallback feedback, OutputSurfaceFrame frame) override;
  void PostSubBuffer(const gfx::Rect& rect,
                     BufferPresentedCallback feedback,
                     OutputSurfaceFrame frame) override;
  void EnsureBackbuffer() override;
  // Keeps size, colour type and sample count, so EnsureBackbuffer can make an equal texture later,
  // though with its content lost.
  void DiscardBackbuffer() override;

  // The back buffer's pixels as stored (rows bottom-up for a bottom-left
  // origin); empty without a back buffer.
  KvBitmap backbuffer_for_testing() const { return backbuffer_.store(); }

 protected:
  KvSurface* BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) override;
  void EndPaint() override;

 private:
  const scoped_refptr<gpu::SharedContextState> context_state_;
  const bool has_alpha_;
  // Wraps `backbuffer_` and is dropped before it; null until the first paint after a new texture.
  kv_sp<KvSurface> surface_;
  ZkxBackendTexture backbuffer_;
  gfx::Size size_;
  // Unknown until the first Reshape; the empty `size_` keeps a texture from being made before
  // then.
  KvColorType color_type_ = kUnknown_KvColorType;
  kv_sp<KvColorSpace> color_space_;
  int sample_count_ = 1;
  // Bytes reported to the memory tracker for the current texture, and 0 while there is none.
  uint64_t backbuffer_estimated_size_ = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_OFFSCREEN_H_
