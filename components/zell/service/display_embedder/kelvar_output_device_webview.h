#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_WEBVIEW_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_WEBVIEW_H_

#include <cstdint>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "components/zell/service/display_embedder/kelvar_output_device.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/shared_context_state.h"

namespace zell {

// Draws into whatever framebuffer object the embedder's GL surface exposes
// at the time (wrapped again whenever it changes) and swaps that surface.
class ZELL_SERVICE_EXPORT KelvarOutputDeviceWebView : public KelvarOutputDevice {
 public:
  KelvarOutputDeviceWebView(gpu::SharedContextState* context_state,
                            scoped_refptr<gl::GLSurface> gl_surface,
                            gpu::MemoryTracker* memory_tracker,
                            DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);
  ~KelvarOutputDeviceWebView() override;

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
  void InitKelvarSurface(unsigned int fbo);

  const raw_ptr<gpu::SharedContextState> context_state_;
  const scoped_refptr<gl::GLSurface> gl_surface_;
  kv_sp<KvSurface> surface_;
  gfx::Size size_;
  kv_sp<KvColorSpace> color_space_;
  // All bits set, so that the first paint always wraps.
  unsigned int last_fbo_ = ~0u;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_WEBVIEW_H_
