/*
 * Applies a gain matrix to audio buses to turn one channel layout into another. A constructor has
 * ChannelMixingMatrix fill matrix_ once, with one row per output channel, and keeps its verdict in
 * remap_only_. Transform checks that both buses have equal lengths and hands over to
 * TransformPartial, which copies whole channels when remap_only_ is set and otherwise sums scaled
 * inputs block by block.
 */
#include "media/base/channel_mixer.h"

#include <algorithm>
#include <cstring>

#include "base/check.h"
#include "base/check_op.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_parameters.h"
#include "media/base/channel_mixing_matrix.h"
#include "media/base/vector_math.h"

namespace media {

// The counts come from the layouts, and DISCRETE counts as 0 channels there, so a discrete mix
// needs the constructor that takes AudioParameters.
ChannelMixer::ChannelMixer(ChannelLayout input_layout, ChannelLayout output_layout) {
  Initialize(input_layout, ChannelLayoutToChannelCount(input_layout), output_layout,
             ChannelLayoutToChannelCount(output_layout));
}

ChannelMixer::ChannelMixer(const AudioParameters& input, const AudioParameters& output) {
  Initialize(input.channel_layout(), input.channels(), output.channel_layout(),
             output.channels());
}

ChannelMixer::~ChannelMixer() = default;

void ChannelMixer::Initialize(ChannelLayout input_layout,
                              int input_channels,
                              ChannelLayout output_layout,
                              int output_channels) {
  ChannelMixingMatrix matrix_builder(input_layout, input_channels, output_layout,
                                     output_channels);
  remap_only_ = matrix_builder.CreateTransformationMatrix(&matrix_);
}

void ChannelMixer::Transform(const AudioBus* input, AudioBus* output) {
  CHECK_EQ(input->frames(), output->frames());
  TransformPartial(input, input->frames(), output);
}

// The buses must have the channel counts the matrix was built for. They must not share sample
// memory, since an output is written while later rows still read the inputs.
void ChannelMixer::TransformPartial(const AudioBus* input, int frame_count, AudioBus* output) {
  CHECK_EQ(matrix_.size(), static_cast<size_t>(output->channels()));
  CHECK_EQ(matrix_[0].size(), static_cast<size_t>(input->channels()));
  CHECK_LE(frame_count, input->frames());
  CHECK_LE(frame_count, output->frames());

  if (frame_count <= 0)
    return;

  const size_t bytes = sizeof(float) * static_cast<size_t>(frame_count);
  if (remap_only_) {
    for (int output_ch = 0; output_ch < output->channels(); ++output_ch) {
      const auto& row = matrix_[static_cast<size_t>(output_ch)];
      // Only the first positive gain of a row is used, as a plain copy at gain 1; a row without
      // one becomes silence.
      const auto it = std::find_if(row.begin(), row.end(), [](float g) { return g > 0; });
      if (it == row.end())
        std::memset(output->channel(output_ch), 0, bytes);
      else
        std::memcpy(output->channel(output_ch), input->channel(static_cast<int>(it - row.begin())),
                    bytes);
    }
    return;
  }

  // Blocks that stay in the first-level cache: the first gain of each row
  // initialises the block, the others add into it.
  constexpr int kBlock = 512;
  for (int start = 0; start < frame_count; start += kBlock) {
    // The last block may be short: 1300 frames run as 512, 512 and 276.
    const int n = std::min(kBlock, frame_count - start);
    for (int output_ch = 0; output_ch < output->channels(); ++output_ch) {
      const auto& row = matrix_[static_cast<size_t>(output_ch)];
      float* out = output->channel(output_ch) + start;
      bool written = false;
      for (int input_ch = 0; input_ch < input->channels(); ++input_ch) {
        const float scale = row[static_cast<size_t>(input_ch)];
        if (scale <= 0)
          continue;
        const float* in = input->channel(input_ch) + start;
        if (written) {
          vector_math::FMAC(in, scale, n, out);
        } else {
          vector_math::FMUL(in, scale, n, out);
          written = true;
        }
      }
      // No input feeds this output, so the block must be cleared or old samples would stay in it.
      if (!written)
        std::memset(out, 0, sizeof(float) * static_cast<size_t>(n));
    }
  }
}

}  // namespace media
