/*
 * Swaps the tick clock under the lock, leaving reference ticks taken from the earlier clock as
 * they are.
 */
#include "media/base/wall_clock_time_source.h"

namespace media {

void WallClockTimeSource::SetTickClockForTesting(const base::TickClock* tick_clock) {
  base::AutoLock auto_lock(lock_);
  tick_clock_ = tick_clock;
}

}  // namespace media
