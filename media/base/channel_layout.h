#ifndef MEDIA_BASE_CHANNEL_LAYOUT_H_
#define MEDIA_BASE_CHANNEL_LAYOUT_H_

#include <cstdint>

#include "media/base/media_export.h"

namespace media {

// Speaker arrangements. The values travel over IPC and must not change.
enum ChannelLayout : int32_t {
  CHANNEL_LAYOUT_NONE = 0,
  CHANNEL_LAYOUT_UNSUPPORTED = 1,
  CHANNEL_LAYOUT_MONO = 2,                // C
  CHANNEL_LAYOUT_STEREO = 3,              // L R
  CHANNEL_LAYOUT_2_1 = 4,                 // L R BC
  CHANNEL_LAYOUT_SURROUND = 5,            // L R C
  CHANNEL_LAYOUT_4_0 = 6,                 // L R C BC
  CHANNEL_LAYOUT_2_2 = 7,                 // L R SL SR
  CHANNEL_LAYOUT_QUAD = 8,                // L R BL BR
  CHANNEL_LAYOUT_5_0 = 9,                 // L R C SL SR
  CHANNEL_LAYOUT_5_1 = 10,                // L R C LFE SL SR
  CHANNEL_LAYOUT_5_0_BACK = 11,           // L R C BL BR
  CHANNEL_LAYOUT_5_1_BACK = 12,           // L R C LFE BL BR
  CHANNEL_LAYOUT_7_0 = 13,                // L R C SL SR BL BR
  CHANNEL_LAYOUT_7_1 = 14,                // L R C LFE BL BR SL SR
  CHANNEL_LAYOUT_7_1_WIDE = 15,           // L R C LFE SL SR LC RC
  CHANNEL_LAYOUT_STEREO_DOWNMIX = 16,     // L R, matrix-encoded
  CHANNEL_LAYOUT_2POINT1 = 17,            // L R LFE
  CHANNEL_LAYOUT_3_1 = 18,                // L R C LFE
  CHANNEL_LAYOUT_4_1 = 19,                // L R C LFE BC
  CHANNEL_LAYOUT_6_0 = 20,                // L R C SL SR BC
  CHANNEL_LAYOUT_6_0_FRONT = 21,          // L R SL SR LC RC
  CHANNEL_LAYOUT_HEXAGONAL = 22,          // L R C BL BR BC
  CHANNEL_LAYOUT_6_1 = 23,                // L R C LFE SL SR BC
  CHANNEL_LAYOUT_6_1_BACK = 24,           // L R C LFE BL BR BC
  CHANNEL_LAYOUT_6_1_FRONT = 25,          // L R SL SR LC RC LFE
  CHANNEL_LAYOUT_7_0_FRONT = 26,          // L R C SL SR LC RC
  CHANNEL_LAYOUT_7_1_WIDE_BACK = 27,      // L R C LFE BL BR LC RC
  CHANNEL_LAYOUT_OCTAGONAL = 28,          // L R C SL SR BL BR BC
  CHANNEL_LAYOUT_DISCRETE = 29,           // any count, no positions
  CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC = 30,  // L R and a microphone
  CHANNEL_LAYOUT_4_1_QUAD_SIDE = 31,      // L R SL SR LFE
  CHANNEL_LAYOUT_BITSTREAM = 32,          // compressed, no positions
  CHANNEL_LAYOUT_5_1_4_DOWNMIX = 33,      // 5.1 folded from 5.1.4
  CHANNEL_LAYOUT_MAX = CHANNEL_LAYOUT_5_1_4_DOWNMIX,
};

// Speaker positions, the index space of ChannelOrder.
enum Channels : int32_t {
  LEFT = 0,
  RIGHT,
  CENTER,
  LFE,
  BACK_LEFT,
  BACK_RIGHT,
  LEFT_OF_CENTER,
  RIGHT_OF_CENTER,
  BACK_CENTER,
  SIDE_LEFT,
  SIDE_RIGHT,
  CHANNELS_MAX = SIDE_RIGHT,
};

// The index of `channel` in a bus of `layout`, or -1 when the layout has no
// such speaker.
MEDIA_EXPORT int ChannelOrder(ChannelLayout layout, Channels channel);
// Channels of `layout`; 0 for NONE, UNSUPPORTED, DISCRETE and BITSTREAM.
MEDIA_EXPORT int ChannelLayoutToChannelCount(ChannelLayout layout);
// The usual layout for a count: 1 mono, 2 stereo, 3 surround, 4 quad,
// 5 5.0, 6 5.1, 7 6.1, 8 7.1; CHANNEL_LAYOUT_UNSUPPORTED otherwise.
MEDIA_EXPORT ChannelLayout GuessChannelLayout(int channels);
MEDIA_EXPORT const char* ChannelLayoutToString(ChannelLayout layout);

// A layout with its channel count (the count matters for DISCRETE).
class MEDIA_EXPORT ChannelLayoutConfig {
 public:
  ChannelLayoutConfig();
  ChannelLayoutConfig(ChannelLayout layout, int channels);
  ChannelLayoutConfig(const ChannelLayoutConfig&);
  ChannelLayoutConfig& operator=(const ChannelLayoutConfig&);
  ~ChannelLayoutConfig();

  static ChannelLayoutConfig Mono();
  static ChannelLayoutConfig Stereo();
  static ChannelLayoutConfig FromLayout(ChannelLayout layout);
  // GuessChannelLayout(channels) with that count.
  static ChannelLayoutConfig Guess(int channels);

  ChannelLayout channel_layout() const { return channel_layout_; }
  int channels() const { return channels_; }

 private:
  ChannelLayout channel_layout_;
  int channels_;
};

}  // namespace media

#endif  // MEDIA_BASE_CHANNEL_LAYOUT_H_
