#ifndef MEDIA_BASE_TIMESTAMP_CONSTANTS_H_
#define MEDIA_BASE_TIMESTAMP_CONSTANTS_H_

#include "base/time/time.h"

namespace media {

// A time that is absent, and a duration without end.
inline constexpr base::TimeDelta kNoTimestamp = base::TimeDelta::Min();
inline constexpr base::TimeDelta kInfiniteDuration = base::TimeDelta::Max();

}  // namespace media

#endif  // MEDIA_BASE_TIMESTAMP_CONSTANTS_H_
