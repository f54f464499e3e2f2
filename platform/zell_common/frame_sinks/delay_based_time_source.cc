/*
 * Ticks a client on the grid of times `timebase_` plus whole multiples of `interval_`, using a
 * timer that is started afresh for each tick. Activation posts the first tick, and every firing
 * stamps its tick, posts the next and only then calls the client. The last stamp is remembered so
 * that restarts and grid changes do not repeat a tick.
 */
#include "zell_common/frame_sinks/delay_based_time_source.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/tick_clock.h"
#include "base/trace_event/traced_value.h"
#include "zell_common/frame_sinks/begin_frame_args.h"

namespace zell {

DelayBasedTimeSource::DelayBasedTimeSource(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    const base::TickClock* tick_clock)
    : tick_clock_(tick_clock),
      interval_(BeginFrameArgs::DefaultInterval()),
      timer_(tick_clock) {
  CHECK(task_runner);
  timer_.SetTaskRunner(std::move(task_runner));
}

DelayBasedTimeSource::~DelayBasedTimeSource() = default;

void DelayBasedTimeSource::SetTimebaseAndInterval(base::TimeTicks timebase,
                                                  base::TimeDelta interval) {
  CHECK(!interval.is_negative() && !interval.is_inf())
      << "time source interval " << interval.InMicroseconds() << " us";
  // An unchanged grid leaves the pending timer alone.
  if (timebase == timebase_ && interval == interval_)
    return;
  timebase_ = timebase;
  interval_ = interval;
  // While inactive the new grid is just stored; SetActive(true) will use it.
  if (active_) {
    timer_.Stop();
    PostNextTickTask(Now());
  }
}

void DelayBasedTimeSource::SetActive(bool active) {
  if (active == active_)
    return;
  active_ = active;
  if (active_) {
    PostNextTickTask(Now());
  } else {
    timer_.Stop();
    // `last_tick_time_` is kept on purpose: PostNextTickTask() needs it if reactivated in the same
    // instant.
    next_tick_time_ = base::TimeTicks();
  }
}

base::TimeTicks DelayBasedTimeSource::Now() const {
  return tick_clock_ ? tick_clock_->NowTicks() : base::TimeTicks::Now();
}

base::TimeTicks DelayBasedTimeSource::NextTickTime() const {
  return active_ ? next_tick_time_ : base::TimeTicks();
}

void DelayBasedTimeSource::PostNextTickTask(base::TimeTicks now) {
  base::TimeTicks next = now.SnappedToNextTick(timebase_, interval_);
  // The grid point just ticked (reactivation or a new grid in the same
  // instant) must not tick twice.
  if (interval_.is_positive() && !last_tick_time_.is_null() &&
      next <= last_tick_time_) {
    // Snapping a time already on the grid returns it unchanged, hence the extra microsecond. With
    // a 10 ms interval and a last tick at 20 ms, 20.001 ms snaps to 30 ms.
    next = (last_tick_time_ + base::Microseconds(1))
               .SnappedToNextTick(timebase_, interval_);
  }
  next_tick_time_ = next;
  // Unretained relies on `timer_` being a member, whose destruction drops the pending task.
  timer_.Start(FROM_HERE, next - now,
               base::BindOnce(&DelayBasedTimeSource::OnTimerFired,
                              base::Unretained(this)));
}

void DelayBasedTimeSource::OnTimerFired() {
  const base::TimeTicks now = Now();
  base::TimeTicks tick = next_tick_time_;
  if (interval_.is_zero()) {
    tick = now;
  } else if (now - tick >= interval_) {
    // Late by a whole interval or more: stamp the latest grid point passed.
    base::TimeTicks latest = now.SnappedToNextTick(timebase_, interval_);
    // Snapping rounds up, so step back unless now is on the grid. At 10 ms intervals, now = 47 ms
    // snaps to 50 and yields 40.
    if (latest > now)
      latest -= interval_;
    tick = latest;
  }
  last_tick_time_ = tick;
  // Posted before the client runs, so a client that deactivates or changes the grid inside
  // OnTimerTick() acts on the new timer and has the last word.
  PostNextTickTask(now);
  if (client_)
    client_->OnTimerTick();
}

void DelayBasedTimeSource::AsValueInto(
    base::trace_event::TracedValue* state) const {
  state->SetString("type", "DelayBasedTimeSource");
  state->SetBoolean("active", active_);
  state->SetString("timebase_us",
                   base::NumberToString(timebase_.since_origin().InMicroseconds()));
  state->SetString("interval_us", base::NumberToString(interval_.InMicroseconds()));
  state->SetString("last_tick_time_us",
                   base::NumberToString(last_tick_time_.since_origin().InMicroseconds()));
  // Goes through the getter, so an inactive source reports 0.
  state->SetString("next_tick_time_us",
                   base::NumberToString(NextTickTime().since_origin().InMicroseconds()));
}

}  // namespace zell
