#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_IMPL_ON_GPU_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_IMPL_ON_GPU_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/containers/circular_deque.h"
#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "components/zell/service/display/dc_layer_overlay.h"
#include "components/zell/service/display/external_use_client.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/display_embedder/async_read_result_holder.h"
#include "components/zell/service/display_embedder/image_context_impl.h"
#include "components/zell/service/display_embedder/kelvar_output_device.h"
#include "components/zell/service/display_embedder/promise_image_access_tracker.h"
#include "components/zell/service/service_export.h"
#include "gfx/color_space.h"
#include "gfx/gpu_fence_handle.h"
#include "gfx/presentation_feedback.h"
#include "gpu/command_buffer_id.h"
#include "gpu/egl/image_transport_surface.h"
#include "gpu/feature_info.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/gpu_preferences.h"
#include "gpu/mailbox.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_representation_factory.h"
#include "gpu/surface_handle.h"
#include "gpu/swap_buffers_complete_params.h"
#include "gpu/sync_point_manager.h"
#include "gpu/sync_token.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_deferred_display_list.h"
#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_promise_image_texture.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_util.h"
#include "zell_common/gpu/context_lost_reason.h"
#include "zell_common/resources/resource_format.h"

class ZkxContextThreadSafeProxy;

namespace gpu {
class DisplayCompositorMemoryAndTaskControllerOnGpu;
}

namespace zell {

class KelvarOutputSurfaceDependency;
class PellisContextProvider;
class VulkanContextProvider;

// The GPU-thread half of the GPU output surface: replays the display
// half's recordings onto its output device or onto render pass backings,
// submits, swaps, and posts the results back to the display thread. Made,
// used and destroyed on one GPU thread, only through the display half's
// queued tasks.
class ZELL_SERVICE_EXPORT KelvarOutputSurfaceImplOnGpu
    : public gpu::ImageTransportSurfaceDelegate,
      public gpu::SharedContextState::ContextLostObserver {
 public:
  using DidSwapBufferCompleteCallback = base::RepeatingCallback<
      void(gpu::SwapBuffersCompleteParams, const gfx::Size& pixel_size, gfx::GpuFenceHandle)>;
  using BufferPresentedCallback = base::RepeatingCallback<void(const gfx::PresentationFeedback&)>;
  using ContextLostCallback = base::OnceClosure;
  using ScheduleGpuTaskCallback =
      base::RepeatingCallback<void(base::OnceClosure, std::vector<gpu::SyncToken>)>;
  using GpuVSyncCallback = base::RepeatingCallback<void(base::TimeTicks, base::TimeDelta)>;
  using AddChildWindowToBrowserCallback = base::RepeatingCallback<void(gpu::SurfaceHandle)>;
  using ReleaseFenceCallback = base::OnceCallback<void(gfx::GpuFenceHandle)>;

  // Null when there is no usable shared context or no device can be made
  // (a window with a presenter gets the presenter's device; otherwise the
  // GL device over its GL surface, or the web-view device when the
  // dependency asks for external stencil).
  static std::unique_ptr<KelvarOutputSurfaceImplOnGpu> Create(
      KelvarOutputSurfaceDependency* dependency,
      const RendererSettings& renderer_settings,
      gpu::SequenceId sequence_id,
      gpu::DisplayCompositorMemoryAndTaskControllerOnGpu* shared_gpu_deps,
      DidSwapBufferCompleteCallback did_swap_buffer_complete_callback,
      BufferPresentedCallback buffer_presented_callback,
      ContextLostCallback context_lost_callback,
      ScheduleGpuTaskCallback schedule_gpu_task,
      GpuVSyncCallback gpu_vsync_callback,
      AddChildWindowToBrowserCallback add_child_window_to_browser_callback);

  KelvarOutputSurfaceImplOnGpu(KelvarOutputSurfaceDependency* dependency,
                               const RendererSettings& renderer_settings,
                               gpu::SequenceId sequence_id,
                               gpu::DisplayCompositorMemoryAndTaskControllerOnGpu* shared_gpu_deps,
                               DidSwapBufferCompleteCallback did_swap_buffer_complete_callback,
                               BufferPresentedCallback buffer_presented_callback,
                               ContextLostCallback context_lost_callback,
                               ScheduleGpuTaskCallback schedule_gpu_task,
                               GpuVSyncCallback gpu_vsync_callback,
                               AddChildWindowToBrowserCallback add_child_window_to_browser_callback);
  KelvarOutputSurfaceImplOnGpu(const KelvarOutputSurfaceImplOnGpu&) = delete;
  KelvarOutputSurfaceImplOnGpu& operator=(const KelvarOutputSurfaceImplOnGpu&) = delete;
  ~KelvarOutputSurfaceImplOnGpu() override;

  gpu::CommandBufferId command_buffer_id() const { return sync_point_client_state_->command_buffer_id(); }
  const OutputSurface::Capabilities& capabilities() const { return device_->capabilities(); }
  bool IsDisplayedAsOverlay() const { return device_->IsPrimaryPlaneOverlay(); }
  kv_sp<ZkxContextThreadSafeProxy> GetZkxContextThreadSafeProxy();
  // Read once at creation; the display half reads it directly.
  size_t max_resource_cache_bytes() const { return max_resource_cache_bytes_; }

  bool MakeCurrent(bool need_framebuffer);
  void MarkContextLost(ContextLostReason reason);
  bool context_is_lost() const { return context_is_lost_; }

  // Paint replay.
  void FinishPaintCurrentFrame(kv_sp<KvDeferredDisplayList> ddl,
                               kv_sp<KvDeferredDisplayList> overdraw_ddl,
                               std::vector<ExternalUseClient::ImageContext*> image_contexts,
                               std::vector<gpu::SyncToken> sync_tokens,
                               base::OnceClosure on_finished,
                               ReleaseFenceCallback return_release_fence_cb,
                               std::optional<gfx::Rect> draw_rectangle);
  void FinishPaintRenderPass(const gpu::Mailbox& mailbox,
                             kv_sp<KvDeferredDisplayList> ddl,
                             kv_sp<KvDeferredDisplayList> overdraw_ddl,
                             std::vector<ExternalUseClient::ImageContext*> image_contexts,
                             std::vector<gpu::SyncToken> sync_tokens,
                             base::OnceClosure on_finished,
                             ReleaseFenceCallback return_release_fence_cb,
                             bool scheduled_as_overlay);

  // Render pass backings: shared images of the GPU process, drawn through
  // their representations.
  void CreateSharedImage(const gpu::Mailbox& mailbox,
                         ResourceFormat format,
                         const gfx::Size& size,
                         const gfx::ColorSpace& color_space,
                         uint32_t usage,
                         gpu::SurfaceHandle surface_handle);
  // A 1x1 image of the colour, premultiplied, for the display to read.
  void CreateSolidColorSharedImage(const gpu::Mailbox& mailbox,
                                   const KvColor4f& color,
                                   const gfx::ColorSpace& color_space);
  void DestroySharedImage(const gpu::Mailbox& mailbox);
  // The representation of a render pass backing made by CreateSharedImage;
  // null for other mailboxes.
  gpu::KelvarImageRepresentation* GetKelvarRepresentation(const gpu::Mailbox& mailbox);
  void ReleaseImageContexts(std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> contexts);

  // Reads back the root (zero mailbox) or a render pass backing. RGBA
  // requests in system memory are answered; others are dropped (their
  // destruction sends the empty result).
  void CopyOutput(const copy_output::RenderPassGeometry& geometry,
                  const gfx::ColorSpace& color_space,
                  std::unique_ptr<CopyOutputRequest> request,
                  const gpu::Mailbox& mailbox);

  // A system-memory readback completed.
  void ReadbackDone();
  // Shared with every system-memory result of this GPU half's readbacks.
  const scoped_refptr<AsyncReadResultLock>& async_read_result_lock() const {
    return async_read_result_lock_;
  }

  // Swap.
  void Reshape(const KvSurfaceCharacterization& characterization,
               const gfx::ColorSpace& color_space,
               float device_scale_factor,
               gfx::OverlayTransform transform);
  void EnsureMinNumberOfBuffers(int n);
  void ScheduleOverlays(std::vector<DCLayerOverlay> overlays);
  void ScheduleOutputSurfaceAsOverlay(OverlayProcessorInterface::OutputSurfaceOverlayPlane plane);
  void SwapBuffers(OutputSurfaceFrame frame);
  void SwapBuffersSkipped();

  // Forwarded to the device.
  void SetEnableDCLayers(bool enable);
  void SetGpuVSyncEnabled(bool enable);
  void EnsureBackbuffer();
  void DiscardBackbuffer();
  void SetDrawTimings(base::TimeTicks submitted);
  void SetDependencyTimings(base::TimeTicks task_ready);
  void ReleaseFenceSync(uint64_t release);
  // Replaces the device by an offscreen one with `origin`.
  void SetCapabilitiesForTesting(gpu::SurfaceOrigin origin);
  // Forwarded to the GL surface, then the presenter, each when present.
  void SetFrameRate(float frame_rate);
  void PreserveChildSurfaceControls();
  // The browser's delegated-ink points go to the GL surface, else the
  // presenter, which draws the trail; with neither they are dropped.
  void InitDelegatedInkPointRendererReceiver(
      wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver);
  // Keeps the GL surface (or else the presenter) alive until the runner
  // goes; an empty runner with neither. Called on the display thread.
  base::ScopedClosureRunner GetCacheBackBufferCb();

  gl::GLSurface* gl_surface_for_testing() const { return gl_surface_.get(); }

  // gpu::ImageTransportSurfaceDelegate:
  void AddChildWindowToBrowser(gpu::SurfaceHandle child_window) override;
  base::TimeDelta GetGpuBlockedTimeSinceLastSwap() override;

  KelvarOutputDevice* device_for_testing() { return device_.get(); }
  // The end states waiting for the next submit, by context.
  std::vector<std::pair<const ImageContextImpl*, kvgpu::MutableTextureState>>
  image_end_states_for_testing() const;

  // gpu::SharedContextState::ContextLostObserver:
  void OnContextLost() override;

 private:
  bool Initialize();
  bool InitializeForGL();
  bool InitializeForWebGPU();
  // Vulkan: the window's device, or the offscreen one.
  bool InitializeForVulkan();
  bool CreateAndStoreExternalSemaphoreVulkan(std::vector<ZkxBackendSemaphore>* end_semaphores);
  gfx::GpuFenceHandle CreateReleaseFenceForVulkan(const ZkxBackendSemaphore& semaphore);
  // A render pass is drawn when its flush returns: a submission signals the
  // semaphore of its release fence.
  void QueueRenderPassReleaseFenceForVulkan(ReleaseFenceCallback callback);
  // Answers the queued release-fence callbacks once their paint was
  // submitted.
  void ReturnReleaseFencesForVulkan();
  // Paints never submitted: their callbacks get empty fences.
  void DropReleaseFencesForVulkan();
  bool IsVulkanDeviceLost() const;
  void SwapBuffersInternal(std::optional<OutputSurfaceFrame> frame);
  void PostSubmit(std::optional<OutputSurfaceFrame> frame);
  void DidSwapBuffersCompleteInternal(gpu::SwapBuffersCompleteParams params,
                                      const gfx::Size& pixel_size,
                                      gfx::GpuFenceHandle release_fence);
  void OnBufferPresented(const gfx::PresentationFeedback& feedback);
  void PostTaskToClientThread(base::OnceClosure closure);
  std::unique_ptr<KelvarOutputDevice> CreateOffscreenDevice(gpu::SurfaceOrigin origin);
  KelvarOutputDevice::DidSwapBufferCompleteCallback GetDidSwapBuffersCompleteCallback();
  void FailedKelvarFlush(const char* message);

  // Image access around replay: the contexts a paint reads are opened
  // before it and ended after the frame's submit.
  void BeginAccessImages(const std::vector<ImageContextImpl*>& contexts,
                         std::vector<ZkxBackendSemaphore>* begin_semaphores,
                         std::vector<ZkxBackendSemaphore>* end_semaphores);
  void EndAccessImages(const std::vector<ImageContextImpl*>& contexts);
  // Leaves each image read by the frame in the state its read access asked
  // for, and forgets the states (before the frame's submit).
  void ResetStateOfImages();
  void BeginPaintAccess(const std::vector<ExternalUseClient::ImageContext*>& contexts,
                        std::vector<ZkxBackendSemaphore>* begin_semaphores,
                        std::vector<ZkxBackendSemaphore>* end_semaphores);
  gpu::SharedImageRepresentationFactory* representation_factory();
  // Draws the overdraw counts recorded beside a paint, as colours.
  void DrawOverdraw(kv_sp<KvDeferredDisplayList> overdraw_ddl, KvCanvas* canvas);
  gfx::GpuFenceHandle CreateReleaseFenceForGL();
  void DestroyRenderPassImages();
  void CheckReadbackCompletion();

  // Texture results: shared images of the dependency's manager, kept by
  // their release callbacks until the consumer releases them.
  std::unique_ptr<gpu::KelvarImageRepresentation> CreateSharedImageRepresentationKelvar(
      gfx::BufferFormat format,
      const gfx::Size& size,
      const gfx::ColorSpace& color_space);
  CopyOutputResult::ReleaseCallback CreateDestroyCopyOutputResourcesOnGpuThreadCallback(
      std::unique_ptr<gpu::KelvarImageRepresentation> representation);
  void CopyOutputRGBAToTexture(KvSurface* source,
                               const copy_output::RenderPassGeometry& geometry,
                               const gfx::ColorSpace& color_space,
                               const KvIRect& source_rect,
                               std::optional<KvPoint> scale,
                               bool downscale_or_identity,
                               std::unique_ptr<CopyOutputRequest> request);
  void CopyOutputNV12(KvSurface* source,
                      const copy_output::RenderPassGeometry& geometry,
                      const gfx::ColorSpace& color_space,
                      const KvIRect& source_rect,
                      std::optional<KvPoint> scale,
                      bool downscale_or_identity,
                      std::unique_ptr<CopyOutputRequest> request);
  // The steps of CopyOutputNV12, over the planes it writes.
  struct NV12Planes;
  bool ImportNV12PlanesForBlit(const CopyOutputRequest& request,
                               const gfx::Size& result_size,
                               NV12Planes* planes);
  bool CreateNV12Planes(const gfx::Size& result_size,
                        const gfx::ColorSpace& color_space,
                        NV12Planes* planes);
  bool BeginNV12PlaneWrites(NV12Planes* planes);
  // The content into the planes (letterboxed as a blit request asks), flushed.
  bool WriteNV12Planes(KvImage* content, const CopyOutputRequest& request, NV12Planes* planes);
  void SendNV12Textures(const copy_output::RenderPassGeometry& geometry,
                        const gfx::ColorSpace& color_space,
                        NV12Planes* planes,
                        std::unique_ptr<CopyOutputRequest> request);

  const raw_ptr<KelvarOutputSurfaceDependency> dependency_;
  const raw_ptr<gpu::DisplayCompositorMemoryAndTaskControllerOnGpu> shared_gpu_deps_;
  scoped_refptr<gpu::SyncPointClientState> sync_point_client_state_;
  const RendererSettings renderer_settings_;

  DidSwapBufferCompleteCallback did_swap_buffer_complete_callback_;
  BufferPresentedCallback buffer_presented_callback_;
  ContextLostCallback context_lost_callback_;
  ScheduleGpuTaskCallback schedule_gpu_task_;
  GpuVSyncCallback gpu_vsync_callback_;
  AddChildWindowToBrowserCallback add_child_window_to_browser_callback_;
  // The dependency's WebGPU device and context; may be null.
  const raw_ptr<PellisContextProvider> pellis_context_provider_;

  scoped_refptr<gpu::SharedContextState> context_state_;
  // Registered as the shared context's context-lost observer.
  bool observing_context_ = false;
  const scoped_refptr<gpu::gles2::FeatureInfo> feature_info_;
  const gpu::GpuPreferences gpu_preferences_;
  // A window's GL surface, or an offscreen one; null before initialization.
  scoped_refptr<gl::GLSurface> gl_surface_;
  scoped_refptr<gl::Presenter> presenter_;
  size_t max_resource_cache_bytes_ = 0;
  bool context_is_lost_ = false;
  gfx::Size size_;

  // Representations of shared images (made at first use); outlives the
  // device, whose overlays hold representations.
  std::unique_ptr<gpu::SharedImageRepresentationFactory> representation_factory_;
  std::unique_ptr<KelvarOutputDevice> device_;
  std::unique_ptr<KelvarOutputDevice::ScopedPaint> scoped_output_device_paint_;
  // Every replayed list stays alive until its swap was submitted.
  std::vector<kv_sp<KvDeferredDisplayList>> destroy_after_swap_;
  // Render pass backings by mailbox; representations are made at first use.
  std::map<gpu::Mailbox, std::unique_ptr<gpu::KelvarImageRepresentation>>
      render_pass_representations_;
  // Writes of overlay render passes, open until the next post-submit step.
  std::map<gpu::Mailbox, std::unique_ptr<gpu::KelvarImageRepresentation::ScopedWriteAccess>>
      open_write_accesses_;
  std::set<gpu::Mailbox> solid_color_images_;
  PromiseImageAccessTracker promise_image_access_tracker_;
  // The end states of the reads opened for the frame, sorted by context
  // then state; drained by ResetStateOfImages.
  std::vector<std::pair<ImageContextImpl*, std::unique_ptr<kvgpu::MutableTextureState>>>
      image_end_states_;
  // Release fences of painted frames, answered after their submit in paint
  // order.
  base::circular_deque<std::pair<ZkxBackendSemaphore, ReleaseFenceCallback>> release_fence_queue_;
  // A paint of the frame in progress was not flushed: the frame is not
  // presented.
  bool paint_failed_since_swap_ = false;
  std::optional<OverlayProcessorInterface::OutputSurfaceOverlayPlane> output_surface_plane_;
  std::vector<DCLayerOverlay> overlays_;
  bool waiting_for_full_damage_ = false;
  int num_readbacks_pending_ = 0;
  bool readback_poll_pending_ = false;
  // Detaches the system-memory results when the context is lost or this
  // goes.
  const scoped_refptr<AsyncReadResultLock> async_read_result_lock_ =
      base::MakeRefCounted<AsyncReadResultLock>();

  // Receives the delegated-ink points for the GL surface or presenter.
  std::unique_ptr<gfx::wirram::DelegatedInkPointRenderer> ink_point_forwarder_;

  // Vulkan, when the dependency has a provider and the preferences ask for it.
  VulkanContextProvider* vulkan_context_provider_ = nullptr;
  bool is_using_vulkan_ = false;
  base::WeakPtr<KelvarOutputSurfaceImplOnGpu> weak_ptr_;
  base::WeakPtrFactory<KelvarOutputSurfaceImplOnGpu> weak_ptr_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_IMPL_ON_GPU_H_
