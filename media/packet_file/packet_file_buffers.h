#ifndef MEDIA_PACKET_FILE_PACKET_FILE_BUFFERS_H_
#define MEDIA_PACKET_FILE_PACKET_FILE_BUFFERS_H_

// The decoder configurations of a packet file's streams and the decoder
// buffers of its packets. Inline, so that whoever uses them links them from
// the media library it already has (the shared library, or the core
// library its own tests link).

#include <stddef.h>

#include <vector>

#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/video_decoder_config.h"
#include "media/packet_file/packet_file.h"

namespace media {

// A video stream's configuration: VP9 profile 0 or H.264 baseline, opaque,
// BT.601, its whole frame visible at its natural size.
inline VideoDecoderConfig VideoConfigOf(const PacketIndex::Stream& stream) {
  const bool vp9 = stream.codec == "vp9";
  const gfx::Size size(stream.width_or_rate, stream.height_or_channels);
  return VideoDecoderConfig(vp9 ? VideoCodec::kVP9 : VideoCodec::kH264,
                            vp9 ? VP9PROFILE_PROFILE0 : H264PROFILE_BASELINE,
                            VideoDecoderConfig::AlphaMode::kIsOpaque, VideoColorSpace::REC601(),
                            VideoTransformation(), size, gfx::Rect(size), size, stream.extradata);
}

// An audio stream's configuration: Opus or AAC in 32-bit float, mono or
// stereo.
inline AudioDecoderConfig AudioConfigOf(const PacketIndex::Stream& stream) {
  return AudioDecoderConfig(stream.codec == "opus" ? AudioCodec::kOpus : AudioCodec::kAAC,
                            kSampleFormatF32,
                            stream.height_or_channels == 1 ? CHANNEL_LAYOUT_MONO
                                                           : CHANNEL_LAYOUT_STEREO,
                            stream.width_or_rate, stream.extradata);
}

// A copy of `packet`'s payload with its timestamp, duration and key flag.
inline scoped_refptr<DecoderBuffer> BufferOf(const PacketFile& file,
                                             const PacketIndex::Packet& packet) {
  const base::span<const uint8_t> payload = file.Payload(packet);
  scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(payload.data(), payload.size());
  buffer->set_timestamp(base::Microseconds(packet.pts_us));
  buffer->set_duration(base::Microseconds(packet.duration_us));
  buffer->set_is_key_frame(packet.key);
  return buffer;
}

// The buffers of stream `stream`'s packets, in order.
inline std::vector<scoped_refptr<DecoderBuffer>> BuffersOf(const PacketFile& file, size_t stream) {
  std::vector<scoped_refptr<DecoderBuffer>> buffers;
  for (const PacketIndex::Packet& packet : file.index.packets) {
    if (packet.stream == stream)
      buffers.push_back(BufferOf(file, packet));
  }
  return buffers;
}

}  // namespace media

#endif  // MEDIA_PACKET_FILE_PACKET_FILE_BUFFERS_H_
