#ifndef MEDIA_BASE_TIME_DELTA_INTERPOLATOR_H_
#define MEDIA_BASE_TIME_DELTA_INTERPOLATOR_H_

#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// Extrapolates a media time from the last known one and the tick-clock time
// since then, scaled by the playback rate and capped by an optional upper
// bound (the smallest time value means no cap). A new interpolator has rate
// 0. Not thread-safe.
class MEDIA_EXPORT TimeDeltaInterpolator {
 public:
  explicit TimeDeltaInterpolator(const base::TickClock* tick_clock);
  TimeDeltaInterpolator(const TimeDeltaInterpolator&) = delete;
  TimeDeltaInterpolator& operator=(const TimeDeltaInterpolator&) = delete;
  ~TimeDeltaInterpolator();

  bool interpolating() const { return interpolating_; }

  base::TimeDelta StartInterpolating();
  base::TimeDelta StopInterpolating();
  void SetPlaybackRate(double playback_rate);
  // Non-positive bounds become 0; `capture_time` is when `lower_bound` held.
  void SetBounds(base::TimeDelta lower_bound,
                 base::TimeDelta upper_bound,
                 base::TimeTicks capture_time);
  void SetUpperBound(base::TimeDelta upper_bound);
  base::TimeDelta GetInterpolatedTime();

 private:
  const base::TickClock* const tick_clock_;
  bool interpolating_ = false;
  base::TimeDelta lower_bound_;
  base::TimeDelta upper_bound_;
  base::TimeTicks reference_;
  double playback_rate_ = 0.0;
};

}  // namespace media

#endif  // MEDIA_BASE_TIME_DELTA_INTERPOLATOR_H_
