/*
 * Maps three media structs to their wire views and back. The static getters supply each field when
 * a struct is written; Read rebuilds the struct on the receiving side and returns false to refuse
 * the message. The getters do no checks of their own, so range rules take effect only in Read or
 * in the traits of the field types it calls on.
 */
#ifndef MEDIA_WIRRA_WIRRAM_ENCODER_WIRRAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_ENCODER_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/containers/span.h"
#include "base/time/time.h"
#include "media/base/audio_encoder.h"
#include "media/base/supported_video_decoder_config.h"
#include "media/wirra/wirram/audio_encoder.wirram-shared.h"
#include "media/wirra/wirram/audio_parameters_param_traits.h"
#include "media/wirra/wirram/media_param_traits.h"
#include "media/wirra/wirram/media_wirram_export.h"
#include "media/wirra/wirram/supported_video_decoder_config.wirram-shared.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Profiles within -1..36 and non-negative sizes.
template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::wirram::SupportedVideoDecoderConfigDataView,
                                        media::SupportedVideoDecoderConfig> {
  using C = media::SupportedVideoDecoderConfig;
  static media::VideoCodecProfile profile_min(const C& c) { return c.profile_min; }
  static media::VideoCodecProfile profile_max(const C& c) { return c.profile_max; }
  static const gfx::Size& coded_size_min(const C& c) { return c.coded_size_min; }
  static const gfx::Size& coded_size_max(const C& c) { return c.coded_size_max; }
  // Written as false for every config and not looked at by Read, so they carry no information.
  static bool reserved_5(const C&) { return false; }
  static bool reserved_6(const C&) { return false; }
  static bool Read(media::wirram::SupportedVideoDecoderConfigDataView data, C* out);
};

// A sample rate within 3000..768000 and at most 32 channels; a bitrate of 0
// is none, one above 2^31 - 1 is taken as 2^31 - 1.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::AudioEncoderConfigDataView, media::AudioEncoder::Options> {
  using O = media::AudioEncoder::Options;
  static media::AudioCodec codec(const O& o) { return o.codec; }
  static uint8_t channel_count(const O& o) { return static_cast<uint8_t>(o.channels); }
  static uint32_t sample_rate(const O& o) { return static_cast<uint32_t>(o.sample_rate); }
  // An unset bitrate and one set to 0 both go out as 0, so either comes back unset.
  static uint32_t bitrate(const O& o) { return o.bitrate ? static_cast<uint32_t>(*o.bitrate) : 0; }
  static bool Read(media::wirram::AudioEncoderConfigDataView data, O* out);
};

template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::EncodedAudioBufferDataView, media::EncodedAudioBuffer> {
  using B = media::EncodedAudioBuffer;
  static const media::AudioParameters& params(const B& b) { return b.params; }
  // The wire holds a distance from the zero TimeTicks, and Read adds that same origin back, so
  // both must change together.
  static base::TimeDelta timestamp(const B& b) { return b.timestamp - base::TimeTicks(); }
  static base::TimeDelta duration(const B& b) { return b.duration; }
  // A view into the buffer's own memory, without a copy: b must outlive the span.
  static base::span<const uint8_t> data(const B& b) {
    return base::span<const uint8_t>(b.encoded_data.get(), b.encoded_data_size);
  }
  static bool Read(media::wirram::EncodedAudioBufferDataView data, B* out);
};

}  // namespace wirra

#endif  // MEDIA_WIRRA_WIRRAM_ENCODER_WIRRAM_TRAITS_H_
