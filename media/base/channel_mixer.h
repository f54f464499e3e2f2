#ifndef MEDIA_BASE_CHANNEL_MIXER_H_
#define MEDIA_BASE_CHANNEL_MIXER_H_

#include <vector>

#include "media/base/channel_layout.h"
#include "media/base/media_export.h"

namespace media {

class AudioBus;
class AudioParameters;

// Applies a channel mixing matrix to buses: plain copies when the matrix
// only remaps, else one multiply-add pass per non-zero gain.
class MEDIA_EXPORT ChannelMixer {
 public:
  // 1/sqrt(2): the equal-power gain.
  static constexpr float kHalfPower = 0.707106781186547524401f;

  ChannelMixer(ChannelLayout input_layout, ChannelLayout output_layout);
  ChannelMixer(const AudioParameters& input, const AudioParameters& output);
  ChannelMixer(const ChannelMixer&) = delete;
  ChannelMixer& operator=(const ChannelMixer&) = delete;
  ~ChannelMixer();

  // Same frame counts required.
  void Transform(const AudioBus* input, AudioBus* output);
  void TransformPartial(const AudioBus* input, int frame_count, AudioBus* output);

  const std::vector<std::vector<float>>& matrix_for_testing() const { return matrix_; }
  bool remap_only_for_testing() const { return remap_only_; }

 private:
  void Initialize(ChannelLayout input_layout,
                  int input_channels,
                  ChannelLayout output_layout,
                  int output_channels);

  std::vector<std::vector<float>> matrix_;
  bool remap_only_ = false;
};

}  // namespace media

#endif  // MEDIA_BASE_CHANNEL_MIXER_H_
