// Audio bus, parameters, layouts, vector math and the small audio values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/functional/bind.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_glitch_info.h"
#include "media/base/audio_hash.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_processing.h"
#include "media/base/channel_layout.h"
#include "media/base/output_device_info.h"
#include "media/base/sample_rates.h"
#include "media/base/vector_math.h"

namespace media {
namespace {

// Together the checks prove that a layout's positions run from 0 to count - 1 without gaps or
// repeats: each is below the count, none occurs twice, and there are as many as channels.
TEST(ChannelLayoutTest, EveryLayoutsOrderMatchesItsChannelCount) {
  for (int l = 0; l <= CHANNEL_LAYOUT_MAX; ++l) {
    const auto layout = static_cast<ChannelLayout>(l);
    int present = 0;
    std::vector<bool> used(8, false);
    for (int ch = 0; ch <= CHANNELS_MAX; ++ch) {
      // A negative position means that the layout lacks this channel.
      const int pos = ChannelOrder(layout, static_cast<Channels>(ch));
      if (pos < 0)
        continue;
      ++present;
      // This has to be an ASSERT and come first, because the position is used as an index right
      // after it.
      ASSERT_LT(pos, ChannelLayoutToChannelCount(layout)) << ChannelLayoutToString(layout);
      EXPECT_FALSE(used[static_cast<size_t>(pos)]) << ChannelLayoutToString(layout);
      used[static_cast<size_t>(pos)] = true;
    }
    if (layout == CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC)
      continue;  // The microphone has no speaker position.
    EXPECT_EQ(present, ChannelLayoutToChannelCount(layout)) << ChannelLayoutToString(layout);
  }
  // Spot checks of the actual order, which the loop cannot see: it would accept any permutation.
  EXPECT_EQ(ChannelOrder(CHANNEL_LAYOUT_5_1, LFE), 3);
  EXPECT_EQ(ChannelOrder(CHANNEL_LAYOUT_5_1, SIDE_LEFT), 4);
  EXPECT_EQ(ChannelOrder(CHANNEL_LAYOUT_7_1, BACK_LEFT), 4);
  EXPECT_EQ(ChannelOrder(CHANNEL_LAYOUT_MONO, CENTER), 0);
  // Six channels could fit more than one layout, so the guess is pinned here; nine have no layout
  // to guess.
  EXPECT_EQ(GuessChannelLayout(6), CHANNEL_LAYOUT_5_1);
  EXPECT_EQ(GuessChannelLayout(9), CHANNEL_LAYOUT_UNSUPPORTED);
  EXPECT_EQ(ChannelLayoutConfig::Guess(8).channel_layout(), CHANNEL_LAYOUT_7_1);
}

TEST(AudioParametersTest, ValidityAndText) {
  AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, ChannelLayoutConfig::Stereo(), 48000, 480);
  EXPECT_TRUE(params.IsValid());
  EXPECT_FALSE(params.IsBitstreamFormat());
  EXPECT_FALSE(AudioParameters().IsValid());
  // Three channels contradict the stereo layout, which makes the parameters invalid.
  AudioParameters mismatch(AudioParameters::AUDIO_PCM_LINEAR,
                           ChannelLayoutConfig(CHANNEL_LAYOUT_STEREO, 3), 48000, 480);
  EXPECT_FALSE(mismatch.IsValid());
  // A discrete layout takes its channel count from the config, so 12 is accepted, here together
  // with a very high rate and a buffer of one frame.
  AudioParameters discrete(AudioParameters::AUDIO_PCM_LINEAR,
                           ChannelLayoutConfig(CHANNEL_LAYOUT_DISCRETE, 12), 768000, 1);
  EXPECT_TRUE(discrete.IsValid());
  AudioParameters ac3(AudioParameters::AUDIO_BITSTREAM_AC3, ChannelLayoutConfig::Stereo(), 48000, 1536);
  EXPECT_TRUE(ac3.IsBitstreamFormat());
  EXPECT_TRUE(AudioParameters::UnavailableDeviceParams().IsValid());
  // Looks for one field, so the rest of the text can change without breaking the test.
  EXPECT_NE(params.AsHumanReadableString().find("sample_rate: 48000"), std::string::npos);
}

TEST(AudioBusTest, AlignmentWrappingZeroingAndCopies) {
  auto bus = AudioBus::Create(3, 10);
  // 32 bytes hold eight floats, so channels have to start at multiples of eight floats, which
  // explains the spacing checked next.
  for (int ch = 0; ch < 3; ++ch)
    EXPECT_TRUE(base::IsAligned(bus->channel(ch), 32));
  EXPECT_EQ(bus->channel(1) - bus->channel(0), 16);  // 10 floats rounded to 16.
  for (int ch = 0; ch < 3; ++ch)
    std::fill(bus->channel(ch), bus->channel(ch) + 10, 1.0f);
  // Clears frames 2, 3 and 4; frames 1 and 5 are checked as the untouched neighbours on both
  // sides.
  bus->ZeroFramesPartial(2, 3);
  EXPECT_EQ(bus->channel(2)[1], 1.0f);
  EXPECT_EQ(bus->channel(2)[2], 0.0f);
  EXPECT_EQ(bus->channel(2)[5], 1.0f);
  EXPECT_FALSE(bus->AreFramesZero());

  // Declared outside the block because the deleter writes to it when the wrapper is destroyed at
  // the closing brace.
  bool deleted = false;
  {
    // The wrapper borrows the channel memory of `bus`, so it sees the zeroed frames, and `bus` has
    // to outlive it.
    auto wrapper = AudioBus::CreateWrapper(3);
    for (int ch = 0; ch < 3; ++ch)
      wrapper->SetChannelData(ch, bus->channel(ch));
    wrapper->set_frames(10);
    wrapper->SetWrappedDataDeleter(base::BindOnce([](bool* d) { *d = true; }, &deleted));
    auto copy = AudioBus::Create(3, 10);
    // Copies frames 4 to 9 to the start of `copy`: frame 4 was zeroed above and frame 5 still
    // holds 1, which shows that the source offset is applied.
    wrapper->CopyPartialFramesTo(4, 6, 0, copy.get());
    EXPECT_EQ(copy->channel(0)[0], 0.0f);
    EXPECT_EQ(copy->channel(0)[1], 1.0f);
  }
  EXPECT_TRUE(deleted);
  bus->Zero();
  EXPECT_TRUE(bus->AreFramesZero());
  // 5 + 6 = 11 frames exceed the total of 10, which must end the process.
  EXPECT_DEATH(AudioBus::CheckOverflow(5, 6, 10), "");
}

TEST(VectorMathTest, MultiplyAddAndPower) {
  const float src[] = {1, -2, 3, 0.5f};
  float dest[] = {1, 1, 1, 1};
  // Adds the scaled source to what is there: 1 + 2 * -2 = -3.
  vector_math::FMAC(src, 2, 4, dest);
  EXPECT_EQ(dest[1], -3);
  // Overwrites instead of adding: 3 * 0.5 = 1.5, whatever the previous step left in `dest`.
  vector_math::FMUL(src, 0.5f, 4, dest);
  EXPECT_EQ(dest[2], 1.5f);
  // The peak is the largest squared sample, 3 * 3 = 9. The mean starts at 0 and moves halfway to
  // each squared sample.
  const auto [mean, peak] = vector_math::EWMAAndMaxPower(0, src, 4, 0.5f);
  EXPECT_FLOAT_EQ(peak, 9);
  // 0 -> 0.5 -> 2.25 -> 5.625 -> 2.9375
  EXPECT_FLOAT_EQ(mean, 2.9375f);
}

TEST(AudioHashTest, SilenceChangesItAndSplittingDoesNot) {
  AudioHash fresh;
  EXPECT_EQ(fresh.ToString(), "0.00,0.00,0.00,0.00,0.00,0.00,");
  auto bus = AudioBus::Create(2, 100);
  bus->Zero();
  AudioHash silent;
  // 100 frames of zeros must leave a trace, so that silence and no audio at all can be told apart.
  silent.Update(bus.get(), 100);
  EXPECT_NE(silent.ToString(), fresh.ToString());

  // The channel number shifts the phase, so the two channels hold different samples.
  for (int ch = 0; ch < 2; ++ch) {
    for (int i = 0; i < 100; ++i)
      bus->channel(ch)[i] = std::sin(i * 0.1f + ch);
  }
  AudioHash whole, split;
  whole.Update(bus.get(), 100);
  // The same 100 frames cut into 37 and 63: the hash has to carry its position over from one
  // Update to the next.
  auto first = AudioBus::Create(2, 37), second = AudioBus::Create(2, 63);
  bus->CopyPartialFramesTo(0, 37, 0, first.get());
  bus->CopyPartialFramesTo(37, 63, 0, second.get());
  split.Update(first.get(), 37);
  split.Update(second.get(), 63);
  EXPECT_EQ(whole.ToString(), split.ToString());
  EXPECT_TRUE(whole.IsEquivalent(split.ToString(), 0.01));
  EXPECT_FALSE(whole.IsEquivalent(fresh.ToString(), 0.01));
}

TEST(AudioValuesTest, GlitchInfoProcessingSettingsDeviceInfoAndRates) {
  // The text gives whole milliseconds, so 1500 us is printed as 1.
  AudioGlitchInfo info{base::Microseconds(1500), 2};
  EXPECT_EQ(info.ToString(), "duration (ms): 1, count: 2");
  // Adding to a duration at the top of the range must leave it at the maximum instead of wrapping,
  // while the count still goes to 2.
  AudioGlitchInfo big{base::TimeDelta::Max() - base::Seconds(1), 1};
  big += AudioGlitchInfo{base::Seconds(10), 1};
  EXPECT_TRUE(big.duration.is_max());
  EXPECT_EQ(big.count, 2u);
  AudioGlitchInfo::Accumulator accumulator;
  accumulator.Add(info);
  accumulator.Add(info);
  // Both glitches are summed, and the second call returns an empty value, so nothing is reported
  // twice.
  EXPECT_EQ(accumulator.GetAndReset(), (AudioGlitchInfo{base::Microseconds(3000), 4}));
  EXPECT_EQ(accumulator.GetAndReset(), AudioGlitchInfo());

  AudioProcessingSettings settings;
  // The one setting changed here; every other "yes" in the expected text is a default.
  settings.stereo_mirroring = true;
  EXPECT_EQ(settings.ToString(),
            "aec: yes, ns: yes, transient ns: yes, gain control: yes, high pass filter: yes, "
            "multichannel capture processing: yes, force apm creation: yes, stereo mirroring: yes");

  OutputDeviceInfo device;
  EXPECT_EQ(device.device_status(), OUTPUT_DEVICE_STATUS_ERROR_INTERNAL);
  EXPECT_TRUE(device.device_id().empty());
  // rfind with position 0 tests for a prefix, leaving the parameters that follow open. The empty
  // id accounts for the two spaces after "device_id:".
  EXPECT_EQ(device.AsHumanReadableString().rfind("device_id:  device_status: 4 output_params: [ ", 0),
            0u);

  // Starts at a value other than the expected one, so that the write is noticed.
  AudioSampleRate bucket = k8000Hz;
  EXPECT_TRUE(ToAudioSampleRate(44100, &bucket));
  EXPECT_EQ(bucket, k44100Hz);
  // An unlisted rate must fail and leave the bucket from the previous call in place.
  EXPECT_FALSE(ToAudioSampleRate(12000, &bucket));
  EXPECT_EQ(bucket, k44100Hz);
  EXPECT_TRUE(ToAudioSampleRate(768000, &bucket));
  EXPECT_EQ(bucket, 13);
}

}  // namespace
}  // namespace media
