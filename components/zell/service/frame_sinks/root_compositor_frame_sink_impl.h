/*
 * Ties one window's frame submission, its display and the clock that paces it into a single
 * object. The static Create assembles the parts and hands them to the private constructor. Calls
 * then arrive from the window's compositor, the host and the display itself. The host's v-sync
 * parameters, the display's preferred interval and the throttling flag all bear on the interval at
 * which the begin-frame source runs, so that timing state is kept in members between calls.
 */
#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_ROOT_COMPOSITOR_FRAME_SINK_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_ROOT_COMPOSITOR_FRAME_SINK_IMPL_H_

#include <stdint.h>

#include <memory>
#include <optional>

#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "components/zell/service/display/display_client.h"
#include "components/zell/service/service_export.h"
#include "services/zell/privileged/wirram/compositing/begin_frame_observer.wirram.h"
#include "services/zell/privileged/wirram/compositing/display_private.wirram.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_manager.wirram.h"
#include "services/zell/privileged/wirram/compositing/vsync_parameter_observer.wirram.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"
#include "ui/gfx/wirram/hdr_metadata.wirram.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/frame_sinks/begin_frame_source.h"

namespace zell {

class CompositorFrameSinkSupport;
class Display;
class FrameSinkManagerImpl;
class HintSessionFactory;
class VSyncParameterListener;
class OutputSurfaceProvider;

// The frame sink of a top-level window: the window's compositor submits
// its frames here, and the sink owns the display that draws them. Serves
// the window's CompositorFrameSink, the host's DisplayPrivate and the
// display's DisplayClient callbacks, and owns the display's begin-frame
// source. Display compositor thread only.
class ZELL_SERVICE_EXPORT RootCompositorFrameSinkImpl : public wirram::CompositorFrameSink,
                                                        public wirram::DisplayPrivate,
                                                        public DisplayClient {
 public:
  // Builds the display in its fixed order; none when no output surface
  // could be made (the params and their endpoints are then dropped).
  static std::unique_ptr<RootCompositorFrameSinkImpl> Create(
      wirra::StructPtr<wirram::RootCompositorFrameSinkParams> params,
      FrameSinkManagerImpl* frame_sink_manager,
      OutputSurfaceProvider* output_surface_provider,
      uint32_t restart_id,
      bool draw_waits_for_all_surfaces,
      const DebugRendererSettings* debug_settings,
      HintSessionFactory* hint_session_factory);

  RootCompositorFrameSinkImpl(const RootCompositorFrameSinkImpl&) = delete;
  RootCompositorFrameSinkImpl& operator=(const RootCompositorFrameSinkImpl&) = delete;
  // Out of line because display_ and support_ are unique_ptrs to types only declared here; an
  // inline destructor would not compile against the incomplete types.
  ~RootCompositorFrameSinkImpl() override;

  // Picked when the sink is created and returned as the base type: an external controller's
  // source, a back-to-back, a GPU v-sync or a delay-based one. Code that downcasts has to know
  // which was picked.
  BeginFrameSource* begin_frame_source();
  // Invalidates the current surface id only for a surface of this sink that is at least as new.
  // With parent sequence number 2 current, evicting 1 changes nothing and evicting 2 clears it;
  // number 5 of another sink is ignored.
  void DidEvictSurface(const SurfaceId& surface_id);
  const SurfaceId& CurrentSurfaceId() const;
  base::ScopedClosureRunner GetCacheBackBufferCb();
  Display* display_for_testing() const { return display_.get(); }
  CompositorFrameSinkSupport* support_for_testing() const { return support_.get(); }

  // wirram::CompositorFrameSink:
  void SetNeedsBeginFrame(bool needs_begin_frame) override;
  void SetWantsAnimateOnlyBeginFrames() override;
  void SubmitCompositorFrame(const LocalSurfaceId& local_surface_id,
                             CompositorFrame frame,
                             const std::optional<HitTestRegionList>& hit_test_region_list,
                             uint64_t submit_time) override;
  void SubmitCompositorFrameSync(const LocalSurfaceId& local_surface_id,
                                 CompositorFrame frame,
                                 const std::optional<HitTestRegionList>& hit_test_region_list,
                                 uint64_t submit_time,
                                 SubmitCompositorFrameSyncCallback callback) override;
  void DidNotProduceFrame(const BeginFrameAck& ack) override;
  void DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion region,
                               const gpu::Mailbox& id) override;
  void DidDeleteSharedBitmap(const gpu::Mailbox& id) override;
  void InitializeCompositorFrameSinkType(wirram::CompositorFrameSinkType type) override;

  // wirram::DisplayPrivate:
  void SetDisplayVisible(bool visible) override;
  void DisableSwapUntilResize(DisableSwapUntilResizeCallback callback) override;
  void Resize(gfx::Size size) override;
  void SetDisplayColorMatrix(const gfx::Transform& color_matrix) override;
  void SetDisplayColorSpaces(const gfx::DisplayColorSpaces& display_color_spaces) override;
  void SetOutputIsSecure(bool secure) override {}
  // A timebase that moves by less than about 5 % of the display interval leaves the stored one in
  // place: at 16666 us a shift of 800 us is dropped and one of 900 us is stored.
  void SetDisplayVSyncParameters(base::TimeTicks timebase, base::TimeDelta interval) override;
  void ForceImmediateDrawAndSwapIfPossible() override;
  // Adding an observer sends nothing by itself; it hears the next change. Sinks paced by GPU
  // v-sync or by an external controller do not report the output surface's v-sync to it.
  void AddVSyncParameterObserver(
      wirra::PendingRemote<wirram::VSyncParameterObserver> observer) override;
  void SetDelegatedInkPointRenderer(
      wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> receiver) override;
  void SetStandaloneBeginFrameObserver(
      wirra::PendingRemote<wirram::BeginFrameObserver> observer) override;

  // DisplayClient:
  void DisplayOutputSurfaceLost() override;
  void DisplayWillDrawAndSwap(bool will_draw_and_swap,
                              AggregatedRenderPassList* render_passes) override;
  void DisplayDidDrawAndSwap() override {}
  void DisplayDidReceiveCALayerParams(const gfx::CALayerParams& ca_layer_params) override {}
  void DisplayDidCompleteSwapWithSize(const gfx::Size& pixel_size) override {}
  void DisplayAddChildWindowToBrowser(gpu::SurfaceHandle child_window) override;
  void SetWideColorEnabled(bool enabled) override {}
  // Zero withdraws the preference, and the display's own interval applies again.
  void SetPreferredFrameInterval(base::TimeDelta interval) override;
  base::TimeDelta GetPreferredFrameIntervalForFrameSinkId(
      const FrameSinkId& id,
      wirram::CompositorFrameSinkType* type) override;

  // The interval and timebase the sources see, for tests.
  base::TimeDelta display_frame_interval_for_testing() const { return display_frame_interval_; }
  base::TimeTicks last_vsync_timebase_for_testing() const { return last_vsync_timebase_; }

 private:
  class ForwardingBeginFrameObserver;

  RootCompositorFrameSinkImpl(
      FrameSinkManagerImpl* frame_sink_manager,
      const FrameSinkId& frame_sink_id,
      wirra::PendingAssociatedReceiver<wirram::CompositorFrameSink> frame_sink_receiver,
      wirra::PendingRemote<wirram::CompositorFrameSinkClient> frame_sink_client,
      wirra::PendingAssociatedReceiver<wirram::DisplayPrivate> display_receiver,
      wirra::Remote<wirram::DisplayClient> display_client,
      std::unique_ptr<SyntheticBeginFrameSource> synthetic_begin_frame_source,
      std::unique_ptr<ExternalBeginFrameSource> external_begin_frame_source,
      std::unique_ptr<Display> display,
      bool refresh_rate_switching,
      bool apply_simple_frame_rate_throttling);

  void UpdateVSyncParameters();

  // Not owned; the manager has to outlive the sink.
  FrameSinkManagerImpl* const frame_sink_manager_;
  wirra::Remote<wirram::CompositorFrameSinkClient> compositor_frame_sink_client_;
  wirra::AssociatedReceiver<wirram::CompositorFrameSink> compositor_frame_sink_receiver_;
  wirra::Remote<wirram::DisplayClient> display_client_;
  wirra::AssociatedReceiver<wirram::DisplayPrivate> display_private_receiver_;
  // Told the synthetic source's timebase and interval; null until an observer
  // is added.
  std::unique_ptr<VSyncParameterListener> vsync_listener_;
  std::unique_ptr<CompositorFrameSinkSupport> support_;
  std::unique_ptr<SyntheticBeginFrameSource> synthetic_begin_frame_source_;
  std::unique_ptr<ExternalBeginFrameSource> external_begin_frame_source_;
  // Members are destroyed in reverse order of declaration, so the display goes before the sources
  // and the support above it.
  std::unique_ptr<Display> display_;
  std::unique_ptr<ForwardingBeginFrameObserver> standalone_begin_frame_observer_;
  // Off under refresh-rate switching, where a preferred interval does not reach the begin-frame
  // source.
  bool use_fixed_frame_intervals_ = false;
  base::TimeTicks last_vsync_timebase_;
  // Starts at roughly 60 Hz. With an external controller the output surface's v-sync reports leave
  // it at this value.
  base::TimeDelta display_frame_interval_ = base::Microseconds(16666);
  // Zero, the initial value, means no preference.
  base::TimeDelta preferred_frame_interval_;
  // When set, a display faster than 33333 us per frame is paced at 33333 us: 16666 becomes 33333,
  // while 33334 stays as it is.
  const bool apply_simple_frame_rate_throttling_;
  // Last, so that it is destroyed first: weak pointers are already invalidated when the other
  // members go.
  base::WeakPtrFactory<RootCompositorFrameSinkImpl> weak_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_ROOT_COMPOSITOR_FRAME_SINK_IMPL_H_
