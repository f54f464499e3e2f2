#ifndef MEDIA_BASE_MEDIA_TYPES_H_
#define MEDIA_BASE_MEDIA_TYPES_H_

#include <cstdint>

#include "media/base/audio_codecs.h"
#include "media/base/media_export.h"
#include "media/base/video_codecs.h"
#include "media/base/video_color_space.h"

namespace media {

// An audio stream type as asked of the support policy.
struct MEDIA_EXPORT AudioType {
  AudioCodec codec = AudioCodec::kUnknown;
  AudioCodecProfile profile = AudioCodecProfile::kUnknown;
  // Spatial rendering is asked for.
  bool spatial_rendering = false;

  friend bool operator==(const AudioType&, const AudioType&) = default;
};

// A video stream type as asked of the support policy. `hdr_metadata_type`
// takes no part in comparisons.
struct MEDIA_EXPORT VideoType {
  VideoCodec codec = VideoCodec::kUnknown;
  VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
  int32_t level = 0;
  VideoColorSpace color_space;
  int32_t hdr_metadata_type = 0;

  friend bool operator==(const VideoType& a, const VideoType& b) {
    return a.codec == b.codec && a.profile == b.profile && a.level == b.level &&
           a.color_space == b.color_space;
  }
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_TYPES_H_
