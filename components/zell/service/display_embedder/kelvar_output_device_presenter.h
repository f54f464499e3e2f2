#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_PRESENTER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_PRESENTER_H_

#include <memory>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "components/zell/service/display_embedder/kelvar_output_device.h"
#include "components/zell/service/service_export.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/shared_context_state.h"
#include "kelvar/core/kv_surface.h"

namespace zell {

// Presents through a window's presenter: the root is drawn into a surface
// of the device's own, which each swap schedules as the window's primary
// plane (an overlay) and presents; the swap completes when the presenter
// says the frame is on screen.
class ZELL_SERVICE_EXPORT KelvarOutputDevicePresenter : public KelvarOutputDevice {
 public:
  KelvarOutputDevicePresenter(scoped_refptr<gpu::SharedContextState> context_state,
                              scoped_refptr<gl::Presenter> presenter,
                              gpu::MemoryTracker* memory_tracker,
                              DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);
  ~KelvarOutputDevicePresenter() override;

  // KelvarOutputDevice:
  bool Reshape(const KvSurfaceCharacterization& characterization,
               const gfx::ColorSpace& color_space,
               float device_scale_factor,
               gfx::OverlayTransform transform) override;
  void SwapBuffers(BufferPresentedCallback feedback, OutputSurfaceFrame frame) override;
  bool IsPrimaryPlaneOverlay() const override;

 protected:
  KvSurface* BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) override;
  void EndPaint() override;

 private:
  void OnPresented(OutputSurfaceFrame frame, bool success);

  const scoped_refptr<gpu::SharedContextState> context_state_;
  const scoped_refptr<gl::Presenter> presenter_;
  kv_sp<KvSurface> surface_;
  gfx::Size size_;
  uint64_t surface_bytes_ = 0;
  base::WeakPtrFactory<KelvarOutputDevicePresenter> weak_ptr_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_PRESENTER_H_
