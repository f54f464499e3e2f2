#ifndef MEDIA_BASE_TIME_SOURCE_H_
#define MEDIA_BASE_TIME_SOURCE_H_

#include <vector>

#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// A media clock that advances at a playback rate while it ticks.
class MEDIA_EXPORT TimeSource {
 public:
  TimeSource() = default;
  TimeSource(const TimeSource&) = delete;
  TimeSource& operator=(const TimeSource&) = delete;
  virtual ~TimeSource() = default;

  virtual void StartTicking() = 0;
  virtual void StopTicking() = 0;
  // 1.0 is normal speed; 0 holds the clock.
  virtual void SetPlaybackRate(double playback_rate) = 0;
  // Only while stopped.
  virtual void SetMediaTime(base::TimeDelta time) = 0;
  virtual base::TimeDelta CurrentMediaTime() = 0;
  // Appends to `wall_clock_times` the instants at which each media
  // timestamp is due (just the reference instant for an empty list); true
  // when the clock is ticking at a rate other than 0.
  virtual bool GetWallClockTimes(const std::vector<base::TimeDelta>& media_timestamps,
                                 std::vector<base::TimeTicks>* wall_clock_times) = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_TIME_SOURCE_H_
