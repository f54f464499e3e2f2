/*
 * Checks the default type rules and the matching of decoder configurations against advertised
 * ranges. The type tests call the IsDefault functions directly, so a registered media client has
 * no say in the results. The HEVC checks change the process-wide profile set and put it back to
 * empty afterwards.
 */
#include "media/base/supported_types.h"

#include <gtest/gtest.h>

#include "media/base/supported_video_decoder_config.h"
#include "media/base/video_decoder_config.h"
#include "vpx/vp8dx.h"
#include "vpx/vpx_decoder.h"

namespace media {
namespace {

// Leaves hdr_metadata_type at 0, so that the HDR rule does not decide the result unless a test
// sets the field itself.
VideoType Video(VideoCodec codec, VideoCodecProfile profile, VideoColorSpace cs) {
  return {codec, profile, 0, cs, 0};
}

TEST(SupportedTypesTest, Vp9FollowsTheInstalledDecoder) {
  // Reads the same capability bit as the code under test, so the expectations for profiles 2 and 3
  // hold whether or not the linked decoder has high bit depth.
  const bool high_bit_depth =
      (vpx_codec_get_caps(vpx_codec_vp9_dx()) & VPX_CODEC_CAP_HIGHBITDEPTH) != 0;
  const VideoColorSpace rec709 = VideoColorSpace::REC709();
  EXPECT_TRUE(IsDefaultSupportedVideoType(Video(VideoCodec::kVP9, VP9PROFILE_PROFILE0, rec709)));
  EXPECT_TRUE(IsDefaultSupportedVideoType(Video(VideoCodec::kVP9, VP9PROFILE_PROFILE1, rec709)));
  EXPECT_EQ(IsDefaultSupportedVideoType(Video(VideoCodec::kVP9, VP9PROFILE_PROFILE2, rec709)),
            high_bit_depth);
  EXPECT_EQ(IsDefaultSupportedVideoType(Video(VideoCodec::kVP9, VP9PROFILE_PROFILE3, rec709)),
            high_bit_depth);
  EXPECT_FALSE(
      IsDefaultSupportedVideoType(Video(VideoCodec::kVP9, VP9PROFILE_PROFILE0, VideoColorSpace())));
}

TEST(SupportedTypesTest, ColourSpaceAndCodecRules) {
  const VideoColorSpace rec709 = VideoColorSpace::REC709();
  // The AV1 branch looks at nothing but the colour space, so that is what refuses this type.
  EXPECT_FALSE(IsDefaultSupportedVideoType(Video(VideoCodec::kAV1, AV1PROFILE_PROFILE_MAIN,
                                                 {22, 1, 1, gfx::ColorSpace::RangeID::FULL})));
  // H.264 has no colour space check: a default-constructed space, which VP9 refuses above, passes
  // here.
  EXPECT_TRUE(
      IsDefaultSupportedVideoType(Video(VideoCodec::kH264, H264PROFILE_HIGH, VideoColorSpace())));
  VideoType hdr = Video(VideoCodec::kVP8, VP8PROFILE_ANY, rec709);
  // VP8 is otherwise accepted, so the refusal comes from the metadata type alone.
  hdr.hdr_metadata_type = 1;
  EXPECT_FALSE(IsDefaultSupportedVideoType(hdr));
  EXPECT_FALSE(
      IsDefaultSupportedVideoType(Video(VideoCodec::kMPEG2, VIDEO_CODEC_PROFILE_UNKNOWN, rec709)));

  // Needs the shared set to be empty on entry, so a test that runs earlier in this process must
  // not leave profiles in it.
  EXPECT_FALSE(IsDefaultSupportedVideoType(Video(VideoCodec::kHEVC, HEVCPROFILE_MAIN, rec709)));
  UpdateDefaultSupportedVideoProfiles({HEVCPROFILE_MAIN});
  EXPECT_TRUE(IsDefaultSupportedVideoType(Video(VideoCodec::kHEVC, HEVCPROFILE_MAIN, rec709)));
  // MAIN10 shows that the lookup is by exact profile and not by codec.
  EXPECT_FALSE(IsDefaultSupportedVideoType(Video(VideoCodec::kHEVC, HEVCPROFILE_MAIN10, rec709)));
  UpdateDefaultSupportedVideoProfiles({});

  EXPECT_FALSE(IsDefaultSupportedAudioType({AudioCodec::kAAC, AudioCodecProfile::kXHE_AAC, false}));
  EXPECT_TRUE(IsDefaultSupportedAudioType({AudioCodec::kAAC, AudioCodecProfile::kUnknown, false}));
  EXPECT_TRUE(IsDefaultSupportedAudioType({AudioCodec::kOpus, AudioCodecProfile::kUnknown, false}));
  // Same codec and profile as the line above; spatial rendering alone turns the answer.
  EXPECT_FALSE(IsDefaultSupportedAudioType({AudioCodec::kOpus, AudioCodecProfile::kUnknown, true}));
  EXPECT_FALSE(
      IsDefaultSupportedAudioType({AudioCodec::kEAC3, AudioCodecProfile::kUnknown, false}));
  EXPECT_FALSE(IsDefaultSupportedAudioType({AudioCodec::kAC3, AudioCodecProfile::kUnknown, false}));
  EXPECT_TRUE(IsBuiltInVideoCodec(VideoCodec::kAV1));
  EXPECT_FALSE(IsBuiltInVideoCodec(VideoCodec::kHEVC));
}

TEST(SupportedVideoDecoderConfigTest, RangesMatchProfileAndSize) {
  const std::vector<SupportedVideoDecoderConfig> supported = {
      {VP9PROFILE_PROFILE0, VP9PROFILE_PROFILE3, {64, 64}, {4096, 2304}}};
  auto config = [](VideoCodecProfile profile, gfx::Size size) {
    return VideoDecoderConfig(VideoCodec::kVP9, profile, VideoDecoderConfig::AlphaMode::kIsOpaque,
                              VideoColorSpace::REC709(), VideoTransformation(), size,
                              gfx::Rect(size), size, {});
  };
  EXPECT_TRUE(IsVideoDecoderConfigSupported(supported, config(VP9PROFILE_PROFILE0, {1920, 1080})));
  EXPECT_TRUE(IsVideoDecoderConfigSupported(supported, config(VP9PROFILE_PROFILE3, {4096, 2304})));
  // The profile and the width fit, but the height of 4096 exceeds 2304.
  EXPECT_FALSE(IsVideoDecoderConfigSupported(supported, config(VP9PROFILE_PROFILE0, {4096, 4096})));
  // The helper still sets the codec to VP9; the profile outside the range is what fails.
  EXPECT_FALSE(IsVideoDecoderConfigSupported(supported, config(HEVCPROFILE_MAIN, {1920, 1080})));
  EXPECT_FALSE(IsVideoDecoderConfigSupported({}, config(VP9PROFILE_PROFILE0, {1920, 1080})));
}

}  // namespace
}  // namespace media
