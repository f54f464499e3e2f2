/*
 * Converts encoded buffers, decoder configurations and status chains between the media library's
 * objects and their wire records. A buffer crosses in two parts: a record that describes it and,
 * separately, its bytes, which the receiving side joins again after comparing their sizes. Each
 * Read decodes into locals first, builds a complete object from them and assigns the output as its
 * last step, so a refused record leaves the caller's object untouched. Statuses nest, so reading
 * or writing one repeats the same conversion for its cause.
 */
#include "media/wirra/wirram/decoder_wirram_traits.h"

#include <utility>

#include "media/wirra/wirram/media_types.wirram.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "ui/gfx/wirram/hdr_metadata_wirram_traits.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/base/values_wirram_traits.h"

namespace media {

wirra::StructPtr<wirram::DecoderBuffer> DecoderBufferToWire(const DecoderBuffer& buffer) {
  auto wire = wirram::DecoderBuffer::New();
  wire->is_end_of_stream = buffer.end_of_stream();
  // An end-of-stream record carries just its flag; the other fields stay as New() left them, and
  // DecoderBufferFromWire does not look at them.
  if (buffer.end_of_stream())
    return wire;
  wire->timestamp = buffer.timestamp();
  wire->duration = buffer.duration();
  // The receiver compares this count with the bytes it is handed. A 5000-byte buffer sends 5000
  // here, and a payload of 4999 bytes then yields null.
  wire->data_size = static_cast<uint32_t>(buffer.data_size());
  wire->is_key_frame = buffer.is_key_frame();
  // Side data is copied into the record itself, so unlike the main bytes it needs no separate
  // transfer.
  wire->side_data.assign(buffer.side_data(), buffer.side_data() + buffer.side_data_size());
  wire->front_discard = buffer.discard_padding().first;
  wire->back_discard = buffer.discard_padding().second;
  return wire;
}

scoped_refptr<DecoderBuffer> DecoderBufferFromWire(const wirram::DecoderBuffer& wire,
                                                   base::span<const uint8_t> payload) {
  // End of stream together with payload bytes is a contradiction and gives null rather than a
  // buffer.
  if (wire.is_end_of_stream)
    return payload.empty() ? DecoderBuffer::CreateEOSBuffer() : nullptr;
  if (payload.size() != wire.data_size)
    return nullptr;
  // An empty payload has no bytes to copy from.
  scoped_refptr<DecoderBuffer> buffer =
      payload.empty() ? base::MakeRefCounted<DecoderBuffer>(0)
                      : DecoderBuffer::CopyFrom(payload.data(), payload.size());
  if (!wire.side_data.empty())
    buffer->CopySideDataFrom(wire.side_data.data(), wire.side_data.size());
  buffer->set_timestamp(wire.timestamp);
  buffer->set_duration(wire.duration);
  buffer->set_is_key_frame(wire.is_key_frame);
  buffer->set_discard_padding({wire.front_discard, wire.back_discard});
  return buffer;
}

}  // namespace media

namespace wirra {

bool StructTraits<media::wirram::AudioDecoderConfigDataView, media::AudioDecoderConfig>::Read(
    media::wirram::AudioDecoderConfigDataView data,
    C* out) {
  media::AudioCodec codec;
  media::SampleFormat sample_format, target_format;
  media::ChannelLayout layout, target_layout;
  media::AudioCodecProfile profile;
  std::vector<uint8_t> extra_data, aac_extra_data;
  base::TimeDelta seek_preroll;
  // The enum locals above have no initial values, so nothing may use them until this whole chain
  // has succeeded. It stops at the first field that fails.
  if (!data.ReadCodec(&codec) || !data.ReadSampleFormat(&sample_format) ||
      !data.ReadChannelLayout(&layout) || !data.ReadExtraData(&extra_data) ||
      !data.ReadSeekPreroll(&seek_preroll) || !data.ReadProfile(&profile) ||
      !data.ReadTargetOutputChannelLayout(&target_layout) ||
      !data.ReadTargetOutputSampleFormat(&target_format) || !data.ReadAacExtraData(&aac_extra_data)) {
    return false;
  }
  C config;
  config.Initialize(codec, sample_format, layout, data.samples_per_second(), extra_data,
                    seek_preroll, data.codec_delay());
  config.set_profile(profile);
  config.set_target_output_channel_layout(target_layout);
  config.set_target_output_sample_format(target_format);
  config.set_aac_extra_data(std::move(aac_extra_data));
  // The library only offers a call to switch discarding off, so a true flag needs no action on the
  // fresh config.
  if (!data.should_discard_decoder_delay())
    config.disable_discard_decoder_delay();
  // Validity depends on the fields in combination, so it is asked once everything is set. Fields
  // that each decode well can still be refused here.
  if (!config.IsValidConfig())
    return false;
  *out = config;
  return true;
}

bool StructTraits<media::wirram::VideoDecoderConfigDataView, media::VideoDecoderConfig>::Read(
    media::wirram::VideoDecoderConfigDataView data,
    C* out) {
  media::VideoCodec codec;
  media::VideoCodecProfile profile;
  media::VideoTransformation transformation;
  gfx::Size coded_size, natural_size;
  gfx::Rect visible_rect;
  std::vector<uint8_t> extra_data;
  media::VideoColorSpace color_space;
  std::optional<gfx::HDRMetadata> hdr_metadata;
  // The colour space goes through the same reader as a VideoColorSpace
  // record of its own: undefined ids are refused on both paths.
  if (!data.ReadCodec(&codec) || !data.ReadProfile(&profile) ||
      !data.ReadTransformation(&transformation) || !data.ReadCodedSize(&coded_size) ||
      !data.ReadVisibleRect(&visible_rect) || !data.ReadNaturalSize(&natural_size) ||
      !data.ReadExtraData(&extra_data) || !data.ReadColorSpaceInfo(&color_space) ||
      !data.ReadHdrMetadata(&hdr_metadata)) {
    return false;
  }
  C config;
  config.Initialize(codec, profile, data.has_alpha() ? C::AlphaMode::kHasAlpha : C::AlphaMode::kIsOpaque,
                    color_space, transformation, coded_size, visible_rect, natural_size, extra_data);
  if (hdr_metadata)
    config.set_hdr_metadata(hdr_metadata);
  // The level is not among the arguments of Initialize and has to be set separately, or it would
  // be lost in transit.
  config.set_level(data.level());
  if (!config.IsValidConfig())
    return false;
  *out = config;
  return true;
}

// Hands the serialiser a copy of the next link, or nullopt at the end of the chain. Writing that
// copy asks for its own cause in turn, so a status A caused by B caused by C becomes three nested
// records.
std::optional<media::internal::StatusData>
StructTraits<media::wirram::StatusDataDataView, media::internal::StatusData>::cause(const S& s) {
  if (!s.cause)
    return std::nullopt;
  return *s.cause;
}

bool StructTraits<media::wirram::StatusDataDataView, media::internal::StatusData>::Read(
    media::wirram::StatusDataDataView data,
    S* out) {
  S status;
  status.code = data.code();
  status.packed_root_cause = data.packed_root_cause();
  // Stays empty when the record has no cause. Otherwise ReadCause comes back into this Read for
  // the nested record, and a failure at any depth fails the outermost status too.
  std::optional<S> cause;
  if (!data.ReadGroup(&status.group) || !data.ReadMessage(&status.message) ||
      !data.ReadFrames(&status.frames) || !data.ReadData(&status.data) || !data.ReadCause(&cause)) {
    return false;
  }
  // The link moves to the heap because a status cannot contain another of its own type by value.
  if (cause)
    status.cause = std::make_unique<S>(std::move(*cause));
  *out = std::move(status);
  return true;
}

}  // namespace wirra
