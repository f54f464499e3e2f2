/*
 * Turns a tree of submitted surfaces into one frame on an output surface and follows that frame
 * until it is presented. DrawAndSwap aggregates the current root surface, fits the result to the
 * display size, draws it and then either swaps it or takes the skip path, which undoes the
 * bookkeeping. A swap queues a PresentationGroupRecord and raises pending_swaps_; acknowledgements
 * later fill in the oldest unswapped record, and presentation feedback removes the front one. A
 * lost context ends both at once. Initialize has to run before sizing, surface changes or drawing,
 * because it creates the renderer, aggregator and damage tracker they use.
 */
#include "components/zell/service/display/display.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/metrics/histogram.h"
#include "base/metrics/histogram_macros.h"
#include "base/numerics/clamped_math.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/string_number_conversions.h"
#include "base/timer/elapsed_timer.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/debugger/zell_debugger.h"
#include "components/zell/service/display/aggregated_frame.h"
#include "components/zell/service/display/damage_frame_annotator.h"
#include "components/zell/service/display/delegated_ink_point_renderer_base.h"
#include "components/zell/service/display/direct_renderer.h"
#include "components/zell/service/display/display_damage_tracker.h"
#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/display_resource_provider_null.h"
#include "components/zell/service/display/display_resource_provider_software.h"
#include "components/zell/service/display/kelvar_output_surface.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/null_renderer.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/display/overdraw_removal.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/display/software_renderer.h"
#include "components/zell/service/display/surface_aggregator.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "gfx/geometry/rect_conversions.h"
#include "gfx/geometry/size_conversions.h"
#include "gfx/overlay_transform_utils.h"
#include "gpu/swap_buffers_complete_params.h"
#include "lamc/base/math_util.h"
#include "zell_common/features.h"

namespace zell {

namespace {

// Atomic, so that displays constructed on different threads still get distinct numbers for their
// trace ids.
std::atomic<int32_t> g_display_count{0};

constexpr base::TimeDelta kDrawToSwapMin = base::Microseconds(5);
constexpr base::TimeDelta kDrawToSwapMax = base::Milliseconds(50);
constexpr int kDrawToSwapBuckets = 50;
// Feedback stamped by the hardware clock or vsync may lie this far ahead of the current time and
// still be accepted; see DidReceivePresentationFeedback.
constexpr base::TimeDelta kAllowedDeltaFromFuture = base::Milliseconds(16);

// Time histograms of microsecond granularity.
void RecordSwapTime(const char* name, base::TimeDelta sample) {
  // The histogram is looked up on each call because the name varies between callers, whereas the
  // UMA macros cache one histogram per call site and need a constant name. Samples go in as whole
  // microseconds, from 5 to 50000 over 50 buckets, and saturated_cast pins a huge duration to the
  // int limits instead of letting it wrap.
  base::Histogram::FactoryGet(name, static_cast<int>(kDrawToSwapMin.InMicroseconds()),
                              static_cast<int>(kDrawToSwapMax.InMicroseconds()),
                              kDrawToSwapBuckets, base::HistogramBase::kUmaTargetedHistogramFlag)
      ->Add(base::saturated_cast<int>(sample.InMicroseconds()));
}

// Maps a rect of the given size through the transform and keeps the size of the result, so a
// quarter turn swaps the sides: 1080x1920 becomes 1920x1080. Rounding goes inward, so a fractional
// edge cannot make the display larger than what was mapped.
gfx::Size DisplaySizeForTransform(const gfx::Size& size, gfx::OverlayTransform transform) {
  return gfx::ToEnclosedRect(gfx::OverlayTransformToTransform(transform, gfx::SizeF(size))
                                 .MapRect(gfx::RectF(gfx::SizeF(size))))
      .size();
}

}  // namespace

Display::PresentationGroupRecord::PresentationGroupRecord() = default;
// Records are moved into the pending queue, not copied, since each one owns its presentation
// helpers through unique_ptr.
Display::PresentationGroupRecord::PresentationGroupRecord(PresentationGroupRecord&&) = default;
Display::PresentationGroupRecord& Display::PresentationGroupRecord::operator=(
    PresentationGroupRecord&&) = default;
Display::PresentationGroupRecord::~PresentationGroupRecord() = default;

void Display::PresentationGroupRecord::set_draw_data(
    base::TimeTicks frame_time,
    base::TimeTicks draw_start_timestamp,
    base::flat_set<base::PlatformThreadId> thread_ids) {
  frame_time_ = frame_time;
  draw_start_timestamp_ = draw_start_timestamp;
  thread_ids_ = std::move(thread_ids);
}

void Display::PresentationGroupRecord::AddPresentationHelper(
    std::unique_ptr<Surface::PresentationHelper> helper) {
  presentation_helpers_.push_back(std::move(helper));
}

// Stores the timings first, because OnPresent passes them to the helpers even when no latency is
// reported. Latency runs from the frame time to the start of the swap: a frame time of 100 ms and
// a swap start of 112 ms report 12 ms. Without a swap start, or with an infinite frame time, there
// is nothing to measure.
void Display::PresentationGroupRecord::OnSwap(const gfx::SwapTimings& timings,
                                              DisplaySchedulerBase* scheduler) {
  swap_timings_ = timings;
  if (swap_timings_.swap_start.is_null() || frame_time_.is_inf())
    return;
  const base::TimeDelta latency = swap_timings_.swap_start - frame_time_;
  // Clocks that disagree could place the swap before the frame time; such a value is logged and
  // kept away from the scheduler.
  if (latency.is_negative()) {
    LOG(ERROR) << "Frame latency is negative: " << latency.InMillisecondsF() << " ms";
    return;
  }
  // The thread ids are moved out here, so they can be reported once per record.
  if (scheduler)
    scheduler->ReportFrameTime(latency, std::move(thread_ids_));
}

void Display::PresentationGroupRecord::OnPresent(const gfx::PresentationFeedback& feedback) {
  for (auto& helper : presentation_helpers_)
    helper->DidPresent(draw_start_timestamp_, swap_timings_, feedback);
}

// Takes ownership of the output surface, overlay processor, scheduler and GPU dependency, while
// the bitmap manager and debug settings stay raw pointers that must outlive their use here. The
// scheduler may be null, which is why it is checked before each use. Renderer, aggregator and
// damage tracker do not exist until Initialize.
Display::Display(SharedBitmapManager* bitmap_manager,
                 const RendererSettings& settings,
                 const DebugRendererSettings* debug_settings,
                 const FrameSinkId& frame_sink_id,
                 std::unique_ptr<DisplayCompositorMemoryAndTaskController> gpu_dependency,
                 std::unique_ptr<OutputSurface> output_surface,
                 std::unique_ptr<OverlayProcessorInterface> overlay_processor,
                 std::unique_ptr<DisplaySchedulerBase> scheduler,
                 scoped_refptr<base::SingleThreadTaskRunner> current_task_runner)
    : bitmap_manager_(bitmap_manager),
      settings_(settings),
      debug_settings_(debug_settings),
      frame_sink_id_(frame_sink_id),
      gpu_dependency_(std::move(gpu_dependency)),
      output_surface_(std::move(output_surface)),
      scheduler_(std::move(scheduler)),
      task_runner_(std::move(current_task_runner)),
      overlay_processor_(std::move(overlay_processor)),
      draw_time_history_(100) {
  const int64_t display_number = g_display_count.fetch_add(1) + 1;
  // The display number sits above the low 16 bits, which count frames. The first display starts at
  // 65536 and gives its first frame 65537; the second starts at 131072. All three counters start
  // equal, so the swap, its acknowledgement and its presentation can arrive at the same id
  // independently.
  swapped_trace_id_ = display_number << 16;
  last_swap_ack_trace_id_ = swapped_trace_id_;
  last_presented_trace_id_ = swapped_trace_id_;
  if (scheduler_)
    scheduler_->SetClient(this);
}

// Teardown runs in a fixed order: outside parties are told first, while the members still exist,
// then the objects go before whatever they hold raw pointers to.
Display::~Display() {
  // Undoes DisableGPUAccessByDefault before the renderer and provider are torn down.
  if (resource_provider_)
    resource_provider_->SetAllowAccessToGPUThread(true);
  // Whoever waits for the pending swaps is released now, as no acknowledgement will reach this
  // object any more.
  if (no_pending_swaps_callback_)
    std::move(no_pending_swaps_callback_).Run();
  for (DisplayObserver& observer : observers_)
    observer.OnDisplayDestroyed();
  observers_.Clear();
  pending_presentation_group_.clear();
  if (KelvarOutputSurface* kelvar_output_surface =
          output_surface_ ? output_surface_->AsKelvarOutputSurface() : nullptr) {
    kelvar_output_surface->RemoveContextLostObserver(this);
  }
  // Detaches the scheduler while the rest is still alive, so that it has no client to call during
  // the teardown below.
  if (scheduler_)
    scheduler_->SetClient(nullptr);
  if (damage_tracker_)
    damage_tracker_->RunDrawCallbacks();
  // The renderer goes before the provider and the output surface it uses.
  renderer_.reset();
  // This is a plain alias of the object renderer_ owned, so it dangles from the reset above until
  // it is cleared.
  software_renderer_ = nullptr;
  overlay_processor_.reset();
  frame_rate_decider_.reset();
  // The scheduler was handed the damage tracker, the tracker was handed the aggregator, and the
  // aggregator was handed the resource provider, all as raw pointers. Resetting them in that order
  // means no pointer outlives its target.
  scheduler_.reset();
  damage_tracker_.reset();
  aggregator_.reset();
  resource_provider_.reset();
  output_surface_.reset();
  gpu_dependency_.reset();
}

// Must be called once the constructor is done and before Resize, SetLocalSurfaceId or DrawAndSwap,
// which use the damage tracker without a null check. The output surface is dereferenced
// throughout, so it has to be non-null here although the constructor accepts null.
void Display::Initialize(DisplayClient* client,
                         SurfaceManager* surface_manager,
                         bool enable_shared_images_from_the_gpu,
                         bool refresh_rate_switching) {
  client_ = client;
  surface_manager_ = surface_manager;
  output_surface_->BindToClient(this);
  if (output_surface_->software_device())
    output_surface_->software_device()->BindToClient(this);
  frame_rate_decider_ = std::make_unique<FrameRateDecider>(
      surface_manager_, this, refresh_rate_switching,
      output_surface_->capabilities().dcomp_layers_capable &&
          features::ShouldUseSetPresentDuration());
  // Creates the aggregator, whose raw pointer the damage tracker receives next; swapping these two
  // steps would hand the tracker null.
  InitializeRenderer();
  damage_tracker_ = std::make_unique<DisplayDamageTracker>(surface_manager_, aggregator_.get());
  if (scheduler_)
    scheduler_->SetDamageTracker(damage_tracker_.get());
  if (KelvarOutputSurface* kelvar_output_surface = output_surface_->AsKelvarOutputSurface())
    kelvar_output_surface->AddContextLostObserver(this);
}

// Picks a matching pair of resource provider and renderer from the type of the output surface,
// then builds an aggregator configured from the surface's capabilities. The pair is built in
// locals first, so the members change together. State set earlier through setters, such as
// visibility, color spaces and the backing byte limit, is applied again to the new objects.
void Display::InitializeRenderer() {
  const OutputSurface::Capabilities& capabilities = output_surface_->capabilities();
  std::unique_ptr<DisplayResourceProvider> provider;
  std::unique_ptr<DirectRenderer> renderer;
  software_renderer_ = nullptr;
  // The type of output surface is tested before draw_skipped, so a Kelvar surface gets a
  // KelvarRenderer even when its capabilities say that drawing is skipped.
  if (KelvarOutputSurface* kelvar_output_surface = output_surface_->AsKelvarOutputSurface()) {
    auto kelvar_provider = std::make_unique<DisplayResourceProviderKelvar>();
    renderer = std::make_unique<KelvarRenderer>(&settings_, debug_settings_, output_surface_.get(),
                                                kelvar_provider.get(), overlay_processor_.get(),
                                                kelvar_output_surface);
    provider = std::move(kelvar_provider);
  } else if (capabilities.draw_skipped) {
    auto null_provider = std::make_unique<DisplayResourceProviderNull>();
    renderer = std::make_unique<NullRenderer>(&settings_, debug_settings_, output_surface_.get(),
                                              null_provider.get(), overlay_processor_.get());
    provider = std::move(null_provider);
  } else {
    auto software_provider = std::make_unique<DisplayResourceProviderSoftware>(bitmap_manager_);
    auto software_renderer = std::make_unique<SoftwareRenderer>(
        &settings_, debug_settings_, output_surface_.get(), software_provider.get(),
        overlay_processor_.get());
    // The limit may have been set before there was a software renderer to receive it, so the
    // stored value is passed on here.
    software_renderer->SetMaxRenderPassBackingBytes(max_render_pass_backing_bytes_);
    software_renderer_ = software_renderer.get();
    renderer = std::move(software_renderer);
    provider = std::move(software_provider);
  }
  // The old renderer goes first: it uses the old provider.
  aggregator_.reset();
  renderer_ = std::move(renderer);
  resource_provider_ = std::move(provider);
  renderer_->Initialize();
  renderer_->SetVisible(visible_);

  // Aggregation can be limited to damaged surfaces when the renderer swaps partially, the output
  // swaps nothing but the damage, and no overlays are supported. If one of the three fails,
  // undamaged surfaces are aggregated as well.
  const bool damaged_surfaces_only = renderer_->use_partial_swap() &&
                                     capabilities.swap_damage_only &&
                                     !overlay_processor_->IsOverlaySupported();
  SurfaceAggregator::ExtraPassForReadbackOption readback =
      SurfaceAggregator::ExtraPassForReadbackOption::kNone;
  if (capabilities.needs_extra_readback_pass) {
    readback = base::FeatureList::IsEnabled(features::kWebViewVulkanIntermediateBuffer)
                   ? SurfaceAggregator::ExtraPassForReadbackOption::kAddedForTests
                   : SurfaceAggregator::ExtraPassForReadbackOption::kAdded;
  }
  aggregator_ = std::make_unique<SurfaceAggregator>(
      surface_manager_, resource_provider_.get(), damaged_surfaces_only,
      overlay_processor_->NeedsSurfaceDamageRectList(), readback);
  aggregator_->SetDisplayColorSpaces(display_color_spaces_);
  aggregator_->SetMaxRenderTargetSize(capabilities.max_render_target_size);
  // With drawing skipped no copy request could be fulfilled, so the aggregator is told not to
  // claim them.
  aggregator_->set_claim_copy_requests(!capabilities.draw_skipped);
}

void Display::AddObserver(DisplayObserver* observer) {
  observers_.AddObserver(observer);
}

void Display::RemoveObserver(DisplayObserver* observer) {
  observers_.RemoveObserver(observer);
}

// Makes the given surface of this display's frame sink the root. A change of scale factor alone
// also counts as a new root, since DrawFrame and the overdraw removal depend on the scale;
// repeating both values does nothing.
void Display::SetLocalSurfaceId(const LocalSurfaceId& id, float device_scale_factor) {
  if (current_surface_id_.local_surface_id() == id && device_scale_factor_ == device_scale_factor)
    return;
  TRACE_EVENT0("zell", "Display::SetSurfaceId");
  current_surface_id_ = SurfaceId(frame_sink_id_, id);
  device_scale_factor_ = device_scale_factor;
  damage_tracker_->SetNewRootSurface(current_surface_id_);
}

// Kept as well as forwarded, so that InitializeRenderer can hand it to a software renderer created
// later.
void Display::SetMaxRenderPassBackingBytes(size_t bytes) {
  max_render_pass_backing_bytes_ = bytes;
  if (software_renderer_)
    software_renderer_->SetMaxRenderPassBackingBytes(bytes);
}

// May run before Initialize: the value is stored and InitializeRenderer passes it to the renderer.
void Display::SetVisible(bool visible) {
  TRACE_EVENT1("zell", "Display::SetVisible", "visible", visible);
  if (renderer_)
    renderer_->SetVisible(visible);
  if (scheduler_)
    scheduler_->SetVisible(visible);
  visible_ = visible;
  // Hiding marks the whole root surface as damaged, so that the next aggregated frame repaints
  // everything rather than relying on what was on screen before.
  if (!visible && current_surface_id_.is_valid() && aggregator_)
    aggregator_->SetFullDamageForSurface(current_surface_id_);
}

void Display::Resize(const gfx::Size& size) {
  // Cleared before the size comparison, so a resize to the current size still allows swaps again
  // after DisableSwapUntilResize.
  disable_swap_until_resize_ = false;
  if (size == current_surface_size_)
    return;
  TRACE_EVENT0("zell", "Display::Resize");
  // DisableSwapUntilResize reads this to decide whether a frame of the new size still has to be
  // pushed out.
  swapped_since_resize_ = false;
  current_surface_size_ = size;
  damage_tracker_->DisplayResized();
}

void Display::InvalidateCurrentSurfaceId() {
  // Until SetLocalSurfaceId names a new root, DrawAndSwap returns false. The id is cleared before
  // the collection so that this display no longer names the surface as its root.
  current_surface_id_ = SurfaceId();
  surface_manager_->GarbageCollectSurfaces();
}

// Stops swaps until the next Resize; drawing may still go on, but DrawAndSwap then takes the skip
// path. The callback tells the caller when no swap is outstanding. With two swaps pending on a
// Kelvar surface it is stored and runs on the second acknowledgement; with none pending it runs
// before this method returns. A context loss or the destructor also runs a stored callback.
void Display::DisableSwapUntilResize(base::OnceClosure no_pending_swaps_callback) {
  TRACE_EVENT0("zell", "Display::DisableSwapUntilResize");
  if (!disable_swap_until_resize_) {
    // Has to come before the flag is set below, because a draw forced after that would be barred
    // from swapping.
    if (!swapped_since_resize_ && scheduler_)
      scheduler_->ForceImmediateSwapIfPossible();
    if (no_pending_swaps_callback && pending_swaps_ > 0 &&
        output_surface_->AsKelvarOutputSurface()) {
      // A callback from an earlier call may still wait: both run then.
      no_pending_swaps_callback_ =
          no_pending_swaps_callback_
              ? std::move(no_pending_swaps_callback_).Then(std::move(no_pending_swaps_callback))
              : std::move(no_pending_swaps_callback);
    }
    disable_swap_until_resize_ = true;
  }
  // If the callback was stored above, the move left it null, so it does not run twice.
  if (no_pending_swaps_callback)
    std::move(no_pending_swaps_callback).Run();
}

// A new matrix changes pixels although no client submitted anything. The aggregator is therefore
// told to redraw the whole root, and the damage tracker that the root is damaged, so that a frame
// is wanted at all.
void Display::SetColorMatrix(const KvM44& matrix) {
  output_surface_->set_color_matrix(matrix);
  if (current_surface_id_.is_valid() && aggregator_)
    aggregator_->SetFullDamageForSurface(current_surface_id_);
  damage_tracker_->SetRootSurfaceDamaged();
}

void Display::SetDisplayColorSpaces(const gfx::DisplayColorSpaces& display_color_spaces) {
  display_color_spaces_ = display_color_spaces;
  if (aggregator_)
    aggregator_->SetDisplayColorSpaces(display_color_spaces_);
}

bool Display::IsRootFrameMissing() const {
  return damage_tracker_->root_frame_missing();
}

bool Display::HasPendingSurfaces(const BeginFrameArgs& args) const {
  return damage_tracker_->HasPendingSurfaces(args);
}

void Display::ForceImmediateDrawAndSwapIfPossible() {
  if (scheduler_)
    scheduler_->ForceImmediateSwapIfPossible();
}

void Display::SetNeedsOneBeginFrame() {
  if (scheduler_)
    scheduler_->SetNeedsOneBeginFrame(false);
}

void Display::SetSupportedFrameIntervals(std::vector<base::TimeDelta> intervals) {
  frame_rate_decider_->SetSupportedFrameIntervals(std::move(intervals));
}

base::ScopedClosureRunner Display::GetCacheBackBufferCb() {
  return output_surface_->GetCacheBackBufferCb();
}

// Turns GPU thread access off outside drawing. DrawAndSwap grants it again for its own scope
// through ScopedBatchReturnResources, and the destructor restores it for teardown.
void Display::DisableGPUAccessByDefault() {
  resource_provider_->SetAllowAccessToGPUThread(false);
}

// The platform's ink support takes the receiver if both the output surface and the feature allow
// it. Otherwise the renderer is asked to create its own ink renderer. If there is no renderer, or
// it provides none, the receiver is dropped on return.
void Display::InitDelegatedInkPointRendererReceiver(
    wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver) {
  if (output_surface_->capabilities().platform_ink_capable &&
      features::ShouldUsePlatformDelegatedInk()) {
    output_surface_->InitDelegatedInkPointRendererReceiver(std::move(pending_receiver));
    return;
  }
  if (DelegatedInkPointRendererBase* ink_renderer =
          renderer_ ? renderer_->GetDelegatedInkPointRenderer(/*create_if_necessary=*/true)
                    : nullptr) {
    ink_renderer->InitMessagePipeline(std::move(pending_receiver));
  }
}

// Answers from the last aggregation, not from what clients have submitted since. A sink that was
// not part of that frame, or a call before the aggregator exists, yields a default, invalid id.
LocalSurfaceId Display::GetSurfaceAtAggregation(const FrameSinkId& frame_sink_id) const {
  if (!aggregator_)
    return LocalSurfaceId();
  const auto& frame_sinks = aggregator_->previous_contained_frame_sinks();
  auto it = frame_sinks.find(frame_sink_id);
  return it == frame_sinks.end() ? LocalSurfaceId() : it->second;
}

void Display::RemoveOverdrawQuads(AggregatedFrame* frame) {
  OverdrawRemovalParams params;
  params.occluder_complexity_limit = settings_.occluder_complexity_limit;
  params.quad_fragment_limit = settings_.quad_fragment_limit;
  params.min_saved_split_area = settings_.min_saved_split_area;
  params.device_scale_factor = device_scale_factor_;
  params.disable_splitting_quads =
      overlay_processor_ && overlay_processor_->DisableSplittingQuads();
  // The zell:: prefix is needed: without it the name would resolve to this member, which hides the
  // free function.
  zell::RemoveOverdrawQuads(&frame->render_pass_list, params, &quad_split_scratch_);
}

// Sends the root pass to the visual debugger. The caller must pass a frame with at least one
// render pass, as the last one is taken as the root. Quads are mapped into target space first, so
// the logged rects match positions in the root pass.
void Display::DebugDrawFrame(const AggregatedFrame& frame) {
  static ZellDebugger::StaticSource num_quads(
      "frame.root.numquads", "components/zell/service/display/display", __LINE__,
      "DebugDrawFrame");
  static ZellDebugger::StaticSource damage("frame.root.damage",
                                           "components/zell/service/display/display", __LINE__,
                                           "DebugDrawFrame");
  static ZellDebugger::StaticSource material(
      "frame.root.material", "components/zell/service/display/display", __LINE__,
      "DebugDrawFrame");
  static ZellDebugger::StaticSource display_rect(
      "frame.root.display_rect", "components/zell/service/display/display", __LINE__,
      "DebugDrawFrame");
  static ZellDebugger::StaticSource quad_rect("frame.root.quad",
                                              "components/zell/service/display/display",
                                              __LINE__, "DebugDrawFrame");
  // Splits a 0xRRGGBB value into bytes: 0xff0000 gives 255, 0, 0, and 65280, which is 0x00ff00,
  // gives 0, 255, 0.
  auto color = [](uint32_t value) {
    return ZellDebugger::DrawOption{static_cast<uint8_t>((value >> 16) & 0xff),
                                    static_cast<uint8_t>((value >> 8) & 0xff),
                                    static_cast<uint8_t>(value & 0xff), 0};
  };
  ZellDebugger* debugger = ZellDebugger::GetInstance();
  const AggregatedRenderPass& root = *frame.render_pass_list.back();
  if (num_quads.active) {
    debugger->AddLogMessage("Num root quads=" + base::NumberToString(root.quad_list.size()),
                            &num_quads, color(0xff0000));
  }
  if (damage.active) {
    debugger->Draw(root.damage_rect.size(),
                   gfx::Vector2dF(root.damage_rect.x(), root.damage_rect.y()), &damage,
                   color(255));
  }
  for (const DrawQuad* quad : root.quad_list) {
    const gfx::Rect target = lamc::MathUtil::MapEnclosingClippedRect(
        quad->shared_quad_state->quad_to_target_transform, quad->rect);
    if (material.active) {
      debugger->AddLogMessage(base::NumberToString(static_cast<int>(quad->material)), &material,
                              color(65280));
    }
    if (display_rect.active)
      debugger->AddLogMessage(target.ToString(), &display_rect, color(65280));
    if (quad_rect.active) {
      debugger->Draw(target.size(), gfx::Vector2dF(target.x(), target.y()), &quad_rect,
                     color(0));
    }
  }
}

// Returns false when there is no root surface, no output surface or an empty aggregated frame. A
// true result means that a frame was aggregated, not that it was drawn or swapped: those steps may
// still be skipped for lack of damage, a size mismatch or disabled swaps.
bool Display::DrawAndSwap(const DrawAndSwapParams& params) {
  TRACE_EVENT0("zell", "Display::DrawAndSwap");
  UpdateDamageAnnotator();
  if (!current_surface_id_.is_valid()) {
    TRACE_EVENT_INSTANT0("zell", "No root surface.", TRACE_EVENT_SCOPE_THREAD);
    return false;
  }
  if (!output_surface_) {
    TRACE_EVENT_INSTANT0("zell", "No output surface", TRACE_EVENT_SCOPE_THREAD);
    return false;
  }
  // One buffer is on screen while the others wait, so allowing 2 pending swaps asks for at least 3
  // buffers. A negative limit leaves the buffer count alone.
  if (params.max_pending_swaps >= 0 && output_surface_->AsKelvarOutputSurface() &&
      output_surface_->capabilities().supports_dynamic_buffer_count) {
    renderer_->EnsureMinNumberOfBuffers(params.max_pending_swaps + 1);
  }

  gfx::OverlayTransform display_transform = gfx::OVERLAY_TRANSFORM_NONE;
  if (Surface* surface = surface_manager_->GetSurfaceForId(current_surface_id_);
      surface && surface->HasActiveFrame()) {
    const gfx::OverlayTransform hint = surface->GetActiveFrameMetadata().display_transform_hint;
    if (hint != output_surface_->GetDisplayTransform())
      output_surface_->SetDisplayTransformHint(hint);
    // Read back after the hint was sent, because the output surface decides which transform it
    // really uses. Without an active root frame the transform stays at none.
    display_transform = output_surface_->GetDisplayTransform();
  }

  const gfx::Size display_size = DisplaySizeForTransform(current_surface_size_, display_transform);
  const int64_t presented_trace_id = last_presented_trace_id_;
  // Bound now but run when the method exits, including by the early returns below. The trace id
  // and size are therefore those from before this draw, while the time is that of the exit.
  base::ScopedClosureRunner complete_debugger_frame(base::BindOnce(
      [](int64_t trace_id, gfx::Size size) {
        if (ZellDebugger::IsEnabled()) {
          ZellDebugger::GetInstance()->CompleteFrame(static_cast<uint64_t>(trace_id), size,
                                                     base::TimeTicks::Now());
        }
      },
      presented_trace_id, display_size));
  // Holds returned resources together for the rest of the method and permits GPU thread access
  // during it. Being declared after the closure above, it is destroyed before that closure runs.
  DisplayResourceProvider::ScopedBatchReturnResources batch(resource_provider_.get(),
                                                            /*allow_access_to_gpu_thread=*/true);

  // Has to be read before AggregateFrame, which may give the renderer new ink metadata; this rect
  // belongs to the trail already drawn.
  const gfx::Rect ink_trail_damage = renderer_->GetDelegatedInkTrailDamageRect();
  AggregatedFrame frame =
      AggregateFrame(params.expected_display_time, display_transform, ink_trail_damage);

  if (frame.render_pass_list.empty()) {
    TRACE_EVENT_INSTANT0("zell", "Empty aggregated frame.", TRACE_EVENT_SCOPE_THREAD);
    return false;
  }

  TRACE_EVENT_NESTABLE_ASYNC_BEGIN0("zell,benchmark", "Graphics.Pipeline.DrawAndSwap",
                                    swapped_trace_id_);
  damage_tracker_->RunDrawCallbacks();

  if (output_surface_->capabilities().draw_skipped) {
    TRACE_EVENT_INSTANT0("zell", "Skip draw", TRACE_EVENT_SCOPE_THREAD);
    if (client_)
      client_->DisplayWillDrawAndSwap(false, &frame.render_pass_list);
    return true;
  }

  const gfx::Size surface_size = display_size;
  // Size and damage are judged after this call, since it may change both.
  AggregatedRenderPass* root = FitRootPass(frame, surface_size, ink_trail_damage);
  const bool size_matches = root->output_rect.size() == surface_size;
  if (!size_matches)
    TRACE_EVENT_INSTANT0("zell", "Size mismatch.", TRACE_EVENT_SCOPE_THREAD);
  const bool root_damage_empty = root->damage_rect.IsEmpty();
  // A copy request forces a draw even without damage or with the wrong size, as its requester
  // waits for pixels. Otherwise a draw needs both the right size and some root damage.
  const bool should_draw = frame.has_copy_requests || (size_matches && !root_damage_empty);
  if (client_)
    client_->DisplayWillDrawAndSwap(should_draw, &frame.render_pass_list);

  const base::TimeTicks draw_start =
      should_draw ? DrawAggregatedFrame(frame, surface_size) : base::TimeTicks();

  // Drawn does not imply swapped. With a copy request and a root of 800x600 on a 1024x768 display,
  // the frame is drawn for the copy but goes to SkipSwap.
  if (should_draw && !disable_swap_until_resize_ && size_matches)
    SwapFrame(params, frame, draw_start);
  else
    SkipSwap(should_draw, size_matches, root_damage_empty);

  if (client_)
    client_->DisplayDidDrawAndSwap();
  surface_manager_->GarbageCollectSurfaces();
  return true;
}

// Compares the debug setting with whether an annotator is attached, and acts when they differ, so
// toggling the setting takes effect at the next DrawAndSwap.
void Display::UpdateDamageAnnotator() {
  if (!debug_settings_ || !aggregator_ ||
      debug_settings_->show_aggregated_damage == aggregator_->HasFrameAnnotator()) {
    return;
  }
  if (debug_settings_->show_aggregated_damage)
    aggregator_->SetFrameAnnotator(std::make_unique<DamageFrameAnnotator>());
  else
    aggregator_->DestroyFrameAnnotator();
}

AggregatedFrame Display::AggregateFrame(base::TimeTicks expected_display_time,
                                        gfx::OverlayTransform display_transform,
                                        const gfx::Rect& ink_trail_damage) {
  const base::ElapsedTimer aggregate_timer;
  AggregatedFrame frame;
  {
    // The inner scope limits this object to the aggregation itself, so it is gone before the frame
    // is logged, examined or drawn.
    FrameRateDecider::ScopedAggregate scoped_aggregate(frame_rate_decider_.get());
    gfx::Rect target_damage_bounding_rect;
    if (output_surface_->capabilities().target_damage_capable)
      target_damage_bounding_rect = renderer_->GetTargetDamageBoundingRect();
    // The last trail is repainted over even when no surface changed.
    target_damage_bounding_rect.Union(ink_trail_damage);
    // Raised before the aggregation because the aggregator is given the id of the new frame.
    // SkipSwap lowers it again.
    ++swapped_trace_id_;
    frame = aggregator_->Aggregate(current_surface_id_, expected_display_time, display_transform,
                                   target_damage_bounding_rect, swapped_trace_id_);
  }
  VLOG(3) << "Post-aggregation\n" << frame.ToString();

  if (ZellDebugger::IsEnabled() && !frame.render_pass_list.empty())
    DebugDrawFrame(frame);

  if (frame.delegated_ink_metadata) {
    TRACE_EVENT_INSTANT1("delegated_ink_trails",
                         "Delegated Ink Metadata was aggregated for DrawAndSwap.",
                         TRACE_EVENT_SCOPE_THREAD, "ink metadata",
                         frame.delegated_ink_metadata->ToString());
    // The metadata is moved out, so the returned frame no longer carries it.
    renderer_->SetDelegatedInkMetadata(std::move(frame.delegated_ink_metadata));
  }

  base::LinearHistogram::FactoryGet("Compositing.ColorGamut", 1, 3, 4,
                                    base::HistogramBase::kUmaTargetedHistogramFlag)
      ->Add(static_cast<int>(frame.content_color_usage));
  UMA_HISTOGRAM_CUSTOM_COUNTS("Compositing.SurfaceAggregator.AggregateUs",
                              base::saturated_cast<int>(aggregate_timer.Elapsed().InMicroseconds()),
                              1, 1000000, 50);
  return frame;
}

// Adjusts the root pass to the display and returns it. The pointer stays owned by the frame's
// render pass list.
AggregatedRenderPass* Display::FitRootPass(AggregatedFrame& frame,
                                           const gfx::Size& surface_size,
                                           const gfx::Rect& ink_trail_damage) {
  AggregatedRenderPass* root = frame.render_pass_list.back().get();
  // Stretching is allowed when the whole root is damaged, since the pass then repaints all it
  // covers. A fully damaged 800x600 root on a 1024x768 surface gets 1024x768 for both output and
  // damage. A partly damaged one keeps its size; SkipSwap then requests full damage, which lets a
  // later frame pass this test.
  if (settings_.auto_resize_output_surface && root->output_rect.size() != surface_size &&
      root->damage_rect == root->output_rect && !surface_size.IsEmpty()) {
    root->output_rect.set_size(surface_size);
    root->damage_rect = root->output_rect;
    frame.surface_damage_rect_list.push_back(root->output_rect);
  }
  // The aggregator may narrow the root damage to the surfaces' damage once
  // the frames carry no ink; the last trail must still be repainted, or the
  // renderer keeps its damage and the display asks for begin frames forever.
  if (!ink_trail_damage.IsEmpty()) {
    gfx::Rect trail_damage = ink_trail_damage;
    // Clipped after the resize above, so the damage cannot reach outside the final output. A 30x30
    // trail at 90,90 in a 100x100 root adds 10x10 at 90,90.
    trail_damage.Intersect(root->output_rect);
    root->damage_rect.Union(trail_damage);
  }
  return root;
}

// Removes hidden quads, then draws. The start time returned is taken after the removal, so that
// work is not counted in the draw-to-swap times.
base::TimeTicks Display::DrawAggregatedFrame(AggregatedFrame& frame,
                                             const gfx::Size& surface_size) {
  {
    const base::ElapsedTimer occlusion_timer;
    RemoveOverdrawQuads(&frame);
    UMA_HISTOGRAM_CUSTOM_COUNTS(
        "Compositing.Display.Draw.Occlusion.Calculation.Time",
        base::saturated_cast<int>(occlusion_timer.Elapsed().InMicroseconds()), 1, 1000, 50);
  }
  if (software_renderer_)
    software_renderer_->SetDisablePictureQuadImageFiltering(false);
  const base::TimeTicks draw_start = base::TimeTicks::Now();
  // The number was stored by DidFinishFrame, so it is that of the last finished begin frame. The
  // overlay processor has to know these values before DrawFrame, which uses it through the
  // renderer.
  overlay_processor_->SetFrameSequenceNumber(last_begin_frame_sequence_number_);
  overlay_processor_->SetIsVideoCaptureEnabled(frame.video_capture_enabled);
  overlay_processor_->SetIsPageFullscreen(frame.page_fullscreen_mode);
  // The damage list is moved away here; the frame's copy must not be read afterwards.
  renderer_->DrawFrame(&frame.render_pass_list, device_scale_factor_, surface_size,
                       display_color_spaces_, std::move(frame.surface_damage_rect_list));
  return draw_start;
}

// Builds the record that later acknowledgements and feedback are matched against, then starts the
// swap. The record is queued and the counter raised before SwapBuffers, because an acknowledgement
// arriving with no pending swap is treated as a stray one.
void Display::SwapFrame(const DrawAndSwapParams& params,
                        const AggregatedFrame& frame,
                        base::TimeTicks draw_start) {
  PresentationGroupRecord record;
  base::flat_set<base::PlatformThreadId> thread_ids;
  std::vector<std::unique_ptr<Surface::PresentationHelper>> helpers;
  // Walks the surfaces that went into this frame. One may have been destroyed since, hence the
  // null check. Threads shared by several surfaces appear once in the set, and each helper taken
  // moves its ownership to the record.
  for (const SurfaceId& surface_id : aggregator_->previous_contained_surfaces()) {
    Surface* surface = surface_manager_->GetSurfaceForId(surface_id);
    if (!surface)
      continue;
    base::flat_set<base::PlatformThreadId> surface_threads = surface->GetThreadIds();
    thread_ids.insert(surface_threads.begin(), surface_threads.end());
    if (std::unique_ptr<Surface::PresentationHelper> helper =
            surface->TakePresentationHelperForPresentNotification()) {
      helpers.push_back(std::move(helper));
    }
  }
  record.set_draw_data(params.frame_time, draw_start, std::move(thread_ids));
  for (auto& helper : helpers)
    record.AddPresentationHelper(std::move(helper));
  pending_presentation_group_.push_back(std::move(record));

  TRACE_EVENT_NESTABLE_ASYNC_INSTANT1("zell,benchmark", "Graphics.Pipeline.DrawAndSwap",
                                      swapped_trace_id_, "step", "WaitForSwap");
  swapped_since_resize_ = true;
  TRACE_EVENT_INSTANT1("benchmark", "BenchmarkInstrumentation::DisplayRenderingStats",
                       TRACE_EVENT_SCOPE_THREAD, "data", "{\"frame_count\":1}");

  DirectRenderer::SwapFrameData swap_frame_data;
  swap_frame_data.seq = current_surface_id_.local_surface_id().child_sequence_number();
  swap_frame_data.preferred_deadline_id = params.preferred_deadline_id;
  if (frame.top_controls_visible_height.has_value()) {
    const float height = *frame.top_controls_visible_height;
    // NaN counts as a change. As it is then stored, the following height compares unequal too and
    // is also reported as changed. A frame without a height leaves the stored one untouched.
    swap_frame_data.top_controls_visible_height_changed =
        std::isnan(height) || height != last_top_controls_visible_height_;
    last_top_controls_visible_height_ = height;
  }
  // The scheduler counts the swap as started here; DidReceiveSwapBuffersAck, or OnContextLost,
  // reports the matching end.
  if (scheduler_)
    scheduler_->DidSwapBuffers();
  ++pending_swaps_;
  renderer_->SwapBuffers(std::move(swap_frame_data));
}

// Settles the books for an aggregated frame that will not be swapped. No record is queued and
// pending_swaps_ stays as it is, since no acknowledgement will come.
void Display::SkipSwap(bool should_draw, bool size_matches, bool root_damage_empty) {
  if (!should_draw)
    TRACE_EVENT_INSTANT0("zell", "Draw skipped.", TRACE_EVENT_SCOPE_THREAD);
  TRACE_EVENT_INSTANT0("zell", "Swap skipped.", TRACE_EVENT_SCOPE_THREAD);
  // The aggregation has already used up this damage, but nothing reached the screen. Marking the
  // root fully damaged makes a later frame of the right size show it.
  if (!size_matches && !root_damage_empty)
    aggregator_->SetFullDamageForSurface(current_surface_id_);
  // Without root damage the stored latency entries have no swap to finish with, so they are ended
  // here; otherwise they are kept.
  if (root_damage_empty) {
    for (ui::LatencyInfo& latency : stored_latency_info_)
      latency.Terminate();
    stored_latency_info_.clear();
  }
  // A frame drawn for a copy request or during disabled swaps still has to be closed in the
  // renderer.
  if (should_draw)
    renderer_->SwapBuffersSkipped();
  TRACE_EVENT_NESTABLE_ASYNC_END1("zell,benchmark", "Graphics.Pipeline.DrawAndSwap",
                                  swapped_trace_id_, "status", "canceled");
  // Gives the id back after the trace event has ended with it: if this frame was 65540, the
  // counter returns to 65539 and the next frame takes 65540. Acknowledgement and presentation ids
  // advance per swap, so a skipped frame must not use one up.
  --swapped_trace_id_;
  // Reported as a swap that is acknowledged at once, so the scheduler's count of outstanding swaps
  // ends where it began.
  if (scheduler_) {
    scheduler_->DidSwapBuffers();
    scheduler_->DidReceiveSwapBuffersAck();
  }
}

void Display::DidFinishFrame(const BeginFrameAck& ack) {
  for (DisplayObserver& observer : observers_)
    observer.OnDisplayDidFinishFrame(ack);
  // A trail on screen needs one more frame to be repainted away (or moved).
  if (renderer_ && !renderer_->GetDelegatedInkTrailDamageRect().IsEmpty() && scheduler_)
    scheduler_->SetNeedsOneBeginFrame(true);
  last_begin_frame_sequence_number_ = ack.frame_id.sequence_number;
}

base::TimeDelta Display::GetEstimatedDisplayDrawTime(base::TimeDelta interval,
                                                     double percentile) const {
  const base::TimeDelta default_estimate = ThirdOfFrameInterval(interval);
  constexpr base::TimeDelta kMinEstimate = base::Microseconds(250);
  // Fewer than 60 samples are too few for a percentile. The second test also protects std::clamp,
  // which requires that its lower bound does not exceed the upper one.
  if (draw_time_history_.SampleCount() < 60 || default_estimate <= kMinEstimate)
    return default_estimate;
  return std::clamp(draw_time_history_.Percentile(percentile), kMinEstimate, default_estimate);
}

void Display::DidReceiveSwapBuffersAck(const gpu::SwapBuffersCompleteParams& params,
                                       gfx::GpuFenceHandle release_fence) {
  const gfx::SwapTimings& timings = params.swap_response.timings;
  // The buffers are to be recreated, so their old contents cannot be built upon: the root gets
  // full damage, and the tracker is told so that a new frame is scheduled.
  if (params.swap_response.result == gfx::SwapResult::NAK_RECREATE_BUFFERS) {
    if (aggregator_)
      aggregator_->SetFullDamageForSurface(current_surface_id_);
    if (damage_tracker_)
      damage_tracker_->SetRootSurfaceDamaged();
  }
  if (pending_swaps_ > 0) {
    ++last_swap_ack_trace_id_;
    TRACE_EVENT_NESTABLE_ASYNC_INSTANT_WITH_TIMESTAMP0("zell,benchmark",
                                                       "Graphics.Pipeline.DrawAndSwap.Swap",
                                                       last_swap_ack_trace_id_, timings.swap_start);
    TRACE_EVENT_NESTABLE_ASYNC_INSTANT_WITH_TIMESTAMP0(
        "zell,benchmark", "Graphics.Pipeline.DrawAndSwap.WaitForPresentation",
        last_swap_ack_trace_id_, timings.swap_end);

    if (overlay_processor_)
      overlay_processor_->OverlayPresentationComplete();
    if (renderer_)
      renderer_->SwapBuffersComplete(params, std::move(release_fence));

    // Lowered before the scheduler and the waiting callback are told, so both see the new count.
    // The callback comes last and runs when the final pending swap is done.
    --pending_swaps_;
    if (scheduler_)
      scheduler_->DidReceiveSwapBuffersAck();
    if (no_pending_swaps_callback_ && pending_swaps_ == 0)
      std::move(no_pending_swaps_callback_).Run();
  } else {
    // It answers no swap (a stray one, or one that arrived after the swaps
    // were ended on a lost context): the renderer's buffers, the overlays
    // and the swap throttle stay as they are. Only its timings are kept.
    LOG(ERROR) << "Swap acknowledged with no swap pending.";
  }

  // Acknowledgements carry no frame id here; they are matched by order. The first record not yet
  // swapped takes the timings, while swapped records ahead of it still wait for presentation.
  base::TimeTicks draw_start;
  for (PresentationGroupRecord& record : pending_presentation_group_) {
    if (!record.HasSwapped()) {
      record.OnSwap(timings, scheduler_.get());
      draw_start = record.draw_start_timestamp();
      break;
    }
  }

  base::TimeDelta draw_to_swap_end;
  if (!timings.swap_start.is_null()) {
    RecordSwapTime("Compositing.Display.DrawToSwapUs", timings.swap_start - draw_start);
    draw_to_swap_end = timings.swap_end - draw_start;
  }
  base::TimeDelta scheduled_to_started;
  if (!timings.scheduled_draw.is_null()) {
    scheduled_to_started = timings.gpu_started_draw - timings.scheduled_draw;
    RecordSwapTime("Compositing.Display.ZellScheduledDrawToGpuStartedDrawUs",
                   scheduled_to_started);
  }
  if (!timings.gpu_task_ready.is_null()) {
    RecordSwapTime("Compositing.Display.ZellScheduledDrawToDependencyResolvedUs",
                   timings.gpu_task_ready - timings.scheduled_draw);
    RecordSwapTime("Compositing.Display.ZellDependencyResolvedToGpuStartedDrawUs",
                   timings.gpu_started_draw - timings.gpu_task_ready);
  }
  // Time spent between scheduling and the GPU starting is waiting, not drawing, and is subtracted:
  // 9 ms from draw start to swap end with 4 ms of waiting is stored as 5 ms. These samples feed
  // GetEstimatedDisplayDrawTime.
  if (!timings.swap_start.is_null())
    draw_time_history_.InsertSample(draw_to_swap_end - scheduled_to_started);
}

// Finishes the oldest queued frame. The renderer is told even when the queue is empty, as it is
// after a context loss, and then there is no record left to notify.
void Display::DidReceivePresentationFeedback(const gfx::PresentationFeedback& feedback) {
  if (renderer_)
    renderer_->BuffersPresented();
  if (pending_presentation_group_.empty())
    return;
  PresentationGroupRecord& record = pending_presentation_group_.front();
  gfx::PresentationFeedback copy = feedback;
  if (!feedback.timestamp.is_null()) {
    const base::TimeTicks now = base::TimeTicks::Now();
    const base::TimeDelta slack =
        (feedback.flags & (gfx::PresentationFeedback::kVSync | gfx::PresentationFeedback::kHWClock))
            ? kAllowedDeltaFromFuture
            : base::TimeDelta();
    // A presentation cannot precede its own draw or lie in the future. With a vsync or hardware
    // clock flag, a stamp 10 ms ahead passes and one 20 ms ahead fails; without those flags, 1 ms
    // ahead already fails. The helpers then receive a failure instead of a false time.
    if (feedback.timestamp > now + slack || feedback.timestamp < record.draw_start_timestamp())
      copy = gfx::PresentationFeedback::Failure();
  }
  ++last_presented_trace_id_;
  TRACE_EVENT_NESTABLE_ASYNC_END_WITH_TIMESTAMP0("zell,benchmark", "Graphics.Pipeline.DrawAndSwap",
                                                 last_presented_trace_id_, copy.timestamp);
  TRACE_EVENT_INSTANT_WITH_TIMESTAMP0("benchmark,zell", "Display::FrameDisplayed",
                                      TRACE_EVENT_SCOPE_THREAD, copy.timestamp);
  if (renderer_ && renderer_->CompositeTimeTracingEnabled()) {
    if (!copy.ready_timestamp.is_null())
      renderer_->AddCompositeTimeTraces(copy.ready_timestamp);
    else
      LOG(WARNING) << "Ready Timestamp unavailable";
  }
  // Runs before the pop, because the record is a reference into the queue and ends with it.
  record.OnPresent(copy);
  pending_presentation_group_.pop_front();
}

void Display::DidReceiveCALayerParams(const gfx::CALayerParams& ca_layer_params) {
  if (client_)
    client_->DisplayDidReceiveCALayerParams(ca_layer_params);
}

void Display::SoftwareDeviceUpdatedCALayerParams(const gfx::CALayerParams& ca_layer_params) {
  if (client_)
    client_->DisplayDidReceiveCALayerParams(ca_layer_params);
}

void Display::DidSwapWithSize(const gfx::Size& pixel_size) {
  if (client_)
    client_->DisplayDidCompleteSwapWithSize(pixel_size);
}

void Display::DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>& released_overlays) {
  if (renderer_)
    renderer_->DidReceiveReleasedOverlays(released_overlays);
}

void Display::AddChildWindowToBrowser(gpu::SurfaceHandle child_window) {
  if (client_)
    client_->DisplayAddChildWindowToBrowser(child_window);
}

// The scheduler hears of the loss first and gets one acknowledgement per pending swap, so its
// count returns to zero. The client is told last, when no swap, record or callback is pending any
// more.
void Display::OnContextLost() {
  if (scheduler_)
    scheduler_->OutputSurfaceLost();
  // A lost context acknowledges and presents nothing more: the pending
  // swaps end here, as not presented, so that nothing waits for them.
  for (; pending_swaps_ > 0; --pending_swaps_) {
    if (scheduler_)
      scheduler_->DidReceiveSwapBuffersAck();
  }
  while (!pending_presentation_group_.empty()) {
    pending_presentation_group_.front().OnPresent(gfx::PresentationFeedback::Failure());
    pending_presentation_group_.pop_front();
  }
  if (no_pending_swaps_callback_)
    std::move(no_pending_swaps_callback_).Run();
  if (client_)
    client_->DisplayOutputSurfaceLost();
}

void Display::SetPreferredFrameInterval(base::TimeDelta interval) {
  if (frame_rate_decider_ && frame_rate_decider_->frame_rate_settable()) {
    const double seconds = interval.InSecondsF();
    // Converts the interval to frames per second: 20 ms gives 50. Zero and infinite intervals give
    // 0, which also avoids dividing by zero.
    const float rate =
        (seconds == 0.0 || interval.is_inf()) ? 0.0f : static_cast<float>(1.0 / seconds);
    output_surface_->SetFrameRate(rate);
  }
  if (client_)
    client_->SetPreferredFrameInterval(interval);
}

base::TimeDelta Display::GetPreferredFrameIntervalForFrameSinkId(
    const FrameSinkId& id,
    wirram::CompositorFrameSinkType* type) {
  // Without a client the result is a zero interval and type is left unwritten.
  return client_ ? client_->GetPreferredFrameIntervalForFrameSinkId(id, type)
                 : base::TimeDelta();
}

}  // namespace zell
