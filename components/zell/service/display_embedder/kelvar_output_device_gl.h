#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_GL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_GL_H_

#include <cstdint>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "components/zell/service/display_embedder/kelvar_output_device.h"
#include "gpu/feature_info.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/shared_context_state.h"

namespace zell {

// Presents through a window's GL surface, whose default framebuffer is the
// back buffer: framebuffer 0 wrapped as the drawing surface, swapped or
// posted (a sub-buffer) or committed through the GL surface, synchronously
// or asynchronously as the surface can.
class ZELL_SERVICE_EXPORT KelvarOutputDeviceGL : public KelvarOutputDevice {
 public:
  // The shared context must be current on `gl_surface`.
  KelvarOutputDeviceGL(gpu::SharedContextState* context_state,
                       scoped_refptr<gl::GLSurface> gl_surface,
                       scoped_refptr<gpu::gles2::FeatureInfo> feature_info,
                       gpu::MemoryTracker* memory_tracker,
                       DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);
  ~KelvarOutputDeviceGL() override;

  // KelvarOutputDevice:
  bool Reshape(const KvSurfaceCharacterization& characterization,
               const gfx::ColorSpace& color_space,
               float device_scale_factor,
               gfx::OverlayTransform transform) override;
  void SwapBuffers(BufferPresentedCallback feedback, OutputSurfaceFrame frame) override;
  void PostSubBuffer(const gfx::Rect& rect,
                     BufferPresentedCallback feedback,
                     OutputSurfaceFrame frame) override;
  void CommitOverlayPlanes(BufferPresentedCallback feedback, OutputSurfaceFrame frame) override;
  void EnsureBackbuffer() override;
  void DiscardBackbuffer() override;

  uint64_t backbuffer_estimated_size_for_testing() const { return backbuffer_estimated_size_; }

 protected:
  KvSurface* BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) override;
  void EndPaint() override;

 private:
  // How the three presenting calls differ.
  enum class Present { kSwap, kPostSubBuffer, kCommitOverlayPlanes };
  void DoPresent(Present kind,
                 const gfx::Rect& rect,
                 BufferPresentedCallback feedback,
                 OutputSurfaceFrame frame);
  void OnPresented(const gfx::Size& size,
                   OutputSurfaceFrame frame,
                   gfx::SwapCompletionResult result);

  const raw_ptr<gpu::SharedContextState> context_state_;
  const scoped_refptr<gl::GLSurface> gl_surface_;
  const bool supports_async_swap_;
  kv_sp<KvSurface> surface_;
  uint64_t backbuffer_estimated_size_ = 0;
  base::WeakPtrFactory<KelvarOutputDeviceGL> weak_ptr_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_GL_H_
