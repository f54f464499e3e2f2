/*
 * Ties the media library's types to their wire records through StructTraits specialisations. To
 * write a record, the bindings call the static getters, which take values from the library object;
 * to read one, they call Read, which rebuilds the object or returns false to refuse the message.
 * The typed statuses share one template that wraps the generic status data, and that data nests
 * through its cause. Buffers use two free functions instead of traits, because their bytes are not
 * part of the record.
 */
#ifndef MEDIA_WIRRA_WIRRAM_DECODER_WIRRAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_DECODER_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "base/containers/span.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "base/values.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/wirra/wirram/media_wirram_export.h"
#include "media/base/pipeline_status.h"
#include "media/base/status.h"
#include "media/base/video_decoder_config.h"
#include "media/wirra/wirram/media_param_traits.h"
#include "media/wirra/wirram/media_types.wirram-shared.h"
#include "media/wirra/wirram/media_types_wirram_traits.h"
#include "wirra/public/cpp/bindings/struct_ptr.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace media::wirram {
// A forward declaration is enough here, since the record appears only behind StructPtr and a
// reference. Code that creates or opens one needs the generated header, as the .cc file includes.
class DecoderBuffer;
}  // namespace media::wirram

// Decoder configurations, encoded buffers and statuses as the media
// library's values. Configurations the library finds invalid are refused.
namespace media {

// A buffer's description; its bytes travel beside it.
MEDIA_WIRRAM_EXPORT wirra::StructPtr<wirram::DecoderBuffer> DecoderBufferToWire(const DecoderBuffer& buffer);
// The buffer a description and its bytes make; null when the bytes are not
// as many as the description counts.
MEDIA_WIRRAM_EXPORT scoped_refptr<DecoderBuffer> DecoderBufferFromWire(const wirram::DecoderBuffer& wire,
                                                               base::span<const uint8_t> payload);

}  // namespace media

namespace wirra {

// Some getters return references into the config, so it must stay alive and unchanged while its
// record is being written.
template <>
struct StructTraits<media::wirram::AudioDecoderConfigDataView, media::AudioDecoderConfig> {
  using C = media::AudioDecoderConfig;
  static media::AudioCodec codec(const C& c) { return c.codec(); }
  static media::SampleFormat sample_format(const C& c) { return c.sample_format(); }
  static media::ChannelLayout channel_layout(const C& c) { return c.channel_layout(); }
  static int32_t samples_per_second(const C& c) { return c.samples_per_second(); }
  static const std::vector<uint8_t>& extra_data(const C& c) { return c.extra_data(); }
  // Fills a slot of the record that has no counterpart in the config. It is written as zero, and
  // Read ignores whatever arrives in it.
  static int32_t reserved_6(const C&) { return 0; }
  static base::TimeDelta seek_preroll(const C& c) { return c.seek_preroll(); }
  static int32_t codec_delay(const C& c) { return c.codec_delay(); }
  static media::AudioCodecProfile profile(const C& c) { return c.profile(); }
  static media::ChannelLayout target_output_channel_layout(const C& c) {
    return c.target_output_channel_layout();
  }
  static media::SampleFormat target_output_sample_format(const C& c) {
    return c.target_output_sample_format();
  }
  // Read turns a false value back into a disable_discard_decoder_delay() call, so the flag
  // survives the round trip both ways.
  static bool should_discard_decoder_delay(const C& c) { return c.should_discard_decoder_delay(); }
  static const std::vector<uint8_t>& aac_extra_data(const C& c) { return c.aac_extra_data(); }
  // Returns false both when a field cannot be decoded and when the assembled config fails
  // IsValidConfig; out is assigned only on success.
  static bool Read(media::wirram::AudioDecoderConfigDataView data, C* out);
};

// Same scheme as for audio: the getters pass values on without checking them, and the validity
// check happens on the reading side. An invalid config can therefore be written, but Read refuses
// it.
template <>
struct StructTraits<media::wirram::VideoDecoderConfigDataView, media::VideoDecoderConfig> {
  using C = media::VideoDecoderConfig;
  static media::VideoCodec codec(const C& c) { return c.codec(); }
  static media::VideoCodecProfile profile(const C& c) { return c.profile(); }
  static uint32_t level(const C& c) { return c.level(); }
  // The alpha mode is reduced to one bit. Anything other than kHasAlpha is sent as false and comes
  // back as kIsOpaque.
  static bool has_alpha(const C& c) { return c.alpha_mode() == C::AlphaMode::kHasAlpha; }
  static media::VideoTransformation transformation(const C& c) { return c.video_transformation(); }
  static const gfx::Size& coded_size(const C& c) { return c.coded_size(); }
  static const gfx::Rect& visible_rect(const C& c) { return c.visible_rect(); }
  static const gfx::Size& natural_size(const C& c) { return c.natural_size(); }
  static const std::vector<uint8_t>& extra_data(const C& c) { return c.extra_data(); }
  // Unused slot, handled like reserved_6 of the audio record: zero when written, ignored when
  // read.
  static int32_t reserved_10(const C&) { return 0; }
  static const media::VideoColorSpace& color_space_info(const C& c) { return c.color_space_info(); }
  // An empty optional stays empty across the wire, and Read then leaves the new config without HDR
  // metadata.
  static const std::optional<gfx::HDRMetadata>& hdr_metadata(const C& c) { return c.hdr_metadata(); }
  static bool Read(media::wirram::VideoDecoderConfigDataView data, C* out);
};

// A chain of causes deeper than the nesting limit is refused by the
// receiver's validation.
template <>
struct StructTraits<media::wirram::StatusDataDataView, media::internal::StatusData> {
  using S = media::internal::StatusData;
  static const std::string& group(const S& s) { return s.group; }
  // Travels as a bare number next to the group string; Read stores both as they arrive and does
  // not interpret them.
  static uint16_t code(const S& s) { return s.code; }
  static const std::string& message(const S& s) { return s.message; }
  static const std::vector<base::Value>& frames(const S& s) { return s.frames; }
  // Returned by value, unlike its neighbours, because the object holds its cause by pointer while
  // the record wants an optional value.
  static std::optional<S> cause(const S& s);
  static const base::Value& data(const S& s) { return s.data; }
  static uint64_t packed_root_cause(const S& s) { return s.packed_root_cause; }
  static bool Read(media::wirram::StatusDataDataView data, S* out);
};

// A typed status: an OK one travels without a payload.
template <typename Status, typename DataView>
struct TypedStatusStructTraits {
  // A status without data is an OK one, so it maps to nullopt; any other gives a copy of its data,
  // and the status keeps its own.
  static std::optional<media::internal::StatusData> internal(const Status& status) {
    if (!status.data())
      return std::nullopt;
    return *status.data();
  }
  // A typed status has no default value: it is read in place.
  static bool Read(DataView data, std::optional<Status>* out) {
    std::optional<media::internal::StatusData> payload;
    // Fails when the nested status data does, for instance on a bad cause deep in the chain; out
    // then keeps its previous content.
    if (!data.ReadInternal(&payload))
      return false;
    // Mirrors internal(): a payload rebuilds the status from a copy of that data, and a missing
    // payload means OK. A record without a payload is therefore a normal success, not an error.
    if (payload)
      out->emplace(payload->copy());
    else
      out->emplace(media::OkStatus());
    return true;
  }
};

// The body is empty because both functions come from the base. A further typed status needs only
// such a specialisation, provided its record has the same optional internal field.
template <>
struct StructTraits<media::wirram::DecoderStatusDataView, media::DecoderStatus>
    : TypedStatusStructTraits<media::DecoderStatus, media::wirram::DecoderStatusDataView> {};
template <>
struct StructTraits<media::wirram::EncoderStatusDataView, media::EncoderStatus>
    : TypedStatusStructTraits<media::EncoderStatus, media::wirram::EncoderStatusDataView> {};
template <>
struct StructTraits<media::wirram::PipelineStatusDataView, media::PipelineStatus>
    : TypedStatusStructTraits<media::PipelineStatus, media::wirram::PipelineStatusDataView> {};

// The six counters of the wire record; the library's other members keep
// their defaults when read.
template <>
struct StructTraits<media::wirram::PipelineStatisticsDataView, media::PipelineStatistics> {
  using S = media::PipelineStatistics;
  static uint64_t audio_bytes_decoded(const S& s) { return s.audio_bytes_decoded; }
  static uint64_t video_bytes_decoded(const S& s) { return s.video_bytes_decoded; }
  static uint32_t video_frames_decoded(const S& s) { return s.video_frames_decoded; }
  static uint32_t video_frames_dropped(const S& s) { return s.video_frames_dropped; }
  static int64_t audio_memory_usage(const S& s) { return s.audio_memory_usage; }
  static int64_t video_memory_usage(const S& s) { return s.video_memory_usage; }
  static bool Read(media::wirram::PipelineStatisticsDataView data, S* out) {
    // Starts from a default object and later replaces the whole of out, so values the caller had
    // in members outside the record do not survive a read.
    S stats;
    stats.audio_bytes_decoded = data.audio_bytes_decoded();
    stats.video_bytes_decoded = data.video_bytes_decoded();
    stats.video_frames_decoded = data.video_frames_decoded();
    stats.video_frames_dropped = data.video_frames_dropped();
    stats.audio_memory_usage = data.audio_memory_usage();
    stats.video_memory_usage = data.video_memory_usage();
    *out = stats;
    // The fields are plain numbers with no value ruled out, so this read cannot fail.
    return true;
  }
};

}  // namespace wirra

#endif  // MEDIA_WIRRA_WIRRAM_DECODER_WIRRAM_TRAITS_H_
