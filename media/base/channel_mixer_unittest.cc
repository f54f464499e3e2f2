/*
 * Checks the gain matrices for common layout pairs against values worked out by hand, then checks
 * the mixer's samples for a downmix, an upmix and a partial transform. The matrix test talks to
 * ChannelMixingMatrix directly, while the sample tests go through ChannelMixer and so cover both
 * its copying and its multiplying path. Death tests cover two refused uses.
 */
#include "media/base/channel_mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "media/base/audio_bus.h"
#include "media/base/channel_mixing_matrix.h"

namespace media {
namespace {

using Matrix = std::vector<std::vector<float>>;
constexpr float H = ChannelMixer::kHalfPower;

// One row of the table. The channel counts are given apart from the layouts because discrete mixes
// follow the counts alone, and `remap` is the expected return value of CreateTransformationMatrix.
struct MatrixCase {
  const char* name;
  ChannelLayout in;
  int in_channels;
  ChannelLayout out;
  int out_channels;
  Matrix expected;
  bool remap;
};

TEST(ChannelMixingMatrixTest, UsualLayoutsGiveTheHandComputedGains) {
  // Rows are outputs and columns are inputs. In 7.1 to 5.1 the side pair matches by position and
  // keeps gain 1, while only the back pair is folded in at H. Stereo to stereo expects false
  // although it is an identity, because outside the discrete path a remap needs a single input
  // channel.
  const MatrixCase cases[] = {
      {"stereo->mono", CHANNEL_LAYOUT_STEREO, 2, CHANNEL_LAYOUT_MONO, 1, {{0.5f, 0.5f}}, false},
      {"mono->stereo", CHANNEL_LAYOUT_MONO, 1, CHANNEL_LAYOUT_STEREO, 2, {{1}, {1}}, true},
      // L R C LFE SL SR: the centre stays silent.
      {"mono->5.1", CHANNEL_LAYOUT_MONO, 1, CHANNEL_LAYOUT_5_1, 6,
       {{1}, {1}, {0}, {0}, {0}, {0}}, false},
      {"5.1->stereo", CHANNEL_LAYOUT_5_1, 6, CHANNEL_LAYOUT_STEREO, 2,
       {{1, 0, H, H, H, 0}, {0, 1, H, H, 0, H}}, false},
      {"5.1->mono", CHANNEL_LAYOUT_5_1, 6, CHANNEL_LAYOUT_MONO, 1, {{H, H, 1, H, H, H}}, false},
      // 7.1 (L R C LFE BL BR SL SR) to 5.1 (L R C LFE SL SR): back and side
      // both go to the sides at half power.
      {"7.1->5.1", CHANNEL_LAYOUT_7_1, 8, CHANNEL_LAYOUT_5_1, 6,
       {{1, 0, 0, 0, 0, 0, 0, 0},
        {0, 1, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 0, 0, 0, 0, 0},
        {0, 0, 0, 1, 0, 0, 0, 0},
        {0, 0, 0, 0, H, 0, 1, 0},
        {0, 0, 0, 0, 0, H, 0, 1}},
       false},
      // 5.1 back (L R C LFE BL BR) to 7.1: the back pair plays on the sides.
      {"5.1back->7.1", CHANNEL_LAYOUT_5_1_BACK, 6, CHANNEL_LAYOUT_7_1, 8,
       {{1, 0, 0, 0, 0, 0},
        {0, 1, 0, 0, 0, 0},
        {0, 0, 1, 0, 0, 0},
        {0, 0, 0, 1, 0, 0},
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 1}},
       false},
      // Quad (L R BL BR) to 5.0 (L R C SL SR): back to side at full gain.
      {"quad->5.0", CHANNEL_LAYOUT_QUAD, 4, CHANNEL_LAYOUT_5_0, 5,
       {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, false},
      {"stereo->stereo", CHANNEL_LAYOUT_STEREO, 2, CHANNEL_LAYOUT_STEREO, 2, {{1, 0}, {0, 1}},
       false},
      {"mono->mono", CHANNEL_LAYOUT_MONO, 1, CHANNEL_LAYOUT_MONO, 1, {{1}}, true},
      {"discrete 3->2", CHANNEL_LAYOUT_DISCRETE, 3, CHANNEL_LAYOUT_DISCRETE, 2,
       {{1, 0, 0}, {0, 1, 0}}, true},
      {"discrete 2->3", CHANNEL_LAYOUT_DISCRETE, 2, CHANNEL_LAYOUT_STEREO, 3,
       {{1, 0}, {0, 1}, {0, 0}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChannelMixingMatrix builder(c.in, c.in_channels, c.out, c.out_channels);
    // A fresh matrix for each case, since the builder appends its rows to what it is given.
    Matrix matrix;
    EXPECT_EQ(builder.CreateTransformationMatrix(&matrix), c.remap);
    // Exact float comparison works because gains are assigned from the constants 0, 0.5, 1 and H
    // and never summed.
    EXPECT_EQ(matrix, c.expected);
  }
}

TEST(ChannelMixerTest, TransformsStereoToMonoAtFullScaleAndUpmixesByCopy) {
  auto stereo = AudioBus::Create(2, 64);
  // Both channels carry the same full-scale signal, the loudest case for a downmix: 0.5 * 1 + 0.5
  // * 1 gives 1, so the sum does not exceed full scale.
  for (int i = 0; i < 64; ++i)
    stereo->channel(0)[i] = stereo->channel(1)[i] = (i % 2) ? 1.0f : -1.0f;
  auto mono = AudioBus::Create(1, 64);
  ChannelMixer down(CHANNEL_LAYOUT_STEREO, CHANNEL_LAYOUT_MONO);
  down.Transform(stereo.get(), mono.get());
  for (int i = 0; i < 64; ++i)
    ASSERT_FLOAT_EQ(mono->channel(0)[i], (i % 2) ? 1.0f : -1.0f);

  ChannelMixer up(CHANNEL_LAYOUT_MONO, CHANNEL_LAYOUT_STEREO);
  EXPECT_TRUE(up.remap_only_for_testing());
  auto out = AudioBus::Create(2, 64);
  up.Transform(mono.get(), out.get());
  for (int i = 0; i < 64; ++i) {
    // The remap path copies samples, so equality is exact here, not approximate.
    ASSERT_EQ(out->channel(0)[i], mono->channel(0)[i]);
    ASSERT_EQ(out->channel(1)[i], mono->channel(0)[i]);
  }
}

TEST(ChannelMixerTest, FiveOneToStereoSumsScaledChannels) {
  auto in = AudioBus::Create(6, 8);
  // In the order L R C LFE SL SR, with different values so that a swapped channel would change a
  // sum.
  const float values[6] = {0.1f, 0.2f, 0.3f, 0.05f, 0.4f, 0.5f};
  for (int ch = 0; ch < 6; ++ch)
    std::fill(in->channel(ch), in->channel(ch) + 8, values[ch]);
  auto out = AudioBus::Create(2, 8);
  ChannelMixer mixer(CHANNEL_LAYOUT_5_1, CHANNEL_LAYOUT_STEREO);
  mixer.TransformPartial(in.get(), 4, out.get());
  // 0.1 + 0.7071 * 0.75 is about 0.630 on the left, and 0.2 + 0.7071 * 0.85 about 0.801 on the
  // right. Frame 3 is the last of the four that were transformed.
  EXPECT_NEAR(out->channel(0)[0], 0.1f + H * (0.3f + 0.05f + 0.4f), 1e-6);
  EXPECT_NEAR(out->channel(1)[3], 0.2f + H * (0.3f + 0.05f + 0.5f), 1e-6);
  // TransformPartial of 0 frames writes nothing.
  out->channel(0)[0] = 7;
  mixer.TransformPartial(in.get(), 0, out.get());
  EXPECT_EQ(out->channel(0)[0], 7);
}

TEST(ChannelMixerDeathTest, RefusesStereoDownmixOutputAndUnequalFrameCounts) {
  EXPECT_DEATH(ChannelMixingMatrix(CHANNEL_LAYOUT_STEREO, 2, CHANNEL_LAYOUT_STEREO_DOWNMIX, 2),
               "output_layout != CHANNEL_LAYOUT_STEREO_DOWNMIX");
  ChannelMixer mixer(CHANNEL_LAYOUT_STEREO, CHANNEL_LAYOUT_MONO);
  // The channel counts fit the mixer, so the only mismatch is 8 frames against 9.
  auto in = AudioBus::Create(2, 8);
  auto out = AudioBus::Create(1, 9);
  EXPECT_DEATH(mixer.Transform(in.get(), out.get()), "");
}

}  // namespace
}  // namespace media
