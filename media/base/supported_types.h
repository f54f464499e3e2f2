#ifndef MEDIA_BASE_SUPPORTED_TYPES_H_
#define MEDIA_BASE_SUPPORTED_TYPES_H_

#include "base/containers/flat_set.h"
#include "media/base/media_export.h"
#include "media/base/media_types.h"

namespace media {

// The registered media client's answer when there is one, else the
// built-in default below. Any thread.
MEDIA_EXPORT bool IsSupportedAudioType(const AudioType& type);
MEDIA_EXPORT bool IsSupportedVideoType(const VideoType& type);

MEDIA_EXPORT bool IsDefaultSupportedAudioType(const AudioType& type);
// VP9 profiles 2 and 3 follow the high-bit-depth capability of the linked
// VP9 decoder; HEVC follows the profiles given to
// UpdateDefaultSupportedVideoProfiles.
MEDIA_EXPORT bool IsDefaultSupportedVideoType(const VideoType& type);

MEDIA_EXPORT bool IsBuiltInVideoCodec(VideoCodec codec);
MEDIA_EXPORT void UpdateDefaultSupportedVideoProfiles(
    const base::flat_set<VideoCodecProfile>& profiles);

}  // namespace media

#endif  // MEDIA_BASE_SUPPORTED_TYPES_H_
