/*
 * Stores the description of an audio stream and derives channel and byte counts from it.
 * Initialize() sets the basic fields and computes the rest; the constructor with arguments calls
 * it with no preroll and no codec delay. It does not touch the profile, the AAC extra data or the
 * target output settings, so these survive a second call. Nothing is rejected on the way in:
 * whether the values are usable is for IsValidConfig() to tell.
 */
#include "media/base/audio_decoder_config.h"

#include <sstream>

#include "media/base/limits.h"

namespace media {

AudioDecoderConfig::AudioDecoderConfig() = default;

AudioDecoderConfig::AudioDecoderConfig(AudioCodec codec,
                                       SampleFormat sample_format,
                                       ChannelLayout channel_layout,
                                       int samples_per_second,
                                       const std::vector<uint8_t>& extra_data) {
  Initialize(codec, sample_format, channel_layout, samples_per_second, extra_data,
             base::TimeDelta(), 0);
}

AudioDecoderConfig::AudioDecoderConfig(const AudioDecoderConfig&) = default;
AudioDecoderConfig& AudioDecoderConfig::operator=(const AudioDecoderConfig&) = default;
AudioDecoderConfig::~AudioDecoderConfig() = default;

void AudioDecoderConfig::Initialize(AudioCodec codec,
                                    SampleFormat sample_format,
                                    ChannelLayout channel_layout,
                                    int samples_per_second,
                                    const std::vector<uint8_t>& extra_data,
                                    base::TimeDelta seek_preroll,
                                    int codec_delay) {
  codec_ = codec;
  sample_format_ = sample_format;
  channel_layout_ = channel_layout;
  samples_per_second_ = samples_per_second;
  extra_data_ = extra_data;
  seek_preroll_ = seek_preroll;
  codec_delay_ = codec_delay;
  // Has to be set before the frame size below, which is computed from it.
  bytes_per_channel_ = SampleFormatToBytesPerChannel(sample_format);
  // Layouts arrive over IPC: out-of-range values count no channels.
  channels_ = channel_layout >= 0 && channel_layout <= CHANNEL_LAYOUT_MAX
                  ? ChannelLayoutToChannelCount(channel_layout)
                  : 0;
  // Stereo with 2 bytes per channel gives 4 bytes per frame; no channels gives 0.
  bytes_per_frame_ = channels_ * bytes_per_channel_;
  // Turned on again by each initialization, so an earlier choice to keep the delay does not carry
  // over.
  should_discard_decoder_delay_ = true;
}

// Zero is accepted for preroll and codec delay, but not for sample rate or sample size. The rate
// may equal limits::kMaxSampleRate.
bool AudioDecoderConfig::IsValidConfig() const {
  return codec_ != AudioCodec::kUnknown && channel_layout_ != CHANNEL_LAYOUT_UNSUPPORTED &&
         bytes_per_channel_ > 0 && bytes_per_channel_ <= 4 && samples_per_second_ > 0 &&
         samples_per_second_ <= limits::kMaxSampleRate &&
         sample_format_ != kUnknownSampleFormat && !seek_preroll_.is_negative() &&
         codec_delay_ >= 0;
}

// Extra data is compared by content. A field added to the class needs a comparison here too, or
// configs that differ only in it would count as equal.
bool AudioDecoderConfig::Matches(const AudioDecoderConfig& config) const {
  return codec_ == config.codec_ && bytes_per_channel_ == config.bytes_per_channel_ &&
         channel_layout_ == config.channel_layout_ &&
         samples_per_second_ == config.samples_per_second_ &&
         extra_data_ == config.extra_data_ && sample_format_ == config.sample_format_ &&
         seek_preroll_ == config.seek_preroll_ && codec_delay_ == config.codec_delay_ &&
         profile_ == config.profile_ &&
         should_discard_decoder_delay_ == config.should_discard_decoder_delay_ &&
         target_output_channel_layout_ == config.target_output_channel_layout_ &&
         target_output_sample_format_ == config.target_output_sample_format_ &&
         aac_extra_data_ == config.aac_extra_data_;
}

std::string AudioDecoderConfig::AsHumanReadableString() const {
  // Both kinds of extra data are reported only as present or absent; their bytes are not printed.
  std::ostringstream s;
  s << "codec: " << GetCodecName(codec_) << ", profile: " << GetProfileName(profile_)
    << ", bytes_per_channel: " << bytes_per_channel_
    << ", channel_layout: " << ChannelLayoutToString(channel_layout_)
    << ", channels: " << channels_ << ", samples_per_second: " << samples_per_second_
    << ", sample_format: " << SampleFormatToString(sample_format_)
    << ", bytes_per_frame: " << bytes_per_frame_
    << ", seek_preroll: " << seek_preroll_.InMicroseconds() << "us"
    << ", codec_delay: " << codec_delay_
    << ", has extra data: " << (extra_data_.empty() ? "false" : "true")
    << ", discard decoder delay: " << (should_discard_decoder_delay_ ? "true" : "false")
    << ", target_output_channel_layout: "
    << ChannelLayoutToString(target_output_channel_layout_)
    << ", target_output_sample_format: " << SampleFormatToString(target_output_sample_format_)
    << ", has aac extra data: " << (aac_extra_data_.empty() ? "false" : "true");
  return s.str();
}

// Replaces the count that Initialize() took from the layout, so it has to be called afterwards.
// Counts below 1, or of limits::kMaxChannels and above, are ignored and the previous values stay.
void AudioDecoderConfig::SetChannelsForDiscrete(int channels) {
  if (channels <= 0 || channels >= limits::kMaxChannels)
    return;
  channels_ = channels;
  // Recomputed to stay in step with the count: 6 channels of 2 bytes make 12 bytes per frame.
  bytes_per_frame_ = channels_ * bytes_per_channel_;
}

}  // namespace media
