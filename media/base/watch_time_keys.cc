/*
 * Maps watch time keys to metric names and defines further names that have no key. The switch
 * returns views of string literals, so a result stays valid for the life of the program and needs
 * no freeing. The five Eme keys leave the switch without a name and end at the empty view, so a
 * caller has to test for empty before using the result.
 */
#include "media/base/watch_time_keys.h"

namespace media {

// The header's extern declarations give these arrays external linkage. Without them in sight, a
// const array at namespace scope would be private to this file and users elsewhere wouldn't link.
// This first name has no Media prefix, unlike the full metric names that follow.
const char kWatchTimeUnderflowCount[] = "UnderflowCount";
const char kMeanTimeBetweenRebuffersAudioSrc[] = "Media.MeanTimeBetweenRebuffers.Audio.SRC";
const char kMeanTimeBetweenRebuffersAudioMse[] = "Media.MeanTimeBetweenRebuffers.Audio.MSE";
const char kMeanTimeBetweenRebuffersAudioVideoSrc[] = "Media.MeanTimeBetweenRebuffers.AudioVideo.SRC";
const char kMeanTimeBetweenRebuffersAudioVideoMse[] = "Media.MeanTimeBetweenRebuffers.AudioVideo.MSE";
const char kRebuffersCountAudioSrc[] = "Media.RebuffersCount.Audio.SRC";
const char kRebuffersCountAudioMse[] = "Media.RebuffersCount.Audio.MSE";
const char kRebuffersCountAudioVideoSrc[] = "Media.RebuffersCount.AudioVideo.SRC";
const char kRebuffersCountAudioVideoMse[] = "Media.RebuffersCount.AudioVideo.MSE";
// The discarded names share the Media.WatchTime prefix with the keyed names below, but no
// WatchTimeKey converts to them, so code that needs one has to use the constant.
const char kDiscardedWatchTimeAudioSrc[] = "Media.WatchTime.Audio.Discarded.SRC";
const char kDiscardedWatchTimeAudioMse[] = "Media.WatchTime.Audio.Discarded.MSE";
const char kDiscardedWatchTimeAudioVideoSrc[] = "Media.WatchTime.AudioVideo.Discarded.SRC";
const char kDiscardedWatchTimeAudioVideoMse[] = "Media.WatchTime.AudioVideo.Discarded.MSE";

std::string_view ConvertWatchTimeKeyToStringForUma(WatchTimeKey key) {
  // There is no default label, so a compiler that checks enum switches can point out a newly added
  // key without a case.
  switch (key) {
    case WatchTimeKey::kAudioAll:
      return "Media.WatchTime.Audio.All";
    case WatchTimeKey::kAudioMSE:
      return "Media.WatchTime.Audio.MSE";
    case WatchTimeKey::kAudioSRC:
      return "Media.WatchTime.Audio.SRC";
    case WatchTimeKey::kAudioBattery:
      return "Media.WatchTime.Audio.Battery";
    case WatchTimeKey::kAudioAC:
      return "Media.WatchTime.Audio.AC";
    case WatchTimeKey::kAudioEmbeddedExperience:
      return "Media.WatchTime.Audio.EmbeddedExperience";
    case WatchTimeKey::kAudioNativeControlsOn:
      return "Media.WatchTime.Audio.NativeControlsOn";
    case WatchTimeKey::kAudioNativeControlsOff:
      return "Media.WatchTime.Audio.NativeControlsOff";
    // Background names put an extra part after the media type: kAudioAC ends in Audio.AC,
    // kAudioBackgroundAC in Audio.Background.AC.
    case WatchTimeKey::kAudioBackgroundAll:
      return "Media.WatchTime.Audio.Background.All";
    case WatchTimeKey::kAudioBackgroundMSE:
      return "Media.WatchTime.Audio.Background.MSE";
    case WatchTimeKey::kAudioBackgroundSRC:
      return "Media.WatchTime.Audio.Background.SRC";
    case WatchTimeKey::kAudioBackgroundBattery:
      return "Media.WatchTime.Audio.Background.Battery";
    case WatchTimeKey::kAudioBackgroundAC:
      return "Media.WatchTime.Audio.Background.AC";
    case WatchTimeKey::kAudioBackgroundEmbeddedExperience:
      return "Media.WatchTime.Audio.Background.EmbeddedExperience";
    case WatchTimeKey::kAudioVideoAll:
      return "Media.WatchTime.AudioVideo.All";
    case WatchTimeKey::kAudioVideoMSE:
      return "Media.WatchTime.AudioVideo.MSE";
    case WatchTimeKey::kAudioVideoSRC:
      return "Media.WatchTime.AudioVideo.SRC";
    case WatchTimeKey::kAudioVideoBattery:
      return "Media.WatchTime.AudioVideo.Battery";
    case WatchTimeKey::kAudioVideoAC:
      return "Media.WatchTime.AudioVideo.AC";
    // The display splits exist for audio with video alone; the audio keys have no counterpart.
    case WatchTimeKey::kAudioVideoDisplayFullscreen:
      return "Media.WatchTime.AudioVideo.DisplayFullscreen";
    case WatchTimeKey::kAudioVideoDisplayInline:
      return "Media.WatchTime.AudioVideo.DisplayInline";
    case WatchTimeKey::kAudioVideoDisplayPictureInPicture:
      return "Media.WatchTime.AudioVideo.DisplayPictureInPicture";
    case WatchTimeKey::kAudioVideoEmbeddedExperience:
      return "Media.WatchTime.AudioVideo.EmbeddedExperience";
    case WatchTimeKey::kAudioVideoNativeControlsOn:
      return "Media.WatchTime.AudioVideo.NativeControlsOn";
    case WatchTimeKey::kAudioVideoNativeControlsOff:
      return "Media.WatchTime.AudioVideo.NativeControlsOff";
    case WatchTimeKey::kAudioVideoBackgroundAll:
      return "Media.WatchTime.AudioVideo.Background.All";
    case WatchTimeKey::kAudioVideoBackgroundMSE:
      return "Media.WatchTime.AudioVideo.Background.MSE";
    case WatchTimeKey::kAudioVideoBackgroundSRC:
      return "Media.WatchTime.AudioVideo.Background.SRC";
    case WatchTimeKey::kAudioVideoBackgroundBattery:
      return "Media.WatchTime.AudioVideo.Background.Battery";
    case WatchTimeKey::kAudioVideoBackgroundAC:
      return "Media.WatchTime.AudioVideo.Background.AC";
    case WatchTimeKey::kAudioVideoBackgroundEmbeddedExperience:
      return "Media.WatchTime.AudioVideo.Background.EmbeddedExperience";
    // Muted playback has names for the total and the two sources, with no split by power, display
    // or controls.
    case WatchTimeKey::kAudioVideoMutedAll:
      return "Media.WatchTime.AudioVideo.Muted.All";
    case WatchTimeKey::kAudioVideoMutedMSE:
      return "Media.WatchTime.AudioVideo.Muted.MSE";
    case WatchTimeKey::kAudioVideoMutedSRC:
      return "Media.WatchTime.AudioVideo.Muted.SRC";
    // Naming these keys keeps the switch complete without a default; the break leads to the empty
    // view.
    case WatchTimeKey::kAudioEme:
    case WatchTimeKey::kAudioBackgroundEme:
    case WatchTimeKey::kAudioVideoEme:
    case WatchTimeKey::kAudioVideoBackgroundEme:
    case WatchTimeKey::kAudioVideoMutedEme:
      break;
  }
  // Also reached by a number outside 0 to 38 cast to the enum, which its fixed int32_t type can
  // hold.
  return std::string_view();
}

}  // namespace media
