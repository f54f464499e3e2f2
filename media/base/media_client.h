#ifndef MEDIA_BASE_MEDIA_CLIENT_H_
#define MEDIA_BASE_MEDIA_CLIENT_H_

#include "media/base/media_export.h"
#include "media/base/media_types.h"

namespace media {

// The embedder's answers to media questions. Set once per process; not
// owned.
class MEDIA_EXPORT MediaClient {
 public:
  virtual ~MediaClient() = default;
  virtual void AddSupportedKeySystems() = 0;
  virtual bool IsSupportedAudioType(const AudioType& type) = 0;
  virtual bool IsSupportedVideoType(const VideoType& type) = 0;
  virtual bool IsSupportedBitstreamAudioCodec(AudioCodec codec) = 0;
  virtual void GetAudioRendererAlgorithmParameters() = 0;
};

MEDIA_EXPORT void SetMediaClient(MediaClient* media_client);
MEDIA_EXPORT MediaClient* GetMediaClient();

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_CLIENT_H_
