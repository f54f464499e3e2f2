#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/containers/circular_deque.h"
#include "base/containers/flat_set.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/observer_list.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "components/zell/service/display/display_client.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/display_scheduler.h"
#include "components/zell/service/display/frame_rate_decider.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/hit_test/hit_test_aggregator_delegate.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/client_frame_budget.h"
#include "components/zell/service/surfaces/surface.h"
#include "gfx/display_color_spaces.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/overlay_transform.h"
#include "gfx/presentation_feedback.h"
#include "gfx/swap_result.h"
#include "kelvar/core/kv_m44.h"
#include "lamc/base/rolling_time_delta_history.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"
#include "ui/latency/latency_info.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/gpu/context_lost_observer.h"
#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/surfaces/local_surface_id.h"
#include "zell_common/surfaces/surface_id.h"

namespace zell {

class AggregatedFrame;
class DirectRenderer;
class DisplayDamageTracker;
class DisplayResourceProvider;
class OutputSurface;
class OverlayProcessorInterface;
class SharedBitmapManager;
class SoftwareRenderer;
class SurfaceAggregator;
class SurfaceManager;

// The compositor of one window. When its scheduler decides to draw, it
// aggregates the surface tree under its root surface, removes overdraw,
// has the renderer draw the frame and swaps it, and keeps each swap's
// record until its acknowledgement and presentation feedback come back and
// reach the surfaces that were drawn. Display compositor thread only.
//
// The renderer follows the output surface: the GPU renderer for a 2D-library
// output surface, none when the surface skips drawing, else the software
// renderer.
class ZELL_SERVICE_EXPORT Display : public DisplaySchedulerClient,
                                    public OutputSurfaceClient,
                                    public ContextLostObserver,
                                    public LatestLocalSurfaceIdLookupDelegate,
                                    public SoftwareOutputDeviceClient,
                                    public FrameRateDecider::Client {
 public:
  // One swap until its presentation feedback.
  class ZELL_SERVICE_EXPORT PresentationGroupRecord {
   public:
    PresentationGroupRecord();
    PresentationGroupRecord(PresentationGroupRecord&&);
    PresentationGroupRecord& operator=(PresentationGroupRecord&&);
    ~PresentationGroupRecord();

    void set_draw_data(base::TimeTicks frame_time,
                       base::TimeTicks draw_start_timestamp,
                       base::flat_set<base::PlatformThreadId> thread_ids);
    void AddPresentationHelper(std::unique_ptr<Surface::PresentationHelper> helper);
    void OnSwap(const gfx::SwapTimings& timings, DisplaySchedulerBase* scheduler);
    void OnPresent(const gfx::PresentationFeedback& feedback);
    bool HasSwapped() const { return !swap_timings_.is_null(); }
    base::TimeTicks draw_start_timestamp() const { return draw_start_timestamp_; }

   private:
    base::TimeTicks frame_time_;
    base::TimeTicks draw_start_timestamp_;
    base::flat_set<base::PlatformThreadId> thread_ids_;
    gfx::SwapTimings swap_timings_;
    std::vector<std::unique_ptr<Surface::PresentationHelper>> presentation_helpers_;
  };

  // `bitmap_manager` and `debug_settings` are not owned and outlive the
  // display; `gpu_dependency` (none for software compositing) outlives the
  // output surface made over it; `scheduler` may be null.
  Display(SharedBitmapManager* bitmap_manager,
          const RendererSettings& settings,
          const DebugRendererSettings* debug_settings,
          const FrameSinkId& frame_sink_id,
          std::unique_ptr<DisplayCompositorMemoryAndTaskController> gpu_dependency,
          std::unique_ptr<OutputSurface> output_surface,
          std::unique_ptr<OverlayProcessorInterface> overlay_processor,
          std::unique_ptr<DisplaySchedulerBase> scheduler,
          scoped_refptr<base::SingleThreadTaskRunner> current_task_runner);
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display() override;

  void Initialize(DisplayClient* client,
                  SurfaceManager* surface_manager,
                  bool enable_shared_images_from_the_gpu = false,
                  bool refresh_rate_switching = false);

  void AddObserver(DisplayObserver* observer);
  void RemoveObserver(DisplayObserver* observer);

  void SetLocalSurfaceId(const LocalSurfaceId& id, float device_scale_factor);
  // What the software renderer keeps of render pass backings (see
  // ClientFrameBudget); before or after Initialize.
  void SetMaxRenderPassBackingBytes(size_t bytes);
  void SetVisible(bool visible);
  void Resize(const gfx::Size& new_size);
  void InvalidateCurrentSurfaceId();
  void DisableSwapUntilResize(base::OnceClosure no_pending_swaps_callback);
  void SetColorMatrix(const KvM44& matrix);
  void SetDisplayColorSpaces(const gfx::DisplayColorSpaces& display_color_spaces);
  bool IsRootFrameMissing() const;
  bool HasPendingSurfaces(const BeginFrameArgs& args) const;
  const SurfaceId& CurrentSurfaceId() const { return current_surface_id_; }
  void ForceImmediateDrawAndSwapIfPossible();
  void SetNeedsOneBeginFrame();
  void SetSupportedFrameIntervals(std::vector<base::TimeDelta> intervals);
  base::ScopedClosureRunner GetCacheBackBufferCb();
  void DisableGPUAccessByDefault();
  // Hands the browser's ink point pipe to the platform's delegated ink when
  // the output surface and the feature allow it, else to the renderer's ink
  // renderer; a receiver neither takes is dropped (its pipe closes).
  void InitDelegatedInkPointRendererReceiver(
      wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver);
  // The local surface id the last aggregation used for the frame sink, or
  // the invalid id.
  LocalSurfaceId GetSurfaceAtAggregation(const FrameSinkId& frame_sink_id) const override;

  // Removes overdraw from `frame` in place.
  void RemoveOverdrawQuads(AggregatedFrame* frame);

  // DisplaySchedulerClient:
  bool DrawAndSwap(const DrawAndSwapParams& params) override;
  void DidFinishFrame(const BeginFrameAck& ack) override;
  base::TimeDelta GetEstimatedDisplayDrawTime(base::TimeDelta interval,
                                              double percentile) const override;

  // OutputSurfaceClient:
  void DidReceiveSwapBuffersAck(const gpu::SwapBuffersCompleteParams& params,
                                gfx::GpuFenceHandle release_fence) override;
  void DidReceiveCALayerParams(const gfx::CALayerParams& ca_layer_params) override;
  void DidSwapWithSize(const gfx::Size& pixel_size) override;
  void DidReceivePresentationFeedback(const gfx::PresentationFeedback& feedback) override;
  void DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>& released_overlays) override;
  void AddChildWindowToBrowser(gpu::SurfaceHandle child_window) override;

  // ContextLostObserver:
  void OnContextLost() override;

  // SoftwareOutputDeviceClient:
  void SoftwareDeviceUpdatedCALayerParams(const gfx::CALayerParams& ca_layer_params) override;

  // FrameRateDecider::Client:
  void SetPreferredFrameInterval(base::TimeDelta interval) override;
  base::TimeDelta GetPreferredFrameIntervalForFrameSinkId(
      const FrameSinkId& id,
      wirram::CompositorFrameSinkType* type) override;

  OutputSurface* output_surface() const { return output_surface_.get(); }
  DirectRenderer* renderer_for_testing() const { return renderer_.get(); }
  SurfaceAggregator* aggregator_for_testing() const { return aggregator_.get(); }
  DisplayDamageTracker* damage_tracker() const { return damage_tracker_.get(); }
  int pending_swaps() const { return pending_swaps_; }
  size_t pending_presentation_records_for_testing() const {
    return pending_presentation_group_.size();
  }

 private:
  void InitializeRenderer();
  void DebugDrawFrame(const AggregatedFrame& frame);

  // The steps of DrawAndSwap.
  void UpdateDamageAnnotator();
  AggregatedFrame AggregateFrame(base::TimeTicks expected_display_time,
                                 gfx::OverlayTransform display_transform,
                                 const gfx::Rect& ink_trail_damage);
  // Fits the root pass of |frame| to the surface (when the settings resize
  // it) and adds the last ink trail to its damage; returns the root pass.
  AggregatedRenderPass* FitRootPass(AggregatedFrame& frame,
                                    const gfx::Size& surface_size,
                                    const gfx::Rect& ink_trail_damage);
  // Draws |frame|; returns when the draw started.
  base::TimeTicks DrawAggregatedFrame(AggregatedFrame& frame, const gfx::Size& surface_size);
  // Records the frame's presentation group and swaps it.
  void SwapFrame(const DrawAndSwapParams& params,
                 const AggregatedFrame& frame,
                 base::TimeTicks draw_start);
  // Ends a frame that is not swapped, as not presented.
  void SkipSwap(bool should_draw, bool size_matches, bool root_damage_empty);

  SharedBitmapManager* const bitmap_manager_;
  const RendererSettings settings_;
  const DebugRendererSettings* const debug_settings_;
  DisplayClient* client_ = nullptr;
  base::ObserverList<DisplayObserver> observers_;
  SurfaceManager* surface_manager_ = nullptr;
  const FrameSinkId frame_sink_id_;
  SurfaceId current_surface_id_;
  gfx::Size current_surface_size_;
  float device_scale_factor_ = 1.0f;
  gfx::DisplayColorSpaces display_color_spaces_;
  bool visible_ = false;
  bool swapped_since_resize_ = false;
  std::unique_ptr<DisplayCompositorMemoryAndTaskController> gpu_dependency_;
  std::unique_ptr<OutputSurface> output_surface_;
  std::unique_ptr<DisplayResourceProvider> resource_provider_;
  std::unique_ptr<SurfaceAggregator> aggregator_;
  std::unique_ptr<DisplayDamageTracker> damage_tracker_;
  std::unique_ptr<DisplaySchedulerBase> scheduler_;
  std::unique_ptr<FrameRateDecider> frame_rate_decider_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<OverlayProcessorInterface> overlay_processor_;
  std::unique_ptr<DirectRenderer> renderer_;
  SoftwareRenderer* software_renderer_ = nullptr;
  size_t max_render_pass_backing_bytes_ = ClientFrameBudget().max_render_pass_backing_bytes;
  std::vector<ui::LatencyInfo> stored_latency_info_;
  std::vector<gfx::Rect> quad_split_scratch_;
  base::circular_deque<PresentationGroupRecord> pending_presentation_group_;
  bool disable_swap_until_resize_ = true;
  base::OnceClosure no_pending_swaps_callback_;
  int64_t swapped_trace_id_ = 0;
  int64_t last_swap_ack_trace_id_ = 0;
  int64_t last_presented_trace_id_ = 0;
  int32_t pending_swaps_ = 0;
  uint64_t last_begin_frame_sequence_number_ = 0;
  float last_top_controls_visible_height_ = 0.0f;
  lamc::RollingTimeDeltaHistory draw_time_history_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_H_
