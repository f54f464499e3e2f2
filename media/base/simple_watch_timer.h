#ifndef MEDIA_BASE_SIMPLE_WATCH_TIMER_H_
#define MEDIA_BASE_SIMPLE_WATCH_TIMER_H_

#include <cstdint>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "media/base/media_export.h"

namespace media {

// Turns the advance of a player's media time into one-second ticks of
// watched time. Samples the time every 750 ms; an advance counts when it is
// above 0 and below 1.5 s (seeks back, jumps and pauses add nothing). A
// tick is due at 500 accumulated milliseconds and consumes 1000, so ticks
// round to the nearest second. Partial seconds survive Stop and Start.
class MEDIA_EXPORT SimpleWatchTimer {
 public:
  using TickCB = base::RepeatingClosure;
  using GetCurrentTimeCB = base::RepeatingCallback<base::TimeDelta()>;

  static constexpr base::TimeDelta kQueryInterval = base::Milliseconds(750);

  SimpleWatchTimer(TickCB tick_cb, GetCurrentTimeCB get_current_time_cb);
  SimpleWatchTimer(const SimpleWatchTimer&) = delete;
  SimpleWatchTimer& operator=(const SimpleWatchTimer&) = delete;
  ~SimpleWatchTimer();

  void Start();
  // Samples once more when running.
  void Stop();

 private:
  void Tick();

  TickCB tick_cb_;
  GetCurrentTimeCB get_current_time_cb_;
  int32_t unreported_ms_ = 0;
  base::TimeDelta last_current_time_;
  base::RepeatingTimer timer_;
};

}  // namespace media

#endif  // MEDIA_BASE_SIMPLE_WATCH_TIMER_H_
