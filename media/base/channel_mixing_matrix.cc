/*
 * Works out the gain from each input channel to each output channel of two layouts. The
 * constructor validates and adjusts the layouts, then CreateTransformationMatrix gives gain 1 to
 * speakers found on both sides and collects the rest in unaccounted_inputs_. ApplyMixingRules
 * spreads those over the speakers that the output does have, striking each off the list once it is
 * placed. Discrete layouts skip all this and map channel i to channel i.
 */
#include "media/base/channel_mixing_matrix.h"

#include <algorithm>

#include "base/check.h"
#include "base/check_op.h"
#include "media/base/channel_mixer.h"

namespace media {
namespace {

// The layouts refused here cannot be mixed by speaker position. DISCRETE is among them, so the
// constructor calls this only for other layouts.
void ValidateLayout(ChannelLayout layout) {
  CHECK_NE(layout, CHANNEL_LAYOUT_NONE);
  CHECK_LE(layout, CHANNEL_LAYOUT_MAX);
  CHECK_NE(layout, CHANNEL_LAYOUT_UNSUPPORTED);
  CHECK_NE(layout, CHANNEL_LAYOUT_DISCRETE);
  CHECK_NE(layout, CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC);
}

}  // namespace

// Swapping the input layout relabels columns without moving samples: in 5.1 back, columns 4 and 5
// are BL and BR, and in 5.1 they are SL and SR. Without the swap they would match the back
// speakers of 7.1 directly.
ChannelMixingMatrix::ChannelMixingMatrix(ChannelLayout input_layout,
                                         int input_channels,
                                         ChannelLayout output_layout,
                                         int output_channels)
    : input_layout_(input_layout),
      input_channels_(input_channels),
      output_layout_(output_layout),
      output_channels_(output_channels) {
  CHECK_NE(output_layout, CHANNEL_LAYOUT_STEREO_DOWNMIX);
  if (input_layout_ != CHANNEL_LAYOUT_DISCRETE)
    ValidateLayout(input_layout_);
  if (output_layout_ != CHANNEL_LAYOUT_DISCRETE)
    ValidateLayout(output_layout_);

  // The back pair of a 5.x input plays on the side speakers of 7.x.
  if (input_layout_ == CHANNEL_LAYOUT_5_0_BACK && output_layout_ == CHANNEL_LAYOUT_7_0)
    input_layout_ = CHANNEL_LAYOUT_5_0;
  else if (input_layout_ == CHANNEL_LAYOUT_5_1_BACK && output_layout_ == CHANNEL_LAYOUT_7_1)
    input_layout_ = CHANNEL_LAYOUT_5_1;
}

ChannelMixingMatrix::~ChannelMixingMatrix() = default;

// Call it once per builder with an empty matrix: rows are appended, but written by index from 0.
// The pointer is kept in matrix_ for the mixing helpers, so the matrix must outlive their use.
bool ChannelMixingMatrix::CreateTransformationMatrix(std::vector<std::vector<float>>* matrix) {
  matrix_ = matrix;
  matrix_->reserve(static_cast<size_t>(output_channels_));
  for (int i = 0; i < output_channels_; ++i)
    matrix_->push_back(std::vector<float>(static_cast<size_t>(input_channels_), 0.0f));

  if (input_layout_ == CHANNEL_LAYOUT_DISCRETE || output_layout_ == CHANNEL_LAYOUT_DISCRETE) {
    // Surplus inputs are dropped and surplus outputs stay silent: 3 to 2 loses input 2, and 2 to 3
    // leaves row 2 at zero.
    const int n = std::min(output_channels_, input_channels_);
    for (int i = 0; i < n; ++i)
      (*matrix_)[static_cast<size_t>(i)][static_cast<size_t>(i)] = 1;
    return true;
  }

  for (int ch = LEFT; ch <= CHANNELS_MAX; ++ch) {
    const Channels channel = static_cast<Channels>(ch);
    const int input_ch_index = ChannelOrder(input_layout_, channel);
    if (input_ch_index < 0)
      continue;
    const int output_ch_index = ChannelOrder(output_layout_, channel);
    // Mono has its one channel at CENTER, which 5.1 has too. It is still left unaccounted, so that
    // rule 2 plays it from the front pair and the centre row stays zero.
    if (output_ch_index < 0 || (input_layout_ == CHANNEL_LAYOUT_MONO &&
                                output_layout_ != CHANNEL_LAYOUT_MONO && channel == CENTER)) {
      unaccounted_inputs_.push_back(channel);
      continue;
    }
    (*matrix_)[static_cast<size_t>(output_ch_index)][static_cast<size_t>(input_ch_index)] = 1;
  }

  if (!unaccounted_inputs_.empty())
    ApplyMixingRules();

  // Past the discrete case, a remap needs one input channel with gain 1 in each row. Mono to
  // stereo passes; mono to 5.1 does not, because its silent rows hold 0.
  for (int output_ch = 0; output_ch < output_channels_; ++output_ch) {
    const auto& row = (*matrix_)[static_cast<size_t>(output_ch)];
    if (input_channels_ > 0 && !(row[0] == 1.0f && input_channels_ == 1))
      return false;
  }
  return true;
}

// The rules test one speaker of a pair and move both, so they count on left and right being
// present together. A pair is folded into the nearest speakers first, and into the front or centre
// as a last resort.
void ChannelMixingMatrix::ApplyMixingRules() {
  // Rule 1: front pair to centre.
  if (IsUnaccounted(LEFT)) {
    // Plain stereo to mono averages, so two full-scale inputs give at most 0.5 + 0.5 = 1. With
    // more inputs, as in 5.1 to mono, the front pair uses the half-power gain like the other
    // folded channels.
    const float scale =
        (output_layout_ == CHANNEL_LAYOUT_MONO && input_channels_ == 2) ? 0.5f
                                                                         : ChannelMixer::kHalfPower;
    Mix(LEFT, CENTER, scale);
    Mix(RIGHT, CENTER, scale);
  }
  // Rule 2: centre to the front pair.
  if (IsUnaccounted(CENTER)) {
    const float scale =
        input_layout_ == CHANNEL_LAYOUT_MONO ? 1.0f : ChannelMixer::kHalfPower;
    // The first of two targets is set without accounting; the Mix that follows strikes the channel
    // off after both gains are in place.
    MixWithoutAccounting(CENTER, LEFT, scale);
    Mix(CENTER, RIGHT, scale);
  }
  // Rule 3: back pair.
  if (IsUnaccounted(BACK_LEFT)) {
    if (HasOutputChannel(SIDE_LEFT)) {
      // An input with its own side pair already feeds these outputs at gain 1, so the back pair is
      // added at half power. From quad to 5.0 the side speakers are otherwise unused and the back
      // pair keeps gain 1.
      const float scale = HasInputChannel(SIDE_LEFT) ? ChannelMixer::kHalfPower : 1.0f;
      Mix(BACK_LEFT, SIDE_LEFT, scale);
      Mix(BACK_RIGHT, SIDE_RIGHT, scale);
    } else if (HasOutputChannel(BACK_CENTER)) {
      Mix(BACK_LEFT, BACK_CENTER, ChannelMixer::kHalfPower);
      Mix(BACK_RIGHT, BACK_CENTER, ChannelMixer::kHalfPower);
    } else if (output_layout_ != CHANNEL_LAYOUT_MONO) {
      Mix(BACK_LEFT, LEFT, ChannelMixer::kHalfPower);
      Mix(BACK_RIGHT, RIGHT, ChannelMixer::kHalfPower);
    } else {
      Mix(BACK_LEFT, CENTER, ChannelMixer::kHalfPower);
      Mix(BACK_RIGHT, CENTER, ChannelMixer::kHalfPower);
    }
  }
  // Rule 4: side pair.
  if (IsUnaccounted(SIDE_LEFT)) {
    if (HasOutputChannel(BACK_LEFT)) {
      // The mirror of rule 3: full gain when the back outputs have no input of their own, half
      // power when they share.
      const float scale = HasInputChannel(BACK_LEFT) ? ChannelMixer::kHalfPower : 1.0f;
      Mix(SIDE_LEFT, BACK_LEFT, scale);
      Mix(SIDE_RIGHT, BACK_RIGHT, scale);
    } else if (HasOutputChannel(BACK_CENTER)) {
      Mix(SIDE_LEFT, BACK_CENTER, ChannelMixer::kHalfPower);
      Mix(SIDE_RIGHT, BACK_CENTER, ChannelMixer::kHalfPower);
    } else if (output_layout_ != CHANNEL_LAYOUT_MONO) {
      Mix(SIDE_LEFT, LEFT, ChannelMixer::kHalfPower);
      Mix(SIDE_RIGHT, RIGHT, ChannelMixer::kHalfPower);
    } else {
      Mix(SIDE_LEFT, CENTER, ChannelMixer::kHalfPower);
      Mix(SIDE_RIGHT, CENTER, ChannelMixer::kHalfPower);
    }
  }
  // Rule 5: back centre.
  if (IsUnaccounted(BACK_CENTER)) {
    if (HasOutputChannel(BACK_LEFT)) {
      // One channel split over two speakers at 0.7071 each keeps its power, as 0.5 + 0.5 = 1.
      MixWithoutAccounting(BACK_CENTER, BACK_LEFT, ChannelMixer::kHalfPower);
      Mix(BACK_CENTER, BACK_RIGHT, ChannelMixer::kHalfPower);
    } else if (HasOutputChannel(SIDE_LEFT)) {
      MixWithoutAccounting(BACK_CENTER, SIDE_LEFT, ChannelMixer::kHalfPower);
      Mix(BACK_CENTER, SIDE_RIGHT, ChannelMixer::kHalfPower);
    } else if (output_layout_ != CHANNEL_LAYOUT_MONO) {
      MixWithoutAccounting(BACK_CENTER, LEFT, ChannelMixer::kHalfPower);
      Mix(BACK_CENTER, RIGHT, ChannelMixer::kHalfPower);
    } else {
      Mix(BACK_CENTER, CENTER, ChannelMixer::kHalfPower);
    }
  }
  // Rule 6: the pair beside the centre.
  if (IsUnaccounted(LEFT_OF_CENTER)) {
    if (HasOutputChannel(LEFT)) {
      Mix(LEFT_OF_CENTER, LEFT, ChannelMixer::kHalfPower);
      Mix(RIGHT_OF_CENTER, RIGHT, ChannelMixer::kHalfPower);
    } else {
      Mix(LEFT_OF_CENTER, CENTER, ChannelMixer::kHalfPower);
      Mix(RIGHT_OF_CENTER, CENTER, ChannelMixer::kHalfPower);
    }
  }
  // Rule 7: low-frequency effects.
  if (IsUnaccounted(LFE)) {
    // With a centre speaker the effects channel goes there alone; otherwise both front speakers
    // get it, as in 5.1 to stereo.
    if (!HasOutputChannel(CENTER)) {
      MixWithoutAccounting(LFE, LEFT, ChannelMixer::kHalfPower);
      Mix(LFE, RIGHT, ChannelMixer::kHalfPower);
    } else {
      Mix(LFE, CENTER, ChannelMixer::kHalfPower);
    }
  }
}

bool ChannelMixingMatrix::IsUnaccounted(Channels channel) const {
  return std::find(unaccounted_inputs_.begin(), unaccounted_inputs_.end(), channel) !=
         unaccounted_inputs_.end();
}

bool ChannelMixingMatrix::HasInputChannel(Channels channel) const {
  return ChannelOrder(input_layout_, channel) >= 0;
}

bool ChannelMixingMatrix::HasOutputChannel(Channels channel) const {
  return ChannelOrder(output_layout_, channel) >= 0;
}

// Does nothing when the channel is not listed, so accounting twice is harmless.
void ChannelMixingMatrix::AccountFor(Channels channel) {
  auto it = std::find(unaccounted_inputs_.begin(), unaccounted_inputs_.end(), channel);
  if (it != unaccounted_inputs_.end())
    unaccounted_inputs_.erase(it);
}

void ChannelMixingMatrix::Mix(Channels input_ch, Channels output_ch, float scale) {
  MixWithoutAccounting(input_ch, output_ch, scale);
  AccountFor(input_ch);
}

// Assigns the gain and does not add to it, so a second call for the same pair replaces the first.
// Both speakers must exist in their layouts; the checks stop a rule that picks a missing one
// before -1 is used as an index.
void ChannelMixingMatrix::MixWithoutAccounting(Channels input_ch,
                                               Channels output_ch,
                                               float scale) {
  const int input_ch_index = ChannelOrder(input_layout_, input_ch);
  const int output_ch_index = ChannelOrder(output_layout_, output_ch);
  CHECK_GE(input_ch_index, 0);
  CHECK_GE(output_ch_index, 0);
  (*matrix_)[static_cast<size_t>(output_ch_index)][static_cast<size_t>(input_ch_index)] = scale;
}

}  // namespace media
