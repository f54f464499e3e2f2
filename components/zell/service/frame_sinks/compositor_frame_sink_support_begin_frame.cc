// The begin-frame and presentation half of the frame sink support: when it
// observes its source, which begin frames its client gets, and the frame
// timing details that travel with them.

#include <utility>

#include "base/trace_event/trace_event.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_counter.h"
#include "components/zell/service/frame_sinks/frame_sink_bundle_impl.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "power_scheduler/power_mode_arbiter.h"
#include "zell_common/features.h"

namespace zell {
namespace {

// One microsecond short of a second and compared with <=, so a client that has hit its
// unacknowledged limit gets a begin frame again once a full second has passed since the last one
// sent.
constexpr base::TimeDelta kThrottleUnresponsiveWindow = base::Microseconds(999999);
constexpr base::TimeDelta kPowerVoteResetDelay = base::Milliseconds(100);

// Called on the sending paths of ShouldSendBeginFrame too, so the event name alone says nothing:
// the reason's first word, Send, Stop or Throttle, gives the outcome.
void TraceDecision(const char* reason) {
  TRACE_EVENT1("zell", "ShouldNotSendBeginFrame", "reason", reason);
}

}  // namespace

// The client's wish is only one input. After false, the support may go on observing for
// undelivered timing details, pending surfaces or a waiting callback.
void CompositorFrameSinkSupport::SetNeedsBeginFrame(bool needs_begin_frame) {
  client_needs_begin_frame_ = needs_begin_frame;
  UpdateNeedsBeginFramesInternal();
}

void CompositorFrameSinkSupport::SetWantsAnimateOnlyBeginFrames() {
  wants_animate_only_begin_frames_ = true;
}

bool CompositorFrameSinkSupport::WantsAnimateOnlyBeginFrames() const {
  return wants_animate_only_begin_frames_;
}

bool CompositorFrameSinkSupport::IsRoot() const {
  return is_root_;
}

// Nothing is re-evaluated here: the support keeps observing at the source's rate and OnBeginFrame
// filters by this interval. Zero or a negative value turns the throttling off.
void CompositorFrameSinkSupport::ThrottleBeginFrame(base::TimeDelta interval) {
  begin_frame_interval_ = interval;
}

const BeginFrameArgs& CompositorFrameSinkSupport::LastUsedBeginFrameArgs() const {
  return last_begin_frame_args_;
}

void CompositorFrameSinkSupport::OnBeginFrameSourcePausedChanged(bool paused) {
  if (client_)
    client_->OnBeginFramePausedChanged(paused);
}

// Stored details are themselves a reason to observe the source, so taking them must re-evaluate
// that need. The explicit clear() matters because a moved-from map is not guaranteed to be empty.
FrameTimingDetailsMap CompositorFrameSinkSupport::TakeFrameTimingDetailsMap() {
  FrameTimingDetailsMap details = std::move(frame_timing_details_);
  frame_timing_details_.clear();
  UpdateNeedsBeginFramesInternal();
  return details;
}

// Must run after a change to any input of the condition below. Without a source it does nothing,
// and SetBeginFrameSource runs it again when one arrives.
void CompositorFrameSinkSupport::UpdateNeedsBeginFramesInternal() {
  if (!begin_frame_source_)
    return;
  // Pending surfaces count because OnBeginFrame is where their deadlines are checked; without
  // begin frames they could not time out. A frame callback counts only until its first begin
  // frame.
  needs_begin_frame_ = client_needs_begin_frame_ || !frame_timing_details_.empty() ||
                       !pending_surfaces_.empty() ||
                       (!compositor_frame_callback_.is_null() && !callback_received_begin_frame_);
  // In a bundle the support must not observe the source itself, so an observation left from before
  // is ended and the need is reported to the bundle instead.
  if (bundle_id_) {
    if (added_frame_observer_)
      StopObservingBeginFrameSource();
    if (FrameSinkBundleImpl* bundle = frame_sink_manager_->GetFrameSinkBundle(*bundle_id_))
      bundle->SetFrameSinkNeedsBeginFrame(frame_sink_id_.sink_id(), needs_begin_frame_);
    return;
  }
  // Keeps AddObserver and RemoveObserver strictly paired, however often the inputs change without
  // changing the result.
  if (needs_begin_frame_ == added_frame_observer_)
    return;
  if (needs_begin_frame_)
    StartObservingBeginFrameSource();
  else
    StopObservingBeginFrameSource();
}

void CompositorFrameSinkSupport::StartObservingBeginFrameSource() {
  // Set before AddObserver so that a begin frame delivered from inside that call, which ends in
  // UpdateNeedsBeginFramesInternal, would not add the observer a second time.
  added_frame_observer_ = true;
  begin_frame_source_->AddObserver(this);
  if (power_mode_voter_) {
    power_mode_voter_->VoteFor(frame_sink_type_ == wirram::CompositorFrameSinkType::kVideo ||
                                       frame_sink_type_ ==
                                           wirram::CompositorFrameSinkType::kMediaStream
                                   ? power_scheduler::PowerMode::kVideoPlayback
                                   : power_scheduler::PowerMode::kAnimation);
  }
}

void CompositorFrameSinkSupport::StopObservingBeginFrameSource() {
  added_frame_observer_ = false;
  begin_frame_source_->RemoveObserver(this);
  if (power_mode_voter_)
    power_mode_voter_->ResetVoteAfterTimeout(kPowerVoteResetDelay);
}

// The old source must lose this observer before the pointer is replaced, as nothing could
// unregister it afterwards. A null source is reported to the client as paused.
void CompositorFrameSinkSupport::SetBeginFrameSource(BeginFrameSource* begin_frame_source) {
  BeginFrameSource* old_source = begin_frame_source_;
  if (begin_frame_source_ && added_frame_observer_)
    begin_frame_source_->RemoveObserver(this);
  if (!begin_frame_source)
    OnBeginFrameSourcePausedChanged(true);
  // Cleared even when the need is unchanged; otherwise UpdateNeedsBeginFramesInternal would see no
  // difference and never register with the new source.
  added_frame_observer_ = false;
  begin_frame_source_ = begin_frame_source;
  if (bundle_id_) {
    FrameSinkBundleImpl* bundle = frame_sink_manager_->GetFrameSinkBundle(*bundle_id_);
    if (!bundle) {
      ScheduleSelfDestruction();
      return;
    }
    bundle->UpdateFrameSink(this, old_source);
  }
  UpdateNeedsBeginFramesInternal();
}

void CompositorFrameSinkSupport::OnBeginFrame(const BeginFrameArgs& args) {
  if (!compositor_frame_callback_.is_null()) {
    // Set first, so the update that follows no longer counts the callback as a reason for begin
    // frames.
    callback_received_begin_frame_ = true;
    UpdateNeedsBeginFramesInternal();
    HandleCallback();
  }

  // Copied: activation removes surfaces from the set.
  std::vector<Surface*> pending(pending_surfaces_.begin(), pending_surfaces_.end());
  // Activating one surface can take others out of the set, so each copied pointer is looked up
  // again before it is used.
  for (Surface* surface : pending) {
    if (pending_surfaces_.contains(surface))
      surface->ActivateIfDeadlinePassed();
  }

  BeginFrameArgs adjusted_args = args;
  if (begin_frame_interval_.is_positive() && features::ShouldOverrideThrottledFrameRateParams()) {
    adjusted_args.interval = begin_frame_interval_;
    // Keeps the deadline's distance from the end of the interval. With frame time 0, interval 16
    // ms, deadline 12 ms and a throttle of 33 ms, the result is 33 + (12 - 16) = 29 ms.
    adjusted_args.deadline = (args.frame_time + begin_frame_interval_) +
                             (args.deadline - (args.frame_time + args.interval));
  }

  if (!client_ || !ShouldSendBeginFrame(adjusted_args.frame_time))
    return;

  if (last_activated_surface_id_.is_valid())
    surface_manager_->SurfaceDamageExpected(last_activated_surface_id_, adjusted_args);
  // Stored before the trace id and throttle count are filled in, so LastUsedBeginFrameArgs()
  // returns args without these values.
  last_begin_frame_args_ = adjusted_args;
  // With no activated surface there is nothing to animate yet, so the client is asked for a full
  // frame.
  if (!last_activated_surface_id_.is_valid())
    adjusted_args.animate_only = false;
  adjusted_args.trace_id = static_cast<int64_t>(ComputeTraceId());
  TRACE_EVENT_WITH_FLOW1("zell,benchmark", "Graphics.Pipeline",
                         TRACE_ID_GLOBAL(adjusted_args.trace_id), TRACE_EVENT_FLAG_FLOW_OUT,
                         "step", "IssueBeginFrame");
  adjusted_args.frames_throttled_since_last = static_cast<uint64_t>(frames_throttled_since_last_);
  frames_throttled_since_last_ = 0;
  last_frame_time_ = adjusted_args.frame_time;

  // The client may destroy this support from within OnBeginFrame; no member may be touched after
  // the call until the weak pointer has been checked.
  base::WeakPtr<CompositorFrameSinkSupport> self = weak_factory_.GetWeakPtr();
  client_->OnBeginFrame(adjusted_args, frame_timing_details_);
  if (!self)
    return;
  begin_frame_tracker_.SentBeginFrame(adjusted_args);
  frame_sink_manager_->DidBeginFrame(frame_sink_id_, adjusted_args);
  // Cleared only after the client has received the details. The update below may then stop the
  // observation if they were its last reason.
  frame_timing_details_.clear();
  UpdateNeedsBeginFramesInternal();
}

// Client id 2, sink id 1 and a counter value of 5 give 0x0002000100000005. Only the low 16 bits of
// each id are kept.
uint64_t CompositorFrameSinkSupport::ComputeTraceId() {
  uint64_t client = frame_sink_id_.client_id() & 0xffff;
  uint64_t sink = frame_sink_id_.sink_id() & 0xffff;
  return (client << 48) | (sink << 32) | ++begin_frame_trace_counter_;
}

bool CompositorFrameSinkSupport::ShouldThrottleBeginFrameAsRequested(
    base::TimeTicks frame_time) const {
  if (!begin_frame_interval_.is_positive())
    return false;
  base::TimeDelta since_last = frame_time - last_frame_time_;
  // Rounding up to 100 µs tolerates slightly early ticks: for a 33 ms interval, 32.95 ms becomes
  // 33.0 and passes, while 32.85 ms becomes 32.9 and is throttled.
  return since_last.CeilToMultiple(base::Microseconds(100)) < begin_frame_interval_;
}

// The order of the checks is the policy: the first match decides. OnBeginFrame updates
// last_frame_time_ only when it sends, so refusals do not restart the intervals measured here.
bool CompositorFrameSinkSupport::ShouldSendBeginFrame(base::TimeTicks frame_time) {
  const base::TimeDelta since_last = frame_time - last_frame_time_;
  const bool throttled_as_requested = ShouldThrottleBeginFrameAsRequested(frame_time);
  // Timing details go out even to a client that asked for no begin frames or has stopped
  // answering; only the requested interval can hold them back.
  if (!frame_timing_details_.empty() && !throttled_as_requested) {
    TraceDecision("SendFrameTiming");
    return true;
  }
  if (!client_needs_begin_frame_) {
    TraceDecision("StopNotRequested");
    return false;
  }
  if (begin_frame_tracker_.ShouldStopBeginFrame()) {
    TraceDecision("StopUnresponsiveClient");
    return false;
  }
  if (since_last <= kThrottleUnresponsiveWindow && begin_frame_tracker_.ShouldThrottleBeginFrame()) {
    TraceDecision("ThrottleUnresponsiveClient");
    return false;
  }
  if (!last_activated_surface_id_.is_valid()) {
    TraceDecision("SendNoActiveSurface");
    return true;
  }
  // Checked before the requested interval, because an embedder is waiting for this client's
  // surface and throttling would prolong the wait.
  if (surface_manager_->HasBlockedEmbedder(frame_sink_id_)) {
    TraceDecision("SendBlockedEmbedded");
    return true;
  }
  if (throttled_as_requested) {
    // Only this refusal is counted; the total travels with the next begin frame sent and then
    // restarts at zero.
    ++frames_throttled_since_last_;
    TraceDecision("ThrottleRequested");
    return false;
  }
  Surface* surface = surface_manager_->GetSurfaceForId(last_activated_surface_id_);
  if (surface && since_last <= kThrottleUnresponsiveWindow) {
    uint64_t undrawn = surface->GetActiveFrameIndex() - last_drawn_frame_index_;
    if (undrawn > kUndrawnFrameLimit && surface->HasActiveFrame() &&
        surface->GetActiveFrameMetadata().may_throttle_if_undrawn_frames) {
      TraceDecision("ThrottleUndrawnFrames");
      return false;
    }
  }
  TraceDecision("SendDefault");
  return true;
}

// The refusal still has to be passed on as an undamaged ack, so that the surface manager, the
// source and the frame sink manager stop waiting for this frame.
void CompositorFrameSinkSupport::DidNotProduceFrame(const BeginFrameAck& ack) {
  TRACE_EVENT_WITH_FLOW2("zell,benchmark", "Graphics.Pipeline", TRACE_ID_GLOBAL(ack.trace_id),
                         TRACE_EVENT_FLAG_FLOW_IN | TRACE_EVENT_FLAG_FLOW_OUT, "step",
                         "DidNotProduceFrame", "FrameSinkId", frame_sink_id_.ToString());
  begin_frame_tracker_.ReceivedAck(ack);
  if (last_activated_surface_id_.is_valid()) {
    BeginFrameAck modified = ack;
    modified.has_damage = false;
    surface_manager_->SurfaceModified(last_activated_surface_id_, modified);
  }
  if (begin_frame_source_) {
    begin_frame_source_->DidFinishFrame(this);
    frame_sink_manager_->DidFinishFrame(frame_sink_id_, last_begin_frame_args_);
  }
}

void CompositorFrameSinkSupport::OnSurfacePresented(uint32_t frame_token,
                                                    base::TimeTicks draw_start_timestamp,
                                                    const gfx::SwapTimings& swap_timings,
                                                    const gfx::PresentationFeedback& feedback) {
  DidPresentCompositorFrame(frame_token, draw_start_timestamp, swap_timings, feedback);
}

void CompositorFrameSinkSupport::DidPresentCompositorFrame(
    uint32_t frame_token,
    base::TimeTicks draw_start_timestamp,
    const gfx::SwapTimings& swap_timings,
    const gfx::PresentationFeedback& feedback) {
  // A token the client sent twice has one entry, used by its first
  // presentation; later ones report without a receive time.
  base::TimeTicks received;
  auto it = pending_received_frame_times_.find(frame_token);
  if (it != pending_received_frame_times_.end()) {
    received = it->second;
    pending_received_frame_times_.erase(it);
  }
  FrameTimingDetails details;
  details.received_compositor_frame_timestamp = received;
  details.draw_start_timestamp = draw_start_timestamp;
  details.swap_timings = swap_timings;
  details.presentation_feedback = feedback;
  gfx::PresentationFeedback& reported = details.presentation_feedback;
  if (!reported.ready_timestamp.is_null()) {
    // These clamps keep the reported times in order: a buffer is not available before its swap
    // started, nor latched before it was ready.
    reported.available_timestamp = std::max(reported.available_timestamp, swap_timings.swap_start);
    reported.latch_timestamp = std::max(reported.latch_timestamp, reported.ready_timestamp);
  }
  if (begin_frame_interval_.is_positive() && feedback.interval.is_positive() &&
      features::ShouldOverrideThrottledFrameRateParams()) {
    reported.interval = begin_frame_interval_;
  }
  // emplace keeps an existing entry, so a repeated token that is presented again before delivery
  // does not overwrite the first details.
  frame_timing_details_.emplace(frame_token, details);
  if (frame_timing_details_.size() > kMaxFrameTimingDetails) {
    // Tokens grow with every frame and wrap: when the stored ones span more
    // than half the range, the small ones came after the wrap and the
    // oldest is the smallest of the upper half.
    auto oldest = frame_timing_details_.begin();
    constexpr uint32_t kHalf = 0x80000000u;
    // With tokens 0xFFFFFFF0 and 5 stored, the span exceeds half the range, so 0xFFFFFFF0 is
    // erased as the oldest and 5 stays.
    if (frame_timing_details_.rbegin()->first - oldest->first > kHalf)
      oldest = frame_timing_details_.lower_bound(kHalf);
    frame_timing_details_.erase(oldest);
  }
  if (!feedback.failed()) {
    if (FrameCounter* counter = frame_sink_manager_->frame_counter())
      counter->AddPresentedFrame(frame_sink_id_, feedback.timestamp);
  }
  UpdateNeedsBeginFramesInternal();
}

}  // namespace zell
