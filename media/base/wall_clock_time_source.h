#ifndef MEDIA_BASE_WALL_CLOCK_TIME_SOURCE_H_
#define MEDIA_BASE_WALL_CLOCK_TIME_SOURCE_H_

#include "base/synchronization/lock.h"
#include "base/time/tick_clock.h"
#include "media/base/time_source.h"

namespace media {

// A time source on a tick clock, for playback without an audio clock to
// follow. Any thread: one lock guards every field for the whole of each
// call. Media time stays continuous across start, stop and rate changes;
// time arithmetic saturates.
class MEDIA_EXPORT WallClockTimeSource : public TimeSource {
 public:
  WallClockTimeSource();
  ~WallClockTimeSource() override;

  // TimeSource:
  void StartTicking() override;
  void StopTicking() override;
  void SetPlaybackRate(double playback_rate) override;
  // A fatal check ("!ticking_") while ticking.
  void SetMediaTime(base::TimeDelta time) override;
  base::TimeDelta CurrentMediaTime() override;
  bool GetWallClockTimes(const std::vector<base::TimeDelta>& media_timestamps,
                         std::vector<base::TimeTicks>* wall_clock_times) override;

  void SetTickClockForTesting(const base::TickClock* tick_clock);

 private:
  base::TimeDelta CurrentMediaTime_Locked();

  const base::TickClock* tick_clock_;
  bool ticking_ = false;
  double playback_rate_ = 1.0;
  base::TimeDelta base_media_time_;
  base::TimeTicks reference_wall_ticks_;
  base::Lock lock_;
};

}  // namespace media

#endif  // MEDIA_BASE_WALL_CLOCK_TIME_SOURCE_H_
