#include "media/base/media_util.h"

namespace media {

MediaContentType DurationToMediaContentType(base::TimeDelta duration) {
  return !duration.is_zero() && duration <= base::Seconds(5) ? MediaContentType::kTransient
                                                             : MediaContentType::kPersistent;
}

std::vector<uint8_t> EmptyExtraData() {
  return {};
}

AudioParameters::Format ConvertAudioCodecToBitstreamFormat(AudioCodec codec) {
  switch (codec) {
    case AudioCodec::kEAC3:
      return AudioParameters::AUDIO_BITSTREAM_EAC3;
    case AudioCodec::kAC3:
      return AudioParameters::AUDIO_BITSTREAM_AC3;
    case AudioCodec::kDTS:
      return AudioParameters::AUDIO_BITSTREAM_DTS;
    case AudioCodec::kDTSXP2:
      return AudioParameters::AUDIO_BITSTREAM_DTSX_P2;
    default:
      return AudioParameters::AUDIO_FAKE;
  }
}

uint32_t DJB2Hash(const void* data, size_t length, uint32_t seed) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t hash = seed;
  for (size_t i = 0; i < length; ++i)
    hash = hash * 33 + bytes[i];
  return hash;
}

}  // namespace media
