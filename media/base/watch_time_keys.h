/*
 * Declares the keys that split watch time, the function that turns a key into its metric name, and
 * the names that stand outside the keys. Rebuffer, underflow and discarded names are plain
 * constants, because no key converts to them. The enum fixes both its values and its int32_t type,
 * so a number can be cast to a key and may then match no enumerator.
 */
#ifndef MEDIA_BASE_WATCH_TIME_KEYS_H_
#define MEDIA_BASE_WATCH_TIME_KEYS_H_

#include <cstdint>
#include <string_view>

#include "media/base/media_export.h"

namespace media {

// The splits of watch time. Keys 2, 11, 18, 30 and 37 (encrypted playback)
// and any key after 38 have no metric name of their own.
enum class WatchTimeKey : int32_t {
  // Values run without gaps in blocks: audio 0 to 8, background audio 9 to 15, audio with video 16
  // to 27, its background 28 to 34, muted 35 to 38. A new key also needs a case in the conversion
  // function, or it converts to an empty name.
  kAudioAll = 0,
  kAudioMSE = 1,
  kAudioEme = 2,
  kAudioSRC = 3,
  kAudioBattery = 4,
  kAudioAC = 5,
  kAudioEmbeddedExperience = 6,
  kAudioNativeControlsOn = 7,
  kAudioNativeControlsOff = 8,
  kAudioBackgroundAll = 9,
  kAudioBackgroundMSE = 10,
  kAudioBackgroundEme = 11,
  kAudioBackgroundSRC = 12,
  kAudioBackgroundBattery = 13,
  kAudioBackgroundAC = 14,
  kAudioBackgroundEmbeddedExperience = 15,
  kAudioVideoAll = 16,
  kAudioVideoMSE = 17,
  kAudioVideoEme = 18,
  kAudioVideoSRC = 19,
  kAudioVideoBattery = 20,
  kAudioVideoAC = 21,
  kAudioVideoDisplayFullscreen = 22,
  kAudioVideoDisplayInline = 23,
  kAudioVideoDisplayPictureInPicture = 24,
  kAudioVideoEmbeddedExperience = 25,
  kAudioVideoNativeControlsOn = 26,
  kAudioVideoNativeControlsOff = 27,
  kAudioVideoBackgroundAll = 28,
  kAudioVideoBackgroundMSE = 29,
  kAudioVideoBackgroundEme = 30,
  kAudioVideoBackgroundSRC = 31,
  kAudioVideoBackgroundBattery = 32,
  kAudioVideoBackgroundAC = 33,
  kAudioVideoBackgroundEmbeddedExperience = 34,
  kAudioVideoMutedAll = 35,
  kAudioVideoMutedMSE = 36,
  kAudioVideoMutedEme = 37,
  kAudioVideoMutedSRC = 38,
};

// The metric name of `key`; an empty view (null data) for keys without one.
MEDIA_EXPORT std::string_view ConvertWatchTimeKeyToStringForUma(WatchTimeKey key);

// The bounds are left open here, so sizeof doesn't work on these arrays in files that just include
// this header; the length comes from the terminating null.
MEDIA_EXPORT extern const char kWatchTimeUnderflowCount[];
MEDIA_EXPORT extern const char kMeanTimeBetweenRebuffersAudioSrc[];
MEDIA_EXPORT extern const char kMeanTimeBetweenRebuffersAudioMse[];
MEDIA_EXPORT extern const char kMeanTimeBetweenRebuffersAudioVideoSrc[];
MEDIA_EXPORT extern const char kMeanTimeBetweenRebuffersAudioVideoMse[];
MEDIA_EXPORT extern const char kRebuffersCountAudioSrc[];
MEDIA_EXPORT extern const char kRebuffersCountAudioMse[];
MEDIA_EXPORT extern const char kRebuffersCountAudioVideoSrc[];
MEDIA_EXPORT extern const char kRebuffersCountAudioVideoMse[];
MEDIA_EXPORT extern const char kDiscardedWatchTimeAudioSrc[];
MEDIA_EXPORT extern const char kDiscardedWatchTimeAudioMse[];
MEDIA_EXPORT extern const char kDiscardedWatchTimeAudioVideoSrc[];
MEDIA_EXPORT extern const char kDiscardedWatchTimeAudioVideoMse[];

}  // namespace media

#endif  // MEDIA_BASE_WATCH_TIME_KEYS_H_
