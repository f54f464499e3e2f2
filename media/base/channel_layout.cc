/*
 * Answers questions about speaker layouts from constant tables indexed by layout: where a speaker
 * sits in the channel order, how many channels there are, and what the layout is called.
 * GuessChannelLayout goes the other way, from a count to one layout. ChannelLayoutConfig pairs a
 * layout with a channel count, taken from the table, guessed from, or given by the caller.
 */
#include "media/base/channel_layout.h"

#include "base/check.h"

namespace media {
namespace {

// Sizes the three tables. Their rows follow the numeric order of ChannelLayout, so a new layout
// needs an entry at the same place in each. A missing entry at the end would still compile, filled
// with zeros or a null name.
constexpr int kLayoutCount = CHANNEL_LAYOUT_MAX + 1;

// Position of each speaker (L, R, C, LFE, BL, BR, LC, RC, BC, SL, SR).
constexpr int kChannelOrderings[kLayoutCount][CHANNELS_MAX + 1] = {
    // NONE
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    // UNSUPPORTED
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    // MONO
    {-1, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1},
    // STEREO
    {0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    // 2_1
    {0, 1, -1, -1, -1, -1, -1, -1, 2, -1, -1},
    // SURROUND
    {0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1},
    // 4_0
    {0, 1, 2, -1, -1, -1, -1, -1, 3, -1, -1},
    // 2_2
    {0, 1, -1, -1, -1, -1, -1, -1, -1, 2, 3},
    // QUAD
    {0, 1, -1, -1, 2, 3, -1, -1, -1, -1, -1},
    // 5_0
    {0, 1, 2, -1, -1, -1, -1, -1, -1, 3, 4},
    // 5_1
    {0, 1, 2, 3, -1, -1, -1, -1, -1, 4, 5},
    // 5_0_BACK
    {0, 1, 2, -1, 3, 4, -1, -1, -1, -1, -1},
    // 5_1_BACK
    {0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1},
    // 7_0
    {0, 1, 2, -1, 5, 6, -1, -1, -1, 3, 4},
    // 7_1
    {0, 1, 2, 3, 4, 5, -1, -1, -1, 6, 7},
    // 7_1_WIDE
    {0, 1, 2, 3, -1, -1, 6, 7, -1, 4, 5},
    // STEREO_DOWNMIX
    {0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    // 2POINT1
    {0, 1, -1, 2, -1, -1, -1, -1, -1, -1, -1},
    // 3_1
    {0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1},
    // 4_1
    {0, 1, 2, 3, -1, -1, -1, -1, 4, -1, -1},
    // 6_0
    {0, 1, 2, -1, -1, -1, -1, -1, 5, 3, 4},
    // 6_0_FRONT
    {0, 1, -1, -1, -1, -1, 4, 5, -1, 2, 3},
    // HEXAGONAL
    {0, 1, 2, -1, 3, 4, -1, -1, 5, -1, -1},
    // 6_1
    {0, 1, 2, 3, -1, -1, -1, -1, 6, 4, 5},
    // 6_1_BACK
    {0, 1, 2, 3, 4, 5, -1, -1, 6, -1, -1},
    // 6_1_FRONT
    {0, 1, -1, 6, -1, -1, 4, 5, -1, 2, 3},
    // 7_0_FRONT
    {0, 1, 2, -1, -1, -1, 5, 6, -1, 3, 4},
    // 7_1_WIDE_BACK
    {0, 1, 2, 3, 4, 5, 6, 7, -1, -1, -1},
    // OCTAGONAL
    {0, 1, 2, -1, 5, 6, -1, -1, 7, 3, 4},
    // DISCRETE
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    // STEREO_AND_KEYBOARD_MIC
    {0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1},
    // 4_1_QUAD_SIDE
    {0, 1, -1, 4, -1, -1, -1, -1, -1, 2, 3},
    // BITSTREAM
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    // 5_1_4_DOWNMIX
    {0, 1, 2, 3, -1, -1, -1, -1, -1, 4, 5},
};

// Each count equals the number of entries other than -1 in the same row of kChannelOrderings;
// change them together.
constexpr int kLayoutToChannels[kLayoutCount] = {
    0, 0, 1, 2, 3, 3, 4, 4, 4, 5, 6, 5, 6, 7, 8, 8, 2,
    3, 4, 5, 6, 6, 6, 7, 7, 7, 7, 8, 8, 0, 3, 5, 0, 6,
};

// An enum variable can hold a number outside the named layouts, for instance after a cast.
bool InRange(ChannelLayout layout) {
  return layout >= 0 && layout <= CHANNEL_LAYOUT_MAX;
}

}  // namespace

// Gives the zero-based position of a speaker, or -1 when the layout lacks it: in 5_1 side left is
// 4 and back left is -1. Positions need not follow the column order; 7_0 puts the side pair at 3
// and 4 and the back pair at 5 and 6. Out-of-range arguments stop the program, as they would index
// outside the table.
int ChannelOrder(ChannelLayout layout, Channels channel) {
  CHECK(InRange(layout));
  CHECK(channel >= 0 && channel <= CHANNELS_MAX);
  return kChannelOrderings[layout][channel];
}

// Besides NONE and UNSUPPORTED, DISCRETE and BITSTREAM also give 0, because their tables fix no
// speakers.
int ChannelLayoutToChannelCount(ChannelLayout layout) {
  CHECK(InRange(layout));
  return kLayoutToChannels[layout];
}

// Several layouts share a count, so this is a choice and not an inverse of
// ChannelLayoutToChannelCount: 4 gives QUAD, though 2_2, 4_0 and 3_1 have four channels too. Zero,
// negative counts and counts above 8 give UNSUPPORTED.
ChannelLayout GuessChannelLayout(int channels) {
  switch (channels) {
    case 1:
      return CHANNEL_LAYOUT_MONO;
    case 2:
      return CHANNEL_LAYOUT_STEREO;
    case 3:
      return CHANNEL_LAYOUT_SURROUND;
    case 4:
      return CHANNEL_LAYOUT_QUAD;
    case 5:
      return CHANNEL_LAYOUT_5_0;
    case 6:
      return CHANNEL_LAYOUT_5_1;
    case 7:
      return CHANNEL_LAYOUT_6_1;
    case 8:
      return CHANNEL_LAYOUT_7_1;
    default:
      return CHANNEL_LAYOUT_UNSUPPORTED;
  }
}

const char* ChannelLayoutToString(ChannelLayout layout) {
  static constexpr const char* kNames[kLayoutCount] = {
      "NONE",      "UNSUPPORTED",   "MONO",          "STEREO",        "2.1",
      "SURROUND",  "4.0",           "2_2",           "QUAD",          "5.0",
      "5.1",       "5.0_BACK",      "5.1_BACK",      "7.0",           "7.1",
      "7.1_WIDE",  "STEREO_DOWNMIX", "2POINT1",      "3_1",           "4.1",
      "6.0",       "6.0_FRONT",     "HEXAGONAL",     "6.1",           "6.1_BACK",
      "6.1_FRONT", "7.0_FRONT",     "7.1_WIDE_BACK", "OCTAGONAL",     "DISCRETE",
      "STEREO_AND_KEYBOARD_MIC",    "4.1_QUAD_SIDE", "BITSTREAM",     "5.1.4_DOWNMIX",
  };
  // Unlike the lookups above, a value out of range is tolerated here and gets a printable name.
  return InRange(layout) ? kNames[layout] : "UNSUPPORTED";
}

ChannelLayoutConfig::ChannelLayoutConfig() : ChannelLayoutConfig(CHANNEL_LAYOUT_NONE, 0) {}
// The pair is not checked for agreement, which allows a layout whose table count is 0 to carry a
// real channel count.
ChannelLayoutConfig::ChannelLayoutConfig(ChannelLayout layout, int channels)
    : channel_layout_(layout), channels_(channels) {}
ChannelLayoutConfig::ChannelLayoutConfig(const ChannelLayoutConfig&) = default;
ChannelLayoutConfig& ChannelLayoutConfig::operator=(const ChannelLayoutConfig&) = default;
ChannelLayoutConfig::~ChannelLayoutConfig() = default;

ChannelLayoutConfig ChannelLayoutConfig::Mono() {
  return FromLayout(CHANNEL_LAYOUT_MONO);
}
ChannelLayoutConfig ChannelLayoutConfig::Stereo() {
  return FromLayout(CHANNEL_LAYOUT_STEREO);
}
// The count comes from the table, so DISCRETE gives 0 channels here, and a layout out of range
// stops the program.
ChannelLayoutConfig ChannelLayoutConfig::FromLayout(ChannelLayout layout) {
  return ChannelLayoutConfig(layout, ChannelLayoutToChannelCount(layout));
}
// Keeps the given count even when no layout matches: 10 gives UNSUPPORTED with 10 channels.
ChannelLayoutConfig ChannelLayoutConfig::Guess(int channels) {
  return ChannelLayoutConfig(GuessChannelLayout(channels), channels);
}

}  // namespace media
