/*
 * Drives frame production by handing begin-frame args to registered observers. The delay-based
 * source ticks on a timer grid, the back-to-back source ticks again as soon as an observer reports
 * its frame finished, and the external source passes on ticks it is given. They share the GPU-busy
 * gate of the base class: a tick that falls in a busy period is held or put off until
 * SetIsGpuBusy(false). What an observer last used decides whether a tick is offered to it, so the
 * same tick is not used twice.
 */
#include "zell_common/frame_sinks/begin_frame_source.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/trace_event/traced_value.h"

namespace zell {

namespace {

// The counter is atomic so that sources created on different threads get different ids; relaxed
// order is enough because nothing else is published with it. As the low half is not 0, no id
// equals kManualSourceId, even with restart id 0.
uint64_t NextSourceId(uint32_t restart_id) {
  static std::atomic<uint32_t> next_counter{1};
  uint32_t counter = next_counter.fetch_add(1, std::memory_order_relaxed);
  if (counter == 0)  // wrapped: 0 is never handed out
    counter = next_counter.fetch_add(1, std::memory_order_relaxed);
  // The cast must come before the shift, as shifting a 32-bit value by 32 is undefined. Restart id
  // 2 with counter 5 gives 2 * 2^32 + 5 = 8589934597.
  return (static_cast<uint64_t>(restart_id) << 32) | counter;
}

// Gives |args| to every observer that has not used them yet.
void IssueToObservers(const BeginFrameArgs& args,
                      base::ObserverList<BeginFrameObserver>& observers) {
  // ObserverList tolerates observers that remove themselves during the walk. The filter passes
  // over an observer that already used this tick, for example as a MISSED one when it was added.
  for (BeginFrameObserver& observer : observers) {
    if (BeginFrameObserver::IsNewerThanLastUsed(args, observer.LastUsedBeginFrameArgs()))
      observer.OnBeginFrame(args);
  }
}

// Issues the tick held while the GPU was busy, if any; none is held after.
void IssueHeldArgs(std::optional<BeginFrameArgs>& held,
                   base::ObserverList<BeginFrameObserver>& observers) {
  if (!held)
    return;
  // Copied and cleared before the walk: an observer's callback may lead to a new tick being held,
  // and a reset after the walk would wipe it.
  BeginFrameArgs args = *held;
  held.reset();
  IssueToObservers(args, observers);
}

// The args get a dictionary of their own because they write a "type" key, which would otherwise
// collide with the "type" of the source.
void LastArgsAsValueInto(const BeginFrameArgs& args,
                         base::trace_event::TracedValue* state) {
  state->BeginDictionary("last_begin_frame_args");
  args.AsValueInto(state);
  state->EndDictionary();
}

}  // namespace

// static
bool BeginFrameObserver::IsNewerThanLastUsed(const BeginFrameArgs& args,
                                             const BeginFrameArgs& last_used) {
  // A later frame time wins whatever the source; at an equal time only a higher number of the same
  // source does. After (1, 5) at 1000 us, (1, 6) at 1000 us is newer, (2, 9) at 1000 us is not,
  // and any tick at 1001 us is. Observers that have used nothing yet take everything.
  if (!last_used.IsValid() || args.frame_time > last_used.frame_time)
    return true;
  return args.frame_time == last_used.frame_time &&
         args.frame_id.IsNextInSequenceTo(last_used.frame_id);
}

BeginFrameObserverBase::BeginFrameObserverBase() = default;
BeginFrameObserverBase::~BeginFrameObserverBase() = default;

// Stale or invalid args are counted as dropped and do not reach the derived class.
void BeginFrameObserverBase::OnBeginFrame(const BeginFrameArgs& args) {
  if (!args.IsValid() || !IsNewerThanLastUsed(args, last_begin_frame_args_)) {
    ++dropped_begin_frame_args_;
    return;
  }
  // The args become the last used ones only if the derived class accepts them, so a refused tick
  // may be offered again. During the call LastUsedBeginFrameArgs() still returns the previous
  // tick.
  if (OnBeginFrameDerivedImpl(args))
    last_begin_frame_args_ = args;
  else
    ++dropped_begin_frame_args_;
}

const BeginFrameArgs& BeginFrameObserverBase::LastUsedBeginFrameArgs() const {
  return last_begin_frame_args_;
}

bool BeginFrameObserverBase::WantsAnimateOnlyBeginFrames() const {
  return wants_animate_only_begin_frames_;
}

void BeginFrameObserverBase::AsValueInto(
    base::trace_event::TracedValue* state) const {
  state->SetString("dropped_begin_frame_args",
                   base::NumberToString(dropped_begin_frame_args_));
  LastArgsAsValueInto(last_begin_frame_args_, state);
}

BeginFrameSource::BeginFrameArgsGenerator::BeginFrameArgsGenerator() = default;
BeginFrameSource::BeginFrameArgsGenerator::~BeginFrameArgsGenerator() = default;

BeginFrameArgs BeginFrameSource::BeginFrameArgsGenerator::GenerateBeginFrameArgs(
    uint64_t source_id,
    base::TimeTicks frame_time,
    base::TimeTicks next_frame_time,
    base::TimeDelta vsync_interval) {
  // The number grows only when the frame time changes, so asking twice for one time yields the
  // same id, and a MISSED tick shares its id with the NORMAL one it repeats. The test for the
  // invalid number gives the first call a real number even if its time equals the stored one.
  if (last_sequence_number_ == BeginFrameArgs::kInvalidFrameNumber ||
      frame_time != last_frame_time_) {
    ++last_sequence_number_;
    // On overflow the count goes on at 1, because Create() CHECK-fails on 0.
    if (last_sequence_number_ == BeginFrameArgs::kInvalidFrameNumber)
      last_sequence_number_ = BeginFrameArgs::kStartingFrameNumber;
    last_frame_time_ = frame_time;
  }
  return BeginFrameArgs::Create(source_id, last_sequence_number_, frame_time,
                                next_frame_time, vsync_interval,
                                BeginFrameArgs::NORMAL);
}

BeginFrameSource::BeginFrameSource(uint32_t restart_id)
    : source_id_(NextSourceId(restart_id)) {}

BeginFrameSource::~BeginFrameSource() = default;

void BeginFrameSource::AsValueInto(base::trace_event::TracedValue* state) const {
  state->SetString("source_id", base::NumberToString(source_id_));
  state->SetBoolean("is_gpu_busy", is_gpu_busy_);
}

// Does nothing by default; a source whose deadlines can be shifted overrides it.
void BeginFrameSource::SetDynamicBeginFrameDeadlineOffsetSource(
    DynamicBeginFrameDeadlineOffsetSource* /*offset_source*/) {}

// Only a change from busy to free can trigger the callback, and only if a tick asked for it. The
// request is cleared before the call, so the callback may lead to a new request without losing it.
void BeginFrameSource::SetIsGpuBusy(bool busy) {
  if (is_gpu_busy_ == busy)
    return;
  is_gpu_busy_ = busy;
  if (busy || !callback_requested_)
    return;
  callback_requested_ = false;
  OnGpuNoLongerBusy();
}

// True tells the caller to keep its tick back and wait for OnGpuNoLongerBusy(); false means it may
// issue now. Several requests in one busy period lead to a single callback.
bool BeginFrameSource::RequestCallbackOnGpuAvailable() {
  if (!is_gpu_busy_)
    return false;
  callback_requested_ = true;
  return true;
}

SyntheticBeginFrameSource::SyntheticBeginFrameSource(uint32_t restart_id)
    : BeginFrameSource(restart_id) {}

SyntheticBeginFrameSource::~SyntheticBeginFrameSource() = default;

// DelayBasedBeginFrameSource -------------------------------------------------

DelayBasedBeginFrameSource::DelayBasedBeginFrameSource(
    std::unique_ptr<DelayBasedTimeSource> time_source,
    uint32_t restart_id)
    : SyntheticBeginFrameSource(restart_id), time_source_(std::move(time_source)) {
  CHECK(time_source_);
  time_source_->SetClient(this);
}

DelayBasedBeginFrameSource::~DelayBasedBeginFrameSource() {
  // Takes back the pointer to this object that the constructor registered, so no tick can reach it
  // while it is being destroyed.
  time_source_->SetClient(nullptr);
}

void DelayBasedBeginFrameSource::OnTimebaseAndIntervalChanged(
    base::TimeTicks timebase,
    base::TimeDelta interval) {
  // Zero, negative and infinite intervals cannot form a tick grid, so 16666 us takes their place.
  if (!interval.is_positive() || interval.is_inf()) {
    DLOG(WARNING) << "begin-frame interval " << interval.InMicroseconds()
                  << " us replaced by the default";
    interval = BeginFrameArgs::DefaultInterval();
  }
  // An infinite timebase has no finite grid points either; the zero origin stands in for it.
  if (timebase.is_inf())
    timebase = base::TimeTicks();
  time_source_->SetTimebaseAndInterval(timebase, interval);
}

// The deadline is one interval after the frame time, less the dynamic offset. A frame time of
// 100000 us, an interval of 16666 us and an offset of 4000 us give 112666 us. The type is set last
// because the generator makes NORMAL args.
BeginFrameArgs DelayBasedBeginFrameSource::CreateBeginFrameArgs(
    base::TimeTicks frame_time,
    BeginFrameArgs::BeginFrameArgsType type) {
  const base::TimeDelta interval = time_source_->Interval();
  BeginFrameArgs args = generator_.GenerateBeginFrameArgs(
      source_id(), frame_time, frame_time + interval, interval);
  if (offset_source_)
    args.deadline -= offset_source_->GetDeadlineOffset(interval);
  args.type = type;
  last_begin_frame_args_ = args;
  return args;
}

// Activates the timer before asking for the next tick, since the missed tick is worked out from
// the running grid. The new observer may be called back with that MISSED tick before this returns.
void DelayBasedBeginFrameSource::AddObserver(BeginFrameObserver* observer) {
  DCHECK(!observers_.HasObserver(observer));
  if (observers_.HasObserver(observer))
    return;
  observers_.AddObserver(observer);
  observer->OnBeginFrameSourcePausedChanged(false);
  time_source_->SetActive(true);
  // The calls above can run code that removes the observer again; it must not get a tick after
  // that.
  if (!observers_.HasObserver(observer))
    return;

  // A tick due right now reaches the observer as it runs.
  const base::TimeTicks next_tick = time_source_->NextTickTime();
  if (next_tick <= time_source_->Now())
    return;
  // Steps back one interval to the latest grid point: with the next tick at 50000 us and an
  // interval of 16666 us, the missed frame time is 33334 us.
  base::TimeTicks frame_time = next_tick - time_source_->Interval();
  // After a change of grid the latest grid point may lie before the last
  // tick; frame times never go back.
  if (last_begin_frame_args_.IsValid() &&
      frame_time < last_begin_frame_args_.frame_time) {
    // Reusing the last frame time also makes the generator reuse its number, so no new id appears
    // for a tick already made.
    frame_time = last_begin_frame_args_.frame_time;
  }
  BeginFrameArgs missed = CreateBeginFrameArgs(frame_time, BeginFrameArgs::MISSED);
  // An observer removed and added again within one interval may have used this tick already and is
  // not given it twice.
  if (BeginFrameObserver::IsNewerThanLastUsed(missed, observer->LastUsedBeginFrameArgs()))
    observer->OnBeginFrame(missed);
}

void DelayBasedBeginFrameSource::RemoveObserver(BeginFrameObserver* observer) {
  DCHECK(observers_.HasObserver(observer));
  observers_.RemoveObserver(observer);
  if (observers_.empty())
    time_source_->SetActive(false);
}

// Args are made even while the GPU is busy, so the sequence numbers keep counting. Each new tick
// replaces the held one: after three ticks in a busy period only the third is issued, and
// observers see a gap of two numbers.
void DelayBasedBeginFrameSource::OnTimerTick() {
  BeginFrameArgs args =
      CreateBeginFrameArgs(time_source_->LastTickTime(), BeginFrameArgs::NORMAL);
  if (RequestCallbackOnGpuAvailable()) {
    pending_begin_frame_args_ = args;
    return;
  }
  // An older held tick is outdated by the one about to be issued.
  pending_begin_frame_args_.reset();
  IssueToObservers(args, observers_);
}

void DelayBasedBeginFrameSource::OnGpuNoLongerBusy() {
  IssueHeldArgs(pending_begin_frame_args_, observers_);
}

void DelayBasedBeginFrameSource::SetDynamicBeginFrameDeadlineOffsetSource(
    DynamicBeginFrameDeadlineOffsetSource* offset_source) {
  // Only the pointer is kept, and it is used for each set of args made, so the object has to
  // outlive its use here. Null restores the plain deadline of one interval.
  offset_source_ = offset_source;
}

void DelayBasedBeginFrameSource::AsValueInto(
    base::trace_event::TracedValue* state) const {
  BeginFrameSource::AsValueInto(state);
  state->SetString("type", "DelayBasedBeginFrameSource");
  state->BeginDictionary("time_source");
  time_source_->AsValueInto(state);
  state->EndDictionary();
  LastArgsAsValueInto(last_begin_frame_args_, state);
}

// BackToBackBeginFrameSource -------------------------------------------------

BackToBackBeginFrameSource::BackToBackBeginFrameSource(
    std::unique_ptr<DelayBasedTimeSource> time_source)
    : SyntheticBeginFrameSource(kNotRestartableId),
      time_source_(std::move(time_source)) {
  CHECK(time_source_);
  time_source_->SetClient(this);
  // A zero interval makes every activation one zero-delay tick.
  time_source_->SetTimebaseAndInterval(base::TimeTicks(), base::TimeDelta());
}

BackToBackBeginFrameSource::~BackToBackBeginFrameSource() {
  time_source_->SetClient(nullptr);
}

// A new observer is due at once and waits for the next zero-delay tick; unlike the other sources,
// this one sends no MISSED args.
void BackToBackBeginFrameSource::AddObserver(BeginFrameObserver* observer) {
  DCHECK(!observers_.HasObserver(observer));
  if (observers_.HasObserver(observer))
    return;
  observers_.AddObserver(observer);
  pending_begin_frame_observers_.push_back(observer);
  observer->OnBeginFrameSourcePausedChanged(false);
  time_source_->SetActive(true);
}

void BackToBackBeginFrameSource::RemoveObserver(BeginFrameObserver* observer) {
  DCHECK(observers_.HasObserver(observer));
  observers_.RemoveObserver(observer);
  // The due list holds plain pointers, so the entry must go now, before the observer can be
  // destroyed. The timer depends on this list and not on |observers_|, as observers still busy
  // with a frame need no tick.
  std::erase(pending_begin_frame_observers_, observer);
  if (pending_begin_frame_observers_.empty())
    time_source_->SetActive(false);
}

// Closes the loop of this source: an observer that got a tick is not due again until it calls
// this. Calls from an observer that has since been removed are ignored.
void BackToBackBeginFrameSource::DidFinishFrame(BeginFrameObserver* observer) {
  if (!observers_.HasObserver(observer))
    return;
  // Keeps each observer in the list once, so finishing twice before a tick does not bring it two
  // calls.
  if (std::find(pending_begin_frame_observers_.begin(),
                pending_begin_frame_observers_.end(),
                observer) == pending_begin_frame_observers_.end()) {
    pending_begin_frame_observers_.push_back(observer);
  }
  time_source_->SetActive(true);
}

void BackToBackBeginFrameSource::OnTimerTick() {
  // Stops the timer before the walk, so that an observer finishing inside OnBeginFrame() can start
  // it again through DidFinishFrame(). Stopping it afterwards would cancel that start and stall
  // the loop.
  time_source_->SetActive(false);
  if (RequestCallbackOnGpuAvailable())
    return;  // The due observers stay due; OnGpuNoLongerBusy() resumes.

  const base::TimeTicks frame_time = time_source_->LastTickTime();
  const base::TimeDelta interval = BeginFrameArgs::DefaultInterval();
  // Unlike the delay-based source, this one uses up no number while the GPU is busy, because the
  // return above comes first.
  BeginFrameArgs args =
      BeginFrameArgs::Create(source_id(), next_sequence_number_++, frame_time,
                             frame_time + interval, interval, BeginFrameArgs::NORMAL);
  // Observers that finish during this walk are due the next tick.
  std::vector<BeginFrameObserver*> due = std::move(pending_begin_frame_observers_);
  // A moved-from vector is valid but its content is unspecified; clearing makes sure it is empty
  // before observers add themselves again.
  pending_begin_frame_observers_.clear();
  for (BeginFrameObserver* observer : due) {
    // An observer called earlier in this walk may have removed this one, and |due| is a copy that
    // does not notice. Membership is therefore checked before the pointer is used.
    if (observers_.HasObserver(observer) &&
        BeginFrameObserver::IsNewerThanLastUsed(args, observer->LastUsedBeginFrameArgs())) {
      observer->OnBeginFrame(args);
    }
  }
}

void BackToBackBeginFrameSource::OnGpuNoLongerBusy() {
  // No args were held, only the due list, so restarting the timer yields a tick with a current
  // frame time.
  if (!pending_begin_frame_observers_.empty())
    time_source_->SetActive(true);
}

// ExternalBeginFrameSource ---------------------------------------------------

ExternalBeginFrameSource::ExternalBeginFrameSource(
    ExternalBeginFrameSourceClient* client,
    uint32_t restart_id)
    : BeginFrameSource(restart_id), client_(client) {
  CHECK(client_);
}

ExternalBeginFrameSource::~ExternalBeginFrameSource() = default;

void ExternalBeginFrameSource::AddObserver(BeginFrameObserver* observer) {
  DCHECK(!observers_.HasObserver(observer));
  if (observers_.HasObserver(observer))
    return;
  // Read before the insertion, so the client hears of needed frames only when the first observer
  // arrives, and not for later ones.
  const bool was_empty = observers_.empty();
  observers_.AddObserver(observer);
  if (was_empty)
    client_->OnNeedsBeginFrames(true);
  observer->OnBeginFrameSourcePausedChanged(paused_);
  if (paused_ || !observers_.HasObserver(observer))
    return;
  // If the client delivered a tick from within OnNeedsBeginFrames() and the observer used it, the
  // filter in GetMissedBeginFrameArgs() keeps it from getting the same tick again.
  BeginFrameArgs missed = GetMissedBeginFrameArgs(observer);
  if (missed.IsValid())
    observer->OnBeginFrame(missed);
}

void ExternalBeginFrameSource::RemoveObserver(BeginFrameObserver* observer) {
  DCHECK(observers_.HasObserver(observer));
  // Without this return, removing an unknown observer from an empty list would tell the client a
  // second time that no frames are needed.
  if (!observers_.HasObserver(observer))
    return;
  observers_.RemoveObserver(observer);
  if (observers_.empty())
    client_->OnNeedsBeginFrames(false);
}

BeginFrameArgs ExternalBeginFrameSource::GetMissedBeginFrameArgs(
    BeginFrameObserver* observer) {
  if (!last_begin_frame_args_.IsValid() ||
      !BeginFrameObserver::IsNewerThanLastUsed(last_begin_frame_args_,
                           observer->LastUsedBeginFrameArgs())) {
    // Default args have a negative interval, so the caller's IsValid() test reads them as no
    // missed tick.
    return BeginFrameArgs();
  }
  BeginFrameArgs missed = last_begin_frame_args_;
  // Only the copy is marked; the stored args keep their type. The id, frame time and deadline stay
  // those of the original tick, so the deadline may already have passed.
  missed.type = BeginFrameArgs::MISSED;
  return missed;
}

void ExternalBeginFrameSource::OnBeginFrame(const BeginFrameArgs& args) {
  // Zero intervals pass; only negative ones, as in default args, are dropped, and the stored last
  // tick stays as it was.
  if (!args.IsValid()) {
    DLOG(WARNING) << "external begin frame with negative interval dropped";
    return;
  }
  // Stored even if the tick is then held, so an observer added during the busy period receives it
  // as MISSED. When the held tick is issued later, observers that used it are skipped.
  last_begin_frame_args_ = args;
  if (RequestCallbackOnGpuAvailable()) {
    pending_begin_frame_args_ = args;
    return;
  }
  pending_begin_frame_args_.reset();
  IssueToObservers(args, observers_);
}

void ExternalBeginFrameSource::OnSetBeginFrameSourcePaused(bool paused) {
  // A repeated state is not announced again. Pausing informs the observers and holds back the
  // missed tick in AddObserver(); it does not stop OnBeginFrame().
  if (paused_ == paused)
    return;
  paused_ = paused;
  for (BeginFrameObserver& observer : observers_)
    observer.OnBeginFrameSourcePausedChanged(paused_);
}

void ExternalBeginFrameSource::OnGpuNoLongerBusy() {
  // Only the newest tick of the busy period is held, so observers get at most one here.
  IssueHeldArgs(pending_begin_frame_args_, observers_);
}

void ExternalBeginFrameSource::AsValueInto(
    base::trace_event::TracedValue* state) const {
  BeginFrameSource::AsValueInto(state);
  state->SetString("type", "ExternalBeginFrameSource");
  state->SetBoolean("paused", paused_);
  LastArgsAsValueInto(last_begin_frame_args_, state);
}

}  // namespace zell
