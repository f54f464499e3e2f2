#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/containers/circular_deque.h"
#include "base/functional/callback.h"
#include "base/feature_list.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/zell/service/display/dc_layer_overlay.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_fence_handle.h"
#include "gfx/presentation_feedback.h"
#include "gfx/swap_result.h"
#include "gpu/mailbox.h"
#include "gpu/memory_tracking.h"
#include "gpu/swap_buffers_complete_params.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/core/kv_surface_characterization.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "ui/latency/latency_tracker.h"

class ZkxDirectContext;
class KvCanvas;
class KvDeferredDisplayList;

namespace zell {

// Input latency of completed swaps is reported on a thread pool sequence
// instead of the GPU thread (when a thread pool exists).
ZELL_SERVICE_EXPORT BASE_DECLARE_FEATURE(kAsyncGpuLatencyReporting);

// A GPU presentation device of one display, owned and driven on the GPU
// thread by the GPU half of the output surface. It gives the paint a
// drawing surface, submits the 2D library's work, and completes every
// started swap exactly once, in the order the swaps started.
class ZELL_SERVICE_EXPORT KelvarOutputDevice {
 public:
  using DidSwapBufferCompleteCallback = base::RepeatingCallback<
      void(gpu::SwapBuffersCompleteParams, const gfx::Size& pixel_size, gfx::GpuFenceHandle)>;
  using BufferPresentedCallback = base::OnceCallback<void(const gfx::PresentationFeedback&)>;

  // The paint over the device's current drawing surface; ends the paint
  // when destroyed.
  class ZELL_SERVICE_EXPORT ScopedPaint {
   public:
    ScopedPaint(std::vector<ZkxBackendSemaphore> end_semaphores,
                KelvarOutputDevice* device,
                KvSurface* surface);
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;
    ~ScopedPaint();

    std::vector<ZkxBackendSemaphore> TakeEndPaintSemaphores() {
      return std::move(end_semaphores_);
    }
    KvCanvas* GetCanvas();
    ZkxSemaphoresSubmitted Flush(std::vector<ZkxBackendSemaphore> end_semaphores,
                                 base::OnceClosure on_finished);
    bool Wait(int num_semaphores,
              const ZkxBackendSemaphore wait_semaphores[],
              bool delete_semaphores_after_wait);
    bool Draw(const kv_sp<const KvDeferredDisplayList>& list);
    // The drawing surface, for reading back what was painted.
    KvSurface* surface() const { return surface_; }

   private:
    std::vector<ZkxBackendSemaphore> end_semaphores_;
    const raw_ptr<KelvarOutputDevice> device_;
    const raw_ptr<KvSurface> surface_;
  };

  KelvarOutputDevice(ZkxDirectContext* context,
                     gpu::MemoryTracker* memory_tracker,
                     DidSwapBufferCompleteCallback did_swap_buffer_complete_callback);
  KelvarOutputDevice(const KelvarOutputDevice&) = delete;
  KelvarOutputDevice& operator=(const KelvarOutputDevice&) = delete;
  virtual ~KelvarOutputDevice();

  // None when the device has no drawing surface.
  virtual std::unique_ptr<ScopedPaint> BeginScopedPaint();
  virtual bool Reshape(const KvSurfaceCharacterization& characterization,
                       const gfx::ColorSpace& color_space,
                       float device_scale_factor,
                       gfx::OverlayTransform transform) = 0;
  // Called before every swap with the frame's size.
  virtual void SetViewportSize(const gfx::Size& viewport_size) {}
  // Submits the context's work, then runs `callback` on this stack.
  virtual void Submit(bool sync_cpu, base::OnceClosure callback);
  virtual void SwapBuffers(BufferPresentedCallback feedback, OutputSurfaceFrame frame) = 0;
  virtual void PostSubBuffer(const gfx::Rect& rect,
                             BufferPresentedCallback feedback,
                             OutputSurfaceFrame frame) {}
  virtual void CommitOverlayPlanes(BufferPresentedCallback feedback, OutputSurfaceFrame frame) {}
  virtual bool EnsureMinNumberOfBuffers(int n);
  virtual bool SetDrawRectangle(const gfx::Rect& draw_rectangle);
  virtual void SetEnableDCLayers(bool enable) {}
  virtual void SetGpuVSyncEnabled(bool enabled) {}
  virtual bool IsPrimaryPlaneOverlay() const;
  virtual void SchedulePrimaryPlane(
      const std::optional<OverlayProcessorInterface::OutputSurfaceOverlayPlane>& plane) {}
  virtual void ScheduleOverlays(std::vector<DCLayerOverlay> overlays) {}
  virtual void EnsureBackbuffer() {}
  virtual void DiscardBackbuffer() {}
  // Starts a swap that presents nothing; it completes as skipped once the
  // swaps started before it have completed.
  virtual void SwapBuffersSkipped(BufferPresentedCallback feedback, OutputSurfaceFrame frame);

  const OutputSurface::Capabilities& capabilities() const { return capabilities_; }
  bool is_emulated_rgbx() const { return is_emulated_rgbx_; }

  void SetDrawTimings(base::TimeTicks submitted, base::TimeTicks started);
  void SetDependencyTimings(base::TimeTicks task_ready);

 protected:
  // Fills `end_semaphores` for the paint; null without a drawing surface.
  virtual KvSurface* BeginPaint(std::vector<ZkxBackendSemaphore>* end_semaphores) = 0;
  virtual void EndPaint() = 0;
  virtual KvCanvas* GetCanvas(KvSurface* surface);
  virtual ZkxSemaphoresSubmitted Flush(KvSurface* surface,
                                       std::vector<ZkxBackendSemaphore> end_semaphores,
                                       base::OnceClosure on_finished);
  virtual bool Wait(KvSurface* surface,
                    int num_semaphores,
                    const ZkxBackendSemaphore wait_semaphores[],
                    bool delete_semaphores_after_wait);
  virtual bool Draw(KvSurface* surface, const kv_sp<const KvDeferredDisplayList>& list);

  // For devices: one per presented or skipped frame.
  void StartSwapBuffers(BufferPresentedCallback feedback);
  // Completes the oldest pending swap.
  void FinishSwapBuffers(gfx::SwapCompletionResult result,
                         const gfx::Size& size,
                         OutputSurfaceFrame frame,
                         const std::optional<gfx::Rect>& damage_area = std::nullopt,
                         std::vector<gpu::Mailbox> released_overlays = {},
                         const gpu::Mailbox& primary_plane_mailbox = gpu::Mailbox());
  // Presents |frame| at once through a surface that reports presentation
  // itself: starts the swap, runs |present| and completes the swap with the
  // result it returns, at |size|.
  template <typename Present>
  void PresentAndFinish(const gfx::Size& size, OutputSurfaceFrame frame, Present present) {
    StartSwapBuffers(BufferPresentedCallback());
    const gfx::SwapResult result = present();
    FinishSwapBuffers(gfx::SwapCompletionResult(result), size, std::move(frame));
  }

  ZkxDirectContext* context() const { return context_; }
  gpu::MemoryTypeTracker* memory_type_tracker() { return &memory_type_tracker_; }
  // Gives RGBX_8888, RGBA_8888, BGRX_8888 and BGRA_8888 `color_type`.
  void SetColorTypeOf8BitFormats(KvColorType color_type);

  OutputSurface::Capabilities capabilities_;
  bool is_emulated_rgbx_ = false;

 private:
  struct ZELL_SERVICE_EXPORT SwapInfo {
    SwapInfo(uint64_t swap_id, BufferPresentedCallback feedback);
    SwapInfo(SwapInfo&&);
    SwapInfo& operator=(SwapInfo&&);
    ~SwapInfo();

    BufferPresentedCallback feedback;
    gpu::SwapBuffersCompleteParams params;
  };

  const raw_ptr<ZkxDirectContext> context_;
  uint64_t swap_id_ = 0;
  DidSwapBufferCompleteCallback did_swap_buffer_complete_callback_;
  base::circular_deque<SwapInfo> pending_swaps_;
  base::TimeTicks scheduled_draw_;
  base::TimeTicks gpu_started_draw_;
  base::TimeTicks gpu_task_ready_;
  gpu::MemoryTypeTracker memory_type_tracker_;
  // Gets the latency records of every completed swap; used (and destroyed)
  // only on the latency runner's sequence when there is one.
  std::unique_ptr<ui::LatencyTracker> latency_tracker_;
  scoped_refptr<base::SequencedTaskRunner> latency_tracker_runner_;
  std::map<uint64_t, OutputSurfaceFrame> skipped_frames_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_DEVICE_H_
