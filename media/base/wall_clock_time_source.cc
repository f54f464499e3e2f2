/*
 * Computes media time as a base plus the ticks elapsed since a reference, scaled by the playback
 * rate. Stopping, or changing the rate while ticking, folds the progress so far into the base. The
 * lock isn't reentrant, so methods holding it read through CurrentMediaTime_Locked, not
 * CurrentMediaTime.
 */
#include "media/base/wall_clock_time_source.h"

#include "base/check.h"
#include "base/numerics/safe_conversions.h"
#include "base/time/default_tick_clock.h"

namespace media {

WallClockTimeSource::WallClockTimeSource()
    : tick_clock_(base::DefaultTickClock::GetInstance()) {}

WallClockTimeSource::~WallClockTimeSource() = default;

void WallClockTimeSource::StartTicking() {
  base::AutoLock auto_lock(lock_);
  ticking_ = true;
  reference_wall_ticks_ = tick_clock_->NowTicks();
}

void WallClockTimeSource::StopTicking() {
  base::AutoLock auto_lock(lock_);
  // Must run while ticking_ is still true: with the flag cleared, the helper returns the old base
  // and the progress since the start is lost.
  base_media_time_ = CurrentMediaTime_Locked();
  ticking_ = false;
  reference_wall_ticks_ = tick_clock_->NowTicks();
}

void WallClockTimeSource::SetPlaybackRate(double playback_rate) {
  base::AutoLock auto_lock(lock_);
  // Time already run keeps its old rate. Ten seconds at 1.0 from base 0, then rate 2.0, gives base
  // 10 s, and 3 s later media time is 16 s.
  if (ticking_) {
    base_media_time_ = CurrentMediaTime_Locked();
    reference_wall_ticks_ = tick_clock_->NowTicks();
  }
  playback_rate_ = playback_rate;
}

void WallClockTimeSource::SetMediaTime(base::TimeDelta time) {
  base::AutoLock auto_lock(lock_);
  CHECK(!ticking_);
  base_media_time_ = time;
  reference_wall_ticks_ = base::TimeTicks();
}

base::TimeDelta WallClockTimeSource::CurrentMediaTime() {
  base::AutoLock auto_lock(lock_);
  return CurrentMediaTime_Locked();
}

bool WallClockTimeSource::GetWallClockTimes(const std::vector<base::TimeDelta>& media_timestamps,
                                            std::vector<base::TimeTicks>* wall_clock_times) {
  base::AutoLock auto_lock(lock_);
  if (media_timestamps.empty()) {
    wall_clock_times->push_back(reference_wall_ticks_);
  } else {
    wall_clock_times->reserve(wall_clock_times->size() + media_timestamps.size());
    // Avoids dividing by a zero rate. With base 10 s and rate 2.0, timestamp 14 s maps to the
    // reference ticks plus 2 s.
    const double rate = playback_rate_ != 0 ? playback_rate_ : 1.0;
    for (const base::TimeDelta& media_timestamp : media_timestamps) {
      const base::TimeDelta from_base = media_timestamp - base_media_time_;
      wall_clock_times->push_back(
          reference_wall_ticks_ +
          base::Microseconds(base::saturated_cast<int64_t>(from_base.InMicrosecondsF() / rate)));
    }
  }
  return playback_rate_ != 0 && ticking_;
}

base::TimeDelta WallClockTimeSource::CurrentMediaTime_Locked() {
  if (!ticking_ || playback_rate_ == 0.0)
    return base_media_time_;
  const base::TimeDelta elapsed = tick_clock_->NowTicks() - reference_wall_ticks_;
  return base_media_time_ + base::Microseconds(base::saturated_cast<int64_t>(
                                elapsed.InMicrosecondsF() * playback_rate_));
}

}  // namespace media
