#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_DCOMP_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_DCOMP_H_

#include <atomic>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "components/zell/service/display_embedder/kelvar_output_device.h"
#include "components/zell/service/service_export.h"
#include "gpu/gl/dc_renderer_layer_params.h"
#include "gpu/gl/direct_composition_surface.h"
#include "gpu/overlay_image_representation.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_representation_factory.h"

namespace gpu {
class MailboxManager;
}

namespace zell {

// Presents through DirectComposition: the frame's overlays become layers
// of the root surface, and the shared images they show stay open for
// reading from ScheduleOverlays until the next present. A mailbox keeps
// its overlay representation while consecutive frames schedule it.
class ZELL_SERVICE_EXPORT KelvarOutputDeviceDComp : public KelvarOutputDevice {
 public:
  ~KelvarOutputDeviceDComp() override;

  // KelvarOutputDevice:
  void SwapBuffers(BufferPresentedCallback feedback, OutputSurfaceFrame frame) override;
  void PostSubBuffer(const gfx::Rect& rect,
                     BufferPresentedCallback feedback,
                     OutputSurfaceFrame frame) override;
  // An overlay whose images cannot be shown is left out; the others are
  // still scheduled.
  void ScheduleOverlays(std::vector<DCLayerOverlay> overlays) override;

  // Mailboxes with a cached overlay representation, for tests.
  std::vector<gpu::Mailbox> overlay_mailboxes_for_testing() const;

 protected:
  // `representation_factory` is not owned and outlives the device.
  KelvarOutputDeviceDComp(gpu::MailboxManager* mailbox_manager,
                          gpu::SharedImageRepresentationFactory* representation_factory,
                          scoped_refptr<gpu::SharedContextState> context_state,
                          gl::DCLayerSurface* gl_surface,
                          gpu::MemoryTracker* memory_tracker,
                          DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);

  virtual bool ScheduleDCLayer(std::unique_ptr<ui::DCRendererLayerParams> params) = 0;
  virtual gfx::Size GetRootSurfaceSize() const = 0;
  virtual gfx::SwapResult DoPostSubBuffer(const gfx::Rect& rect,
                                          BufferPresentedCallback feedback,
                                          int64_t swap_data) = 0;

 private:
  struct ZELL_SERVICE_EXPORT OverlayData {
    OverlayData();
    OverlayData(OverlayData&&);
    OverlayData& operator=(OverlayData&&);
    ~OverlayData();

    std::unique_ptr<gpu::OverlayImageRepresentation> representation;
    // Ended before the representation goes.
    std::unique_ptr<gpu::OverlayImageRepresentation::ScopedReadAccess> access;
  };

  // After a present: images not shown this frame lose their representation;
  // the others keep it for the next frame, but no longer hold their read.
  void ReleaseUnscheduledOverlays();

  // The open read of `mailbox`'s image for this frame; null when the image
  // cannot be shown as an overlay.
  gpu::OverlayImageRepresentation::ScopedReadAccess* BeginOverlayAccess(
      const gpu::Mailbox& mailbox);

  std::set<gpu::Mailbox> scheduled_mailboxes_;
  std::map<gpu::Mailbox, OverlayData> overlays_;
  const raw_ptr<gpu::MailboxManager> mailbox_manager_;
  const raw_ptr<gpu::SharedImageRepresentationFactory> representation_factory_;
  const scoped_refptr<gpu::SharedContextState> context_state_;
  base::WeakPtrFactory<KelvarOutputDeviceDComp> weak_ptr_factory_{this};
};

// The DirectComposition device over a GL surface that supports its layers;
// the root surface is drawn through the surface's framebuffer. Two Reshape
// failures less than one second apart end the process.
class ZELL_SERVICE_EXPORT KelvarOutputDeviceDCompGLSurface : public KelvarOutputDeviceDComp {
 public:
  KelvarOutputDeviceDCompGLSurface(gpu::MailboxManager* mailbox_manager,
                                   gpu::SharedImageRepresentationFactory* representation_factory,
                                   scoped_refptr<gpu::SharedContextState> context_state,
                                   scoped_refptr<gl::DCLayerSurface> gl_surface,
                                   gpu::MemoryTracker* memory_tracker,
                                   DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);
  ~KelvarOutputDeviceDCompGLSurface() override;

  // KelvarOutputDevice:
  bool Reshape(const KvSurfaceCharacterization& characterization,
               const gfx::ColorSpace& color_space,
               float device_scale_factor,
               gfx::OverlayTransform transform) override;
  bool SetDrawRectangle(const gfx::Rect& draw_rectangle) override;
  void SetEnableDCLayers(bool enable) override;
  void SetGpuVSyncEnabled(bool enabled) override;

  // Forgets the last Reshape failure (tests run many devices in one
  // process).
  static void ResetReshapeFailureTimeForTesting();

 protected:
  KvSurface* BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) override;
  void EndPaint() override;
  bool ScheduleDCLayer(std::unique_ptr<ui::DCRendererLayerParams> params) override;
  gfx::Size GetRootSurfaceSize() const override;
  gfx::SwapResult DoPostSubBuffer(const gfx::Rect& rect,
                                  BufferPresentedCallback feedback,
                                  int64_t swap_data) override;

 private:
  const scoped_refptr<gl::DCLayerSurface> gl_surface_;
  kv_sp<KvSurface> surface_;
  uint64_t backbuffer_estimated_size_ = 0;
};

// The DirectComposition device over `gl_surface` when it is a surface that
// supports DirectComposition layers; none otherwise (the GPU side then
// makes the GL device). The factory is not owned and outlives the device.
ZELL_SERVICE_EXPORT std::unique_ptr<KelvarOutputDevice> CreateKelvarOutputDeviceDCompIfSupported(
    gpu::MailboxManager* mailbox_manager,
    gpu::SharedImageRepresentationFactory* representation_factory,
    scoped_refptr<gpu::SharedContextState> context_state,
    gl::GLSurface* gl_surface,
    gpu::MemoryTracker* memory_tracker,
    KelvarOutputDevice::DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);

namespace internal {
constexpr int64_t kNoReshapeFailure = std::numeric_limits<int64_t>::min();
// The last Reshape failure of any GL surface device, in microseconds of
// TimeTicks; kNoReshapeFailure before the first. Not exported.
std::atomic<int64_t>& LastReshapeFailure();
}  // namespace internal

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_DCOMP_H_
