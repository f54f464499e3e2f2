/*
 * Declares the class through which a display compositor paints from its own thread while the GPU
 * work runs elsewhere. A BeginPaint call opens current_paint_ and hands out a canvas, and EndPaint
 * closes that paint and turns the recording into GPU work. The work gathers in gpu_tasks_,
 * together with the sync tokens it must wait for and two flags about the context it needs, until a
 * flush hands the batch over. Answers such as swap results, presentation times and context loss
 * come back as tasks posted to the private methods, which pass them on to the client, the
 * callbacks and the observers.
 */
#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_IMPL_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/containers/circular_deque.h"
#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/time/time.h"
#include "components/zell/service/display/kelvar_output_surface.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/display_embedder/framebuffer_damage_history.h"
#include "components/zell/service/service_export.h"
#include "gfx/presentation_feedback.h"
#include "gpu/shared_image_representation_factory.h"
#include "kelvar/core/kv_deferred_display_list.h"
#include "kelvar/core/kv_nway_canvas.h"
#include "kelvar/core/kv_surface_characterization.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/gpu/context_lost_observer.h"

namespace gpu {
class GpuTaskSchedulerHelper;
struct SwapBuffersCompleteParams;
}  // namespace gpu

namespace zell {

class DisplayCompositorMemoryAndTaskController;
class ImageContextImpl;
class KelvarOutputSurfaceDependency;
// A forward declaration is enough for the std::unique_ptr member, but deleting it needs the full
// type. The constructor and destructor therefore have to be defined where this class, and likewise
// ImageContextImpl, is complete.
class KelvarOutputSurfaceImplOnGpu;
class OutputSurfaceClient;
struct DebugRendererSettings;

// The display-thread half of the GPU output surface. It records every
// paint into a deferred display list and queues it, with the frame's other
// GPU work, as closures for its GPU half; Flush sends the queue as one
// scheduler task. It never does GPU work itself.
class ZELL_SERVICE_EXPORT KelvarOutputSurfaceImpl : public KelvarOutputSurface {
 public:
  // How long a flush holds up the display thread: not at all, until the task begins, or until it
  // has run. A closure that writes through a pointer into the caller's stack needs kWaitUntilDone,
  // or the caller could return before the write.
  enum class SyncMode {
    kFlushOnly = 0,
    kWaitUntilStarted = 1,
    kWaitUntilDone = 2,
  };

  // Null when the GPU half cannot be made.
  static std::unique_ptr<KelvarOutputSurface> Create(
      DisplayCompositorMemoryAndTaskController* controller,
      const RendererSettings& renderer_settings,
      const DebugRendererSettings* debug_settings);

  // A constructor cannot report failure, so the part of the setup that can fail sits in
  // Initialize. Use Create, which covers both steps.
  KelvarOutputSurfaceImpl(DisplayCompositorMemoryAndTaskController* controller,
                          const RendererSettings& renderer_settings,
                          const DebugRendererSettings* debug_settings);
  ~KelvarOutputSurfaceImpl() override;

  // OutputSurface:
  gpu::SurfaceHandle GetSurfaceHandle() const override;
  void BindToClient(OutputSurfaceClient* client) override;
  void EnsureBackbuffer() override;
  void DiscardBackbuffer() override;
  void SetDrawRectangle(const gfx::Rect& draw_rectangle) override;
  void SetEnableDCLayers(bool enable) override;
  bool IsDisplayedAsOverlayPlane() const override;
  gpu::Mailbox GetOverlayMailbox() const override;
  void Reshape(const ReshapeParams& params) override;
  void SwapBuffers(OutputSurfaceFrame frame) override;
  gfx::Rect GetCurrentFramebufferDamage() const override;
  void SetUpdateVSyncParametersCallback(UpdateVSyncParametersCallback callback) override;
  void SetGpuVSyncCallback(GpuVSyncCallback callback) override;
  void SetGpuVSyncEnabled(bool enabled) override;
  void SetDisplayTransformHint(gfx::OverlayTransform transform) override;
  gfx::OverlayTransform GetDisplayTransform() override;
  void SetNeedsSwapSizeNotifications(bool needs_swap_size_notifications) override;
  void SetNeedsMeasureNextDrawLatency() override;
  void SetFrameRate(float frame_rate) override;
  void InitDelegatedInkPointRendererReceiver(
      wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver) override;
  base::ScopedClosureRunner GetCacheBackBufferCb() override;

  // ExternalUseClient:
  std::unique_ptr<ImageContext> CreateImageContext(
      const gpu::MailboxHolder& holder,
      const gfx::Size& size,
      SharedImageFormat format,
      bool maybe_concurrent_reads,
      const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info,
      kv_sp<KvColorSpace> color_space,
      bool raw_draw_is_possible) override;
  // Takes ownership of the contexts. The returned token lets the caller order its own use of the
  // underlying resources after the release, which happens later on the GPU thread.
  gpu::SyncToken ReleaseImageContexts(
      std::vector<std::unique_ptr<ImageContext>> image_contexts) override;

  // KelvarOutputSurface:
  KvCanvas* BeginPaintCurrentFrame() override;
  void MakePromiseKvImage(ExternalUseClient::ImageContext* image_context,
                          const gfx::ColorSpace& yuv_color_space) override;
  kv_sp<KvImage> MakePromiseKvImageFromYUV(
      const std::vector<ExternalUseClient::ImageContext*>& contexts,
      kv_sp<KvColorSpace> image_color_space,
      KvYUVAInfo::PlaneConfig plane_config,
      KvYUVAInfo::Subsampling subsampling) override;
  // Stands in for SwapBuffers when a frame is not presented. No buffer is exchanged, so
  // `root_pass_damage` still matters to the damage tracking for the next frame that is.
  void SwapBuffersSkipped(const gfx::Rect& root_pass_damage) override;
  KvCanvas* BeginPaintRenderPass(AggregatedRenderPassId id,
                                 const gfx::Size& size,
                                 ResourceFormat format,
                                 bool mipmap,
                                 kv_sp<KvColorSpace> color_space,
                                 bool is_overlay,
                                 const gpu::Mailbox& mailbox) override;
  // Returns a canvas to draw on in place of the one BeginPaint gave. Draws on it fan out through
  // nway_canvas_ to both the paint itself and the overdraw recording.
  KvCanvas* RecordOverdrawForCurrentPaint() override;
  void EndPaint(base::OnceClosure on_finished,
                base::OnceCallback<void(gfx::GpuFenceHandle)> return_release_fence_cb,
                bool is_overlay) override;
  // The image is a promise: it can be recorded into a display list here although its texture is
  // looked up on the GPU thread. The context behind it is kept in pass_image_contexts_ under `id`,
  // so it stays until RemoveRenderPassResource names that pass.
  kv_sp<KvImage> MakePromiseKvImageFromRenderPass(AggregatedRenderPassId id,
                                                  const gfx::Size& size,
                                                  ResourceFormat format,
                                                  bool mipmap,
                                                  kv_sp<KvColorSpace> color_space,
                                                  const gpu::Mailbox& mailbox) override;
  void RemoveRenderPassResource(std::vector<AggregatedRenderPassId> ids) override;
  void CopyOutput(const copy_output::RenderPassGeometry& geometry,
                  const gfx::ColorSpace& color_space,
                  std::unique_ptr<CopyOutputRequest> request,
                  const gpu::Mailbox& mailbox) override;
  gpu::SyncToken Flush() override;
  bool EnsureMinNumberOfBuffers(int n) override;
  gpu::Mailbox CreateSharedImage(ResourceFormat format,
                                 const gfx::Size& size,
                                 const gfx::ColorSpace& color_space,
                                 uint32_t usage,
                                 gpu::SurfaceHandle surface_handle) override;
  void DestroySharedImage(const gpu::Mailbox& mailbox) override;

  void ScheduleOverlays(DCLayerOverlayList overlays,
                        std::vector<gpu::SyncToken> sync_tokens) override;
  void ScheduleOutputSurfaceAsOverlay(
      const OverlayProcessorInterface::OutputSurfaceOverlayPlane& plane) override;

  void AddContextLostObserver(ContextLostObserver* observer) override;
  void RemoveContextLostObserver(ContextLostObserver* observer) override;
  // Queues `closure` with `sync_tokens` and sends it at once.
  void ScheduleGpuTaskForTesting(base::OnceClosure closure, std::vector<gpu::SyncToken> sync_tokens);
  // Replaces the GPU half's device by an offscreen one with `origin`.
  void SetCapabilitiesForTesting(gpu::SurfaceOrigin origin);
  // The root's sample count as asked for at the last reshape, and as the
  // GPU context gives it (never more than it supports).
  int requested_sample_count_for_testing() const { return sample_count_; }
  int sample_count_for_testing() const { return characterization_.sampleCount(); }
  // Only for tasks that run on the GPU thread.
  KelvarOutputSurfaceImplOnGpu* gpu_half_for_testing() { return gpu_half_.get(); }

 private:
  // One open paint. `recorder` is the one to draw with in either case: it points to the shared
  // root_recorder_ for the root, or to own_recorder for a render pass. In the second case the
  // record points into itself, so it must be built in place; a moved or copied record would still
  // point to the old object's recorder.
  struct PaintRecord {
    raw_ptr<KvDeferredDisplayListRecorder> recorder;
    std::optional<KvDeferredDisplayListRecorder> own_recorder;
    gpu::Mailbox mailbox;
  };

  bool Initialize();
  // Runs on the GPU thread and reports through `result`, so the display thread has to wait for the
  // task to finish before it reads the value or lets it go out of scope.
  void InitializeOnGpuThread(bool* result);
  // Adds to the current batch without sending it. The two flags are kept once for the batch, not
  // per task: a task queued with make_current and another with need_framebuffer give one batch
  // that needs both.
  void EnqueueGpuTask(base::OnceClosure task,
                      std::vector<gpu::SyncToken> sync_tokens,
                      bool make_current,
                      bool need_framebuffer);
  void FlushGpuTasks(SyncMode sync_mode);
  // A recorder is tied to the characterization it was built from, so a root recorder made before a
  // change of size, format or sample count cannot serve the surface after it.
  void RecreateRootRecorder();
  // The backend format of one plane's texture.
  ZkxBackendFormat GetZkxBackendFormatForTexture(
      SharedImageFormat format,
      int plane_index,
      uint32_t gl_texture_target,
      const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info) const;
  // Describes a surface that need not exist on this thread, so that a recorder can record for it.
  // `is_root` separates the output surface's own properties, such as its sample count, from those
  // of a render pass texture.
  KvSurfaceCharacterization CreateKvSurfaceCharacterization(const gfx::Size& surface_size,
                                                            KvColorType color_type,
                                                            KvAlphaType alpha_type,
                                                            bool mipmap,
                                                            kv_sp<KvColorSpace> color_space,
                                                            bool is_root);

  // Posted from the GPU half.
  void DidSwapBuffersComplete(gpu::SwapBuffersCompleteParams params,
                              const gfx::Size& pixel_size,
                              gfx::GpuFenceHandle release_fence);
  void BufferPresented(const gfx::PresentationFeedback& feedback);
  // Can arrive while a frame is being recorded, as it is posted independently of the painting
  // calls.
  void ContextLost();
  void OnGpuVSync(base::TimeTicks timebase, base::TimeDelta interval);
  // GPU work the GPU half asks for; dropped once this is gone.
  void ScheduleOrRetainGpuTask(base::OnceClosure task, std::vector<gpu::SyncToken> sync_tokens);
  void AddChildWindowToBrowser(gpu::SurfaceHandle child_window);

  // Not owned, and null until BindToClient; the client has to outlive its use here.
  raw_ptr<OutputSurfaceClient> client_ = nullptr;
  bool needs_swap_size_notifications_ = false;
  // Plain pointers to contexts owned elsewhere. A context listed here has to stay alive until the
  // paint that uses it has ended.
  std::vector<ImageContext*> images_in_current_paint_;
  // Unchecked means that observers are held as bare pointers, so each one has to remove itself
  // before it is destroyed.
  base::ObserverList<ContextLostObserver>::Unchecked context_lost_observers_;
  // Release count for the sync tokens given out. It has to rise from token to token, because a
  // wait for one count is also met by any higher one.
  uint64_t sync_fence_release_ = 0;
  // Members are initialized in the order they are declared, and controller_ comes later. An
  // initializer for this one has to use the constructor's argument, not that member.
  const raw_ptr<KelvarOutputSurfaceDependency> dependency_;
  UpdateVSyncParametersCallback update_vsync_parameters_callback_;
  GpuVSyncCallback gpu_vsync_callback_;
  bool is_displayed_as_overlay_ = false;
  gpu::Mailbox last_swapped_mailbox_;
  gfx::Size size_;
  gfx::BufferFormat format_ = gfx::BufferFormat::RGBA_8888;
  // The wish, not the outcome. If 8 samples are asked for and the context supports 4, this stays 8
  // while characterization_ reports 4.
  int sample_count_ = 1;
  KvSurfaceCharacterization characterization_;
  std::optional<KvDeferredDisplayListRecorder> root_recorder_;
  // Has a value just while a paint is open, and holds one record, so paints cannot be nested.
  std::optional<PaintRecord> current_paint_;
  std::optional<KvNWayCanvas> nway_canvas_;
  std::optional<KvDeferredDisplayListRecorder> overdraw_surface_recorder_;
  // Declared after the recorder whose canvas it draws into, so that it is destroyed first.
  std::optional<KvOverdrawCanvas> overdraw_canvas_;
  // Image contexts of render pass backings used as images, by pass.
  std::map<AggregatedRenderPassId, std::unique_ptr<ImageContextImpl>> pass_image_contexts_;
  // Tokens of the resources used by the paint being recorded. They travel with its GPU task, so
  // that the task does not sample a texture before its producer has finished.
  std::vector<gpu::SyncToken> resource_sync_tokens_;
  const RendererSettings renderer_settings_;
  const raw_ptr<DisplayCompositorMemoryAndTaskController> controller_;
  const raw_ptr<gpu::GpuTaskSchedulerHelper> gpu_task_scheduler_;
  // Read once: tiles may come as paint operations, and the root is then
  // multisampled when `raw_draw_msaa_` is set too.
  const bool raw_draw_;
  const bool raw_draw_msaa_;
  // Raw draw only: the raster representations read on this thread.
  std::unique_ptr<gpu::SharedImageRepresentationFactory> raw_draw_factory_;
  gfx::OverlayTransform display_transform_ = gfx::OVERLAY_TRANSFORM_NONE;
  // Owned here but working on the GPU thread. Closures that carry its bare pointer have to be run
  // or dropped before it is deleted.
  std::unique_ptr<KelvarOutputSurfaceImplOnGpu> gpu_half_;
  size_t max_resource_cache_bytes_ = 0;
  // Lets this thread build characterizations and backend formats without touching the GPU context,
  // which belongs to the other thread.
  kv_sp<ZkxContextThreadSafeProxy> gr_context_thread_safe_;
  bool has_set_draw_rectangle_for_frame_ = false;
  std::optional<gfx::Rect> draw_rectangle_;
  // A one-shot request: it applies to the next task posted and has to be cleared then.
  bool should_measure_next_post_task_ = false;
  // This vector, the tokens and the two flags below describe one batch and have to be handed over
  // and reset together. A leftover flag or token would put needless work or waits on the next
  // batch.
  std::vector<base::OnceClosure> gpu_tasks_;
  std::vector<gpu::SyncToken> gpu_task_sync_tokens_;
  bool make_current_ = false;
  bool need_framebuffer_ = false;
  // Damage of the buffer drawn next, for surfaces whose buffers keep their
  // contents across a partial swap: as the device reports it with every
  // swap (a device with one pending swap), or from the swap history.
  bool damage_from_device_ = false;
  // No value differs from an empty rectangle: the first means that the damage is not known, the
  // second that the buffer is up to date.
  std::optional<gfx::Rect> current_buffer_damage_;
  // Joins the damage of the swaps a buffer has missed. With three buffers in rotation and swaps
  // damaging A, B and C, the buffer that took A comes back lacking B and C, so their union must be
  // redrawn.
  std::optional<FramebufferDamageHistory> damage_history_;
  bool root_painted_since_swap_ = false;
  // The buffer count last asked for, to tell a repeated request from a new one.
  int cached_min_buffers_ = 0;
  base::TimeDelta last_presented_interval_;

  // Made once on this thread and copied into closures for the GPU thread. Copies may travel
  // between threads, but they may be dereferenced just on this one.
  base::WeakPtr<KelvarOutputSurfaceImpl> weak_ptr_;
  // Kept as the last member so that it is destroyed first: weak pointers are invalid before the
  // members they could reach are gone.
  base::WeakPtrFactory<KelvarOutputSurfaceImpl> weak_ptr_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_IMPL_H_
