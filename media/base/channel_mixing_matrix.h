#ifndef MEDIA_BASE_CHANNEL_MIXING_MATRIX_H_
#define MEDIA_BASE_CHANNEL_MIXING_MATRIX_H_

#include <vector>

#include "media/base/channel_layout.h"
#include "media/base/media_export.h"

namespace media {

// Builds the gains (one row per output channel, one column per input
// channel) that map one channel layout onto another.
class MEDIA_EXPORT ChannelMixingMatrix {
 public:
  ChannelMixingMatrix(ChannelLayout input_layout,
                      int input_channels,
                      ChannelLayout output_layout,
                      int output_channels);
  ChannelMixingMatrix(const ChannelMixingMatrix&) = delete;
  ChannelMixingMatrix& operator=(const ChannelMixingMatrix&) = delete;
  ~ChannelMixingMatrix();

  // Fills `matrix`; true when the result only remaps channels.
  bool CreateTransformationMatrix(std::vector<std::vector<float>>* matrix);

 private:
  // The down- and up-mix rules, in order, for unaccounted inputs.
  void ApplyMixingRules();
  bool IsUnaccounted(Channels channel) const;
  bool HasInputChannel(Channels channel) const;
  bool HasOutputChannel(Channels channel) const;
  void AccountFor(Channels channel);
  void Mix(Channels input_ch, Channels output_ch, float scale);
  void MixWithoutAccounting(Channels input_ch, Channels output_ch, float scale);

  std::vector<std::vector<float>>* matrix_ = nullptr;
  ChannelLayout input_layout_;
  int input_channels_;
  ChannelLayout output_layout_;
  int output_channels_;
  std::vector<Channels> unaccounted_inputs_;
};

}  // namespace media

#endif  // MEDIA_BASE_CHANNEL_MIXING_MATRIX_H_
