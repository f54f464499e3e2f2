/*
 * Picks the moment in each frame interval at which a display draws. A begin frame opens a deadline
 * interval and starts a timer; when the timer fires, the scheduler draws if it can, closes the
 * interval and reports the frame as finished to the source and the client. Damage, surface changes
 * and swap acknowledgements that arrive while the interval is open choose the deadline anew and
 * may move it. Swaps not yet acknowledged are counted against a limit, and drawing stops at that
 * limit. With nothing to draw at a deadline, the scheduler stops observing begin frames until
 * something starts it again.
 */
#include "components/zell/service/display/display_scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/numerics/clamped_math.h"
#include "base/numerics/safe_conversions.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/frame_sinks/hint_session.h"
#include "zell_common/features.h"

namespace zell {

// Works in whole microseconds and drops the fraction: 16667 us gives 5555 us. The saturating cast
// keeps a huge interval from overflowing.
base::TimeDelta ThirdOfFrameInterval(base::TimeDelta interval) {
  const float micros = static_cast<float>(interval.InMicroseconds()) * 0.33333334f;
  return base::Microseconds(base::saturated_cast<int64_t>(micros));
}

DisplaySchedulerBase::DisplaySchedulerBase() = default;

// The tracker is null if SetDamageTracker() was never called. If set, it must outlive this object,
// which is still registered with it here.
DisplaySchedulerBase::~DisplaySchedulerBase() {
  if (damage_tracker_)
    damage_tracker_->RemoveObserver(this);
}

void DisplaySchedulerBase::SetDamageTracker(DisplayDamageTracker* damage_tracker) {
  damage_tracker_ = damage_tracker;
  damage_tracker_->AddObserver(this);
}

// Passes begin frames from the source to the scheduler. The scheduler owns the adapter and
// unregisters it in its own destructor, so the raw pointer stays valid.
class DisplayScheduler::BeginFrameObserverAdapter : public BeginFrameObserverBase {
 public:
  explicit BeginFrameObserverAdapter(DisplayScheduler* scheduler) : scheduler_(scheduler) {
    wants_animate_only_begin_frames_ = true;
  }
  BeginFrameObserverAdapter(const BeginFrameObserverAdapter&) = delete;
  BeginFrameObserverAdapter& operator=(const BeginFrameObserverAdapter&) = delete;
  ~BeginFrameObserverAdapter() override = default;

  void OnBeginFrameSourcePausedChanged(bool paused) override {}

 private:
  bool OnBeginFrameDerivedImpl(const BeginFrameArgs& args) override {
    scheduler_->OnBeginFrame(args);
    // Reports the frame as used even when OnBeginFrame() only queues it for later.
    return true;
  }

  DisplayScheduler* const scheduler_;
};

DisplayScheduler::DisplayScheduler(BeginFrameSource* begin_frame_source,
                                   scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                                   PendingSwapParams pending_swap_params,
                                   HintSessionFactory* hint_session_factory,
                                   bool draw_waits_for_all_surfaces)
    : begin_frame_observer_(std::make_unique<BeginFrameObserverAdapter>(this)),
      begin_frame_source_(begin_frame_source),
      task_runner_(std::move(task_runner)),
      pending_swap_params_(std::move(pending_swap_params)),
      draw_waits_for_all_surfaces_(draw_waits_for_all_surfaces),
      hint_session_factory_(hint_session_factory),
      dynamic_clients_percentile_(features::IsDynamicSchedulerEnabledForClients()),
      dynamic_draw_percentile_(features::IsDynamicSchedulerEnabledForDraw()) {
  begin_frame_deadline_timer_.SetTaskRunner(task_runner_);
  // Bound to a weak pointer, so a deadline that fires after the scheduler is gone does nothing.
  // The closure is kept and reused each time the timer is started.
  begin_frame_deadline_closure_ = base::BindRepeating(&DisplayScheduler::OnBeginFrameDeadline,
                                                      weak_ptr_factory_.GetWeakPtr());
  // The source then asks GetDeadlineOffset() for its offset, so the destructor has to clear this
  // pointer again.
  if (dynamic_clients_percentile_)
    begin_frame_source_->SetDynamicBeginFrameDeadlineOffsetSource(this);
}

// The source lives on, so it must not be left marked busy for swaps that this scheduler will no
// longer see acknowledged. The observer is removed here, before the member that owns it is
// destroyed.
DisplayScheduler::~DisplayScheduler() {
  begin_frame_source_->SetIsGpuBusy(false);
  StopObservingBeginFrames();
  if (dynamic_clients_percentile_)
    begin_frame_source_->SetDynamicBeginFrameDeadlineOffsetSource(nullptr);
}

// Becoming visible starts observing if damage is already waiting. Becoming hidden doesn't stop it
// at once: the next deadline finds nothing to draw and stops it there.
void DisplayScheduler::SetVisible(bool visible) {
  if (visible_ == visible)
    return;
  visible_ = visible;
  MaybeStartObservingBeginFrames();
  ScheduleBeginFrameDeadline();
}

// Observes without asking ShouldDraw(), so a frame arrives even when there is no damage. If there
// is still nothing to draw at its deadline, observing ends after that one frame.
void DisplayScheduler::SetNeedsOneBeginFrame(bool needs_draw) {
  StartObservingBeginFrames();
  if (needs_draw)
    needs_draw_ = true;
}

void DisplayScheduler::ForceImmediateSwapIfPossible() {
  TRACE_EVENT0("zell", "DisplayScheduler::ForceImmediateSwapIfPossible");
  // Read before the draw, because AttemptDrawAndSwap() clears the flag. Without an open interval
  // there is no begin frame to report as finished.
  const bool in_deadline = inside_begin_frame_deadline_interval_;
  const bool did_draw = AttemptDrawAndSwap();
  if (in_deadline)
    DidFinishFrame(did_draw);
}

void DisplayScheduler::OnDisplayDamaged(SurfaceId surface_id) {
  // The old value is restored at the end, so that a nested notice doesn't clear the flag while the
  // outer one is still running.
  const bool was_inside = inside_surface_damaged_;
  inside_surface_damaged_ = true;
  // Set before observing starts, because MaybeStartObservingBeginFrames() depends on ShouldDraw(),
  // which needs this flag.
  needs_draw_ = true;
  MaybeStartObservingBeginFrames();
  UpdateHasPendingSurfaces();
  ScheduleBeginFrameDeadline();
  inside_surface_damaged_ = was_inside;
}

// Both calls read the state from the damage tracker and not from `missing`, so the tracker must
// have updated it before it sends this notice.
void DisplayScheduler::OnRootFrameMissing(bool missing) {
  MaybeStartObservingBeginFrames();
  ScheduleBeginFrameDeadline();
}

void DisplayScheduler::OnPendingSurfacesChanged() {
  // The deadline is chosen again only if the answer changed; otherwise the running timer already
  // fits.
  if (UpdateHasPendingSurfaces())
    ScheduleBeginFrameDeadline();
}

// A lost surface makes ShouldDraw() false and the deadline immediate, so an open interval ends
// soon without a draw and observing stops.
void DisplayScheduler::OutputSurfaceLost() {
  TRACE_EVENT0("zell", "DisplayScheduler::OutputSurfaceLost");
  output_surface_lost_ = true;
  ScheduleBeginFrameDeadline();
}

// The offset for the source's clients. It is the client's own draw time estimate when a percentile
// is configured, and a third of the interval otherwise.
base::TimeDelta DisplayScheduler::GetDeadlineOffset(base::TimeDelta interval) const {
  if (client_ && dynamic_clients_percentile_)
    return client_->GetEstimatedDisplayDrawTime(interval, *dynamic_clients_percentile_);
  return ThirdOfFrameInterval(interval);
}

// Without a damage tracker the root frame counts as present. Swap throttling is not part of this
// test: a throttled display still wants to draw and must keep observing.
bool DisplayScheduler::ShouldDraw() const {
  return needs_draw_ && !output_surface_lost_ && visible_ &&
         !(damage_tracker_ && damage_tracker_->root_frame_missing());
}

void DisplayScheduler::StartObservingBeginFrames() {
  if (observing_begin_frame_source_)
    return;
  begin_frame_source_->AddObserver(begin_frame_observer_.get());
  observing_begin_frame_source_ = true;
}

void DisplayScheduler::MaybeStartObservingBeginFrames() {
  if (ShouldDraw())
    StartObservingBeginFrames();
}

void DisplayScheduler::StopObservingBeginFrames() {
  if (!observing_begin_frame_source_)
    return;
  begin_frame_source_->RemoveObserver(begin_frame_observer_.get());
  observing_begin_frame_source_ = false;
  // A begin frame posted for later must not open a new interval once observing has ended.
  missed_begin_frame_task_.Cancel();
}

// Returns true only if the value changed. Outside an interval the old value is left alone, which
// is harmless because OnBeginFrame() works it out again for the next one.
bool DisplayScheduler::UpdateHasPendingSurfaces() {
  if (!inside_begin_frame_deadline_interval_ || !client_ || !damage_tracker_)
    return false;
  const bool old_value = has_pending_surfaces_;
  has_pending_surfaces_ = damage_tracker_->HasPendingSurfaces(current_begin_frame_args_);
  return has_pending_surfaces_ != old_value;
}

void DisplayScheduler::DidFinishFrame(bool did_draw) {
  begin_frame_source_->DidFinishFrame(begin_frame_observer_.get());
  if (client_)
    client_->DidFinishFrame(BeginFrameAck(current_begin_frame_args_, did_draw));
}

// Three quarters of the preferred deadline's latch time, or 12 ms when the frame carries no
// deadlines: 10000 us gives 30000 / 4 = 7500 us. The multiplication clamps instead of overflowing.
base::TimeDelta DisplayScheduler::HintSessionTarget(const BeginFrameArgs& args) const {
  if (args.possible_deadlines) {
    const base::TimeDelta first = args.possible_deadlines->GetPreferredDeadline().latch_delta;
    return base::Microseconds(base::ClampMul(first.InMicroseconds(), int64_t{3}).RawValue() / 4);
  }
  return base::Milliseconds(12);
}

bool DisplayScheduler::OnBeginFrame(const BeginFrameArgs& args) {
  TRACE_EVENT2("zell", "DisplayScheduler::BeginFrame", "args", args.ToString(), "now",
               (base::TimeTicks::Now() - base::TimeTicks()).InMicroseconds());

  // A begin frame can arrive while a damage notice is still being handled. Running it here could
  // end the previous interval and draw in the middle of that notice, so it is posted instead.
  if (inside_surface_damaged_) {
    // Handled once the damage notice is over, unless a newer begin frame
    // comes first.
    missed_begin_frame_task_.Reset(base::BindOnce(
        [](base::WeakPtr<DisplayScheduler> scheduler, BeginFrameArgs args) {
          if (scheduler)
            scheduler->OnBeginFrame(args);
        },
        weak_ptr_factory_.GetWeakPtr(), args));
    task_runner_->PostTask(FROM_HERE, missed_begin_frame_task_.callback());
    return true;
  }

  // These arguments are newer than those of a posted frame, which would otherwise run later and
  // overwrite them.
  missed_begin_frame_task_.Cancel();
  // The previous interval must be finished before its arguments are replaced, because the
  // acknowledgement to the client is built from them.
  if (inside_begin_frame_deadline_interval_)
    OnBeginFrameDeadline();
  current_begin_frame_args_ = args;

  if (hint_session_)
    hint_session_->UpdateTargetDuration(HintSessionTarget(current_begin_frame_args_));

  base::TimeDelta offset;
  // The estimate is used here only when the draw percentile is set and the clients' one is not.
  // With the clients' percentile set, the estimate goes to the source through GetDeadlineOffset()
  // and a third is used here.
  if (client_ && dynamic_draw_percentile_ && !dynamic_clients_percentile_) {
    offset = client_->GetEstimatedDisplayDrawTime(current_begin_frame_args_.interval,
                                                  *dynamic_draw_percentile_);
  } else {
    offset = ThirdOfFrameInterval(current_begin_frame_args_.interval);
  }
  // Leaves time for the draw before the frame's own deadline. If that lies 16667 us after the
  // frame time, with an interval of the same length, the timer's target becomes 16667 - 5555 =
  // 11112 us after it.
  current_begin_frame_args_.deadline -= offset;

  inside_begin_frame_deadline_interval_ = true;
  if (client_ && damage_tracker_)
    has_pending_surfaces_ = damage_tracker_->HasPendingSurfaces(current_begin_frame_args_);
  ScheduleBeginFrameDeadline();
  return true;
}

// The number of unacknowledged swaps at which drawing stops. It depends on the current begin
// frame, so it can change from one frame to the next.
int DisplayScheduler::MaxPendingSwaps() const {
  int limit;
  if (current_begin_frame_args_.possible_deadlines) {
    const PossibleDeadline& deadline =
        current_begin_frame_args_.possible_deadlines->GetPreferredDeadline();
    const double d = static_cast<double>(deadline.present_delta.InNanoseconds());
    const double i = static_cast<double>(current_begin_frame_args_.interval.InNanoseconds());
    // Counts the intervals until presentation, where a remainder above a fifth of an interval adds
    // one. With a 10 ms interval, 23 ms gives (8 + 23) / 10 = 3.1, so 3, while 21 ms gives 2.9, so
    // 2. An interval of 0 must not be divided by.
    const int n = i > 0 ? base::saturated_cast<int>((0.8 * i + d) / i) : 0;
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    limit = std::clamp(n, 0, std::max(0, pending_swap_params_.max_pending_swaps));
  } else {
    const base::TimeDelta interval = current_begin_frame_args_.interval;
    // Shorter intervals look for a limit of their own and fall back to that of the next slower
    // rate. An 8333 us interval takes the 120 Hz value, 11111 us the 90 Hz one and 16667 us the
    // general one.
    if (interval <= base::Microseconds(8499)) {
      limit = pending_swap_params_.max_pending_swaps_120hz.value_or(
          pending_swap_params_.max_pending_swaps_90hz.value_or(
              pending_swap_params_.max_pending_swaps));
    } else if (interval <= base::Microseconds(11499)) {
      limit = pending_swap_params_.max_pending_swaps_90hz.value_or(
          pending_swap_params_.max_pending_swaps);
    } else {
      limit = pending_swap_params_.max_pending_swaps;
    }
  }
  // A limit of 0 would hold every draw back with nothing pending.
  return std::max(limit, 1);
}

// The first test that matches wins, so the order matters: a lost surface overrides throttling, and
// throttling overrides surfaces that are ready.
DisplayScheduler::BeginFrameDeadlineMode DisplayScheduler::DesiredBeginFrameDeadlineMode() const {
  if (output_surface_lost_) {
    TRACE_EVENT_INSTANT0("zell", "Lost output surface", TRACE_EVENT_SCOPE_THREAD);
    return BeginFrameDeadlineMode::kImmediate;
  }
  if (pending_swaps_ >= MaxPendingSwaps()) {
    TRACE_EVENT_INSTANT0("zell", "Swap throttled", TRACE_EVENT_SCOPE_THREAD);
    // Nothing can be drawn now, so wait as long as the frame allows. An acknowledgement that comes
    // in time chooses the deadline again.
    return BeginFrameDeadlineMode::kLate;
  }
  const bool root_frame_missing = damage_tracker_ && damage_tracker_->root_frame_missing();
  if (root_frame_missing) {
    TRACE_EVENT_INSTANT0("zell", "Root frame missing", TRACE_EVENT_SCOPE_THREAD);
    return BeginFrameDeadlineMode::kLate;
  }
  const bool expecting_resize =
      damage_tracker_ && damage_tracker_->expecting_root_damage_for_resize();
  // With no surface left to wait for, waiting longer gains nothing. When draws wait for all
  // surfaces this holds even without damage, since the timed modes are turned off in that case and
  // would not end the interval.
  if (!has_pending_surfaces_ && damage_tracker_ && damage_tracker_->IsRootSurfaceValid() &&
      !expecting_resize && (needs_draw_ || draw_waits_for_all_surfaces_)) {
    TRACE_EVENT_INSTANT0("zell", "All active surfaces ready", TRACE_EVENT_SCOPE_THREAD);
    return BeginFrameDeadlineMode::kImmediate;
  }
  // The root is about to be damaged by a resize, so a draw now would soon be out of date.
  if (needs_draw_ && expecting_resize) {
    TRACE_EVENT_INSTANT0("zell", "Entire display damaged", TRACE_EVENT_SCOPE_THREAD);
    return BeginFrameDeadlineMode::kLate;
  }
  if (needs_draw_) {
    TRACE_EVENT_INSTANT0("zell", "More damage expected soon", TRACE_EVENT_SCOPE_THREAD);
    return BeginFrameDeadlineMode::kRegular;
  }
  TRACE_EVENT_INSTANT0("zell", "No damage yet", TRACE_EVENT_SCOPE_THREAD);
  return BeginFrameDeadlineMode::kLate;
}

// When draws must wait for all surfaces, no timer may end the interval early. It then lasts until
// the mode becomes immediate, the next begin frame arrives or a swap is forced.
DisplayScheduler::BeginFrameDeadlineMode DisplayScheduler::AdjustedBeginFrameDeadlineMode()
    const {
  const BeginFrameDeadlineMode mode = DesiredBeginFrameDeadlineMode();
  if (draw_waits_for_all_surfaces_ &&
      (mode == BeginFrameDeadlineMode::kRegular || mode == BeginFrameDeadlineMode::kLate)) {
    return BeginFrameDeadlineMode::kNone;
  }
  return mode;
}

base::TimeTicks DisplayScheduler::DesiredBeginFrameDeadlineTime(
    BeginFrameDeadlineMode mode,
    const BeginFrameArgs& args) const {
  switch (mode) {
    case BeginFrameDeadlineMode::kImmediate:
      // A null time is already in the past, so the timer fires as soon as the task runner gets to
      // it, not inside the current call.
      return base::TimeTicks();
    case BeginFrameDeadlineMode::kRegular:
      return args.deadline;
    case BeginFrameDeadlineMode::kLate:
      return args.frame_time + args.interval;
    case BeginFrameDeadlineMode::kNone:
      return base::TimeTicks::Max();
  }
  return base::TimeTicks();
}

void DisplayScheduler::ScheduleBeginFrameDeadline() {
  TRACE_EVENT0("zell", "DisplayScheduler::ScheduleBeginFrameDeadline");
  if (!inside_begin_frame_deadline_interval_) {
    TRACE_EVENT_INSTANT0("zell", "Waiting for next BeginFrame", TRACE_EVENT_SCOPE_THREAD);
    return;
  }
  const BeginFrameDeadlineMode mode = AdjustedBeginFrameDeadlineMode();
  const base::TimeTicks desired = DesiredBeginFrameDeadlineTime(mode, current_begin_frame_args_);
  // The IsRunning() test is needed as well as the comparison: AttemptDrawAndSwap() resets the
  // stored time to null, which is also the immediate deadline, so equal times alone would leave a
  // new immediate deadline without a timer.
  if (begin_frame_deadline_timer_.IsRunning() && desired == desired_begin_frame_deadline_time_) {
    TRACE_EVENT_INSTANT0("zell", "Using existing deadline", TRACE_EVENT_SCOPE_THREAD);
    return;
  }
  desired_begin_frame_deadline_time_ = desired;
  begin_frame_deadline_timer_.Stop();
  // No timer runs in this mode, but the interval stays open and a later call can still set a
  // deadline.
  if (desired.is_max()) {
    TRACE_EVENT_INSTANT0("zell", "Using infinite deadline", TRACE_EVENT_SCOPE_THREAD);
    return;
  }
  // A late deadline may slip a little but never fire early, which lets wakeups be combined. The
  // other modes need exact timing.
  begin_frame_deadline_timer_.Start(FROM_HERE, desired,
                                    base::BindOnce(begin_frame_deadline_closure_),
                                    mode == BeginFrameDeadlineMode::kLate
                                        ? base::subtle::DelayPolicy::kFlexibleNoSooner
                                        : base::subtle::DelayPolicy::kPrecise);
  TRACE_EVENT2("zell", "Using new deadline", "deadline_mode", static_cast<int>(mode),
               "desired_deadline", (desired - base::TimeTicks()).InMicroseconds());
}

void DisplayScheduler::OnBeginFrameDeadline() {
  TRACE_EVENT0("zell", "DisplayScheduler::OnBeginFrameDeadline");
  const bool did_draw = AttemptDrawAndSwap();
  DidFinishFrame(did_draw);
}

bool DisplayScheduler::AttemptDrawAndSwap() {
  // Closed before drawing, so that a reschedule set off by the draw itself finds no open interval
  // and starts no timer.
  inside_begin_frame_deadline_interval_ = false;
  begin_frame_deadline_timer_.Stop();
  desired_begin_frame_deadline_time_ = base::TimeTicks();
  if (ShouldDraw()) {
    if (pending_swaps_ < MaxPendingSwaps())
      return DrawAndSwap();
    // Throttled: the damage is kept and observing goes on, so the next begin frame tries again.
    return false;
  }
  if (damage_tracker_)
    damage_tracker_->reset_expecting_root_damage_for_resize();
  // Nothing to draw, so begin frames would be wasted. New damage, a change of visibility or
  // SetNeedsOneBeginFrame() starts them again.
  StopObservingBeginFrames();
  return false;
}

bool DisplayScheduler::DrawAndSwap() {
  TRACE_EVENT0("zell", "DisplayScheduler::DrawAndSwap");
  DrawAndSwapParams params;
  params.frame_time = current_begin_frame_args_.frame_time;
  params.expected_display_time =
      current_begin_frame_args_.frame_time + current_begin_frame_args_.interval;
  params.max_pending_swaps = MaxPendingSwaps();
  if (current_begin_frame_args_.possible_deadlines) {
    params.preferred_deadline_id =
        current_begin_frame_args_.possible_deadlines->GetPreferredDeadline().vsync_id;
  }
  const bool result = client_ && client_->DrawAndSwap(params);
  // After a failed draw, or without a client, the flag stays set and the next frame retries.
  if (result)
    needs_draw_ = false;
  return result;
}

void DisplayScheduler::DidSwapBuffers() {
  ++pending_swaps_;
  // At the limit the source is told that the GPU is busy. The acknowledgement clears this again.
  if (pending_swaps_ >= MaxPendingSwaps())
    begin_frame_source_->SetIsGpuBusy(true);
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN0("zell", "DisplayScheduler:pending_swaps",
                                    next_swap_id_);
  ++next_swap_id_;
}

void DisplayScheduler::DidReceiveSwapBuffersAck() {
  // An acknowledgement that answers no swap must not open room for more.
  if (pending_swaps_ <= 0) {
    LOG(ERROR) << "Swap acknowledged with no swap pending.";
    return;
  }
  // The id of the oldest swap still pending, worked out before the count drops: with a next id of
  // 7 and 2 pending, ids 5 and 6 are open and this one is 5.
  const int32_t swap_id = next_swap_id_ - pending_swaps_;
  --pending_swaps_;
  begin_frame_source_->SetIsGpuBusy(false);
  TRACE_EVENT_NESTABLE_ASYNC_END0("zell", "DisplayScheduler:pending_swaps",
                                  swap_id);
  // A deadline held late by throttling can now move forward within the same frame.
  ScheduleBeginFrameDeadline();
}

void DisplayScheduler::ReportFrameTime(base::TimeDelta frame_time,
                                       base::flat_set<base::PlatformThreadId> thread_ids) {
  // Comes first because a change in the set of threads replaces the session that gets the report.
  // If there is none, the time isn't recorded in the histogram either.
  MaybeCreateHintSession(std::move(thread_ids));
  if (!hint_session_)
    return;
  UMA_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES("Compositing.Display.KdpfHintUs", frame_time,
                                          base::Microseconds(1), base::Milliseconds(50), 50);
  hint_session_->ReportActualDuration(frame_time);
}

void DisplayScheduler::MaybeCreateHintSession(base::flat_set<base::PlatformThreadId> thread_ids) {
  if (!hint_session_factory_)
    return;
  // Keeps the session while the threads stay the same. A failed creation is remembered too, so it
  // is tried again only for a different set and not on each report.
  if ((hint_session_ || hint_session_creation_failed_) && thread_ids == hint_session_thread_ids_)
    return;
  // The old session ends before the new one is created, so the two never exist side by side.
  hint_session_.reset();
  hint_session_thread_ids_ = std::move(thread_ids);
  hint_session_ = hint_session_factory_->CreateSession(
      hint_session_thread_ids_, HintSessionTarget(current_begin_frame_args_));
  hint_session_creation_failed_ = !hint_session_;
}

}  // namespace zell
