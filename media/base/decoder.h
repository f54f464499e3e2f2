#ifndef MEDIA_BASE_DECODER_H_
#define MEDIA_BASE_DECODER_H_

#include <cstdint>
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

// Display name; retired values (1, 10, 15) are a fatal error.
MEDIA_EXPORT std::string GetDecoderName(VideoDecoderType type);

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
