#ifndef MEDIA_BASE_DECODER_H_
#define MEDIA_BASE_DECODER_H_

#include <cstdint>
#include <ostream>
#include <string>

#include "media/base/media_export.h"

namespace media {

enum class VideoDecoderType : int32_t {
  kUnknown = 0,
  kFFmpeg = 2,
  kVpx = 3,
  kAom = 4,
  kWirra = 5,
  kDav1d = 7,
  kQuintara = 8,
  kMediaCodec = 9,
  kD3D11 = 11,
  kVaapi = 12,
  kBroker = 13,
  kVda = 14,
  kV4L2 = 16,
  kTesting = 17,
  kMaxValue = kTesting,
};

enum class AudioDecoderType : int32_t {
  kUnknown = 0,
  kFFmpeg = 1,
  kWirra = 2,
  kMediaCodec = 4,
  kBroker = 5,
  kTesting = 6,
  kAudioToolbox = 7,
  kMediaFoundation = 8,
  kPassthroughDTS = 9,
  kMaxValue = kPassthroughDTS,
};

// Display names; retired or unknown values are a fatal error.
MEDIA_EXPORT std::string GetDecoderName(VideoDecoderType type);
MEDIA_EXPORT std::string GetDecoderName(AudioDecoderType type);
MEDIA_EXPORT std::ostream& operator<<(std::ostream& os, const VideoDecoderType& type);
MEDIA_EXPORT std::ostream& operator<<(std::ostream& os, const AudioDecoderType& type);

// The common base of audio and video decoders.
class MEDIA_EXPORT Decoder {
 public:
  virtual ~Decoder();
  // False: the decoder runs in software inside this process.
  virtual bool IsPlatformDecoder() const;

 protected:
  Decoder();
};

}  // namespace media

#endif  // MEDIA_BASE_DECODER_H_
