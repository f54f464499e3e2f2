/*
 * Pins down the config's defaults, its validity limits and what a second Initialize keeps or
 * resets.
 */
#include "media/base/audio_decoder_config.h"

#include <gtest/gtest.h>

namespace media {
namespace {

TEST(AudioDecoderConfigTest, DefaultIsInvalidAndPrintsUnknown) {
  AudioDecoderConfig config;
  EXPECT_FALSE(config.IsValidConfig());
  const std::string text = config.AsHumanReadableString();
  // A backward search from position 0 can match at position 0 alone, so this tests the prefix and
  // leaves the rest of the text free.
  EXPECT_EQ(text.rfind("codec: unknown, profile: unknown, bytes_per_channel: 0,", 0), 0u) << text;
  EXPECT_NE(text.find(", channels: 0,"), std::string::npos);
  EXPECT_NE(text.find(", seek_preroll: 0us,"), std::string::npos);
}

TEST(AudioDecoderConfigTest, ValidityLimitsAndDiscreteChannels) {
  AudioDecoderConfig config(AudioCodec::kOpus, kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 768000, {});
  EXPECT_TRUE(config.IsValidConfig());
  EXPECT_EQ(config.bytes_per_frame(), 8);
  // One step past the highest accepted rate, and zero.
  for (int rate : {768001, 0}) {
    AudioDecoderConfig bad(AudioCodec::kOpus, kSampleFormatF32, CHANNEL_LAYOUT_STEREO, rate, {});
    EXPECT_FALSE(bad.IsValidConfig()) << rate;
  }
  AudioDecoderConfig discrete(AudioCodec::kPCM, kSampleFormatS16, CHANNEL_LAYOUT_DISCRETE, 48000, {});
  // Copied before the channel count is set, so the last check compares a config given 31 channels
  // with one that never got that call.
  AudioDecoderConfig copy = discrete;
  discrete.SetChannelsForDiscrete(31);
  EXPECT_EQ(discrete.channels(), 31);
  // S16 takes 2 bytes, times 31 channels.
  EXPECT_EQ(discrete.bytes_per_frame(), 62);
  // 32 and 0 lie just outside the range on either side; both must leave 31 in place.
  discrete.SetChannelsForDiscrete(32);
  discrete.SetChannelsForDiscrete(0);
  EXPECT_EQ(discrete.channels(), 31);
  EXPECT_TRUE(discrete.Matches(copy));
}

TEST(AudioDecoderConfigTest, InitializeKeepsProfileAndRestoresDiscard) {
  AudioDecoderConfig config(AudioCodec::kAAC, kSampleFormatPlanarF32, CHANNEL_LAYOUT_5_1, 48000, {1});
  config.set_profile(AudioCodecProfile::kXHE_AAC);
  config.disable_discard_decoder_delay();
  // The copy keeps the cleared discard flag, so it stops matching once Initialize sets the flag in
  // the other one.
  AudioDecoderConfig other = config;
  EXPECT_TRUE(other.Matches(config));
  config.Initialize(AudioCodec::kAAC, kSampleFormatPlanarF32, CHANNEL_LAYOUT_5_1, 48000, {1},
                    base::TimeDelta(), 0);
  EXPECT_EQ(config.profile(), AudioCodecProfile::kXHE_AAC);
  EXPECT_TRUE(config.should_discard_decoder_delay());
  EXPECT_FALSE(other.Matches(config));
  // A layout from outside the enumeration counts no channels.
  config.Initialize(AudioCodec::kAAC, kSampleFormatS16, static_cast<ChannelLayout>(999), 48000,
                    {}, base::TimeDelta(), 0);
  EXPECT_EQ(config.channels(), 0);
}

}  // namespace
}  // namespace media
