#ifndef ZELL_COMMON_FRAME_SINKS_DELAY_BASED_TIME_SOURCE_H_
#define ZELL_COMMON_FRAME_SINKS_DELAY_BASED_TIME_SOURCE_H_

#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

namespace base {
class TickClock;
namespace trace_event {
class TracedValue;
}
}  // namespace base

namespace zell {

class DelayBasedTimeSourceClient {
 public:
  virtual void OnTimerTick() = 0;

 protected:
  virtual ~DelayBasedTimeSourceClient() = default;
};

// Ticks on the grid timebase + k * interval while active, on one task runner.
// A tick that runs late is stamped with the latest grid point that has passed,
// and the ticks it missed are skipped. Two ticks never carry the same time,
// except with a zero interval, where every tick is a zero-delay task stamped
// with the time it runs.
class DelayBasedTimeSource {
 public:
  // A null |tick_clock| reads base::TimeTicks::Now().
  explicit DelayBasedTimeSource(
      scoped_refptr<base::SingleThreadTaskRunner> task_runner,
      const base::TickClock* tick_clock = nullptr);
  DelayBasedTimeSource(const DelayBasedTimeSource&) = delete;
  DelayBasedTimeSource& operator=(const DelayBasedTimeSource&) = delete;
  virtual ~DelayBasedTimeSource();

  void SetClient(DelayBasedTimeSourceClient* client) { client_ = client; }

  // |interval| must be finite and not negative (CHECKed). While active, the
  // pending tick moves to the new grid.
  void SetTimebaseAndInterval(base::TimeTicks timebase, base::TimeDelta interval);
  base::TimeTicks timebase() const { return timebase_; }
  base::TimeDelta Interval() const { return interval_; }

  // Activating schedules the first grid point at or after now (the one after
  // the last tick if that is now); deactivating cancels the pending tick.
  void SetActive(bool active);
  bool Active() const { return active_; }

  base::TimeTicks Now() const;
  // The time of the last tick, null before the first.
  base::TimeTicks LastTickTime() const { return last_tick_time_; }
  // The time of the pending tick, null while inactive.
  base::TimeTicks NextTickTime() const;

  void AsValueInto(base::trace_event::TracedValue* state) const;

 private:
  void PostNextTickTask(base::TimeTicks now);
  void OnTimerFired();

  const base::TickClock* const tick_clock_;
  DelayBasedTimeSourceClient* client_ = nullptr;
  bool active_ = false;
  base::TimeTicks timebase_;
  base::TimeDelta interval_;
  base::TimeTicks last_tick_time_;
  base::TimeTicks next_tick_time_;
  base::OneShotTimer timer_;
};

}  // namespace zell

#endif  // ZELL_COMMON_FRAME_SINKS_DELAY_BASED_TIME_SOURCE_H_
