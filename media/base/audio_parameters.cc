/*
 * Stores the shape of an audio stream and judges whether it is usable. Construction and Reset take
 * values unchecked; IsValid is the separate test of ranges and of channel count against layout.
 * The setters can change a field later, so an earlier IsValid result does not outlast them.
 */
#include "media/base/audio_parameters.h"

#include "base/strings/stringprintf.h"
#include "media/base/limits.h"

namespace media {

AudioParameters::AudioParameters() = default;

AudioParameters::AudioParameters(Format format,
                                 ChannelLayoutConfig channel_layout_config,
                                 int sample_rate,
                                 int frames_per_buffer) {
  Reset(format, channel_layout_config, sample_rate, frames_per_buffer);
}

AudioParameters::AudioParameters(Format format,
                                 ChannelLayoutConfig channel_layout_config,
                                 int sample_rate,
                                 int frames_per_buffer,
                                 const HardwareCapabilities& hardware_capabilities)
    : hardware_capabilities_(hardware_capabilities) {
  Reset(format, channel_layout_config, sample_rate, frames_per_buffer);
}

AudioParameters::AudioParameters(const AudioParameters&) = default;
AudioParameters& AudioParameters::operator=(const AudioParameters&) = default;
AudioParameters::~AudioParameters() = default;

// Replaces the five shape fields only. Effects, microphone positions, latency tag and hardware
// capabilities keep their values, which is why a constructor can set the capabilities before
// calling this.
void AudioParameters::Reset(Format format,
                            ChannelLayoutConfig channel_layout_config,
                            int sample_rate,
                            int frames_per_buffer) {
  format_ = format;
  channel_layout_ = channel_layout_config.channel_layout();
  channels_ = channel_layout_config.channels();
  sample_rate_ = sample_rate;
  frames_per_buffer_ = frames_per_buffer;
}

bool AudioParameters::IsValid() const {
  // Matches single formats, so an or-ed set such as AC3 | EAC3 (0x00c) is rejected here although
  // IsBitstreamFormat accepts it.
  switch (format_) {
    case AUDIO_FAKE:
    case AUDIO_PCM_LINEAR:
    case AUDIO_PCM_LOW_LATENCY:
    case AUDIO_BITSTREAM_AC3:
    case AUDIO_BITSTREAM_EAC3:
    case AUDIO_BITSTREAM_DTS:
    case AUDIO_BITSTREAM_DTS_HD:
    case AUDIO_BITSTREAM_DTSX_P2:
    case AUDIO_BITSTREAM_IEC61937:
      break;
    default:
      return false;
  }
  // A default-constructed object has 0 channels and fails here.
  if (channels_ <= 0 || channels_ > limits::kMaxChannels)
    return false;
  if (channel_layout_ <= CHANNEL_LAYOUT_UNSUPPORTED || channel_layout_ > CHANNEL_LAYOUT_MAX)
    return false;
  // The count must be the one the layout implies: stereo with 2 channels passes, with 3 it fails.
  // DISCRETE and BITSTREAM imply no count and are bound only by the range above.
  if (channel_layout_ != CHANNEL_LAYOUT_DISCRETE &&
      channels_ != ChannelLayoutToChannelCount(channel_layout_) &&
      channel_layout_ != CHANNEL_LAYOUT_BITSTREAM) {
    return false;
  }
  if (sample_rate_ < limits::kMinSampleRate || sample_rate_ > limits::kMaxSampleRate)
    return false;
  return frames_per_buffer_ > 0 && frames_per_buffer_ <= limits::kMaxSamplesPerPacket;
}

bool AudioParameters::IsBitstreamFormat() const {
  constexpr int32_t kBitstreamFormats = AUDIO_BITSTREAM_AC3 | AUDIO_BITSTREAM_EAC3 |
                                       AUDIO_BITSTREAM_DTS | AUDIO_BITSTREAM_DTS_HD |
                                       AUDIO_BITSTREAM_DTSX_P2 | AUDIO_BITSTREAM_IEC61937;
  // AUDIO_FAKE has no bits and the PCM values 0x001 and 0x002 lie outside the mask, so they give
  // false.
  return (format_ & kBitstreamFormats) != 0;
}

// Prints the shape fields only, so two objects that Equals tells apart can print the same text.
std::string AudioParameters::AsHumanReadableString() const {
  return base::StringPrintf(
      "format: %d, channel_layout: %d, channels: %d, sample_rate: %d, frames_per_buffer: %d",
      static_cast<int>(format_), static_cast<int>(channel_layout_), channels_, sample_rate_,
      frames_per_buffer_);
}

// 480 frames at 48000 Hz make 10 ms buffers. The result passes IsValid, so validity alone does not
// reveal an unavailable device.
AudioParameters AudioParameters::UnavailableDeviceParams() {
  // Plausible values that keep callers working until a real device exists.
  return AudioParameters(AUDIO_FAKE, ChannelLayoutConfig::Stereo(), 48000, 480);
}

// Microphone positions must match in order. Absent capabilities equal absent ones, but differ from
// a present struct holding default values.
bool AudioParameters::Equals(const AudioParameters& other) const {
  return format_ == other.format_ && channel_layout_ == other.channel_layout_ &&
         channels_ == other.channels_ && sample_rate_ == other.sample_rate_ &&
         frames_per_buffer_ == other.frames_per_buffer_ && effects_ == other.effects_ &&
         mic_positions_ == other.mic_positions_ && latency_tag_ == other.latency_tag_ &&
         hardware_capabilities_ == other.hardware_capabilities_;
}

}  // namespace media
