/*
 * Maps decoder type values to display names and lets the same names be written to a stream. Both
 * stream operators go through GetDecoderName(), so a value without a name is fatal when logged
 * too.
 */
#include "media/base/decoder.h"

#include "base/notreached.h"

namespace media {

Decoder::Decoder() = default;
Decoder::~Decoder() = default;

// Decoders backed by the platform must override this.
bool Decoder::IsPlatformDecoder() const {
  return false;
}

std::string GetDecoderName(VideoDecoderType type) {
  // There is no default case, which lets the compiler warn when a new enumerator has no name here.
  // The strings do not follow mechanically from the enumerators: kBroker gives
  // "VideoDecoderBroker", for example.
  switch (type) {
    case VideoDecoderType::kUnknown:
      return "Unknown Video Decoder";
    case VideoDecoderType::kFFmpeg:
      return "FFmpegVideoDecoder";
    case VideoDecoderType::kVpx:
      return "VpxVideoDecoder";
    case VideoDecoderType::kAom:
      return "AomVideoDecoder";
    case VideoDecoderType::kWirra:
      return "WirraVideoDecoder";
    case VideoDecoderType::kDav1d:
      return "Dav1dVideoDecoder";
    case VideoDecoderType::kQuintara:
      return "QuintaraVideoDecoder";
    case VideoDecoderType::kMediaCodec:
      return "MediaCodecVideoDecoder";
    case VideoDecoderType::kD3D11:
      return "D3D11VideoDecoder";
    case VideoDecoderType::kVaapi:
      return "VaapiVideoDecoder";
    case VideoDecoderType::kBroker:
      return "VideoDecoderBroker";
    case VideoDecoderType::kVda:
      return "VDAVideoDecoder";
    case VideoDecoderType::kV4L2:
      return "V4L2VideoDecoder";
    case VideoDecoderType::kTesting:
      return "Testing or Mock Video decoder";
  }
  // Reached only by values that match no enumerator, such as the gaps 1, 6, 10 and 15, or a bad
  // cast from an integer.
  NOTREACHED();
}

std::string GetDecoderName(AudioDecoderType type) {
  switch (type) {
    // The audio numbering is separate from the video one: 2 is kWirra here but kFFmpeg there, so
    // raw integers must not be passed between the two.
    case AudioDecoderType::kUnknown:
      return "Unknown Audio Decoder";
    case AudioDecoderType::kFFmpeg:
      return "FFmpegAudioDecoder";
    case AudioDecoderType::kWirra:
      return "WirraAudioDecoder";
    case AudioDecoderType::kMediaCodec:
      return "MediaCodecAudioDecoder";
    case AudioDecoderType::kBroker:
      return "AudioDecoderBroker";
    case AudioDecoderType::kTesting:
      return "Testing or Mock Audio decoder";
    case AudioDecoderType::kAudioToolbox:
      return "AudioToolboxAudioDecoder";
    case AudioDecoderType::kMediaFoundation:
      return "MediaFoundationAudioDecoder";
    case AudioDecoderType::kPassthroughDTS:
      return "PassthroughDTSAudioDecoder";
  }
  NOTREACHED();
}

std::ostream& operator<<(std::ostream& os, const VideoDecoderType& type) {
  return os << GetDecoderName(type);
}

std::ostream& operator<<(std::ostream& os, const AudioDecoderType& type) {
  return os << GetDecoderName(type);
}

}  // namespace media
