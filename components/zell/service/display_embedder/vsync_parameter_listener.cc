/*
 * Filters v-sync updates on their way to the observer. Each is compared with the last one let
 * through, and a suppressed update leaves that state alone, so slow drift adds up until it is
 * sent.
 */
#include "components/zell/service/display_embedder/vsync_parameter_listener.h"

#include <utility>

namespace zell {

VSyncParameterListener::VSyncParameterListener(
    wirra::PendingRemote<wirram::VSyncParameterObserver> observer)
    : observer_(std::move(observer)) {}

VSyncParameterListener::~VSyncParameterListener() = default;

void VSyncParameterListener::OnVSyncParametersUpdated(base::TimeTicks timebase,
                                                      base::TimeDelta interval) {
  if (ShouldSendUpdate(timebase, interval))
    observer_->OnVSyncParametersUpdated(timebase, interval);
}

bool VSyncParameterListener::ShouldSendUpdate(base::TimeTicks timebase, base::TimeDelta interval) {
  // Also keeps a zero divisor out of the modulo below.
  if (interval.is_zero())
    return false;

  // The phase of the timebase within one interval; an infinite timebase or
  // interval leaves the timebase as it is.
  const base::TimeTicks phase = base::TimeTicks() + (timebase - base::TimeTicks()) % interval;

  if (interval != last_interval_) {
    last_phase_ = phase;
    last_interval_ = interval;
    return true;
  }

  base::TimeDelta skew = (phase - last_phase_).magnitude();
  // Phases wrap around, so the shorter way counts: with an interval of 16666 us, phases 5 and
  // 16650 are 21 us apart, not 16645.
  if (skew > interval / 2)
    skew = interval - skew;
  if (skew < kMaxTimebaseSkew)
    return false;

  last_phase_ = phase;
  last_interval_ = interval;
  return true;
}

}  // namespace zell
