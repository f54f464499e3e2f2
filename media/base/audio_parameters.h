#ifndef MEDIA_BASE_AUDIO_PARAMETERS_H_
#define MEDIA_BASE_AUDIO_PARAMETERS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/geometry/point3_f.h"

#include "media/base/channel_layout.h"
#include "media/base/media_export.h"

namespace media {

// How much output latency a stream asks for.
struct AudioLatency {
  enum class Type : int32_t {
    kExactMS = 0,
    kInteractive = 1,
    kRtc = 2,
    kPlayback = 3,
    kUnknown = 4,
    kMaxValue = kUnknown,
  };
};

// The shape of an audio stream: format, channels, rate and buffer size.
class MEDIA_EXPORT AudioParameters {
 public:
  // Bit values: sets of bitstream formats are or-ed together.
  enum Format : int32_t {
    AUDIO_FAKE = 0x000,
    AUDIO_PCM_LINEAR = 0x001,
    AUDIO_PCM_LOW_LATENCY = 0x002,
    AUDIO_BITSTREAM_AC3 = 0x004,
    AUDIO_BITSTREAM_EAC3 = 0x008,
    AUDIO_BITSTREAM_DTS = 0x010,
    AUDIO_BITSTREAM_DTS_HD = 0x020,
    AUDIO_BITSTREAM_DTSX_P2 = 0x040,
    AUDIO_BITSTREAM_IEC61937 = 0x080,
    AUDIO_FORMAT_LAST = AUDIO_BITSTREAM_IEC61937,
  };

  // Buffer sizes a device offers.
  struct HardwareCapabilities {
    friend bool operator==(const HardwareCapabilities&, const HardwareCapabilities&) = default;
    int min_frames_per_buffer = 0;
    int max_frames_per_buffer = 0;
    int default_frames_per_buffer = 0;
    bool require_offload = false;
  };

  AudioParameters();
  AudioParameters(Format format,
                  ChannelLayoutConfig channel_layout_config,
                  int sample_rate,
                  int frames_per_buffer);
  AudioParameters(Format format,
                  ChannelLayoutConfig channel_layout_config,
                  int sample_rate,
                  int frames_per_buffer,
                  const HardwareCapabilities& hardware_capabilities);
  AudioParameters(const AudioParameters&);
  AudioParameters& operator=(const AudioParameters&);
  ~AudioParameters();

  void Reset(Format format,
             ChannelLayoutConfig channel_layout_config,
             int sample_rate,
             int frames_per_buffer);

  // Channels 1..32 matching the layout (any count for DISCRETE), a
  // supported layout, rate 3000..768000 Hz, 1..768000 frames per buffer.
  bool IsValid() const;
  bool IsBitstreamFormat() const;
  std::string AsHumanReadableString() const;

  // The parameters reported for a device that cannot be used.
  static AudioParameters UnavailableDeviceParams();

  Format format() const { return format_; }
  ChannelLayout channel_layout() const { return channel_layout_; }
  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }
  int frames_per_buffer() const { return frames_per_buffer_; }
  void set_frames_per_buffer(int frames) { frames_per_buffer_ = frames; }
  void set_sample_rate(int rate) { sample_rate_ = rate; }
  void set_format(Format format) { format_ = format; }
  // Processing the source applies (a bit set of its own).
  int effects() const { return effects_; }
  void set_effects(int effects) { effects_ = effects; }
  // Positions of the microphones, in metres.
  const std::vector<gfx::Point3F>& mic_positions() const { return mic_positions_; }
  void set_mic_positions(std::vector<gfx::Point3F> positions) {
    mic_positions_ = std::move(positions);
  }
  AudioLatency::Type latency_tag() const { return latency_tag_; }
  void set_latency_tag(AudioLatency::Type tag) { latency_tag_ = tag; }
  const std::optional<HardwareCapabilities>& hardware_capabilities() const {
    return hardware_capabilities_;
  }

  bool Equals(const AudioParameters& other) const;

 private:
  Format format_ = AUDIO_FAKE;
  ChannelLayout channel_layout_ = CHANNEL_LAYOUT_NONE;
  int channels_ = 0;
  int sample_rate_ = 0;
  int frames_per_buffer_ = 0;
  int effects_ = 0;
  std::vector<gfx::Point3F> mic_positions_;
  AudioLatency::Type latency_tag_ = AudioLatency::Type::kUnknown;
  std::optional<HardwareCapabilities> hardware_capabilities_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_PARAMETERS_H_
