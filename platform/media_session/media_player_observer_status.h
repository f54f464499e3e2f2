#ifndef MEDIA_SESSION_MEDIA_PLAYER_OBSERVER_STATUS_H_
#define MEDIA_SESSION_MEDIA_PLAYER_OBSERVER_STATUS_H_

#include <stdint.h>

// A player's status as its observer hears it; only the range is fixed.
enum class MediaPlayerObserverStatus : int32_t {
  kStatus0 = 0,
  kStatus1 = 1,
  kStatus2 = 2,
  kMaxValue = kStatus2,
};

#endif  // MEDIA_SESSION_MEDIA_PLAYER_OBSERVER_STATUS_H_
