/*
 * Pins the feature names, default states, switch strings and parameter values of the media
 * switches, then checks the functions that answer queries from them. The expected strings are
 * spelled out as literals, so renaming one in the code fails here.
 */
#include "media/base/media_switches.h"

#include <gtest/gtest.h>

#include "base/test/scoped_feature_list.h"

namespace media {
namespace {

TEST(MediaSwitchesTest, NamesAndDefaults) {
  EXPECT_STREQ(kMediaOptimizer.name, "JointMediaOptimizer");
  EXPECT_STREQ(kUseR16Texture.name, "use-r16-texture");
  EXPECT_TRUE(base::FeatureList::IsEnabled(kUnifiedAutoplay));
  EXPECT_FALSE(base::FeatureList::IsEnabled(kBeamlyStreamingAv1));
  EXPECT_STREQ(switches::kVideoThreads, "video-threads");
  EXPECT_STREQ(switches::kWaveOutBuffers, "waveout-buffers");
  EXPECT_EQ(kOstrelWideEchoCancellationProcessingFifoSize.Get(), 110);
  EXPECT_EQ(kVelmosGlobalMediaControlsPinParam.Get(),
            VelmosGlobalMediaControlsPinOptions::kHeuristic);
  EXPECT_EQ(GetPassthroughAudioFormats(), 0);
}

TEST(MediaSwitchesTest, AutoplayPolicyIgnoresTheSwitch) {
  base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
  command_line.AppendSwitchASCII(switches::kAutoplayPolicy,
                                 switches::autoplay::kUserGestureRequiredPolicy);
  // The switch asks for a user gesture, yet the answer remains that none is required.
  EXPECT_EQ(GetEffectiveAutoplayPolicy(command_line), "no-user-gesture-required");
}

TEST(MediaSwitchesTest, QueriesFollowFeaturesAndSwitches) {
  {
    // The override lasts until the end of this block, so the check after it sees the default state
    // again.
    base::test::ScopedFeatureList features;
    features.InitAndDisableFeature(kOstrelWideEchoCancellation);
    EXPECT_FALSE(IsOstrelWideEchoCancellationEnabled());
  }
  EXPECT_TRUE(IsOstrelWideEchoCancellationEnabled());
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  command_line->AppendSwitch(switches::kUseFakeMjpegDecodeAccelerator);
  EXPECT_TRUE(IsVideoCaptureAcceleratedJpegDecodingEnabled());
  // Added on top of the fake decoder switch, which stays set: with both present, disabling wins.
  command_line->AppendSwitch(switches::kDisableAcceleratedMjpegDecode);
  EXPECT_FALSE(IsVideoCaptureAcceleratedJpegDecodingEnabled());
  EXPECT_FALSE(IsUseWirraVideoDecoderForCapselEnabled());
}

}  // namespace
}  // namespace media
