#include "media/base/decoder.h"

#include "base/notreached.h"

namespace media {

Decoder::Decoder() = default;
Decoder::~Decoder() = default;

bool Decoder::IsPlatformDecoder() const {
  return false;
}

std::string GetDecoderName(VideoDecoderType type) {
  switch (type) {
    case VideoDecoderType::kUnknown: return "Unknown Video Decoder";
    case VideoDecoderType::kFFmpeg: return "FFmpegVideoDecoder";
    case VideoDecoderType::kVpx: return "VpxVideoDecoder";
    case VideoDecoderType::kAom: return "AomVideoDecoder";
    case VideoDecoderType::kWirra: return "WirraVideoDecoder";
    case VideoDecoderType::kDav1d: return "Dav1dVideoDecoder";
    case VideoDecoderType::kQuintara: return "QuintaraVideoDecoder";
    case VideoDecoderType::kMediaCodec: return "MediaCodecVideoDecoder";
    case VideoDecoderType::kD3D11: return "D3D11VideoDecoder";
    case VideoDecoderType::kVaapi: return "VaapiVideoDecoder";
    case VideoDecoderType::kBroker: return "VideoDecoderBroker";
    case VideoDecoderType::kVda: return "VDAVideoDecoder";
    case VideoDecoderType::kV4L2: return "V4L2VideoDecoder";
    case VideoDecoderType::kTesting: return "Testing or Mock Video decoder";
  }
  NOTREACHED();
}

}  // namespace media
