/*
 * Builds and runs the service side of one root display: its begin frame source, output surface,
 * scheduler and Display, tied to a frame sink support. Create picks the source and wires the
 * parts, and the constructor binds the pipes and registers the source. Frames from the client
 * first update the display's current surface and then go to the support, and a refused frame
 * closes the sink's pipe. V-sync reports and preferred intervals meet in UpdateVSyncParameters,
 * which sets the pace of the source. The parts hold raw pointers to one another, so the order of
 * construction and destruction matters.
 */
#include "components/zell/service/frame_sinks/root_compositor_frame_sink_impl.h"

#include <cmath>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/single_thread_task_runner.h"
#include "components/zell/service/display/display.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/display_scheduler.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/display_embedder/output_surface_provider.h"
#include "components/zell/service/display_embedder/vsync_parameter_listener.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/external_begin_frame_source_wirra.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/gpu_vsync_begin_frame_source.h"
#include "components/zell/service/hit_test/hit_test_aggregator.h"
#include "kelvar/core/kv_m44.h"
#include "zell_common/frame_sinks/delay_based_time_source.h"

namespace zell {

namespace {

// The display's own interval and half its rate: 16666 us gives 16666 and 33332 us.
std::vector<base::TimeDelta> SupportedIntervalsFor(base::TimeDelta interval) {
  return {interval, interval * 2};
}

// Copies by row and column, so the result does not depend on how either type lays out its
// elements; each value is narrowed to float.
KvM44 ToKvM44(const gfx::Transform& transform) {
  KvM44 matrix;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col)
      matrix.setRC(row, col, static_cast<float>(transform.rc(row, col)));
  }
  return matrix;
}

}  // namespace

// Sends every begin frame of the display's source to a host observer.
class RootCompositorFrameSinkImpl::ForwardingBeginFrameObserver : public BeginFrameObserverBase {
 public:
  ForwardingBeginFrameObserver(wirra::PendingRemote<wirram::BeginFrameObserver> observer,
                               BeginFrameSource* source)
      : remote_(std::move(observer)), source_(source) {
    // Unretained works here because remote_ is a member: once this object is destroyed, the
    // handler can no longer run.
    remote_.set_disconnect_handler(base::BindOnce(
        &ForwardingBeginFrameObserver::OnDisconnect, base::Unretained(this)));
    // Comes last because a source may deliver a missed frame from within AddObserver, and that
    // frame goes straight to remote_.
    source_->AddObserver(this);
  }
  ~ForwardingBeginFrameObserver() override {
    if (source_)
      source_->RemoveObserver(this);
  }

  void OnBeginFrameSourcePausedChanged(bool paused) override {}
  bool IsRoot() const override { return true; }

 private:
  bool OnBeginFrameDerivedImpl(const BeginFrameArgs& args) override {
    remote_->OnStandaloneBeginFrame(args);
    return true;
  }
  // Stops listening once the host end is gone. Clearing source_ keeps the destructor from removing
  // the observer a second time.
  void OnDisconnect() {
    if (source_)
      source_->RemoveObserver(this);
    source_ = nullptr;
  }

  wirra::Remote<wirram::BeginFrameObserver> remote_;
  BeginFrameSource* source_;
};

// static
std::unique_ptr<RootCompositorFrameSinkImpl> RootCompositorFrameSinkImpl::Create(
    wirra::StructPtr<wirram::RootCompositorFrameSinkParams> params,
    FrameSinkManagerImpl* frame_sink_manager,
    OutputSurfaceProvider* output_surface_provider,
    uint32_t restart_id,
    bool draw_waits_for_all_surfaces,
    const DebugRendererSettings* debug_settings,
    HintSessionFactory* hint_session_factory) {
  // Returns null without parameters or a provider, and below when no output surface can be made;
  // the caller must handle that.
  if (!params || !output_surface_provider)
    return nullptr;
  wirra::Remote<wirram::DisplayClient> display_client;
  if (params->display_client.is_valid())
    display_client.Bind(std::move(params->display_client));

  std::unique_ptr<DisplayCompositorMemoryAndTaskController> gpu_dependency =
      output_surface_provider->CreateGpuDependency(params->gpu_compositing, params->widget);
  std::unique_ptr<OutputSurface> output_surface = output_surface_provider->CreateOutputSurface(
      params->widget, params->gpu_compositing,
      display_client.is_bound() ? display_client.get() : nullptr, gpu_dependency.get(),
      params->renderer_settings, debug_settings);
  if (!output_surface)
    return nullptr;
  output_surface->SetNeedsSwapSizeNotifications(params->send_swap_size_notifications);

  scoped_refptr<base::SingleThreadTaskRunner> task_runner =
      base::SingleThreadTaskRunner::GetCurrentDefault();
  // Exactly one of these two is set below. An external controller wins over an unlimited frame
  // rate, which wins over the GPU's v-sync; a timer-driven source is the fallback.
  std::unique_ptr<SyntheticBeginFrameSource> synthetic_source;
  std::unique_ptr<ExternalBeginFrameSource> external_source;
  // A typed pointer kept beside the owning one, because the controller's source needs the display,
  // which does not exist yet.
  ExternalBeginFrameSourceWirra* external_controller_source = nullptr;
  bool gpu_vsync_source = false;
  if (params->external_begin_frame_controller.is_valid()) {
    auto source = std::make_unique<ExternalBeginFrameSourceWirra>(
        frame_sink_manager, std::move(params->external_begin_frame_controller), restart_id);
    external_controller_source = source.get();
    external_source = std::move(source);
  } else if (params->disable_frame_rate_limit) {
    synthetic_source = std::make_unique<BackToBackBeginFrameSource>(
        std::make_unique<DelayBasedTimeSource>(task_runner.get()));
  } else if (output_surface->capabilities().gpu_vsync_capable) {
    external_source = std::make_unique<GpuVSyncBeginFrameSource>(restart_id, output_surface.get());
    gpu_vsync_source = true;
  } else {
    synthetic_source = std::make_unique<DelayBasedBeginFrameSource>(
        std::make_unique<DelayBasedTimeSource>(task_runner.get()), restart_id);
  }
  // Taken before ownership moves into the root sink. The pointer stays valid because moving a
  // unique_ptr does not move the object it owns.
  BeginFrameSource* source = synthetic_source ? static_cast<BeginFrameSource*>(synthetic_source.get())
                                              : external_source.get();
  // Only a GPU v-sync display that presents through DirectComposition may
  // switch its refresh rate.
  const bool refresh_rate_switching = gpu_vsync_source &&
                                      output_surface->capabilities().dcomp_layers_capable &&
                                      params->set_present_duration_allowed;

  // The scheduler and the overlay processor read the output surface, so both are made before it is
  // moved into the display.
  auto scheduler = std::make_unique<DisplayScheduler>(
      source, task_runner, output_surface->capabilities().pending_swap_params,
      hint_session_factory, draw_waits_for_all_surfaces);
  std::unique_ptr<OverlayProcessorInterface> overlay_processor =
      OverlayProcessorInterface::CreateOverlayProcessor(
          output_surface.get(), output_surface->GetSurfaceHandle(),
          output_surface->capabilities(), gpu_dependency.get(),
          gpu_dependency ? gpu_dependency->shared_image_interface() : nullptr,
          params->renderer_settings, debug_settings);
  // The display keeps the GPU dependency beyond the output surface made
  // over it.
  auto display = std::make_unique<Display>(
      frame_sink_manager->shared_bitmap_manager(), params->renderer_settings, debug_settings,
      params->frame_sink_id, std::move(gpu_dependency), std::move(output_surface),
      std::move(overlay_processor), std::move(scheduler), task_runner);
  display->SetMaxRenderPassBackingBytes(frame_sink_manager->budget().max_render_pass_backing_bytes);
  if (external_controller_source)
    external_controller_source->SetDisplay(display.get());

  std::unique_ptr<RootCompositorFrameSinkImpl> root_sink(new RootCompositorFrameSinkImpl(
      frame_sink_manager, params->frame_sink_id, std::move(params->compositor_frame_sink),
      std::move(params->compositor_frame_sink_client), std::move(params->display_private),
      std::move(display_client), std::move(synthetic_source), std::move(external_source),
      std::move(display), refresh_rate_switching,
      params->renderer_settings.apply_simple_frame_rate_throttling));

  // With an external controller no callback is installed, so v-sync reports of the output surface
  // do not reach this sink. The local synthetic_source has been moved from by now, hence the check
  // of the member. The weak pointer turns a report that arrives after the sink is gone into a
  // no-op.
  if (gpu_vsync_source || root_sink->synthetic_begin_frame_source_) {
    root_sink->display_->output_surface()->SetUpdateVSyncParametersCallback(base::BindRepeating(
        &RootCompositorFrameSinkImpl::SetDisplayVSyncParameters,
        root_sink->weak_factory_.GetWeakPtr()));
  }
  return root_sink;
}

RootCompositorFrameSinkImpl::RootCompositorFrameSinkImpl(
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
    bool apply_simple_frame_rate_throttling)
    : frame_sink_manager_(frame_sink_manager),
      compositor_frame_sink_receiver_(this),
      display_client_(std::move(display_client)),
      display_private_receiver_(this),
      synthetic_begin_frame_source_(std::move(synthetic_begin_frame_source)),
      external_begin_frame_source_(std::move(external_begin_frame_source)),
      display_(std::move(display)),
      apply_simple_frame_rate_throttling_(apply_simple_frame_rate_throttling) {
  if (frame_sink_client.is_valid())
    compositor_frame_sink_client_.Bind(std::move(frame_sink_client));
  if (frame_sink_receiver.is_valid())
    compositor_frame_sink_receiver_.Bind(std::move(frame_sink_receiver));
  if (display_receiver.is_valid())
    display_private_receiver_.Bind(std::move(display_receiver));

  // The support gets a null client when no client pipe was passed, so
  // compositor_frame_sink_client_ must be bound before this point.
  support_ = std::make_unique<CompositorFrameSinkSupport>(
      compositor_frame_sink_client_.is_bound() ? compositor_frame_sink_client_.get() : nullptr,
      frame_sink_manager_, frame_sink_id, /*is_root=*/true);
  // Registered under the root's frame sink id, which is how the manager ties this source to the
  // sink. The destructor has to undo it while the source still exists.
  frame_sink_manager_->RegisterBeginFrameSource(begin_frame_source(), support_->frame_sink_id());
  display_->Initialize(this, frame_sink_manager_->surface_manager(),
                       /*enable_shared_images_from_the_gpu=*/true, refresh_rate_switching);
  support_->SetUpHitTest(display_.get());
  // Without refresh rate switching the display is offered just its own interval and twice that.
  // The flag makes later v-sync reports refresh this pair and lets a preferred interval set the
  // pace in UpdateVSyncParameters.
  if (!refresh_rate_switching) {
    display_->SetSupportedFrameIntervals(SupportedIntervalsFor(display_frame_interval_));
    use_fixed_frame_intervals_ = true;
  }
}

// The source is unregistered while begin_frame_source() can still return it. The standalone
// observer removes itself from the source as it is destroyed, and the display's scheduler holds a
// raw pointer to the source, so both go before the sources. The display calls back into this
// object, and those callbacks use support_, which therefore goes after it.
RootCompositorFrameSinkImpl::~RootCompositorFrameSinkImpl() {
  frame_sink_manager_->UnregisterBeginFrameSource(begin_frame_source());
  standalone_begin_frame_observer_.reset();
  display_.reset();
  external_begin_frame_source_.reset();
  synthetic_begin_frame_source_.reset();
  support_.reset();
}

// Create sets only one of the two sources, so the order of the checks does not choose between live
// ones.
BeginFrameSource* RootCompositorFrameSinkImpl::begin_frame_source() {
  if (external_begin_frame_source_)
    return external_begin_frame_source_.get();
  return synthetic_begin_frame_source_.get();
}

// Invalidates the display's current surface when it is the evicted one or has an older parent
// sequence number. With a current number of 5, evicting 5 or 6 invalidates it and evicting 4 does
// not.
void RootCompositorFrameSinkImpl::DidEvictSurface(const SurfaceId& surface_id) {
  // Only this sink's surfaces invalidate its display's root surface: an id
  // of another frame sink does not, whatever its sequence number.
  const SurfaceId& current = display_->CurrentSurfaceId();
  if (current.is_valid() && surface_id.frame_sink_id() == current.frame_sink_id() &&
      surface_id.local_surface_id().parent_sequence_number() >=
          current.local_surface_id().parent_sequence_number()) {
    display_->InvalidateCurrentSurfaceId();
  }
}

const SurfaceId& RootCompositorFrameSinkImpl::CurrentSurfaceId() const {
  return display_->CurrentSurfaceId();
}

base::ScopedClosureRunner RootCompositorFrameSinkImpl::GetCacheBackBufferCb() {
  return display_->GetCacheBackBufferCb();
}

void RootCompositorFrameSinkImpl::SetNeedsBeginFrame(bool needs_begin_frame) {
  support_->SetNeedsBeginFrame(needs_begin_frame);
}

void RootCompositorFrameSinkImpl::SetWantsAnimateOnlyBeginFrames() {
  support_->SetWantsAnimateOnlyBeginFrames();
}

void RootCompositorFrameSinkImpl::SubmitCompositorFrame(
    const LocalSurfaceId& local_surface_id,
    CompositorFrame frame,
    const std::optional<HitTestRegionList>& hit_test_region_list,
    uint64_t submit_time) {
  // A frame for a surface other than the last activated one switches the display to that surface
  // before it is submitted. An evicted id is left out, so a late frame cannot bring an evicted
  // surface back as the display's root.
  if (support_->last_activated_surface_id().local_surface_id() != local_surface_id &&
      !support_->IsEvicted(local_surface_id)) {
    // The scale factor and the size are read here because the frame is moved into the support
    // below.
    display_->SetLocalSurfaceId(local_surface_id, frame.device_scale_factor());
    if (display_->output_surface()->capabilities().supports_override_platform_size &&
        !frame.render_pass_list.empty()) {
      // The last pass in the list is the root pass, and its output rectangle gives the display's
      // size. An empty list has no last element, hence the check above.
      display_->Resize(frame.render_pass_list.back()->output_rect.size());
    }
  }
  const SubmitResult result = support_->MaybeSubmitCompositorFrame(
      local_surface_id, std::move(frame), hit_test_region_list, submit_time,
      CompositorFrameSinkSupport::ReplyCallback());
  if (result == SubmitResult::kAccepted)
    return;
  const char* reason = CompositorFrameSinkSupport::GetSubmitResultAsString(result);
  // Closes the pipe with the numeric result as the reason code, so the client can tell why it was
  // refused. GetSubmitResultAsString may yield null, which becomes an empty text.
  compositor_frame_sink_receiver_.ResetWithReason(static_cast<uint32_t>(result),
                                                  reason ? reason : "");
}

void RootCompositorFrameSinkImpl::SubmitCompositorFrameSync(
    const LocalSurfaceId& local_surface_id,
    CompositorFrame frame,
    const std::optional<HitTestRegionList>& hit_test_region_list,
    uint64_t submit_time,
    SubmitCompositorFrameSyncCallback callback) {
  // Not supported on a root sink: everything is dropped, with no reply.
}

void RootCompositorFrameSinkImpl::DidNotProduceFrame(const BeginFrameAck& ack) {
  support_->DidNotProduceFrame(ack);
}

void RootCompositorFrameSinkImpl::DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion region,
                                                          const gpu::Mailbox& id) {
  // A bitmap the support does not take closes the sink's pipe, here without a reason code.
  if (!support_->DidAllocateSharedBitmap(std::move(region), id))
    compositor_frame_sink_receiver_.reset();
}

void RootCompositorFrameSinkImpl::DidDeleteSharedBitmap(const gpu::Mailbox& id) {
  support_->DidDeleteSharedBitmap(id);
}

void RootCompositorFrameSinkImpl::InitializeCompositorFrameSinkType(
    wirram::CompositorFrameSinkType type) {
  support_->InitializeCompositorFrameSinkType(type);
}

void RootCompositorFrameSinkImpl::SetDisplayVisible(bool visible) {
  display_->SetVisible(visible);
}

void RootCompositorFrameSinkImpl::DisableSwapUntilResize(DisableSwapUntilResizeCallback callback) {
  display_->DisableSwapUntilResize(std::move(callback));
}

// Ignored where the platform size can be overridden: there SubmitCompositorFrame takes the size
// from the root pass, and a second source of sizes would compete with it.
void RootCompositorFrameSinkImpl::Resize(gfx::Size size) {
  if (display_->output_surface()->capabilities().supports_override_platform_size)
    return;
  display_->Resize(size);
}

void RootCompositorFrameSinkImpl::SetDisplayColorMatrix(const gfx::Transform& color_matrix) {
  display_->SetColorMatrix(ToKvM44(color_matrix));
}

void RootCompositorFrameSinkImpl::SetDisplayColorSpaces(
    const gfx::DisplayColorSpaces& display_color_spaces) {
  display_->SetDisplayColorSpaces(display_color_spaces);
}

// Takes a v-sync report from the output surface. Without fixed intervals both values are adopted
// as they come; otherwise the timebase is replaced only when its phase has really moved.
void RootCompositorFrameSinkImpl::SetDisplayVSyncParameters(base::TimeTicks timebase,
                                                            base::TimeDelta interval) {
  if (!use_fixed_frame_intervals_) {
    last_vsync_timebase_ = timebase;
    display_frame_interval_ = interval;
  } else {
    // The supported pair is sent again only when the interval changes, not with each report.
    if (interval != display_frame_interval_) {
      display_->SetSupportedFrameIntervals(SupportedIntervalsFor(interval));
      display_frame_interval_ = interval;
    }
    // With a preferred interval, a new timebase could move the slower grid by one v-sync: at 33332
    // us on a 16666 us display, frames would jump to the other half of the v-syncs. Comparing
    // phases modulo the display's interval ignores such whole steps. The interval must be positive
    // because it is used as a divisor.
    if (!preferred_frame_interval_.is_zero() && display_frame_interval_.is_positive()) {
      const base::TimeTicks zero;
      // Snapping time zero to each timebase's grid gives its phase, a value from zero up to just
      // below one interval.
      const base::TimeTicks new_phase = zero.SnappedToNextTick(timebase, display_frame_interval_);
      const base::TimeTicks old_phase =
          zero.SnappedToNextTick(last_vsync_timebase_, display_frame_interval_);
      const base::TimeDelta d = (new_phase - old_phase).magnitude();
      const base::TimeDelta r = d % display_frame_interval_;
      // The distance is taken around the circle. With 16666 us, phases 100 and 16600 differ by
      // 16500 but lie only 166 us apart.
      const base::TimeDelta e = std::min(r, display_frame_interval_ - r);
      const int64_t threshold = static_cast<int64_t>(
          static_cast<float>(display_frame_interval_.InMicroseconds()) * 0.05f);
      // At 16666 us the threshold is 833 us, 5 percent with the fraction cut off. Smaller drift
      // keeps the old timebase, so the grid does not jitter with each report.
      if (e.InMicroseconds() > threshold)
        last_vsync_timebase_ = timebase;
    } else {
      // With no preferred interval, frames follow the display's own grid, and each new timebase is
      // taken as it is.
      last_vsync_timebase_ = timebase;
    }
  }
  UpdateVSyncParameters();
}

// Works out the pace from the stored state and hands it to the source. Both v-sync reports and
// changes of the preferred interval end here, so the members must be updated before the call.
void RootCompositorFrameSinkImpl::UpdateVSyncParameters() {
  // Zero means that there is no preference. A preference counts only with fixed intervals;
  // otherwise the display's own interval is used.
  base::TimeDelta interval = use_fixed_frame_intervals_ && !preferred_frame_interval_.is_zero()
                                 ? preferred_frame_interval_
                                 : display_frame_interval_;
  base::TimeTicks timebase = last_vsync_timebase_;
  // Throttling overrides the preference as well. Every display interval up to 33333 us becomes
  // 33333 us, so a 16666 us display runs at about 30 frames a second, while one of 40000 us keeps
  // its pace. The zero timebase puts all throttled displays on the same grid, whatever their own
  // phase.
  if (apply_simple_frame_rate_throttling_ && display_frame_interval_ < base::Microseconds(33334)) {
    interval = base::Microseconds(33333);
    timebase = base::TimeTicks();
  }
  // The listener hears the values the source really runs on, after throttling and preference, and
  // only when the source is synthetic.
  if (synthetic_begin_frame_source_) {
    synthetic_begin_frame_source_->OnTimebaseAndIntervalChanged(timebase, interval);
    if (vsync_listener_)
      vsync_listener_->OnVSyncParametersUpdated(timebase, interval);
  }
  // An external source gets the interval alone, since its frame times come from outside.
  if (external_begin_frame_source_)
    external_begin_frame_source_->SetPreferredInterval(interval);
}

void RootCompositorFrameSinkImpl::ForceImmediateDrawAndSwapIfPossible() {
  display_->ForceImmediateDrawAndSwapIfPossible();
}

// Replaces any earlier observer. The new one is first told the parameters at the next update, not
// when it is added.
void RootCompositorFrameSinkImpl::AddVSyncParameterObserver(
    wirra::PendingRemote<wirram::VSyncParameterObserver> observer) {
  vsync_listener_ = std::make_unique<VSyncParameterListener>(std::move(observer));
}

void RootCompositorFrameSinkImpl::SetDelegatedInkPointRenderer(
    wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> receiver) {
  display_->InitDelegatedInkPointRendererReceiver(std::move(receiver));
}

void RootCompositorFrameSinkImpl::SetStandaloneBeginFrameObserver(
    wirra::PendingRemote<wirram::BeginFrameObserver> observer) {
  // The old observer is destroyed first, so it has left the source before the new one joins and
  // frames never go to both.
  standalone_begin_frame_observer_.reset();
  standalone_begin_frame_observer_ =
      std::make_unique<ForwardingBeginFrameObserver>(std::move(observer), begin_frame_source());
}

// Closes both incoming pipes, which the client sees as a disconnect. This object and its display
// stay alive until their owner destroys them.
void RootCompositorFrameSinkImpl::DisplayOutputSurfaceLost() {
  compositor_frame_sink_receiver_.reset();
  display_private_receiver_.reset();
}

// Gathers the hit-test data for the surface about to be drawn, so that it matches what the display
// shows. The support may have no aggregator, in which case nothing happens.
void RootCompositorFrameSinkImpl::DisplayWillDrawAndSwap(bool will_draw_and_swap,
                                                         AggregatedRenderPassList* render_passes) {
  if (HitTestAggregator* aggregator = support_->GetHitTestAggregator())
    aggregator->Aggregate(display_->CurrentSurfaceId());
}

void RootCompositorFrameSinkImpl::DisplayAddChildWindowToBrowser(gpu::SurfaceHandle child_window) {
  if (display_client_.is_bound())
    display_client_->AddChildWindowToBrowser(child_window);
}

// A zero interval clears the preference. The pace is updated at once rather than at the next
// v-sync report.
void RootCompositorFrameSinkImpl::SetPreferredFrameInterval(base::TimeDelta interval) {
  preferred_frame_interval_ = interval;
  UpdateVSyncParameters();
}

base::TimeDelta RootCompositorFrameSinkImpl::GetPreferredFrameIntervalForFrameSinkId(
    const FrameSinkId& id,
    wirram::CompositorFrameSinkType* type) {
  return frame_sink_manager_->GetPreferredFrameIntervalForFrameSinkId(id, type);
}

}  // namespace zell
