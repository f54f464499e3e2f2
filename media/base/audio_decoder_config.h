/*
 * Holds the parameters a decoder needs for one audio stream, together with sizes derived from
 * them. The main values arrive through the five-argument constructor or Initialize; the profile,
 * target output format, AAC extra data and the cleared discard flag have setters of their own,
 * because neither of those takes them as arguments. A default-built object counts as invalid, and
 * IsValidConfig tells whether the values can be used.
 */
#ifndef MEDIA_BASE_AUDIO_DECODER_CONFIG_H_
#define MEDIA_BASE_AUDIO_DECODER_CONFIG_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "media/base/audio_codecs.h"
#include "media/base/channel_layout.h"
#include "media/base/media_export.h"
#include "media/base/sample_format.h"

namespace media {

// Describes an audio stream to a decoder.
class MEDIA_EXPORT AudioDecoderConfig {
 public:
  // An invalid config.
  AudioDecoderConfig();
  // Takes neither a seek preroll nor a codec delay; a stream that has them goes through
  // Initialize.
  AudioDecoderConfig(AudioCodec codec,
                     SampleFormat sample_format,
                     ChannelLayout channel_layout,
                     int samples_per_second,
                     const std::vector<uint8_t>& extra_data);
  AudioDecoderConfig(const AudioDecoderConfig&);
  AudioDecoderConfig& operator=(const AudioDecoderConfig&);
  ~AudioDecoderConfig();

  // May be called again on a config in use. The unit test fixes that a profile set earlier
  // survives, while decoder delay discarding is switched back on, so disable_discard_decoder_delay
  // has to follow this call.
  void Initialize(AudioCodec codec,
                  SampleFormat sample_format,
                  ChannelLayout channel_layout,
                  int samples_per_second,
                  const std::vector<uint8_t>& extra_data,
                  base::TimeDelta seek_preroll,
                  int codec_delay);

  // Sample rates of 0 and 768001 fail, 768000 passes.
  bool IsValidConfig() const;
  // Every field but the derived channels and bytes per frame.
  bool Matches(const AudioDecoderConfig& config) const;
  std::string AsHumanReadableString() const;

  // 1..31 channels for discrete layouts; other counts are ignored.
  void SetChannelsForDiscrete(int channels);
  void set_profile(AudioCodecProfile profile) { profile_ = profile; }
  void set_target_output_channel_layout(ChannelLayout layout) {
    target_output_channel_layout_ = layout;
  }
  void set_target_output_sample_format(SampleFormat format) {
    target_output_sample_format_ = format;
  }
  void set_aac_extra_data(std::vector<uint8_t> data) { aac_extra_data_ = std::move(data); }
  // No setter turns this back on; a later Initialize does.
  void disable_discard_decoder_delay() { should_discard_decoder_delay_ = false; }

  AudioCodec codec() const { return codec_; }
  SampleFormat sample_format() const { return sample_format_; }
  ChannelLayout channel_layout() const { return channel_layout_; }
  int samples_per_second() const { return samples_per_second_; }
  // Refers to the member itself, so the reference must not outlive the config.
  const std::vector<uint8_t>& extra_data() const { return extra_data_; }
  base::TimeDelta seek_preroll() const { return seek_preroll_; }
  int codec_delay() const { return codec_delay_; }
  AudioCodecProfile profile() const { return profile_; }
  ChannelLayout target_output_channel_layout() const { return target_output_channel_layout_; }
  SampleFormat target_output_sample_format() const { return target_output_sample_format_; }
  const std::vector<uint8_t>& aac_extra_data() const { return aac_extra_data_; }
  bool should_discard_decoder_delay() const { return should_discard_decoder_delay_; }
  int bytes_per_channel() const { return bytes_per_channel_; }
  int bytes_per_frame() const { return bytes_per_frame_; }
  int channels() const { return channels_; }

 private:
  AudioCodec codec_ = AudioCodec::kUnknown;
  SampleFormat sample_format_ = kUnknownSampleFormat;
  ChannelLayout channel_layout_ = CHANNEL_LAYOUT_UNSUPPORTED;
  int samples_per_second_ = 0;
  std::vector<uint8_t> extra_data_;
  base::TimeDelta seek_preroll_;
  int codec_delay_ = 0;
  AudioCodecProfile profile_ = AudioCodecProfile::kUnknown;
  ChannelLayout target_output_channel_layout_ = CHANNEL_LAYOUT_NONE;
  SampleFormat target_output_sample_format_ = kUnknownSampleFormat;
  std::vector<uint8_t> aac_extra_data_;
  bool should_discard_decoder_delay_ = true;
  int bytes_per_channel_ = 0;
  // Bytes for one sample in all channels: stereo F32 gives 4 * 2 = 8.
  int bytes_per_frame_ = 0;
  // A layout value outside the enumeration leaves 0 here.
  int channels_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_DECODER_CONFIG_H_
