#include "media/base/time_delta_interpolator.h"

#include "base/numerics/safe_conversions.h"
#include "media/base/timestamp_constants.h"

namespace media {

TimeDeltaInterpolator::TimeDeltaInterpolator(const base::TickClock* tick_clock)
    : tick_clock_(tick_clock), upper_bound_(kNoTimestamp) {}

TimeDeltaInterpolator::~TimeDeltaInterpolator() = default;

base::TimeDelta TimeDeltaInterpolator::StartInterpolating() {
  reference_ = tick_clock_->NowTicks();
  interpolating_ = true;
  return lower_bound_;
}

base::TimeDelta TimeDeltaInterpolator::StopInterpolating() {
  const base::TimeDelta t = GetInterpolatedTime();
  lower_bound_ = t;
  interpolating_ = false;
  return t;
}

void TimeDeltaInterpolator::SetPlaybackRate(double playback_rate) {
  lower_bound_ = GetInterpolatedTime();
  reference_ = tick_clock_->NowTicks();
  playback_rate_ = playback_rate;
}

void TimeDeltaInterpolator::SetBounds(base::TimeDelta lower_bound,
                                      base::TimeDelta upper_bound,
                                      base::TimeTicks capture_time) {
  lower_bound_ = lower_bound.is_positive() ? lower_bound : base::TimeDelta();
  upper_bound_ = upper_bound.is_positive() ? upper_bound : base::TimeDelta();
  reference_ = capture_time;
}

void TimeDeltaInterpolator::SetUpperBound(base::TimeDelta upper_bound) {
  lower_bound_ = GetInterpolatedTime();
  reference_ = tick_clock_->NowTicks();
  upper_bound_ = upper_bound;
}

base::TimeDelta TimeDeltaInterpolator::GetInterpolatedTime() {
  if (!interpolating_)
    return lower_bound_;
  const base::TimeDelta elapsed = tick_clock_->NowTicks() - reference_;
  const base::TimeDelta t =
      lower_bound_ +
      base::Microseconds(base::saturated_cast<int64_t>(elapsed.InMicrosecondsF() * playback_rate_));
  if (upper_bound_ != kNoTimestamp && upper_bound_ < t)
    return upper_bound_;
  return t;
}

}  // namespace media
