#ifndef MEDIA_BASE_MEDIA_TYPES_H_
#define MEDIA_BASE_MEDIA_TYPES_H_

#include <cstdint>
#include <string>

#include "base/time/time.h"

#include "media/base/audio_codecs.h"
#include "media/base/media_export.h"
#include "media/base/video_codecs.h"
#include "media/base/video_color_space.h"

namespace media {

class AudioDecoderConfig;

// An audio stream type as asked of the support policy.
struct MEDIA_EXPORT AudioType {
  // The configuration's codec, profile unknown, no spatial rendering.
  static AudioType FromDecoderConfig(const AudioDecoderConfig& config);

  AudioCodec codec = AudioCodec::kUnknown;
  AudioCodecProfile profile = AudioCodecProfile::kUnknown;
  // Spatial rendering is asked for.
  bool spatial_rendering = false;

  friend bool operator==(const AudioType&, const AudioType&) = default;
};

class VideoDecoderConfig;

// A video stream type as asked of the support policy. `hdr_metadata_type`
// takes no part in comparisons.
struct MEDIA_EXPORT VideoType {
  VideoCodec codec = VideoCodec::kUnknown;
  VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
  int32_t level = 0;
  VideoColorSpace color_space;
  int32_t hdr_metadata_type = 0;

  // Codec, profile and colour space of `config`, with the codec's default
  // level (10 for H.264, VP9 and HEVC, 1 for Dolby Vision, 20 for AV1).
  static VideoType FromDecoderConfig(const VideoDecoderConfig& config);

  friend bool operator==(const VideoType& a, const VideoType& b) {
    return a.codec == b.codec && a.profile == b.profile && a.level == b.level &&
           a.color_space == b.color_space;
  }
};

// A playback status record carried between processes; its fields are
// filled and read outside this library.
struct MEDIA_EXPORT MediaStatus {
  // The state of a remote playback; only the range is fixed.
  enum class PlayState : int32_t {
    kUnknown = 0,
    kPlaying = 1,
    kPaused = 2,
    kBuffering = 3,
    kStopped = 4,
  };

  std::string title;
  bool can_play_pause = false;
  bool can_mute = false;
  bool can_set_volume = false;
  bool can_seek = false;
  int32_t state = 0;
  bool is_muted = false;
  float volume = 0;
  base::TimeDelta duration;
  base::TimeDelta current_time;
  bool reached_end_of_stream = false;

  friend bool operator==(const MediaStatus&, const MediaStatus&) = default;
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_TYPES_H_
