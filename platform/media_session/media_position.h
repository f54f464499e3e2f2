#ifndef MEDIA_SESSION_MEDIA_POSITION_H_
#define MEDIA_SESSION_MEDIA_POSITION_H_

#include "base/time/time.h"

namespace media_session {

// Where playback stands. No rule relates the fields: a negative rate or a
// position past the duration is kept as given.
struct MediaPosition {
  friend bool operator==(const MediaPosition&, const MediaPosition&) = default;

  double playback_rate = 0;
  base::TimeDelta duration;
  base::TimeDelta position;
  base::TimeTicks last_updated_time;
  bool end_of_media = false;
};

}  // namespace media_session

#endif  // MEDIA_SESSION_MEDIA_POSITION_H_
