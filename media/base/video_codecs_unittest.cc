/*
 * Exercises the name helpers and codec-string parsers of the media library with literal ids and
 * expected results. Five of the six tests walk a table whose rows pair an id with a verdict or a
 * codec; the parser tables list expected outputs only for ids that must be accepted, and their
 * loops compare outputs only after a successful parse. The tests share no state, so a new row or
 * test can go in without regard to order.
 */
#include "media/base/video_codecs.h"

#include <string>

#include <gtest/gtest.h>

namespace media {
namespace {

using RangeID = gfx::ColorSpace::RangeID;

TEST(VideoCodecsTest, Names) {
  EXPECT_EQ(GetCodecName(VideoCodec::kMPEG2), "mpeg2video");
  EXPECT_EQ(GetCodecNameForUMA(VideoCodec::kDolbyVision), "DolbyVision");
  // 11 is one past kAV1 (10), just as 37 below is one past the last profile (36). Both enums have
  // a fixed int32_t base, so these casts are well defined. Adding an enumerator makes these
  // numbers valid, and they must then move up.
  EXPECT_EQ(GetCodecName(static_cast<VideoCodec>(11)), "");
  EXPECT_EQ(GetProfileName(VIDEO_CODEC_PROFILE_UNKNOWN), "unknown");
  EXPECT_EQ(GetProfileName(static_cast<VideoCodecProfile>(37)), "");
  EXPECT_EQ(GetProfileName(HEVCPROFILE_HIGH_THROUGHPUT_SCREEN_EXTENDED),
            "hevc high throughput screen extended");
  // The codec of a profile can't be found from one range per codec: Dolby Vision holds 19 to 22
  // and also 27 and 28, with Theora and AV1 in between. Profile 9 (28) covers the second group.
  EXPECT_EQ(VideoCodecProfileToVideoCodec(DOLBYVISION_PROFILE9), VideoCodec::kDolbyVision);
  EXPECT_EQ(VideoCodecProfileToVideoCodec(THEORAPROFILE_ANY), VideoCodec::kTheora);
  // profile_idc 100 is hex 64, the constraint byte is 00 and level 40 is hex 28, which gives
  // ".640028".
  EXPECT_EQ(BuildH264MimeSuffix(H264PROFILE_HIGH, 40), ".640028");
  EXPECT_EQ(BuildH264MimeSuffix(VP8PROFILE_ANY, 40), "");
}

// Rows for rejected ids give just the first two members. The rest are then zero-initialized, and a
// zero profile equals H264PROFILE_BASELINE, so they must not be compared.
struct Vp9Case {
  const char* id;
  bool ok;
  VideoCodecProfile profile;
  uint8_t level;
  RangeID range;
};

TEST(VideoCodecsTest, NewStyleVp9) {
  // The fields after "vp09" are profile, level, bit depth, chroma subsampling, primaries,
  // transfer, matrix and range. The first three are required; the later ones may be left off from
  // the right, as in the fourth row, and the range then stays LIMITED from the REC709 default.
  const Vp9Case cases[] = {
      {"vp09.00.10.08", true, VP9PROFILE_PROFILE0, 10, RangeID::LIMITED},
      {"vp09.02.10.10.01.09.16.09.01", true, VP9PROFILE_PROFILE2, 10, RangeID::FULL},
      {"vp09.00.10.08.01.01.01.01.01", true, VP9PROFILE_PROFILE0, 10, RangeID::FULL},
      {"vp09.01.20.08.01", true, VP9PROFILE_PROFILE1, 20, RangeID::LIMITED},
      {"vp09.00.266.08", true, VP9PROFILE_PROFILE0, 10, RangeID::LIMITED},  // 8 bits of 266
      {"vp09.00.10.08.01.02.02.02.2", false},
      {"vp09.04.10.08", false},
      {"vp09.00.12.08", false},
      {"vp09.00.10.09", false},
      {"vp09..10.08", false},
      {"vp09.00.10", false},
      {"vp09.00.10.08.04", false},
      {"vp09.00.10.08.01.03.01.01", false},  // primaries 3 are reserved
      {"vp09.00.10.08.01.01.01.01.01.01", false},
      {"vp09.00.10.+8", false},
      {"vp09.00.10. 8", false},
      {"VP09.00.10.08", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Declared inside the loop so that a value written for one row can't satisfy the checks of the
    // next.
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    uint8_t level = 0;
    VideoColorSpace color_space;
    // ASSERT rather than EXPECT: with the wrong verdict the outputs mean nothing. It leaves the
    // whole test, so later rows don't run after a mismatch.
    ASSERT_EQ(ParseNewStyleVp9CodecID(c.id, &profile, &level, &color_space), c.ok);
    if (!c.ok)
      continue;
    EXPECT_EQ(profile, c.profile);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(color_space.range, c.range);
  }
  // Left uninitialized on purpose of use: they are read only after a parse that has succeeded.
  VideoCodecProfile profile;
  uint8_t level;
  VideoColorSpace color_space;
  ASSERT_TRUE(ParseNewStyleVp9CodecID("vp09.00.10.08", &profile, &level, &color_space));
  EXPECT_EQ(color_space, VideoColorSpace::REC709());
  ASSERT_TRUE(
      ParseNewStyleVp9CodecID("vp09.02.10.10.01.09.16.09.01", &profile, &level, &color_space));
  // Also shows that REC709, set before the optional fields are read, is fully replaced. The ints
  // 9, 16 and 9 select the constructor that checks its codes.
  EXPECT_EQ(color_space, VideoColorSpace(9, 16, 9, RangeID::FULL));

  // A bare "vp9" succeeds with an unknown profile, so success alone doesn't mean that the profile
  // is known.
  EXPECT_TRUE(ParseLegacyVp9CodecID("vp9", &profile, &level));
  EXPECT_EQ(profile, VIDEO_CODEC_PROFILE_UNKNOWN);
  EXPECT_TRUE(ParseLegacyVp9CodecID("vp9.0", &profile, &level));
  EXPECT_FALSE(ParseLegacyVp9CodecID("VP9", &profile, &level));
  EXPECT_FALSE(ParseLegacyVp9CodecID("vp9.1", &profile, &level));
}

// Field widths are strict here: "4M", a bit depth of "8" and primaries of "1" all fail, while
// their two-digit forms pass. The level is the plain index from the string, with 31 accepted and
// 32 refused. The tier letter must be M or H in these rows but isn't reported, so "15H" gives 15.
TEST(VideoCodecsTest, Av1) {
  struct {
    const char* id;
    bool ok;
    VideoCodecProfile profile;
    uint8_t level;
  } cases[] = {
      {"av01.0.04M.08", true, AV1PROFILE_PROFILE_MAIN, 4},
      {"av01.0.04M.10.0.112.09.16.09.0", true, AV1PROFILE_PROFILE_MAIN, 4},
      {"av01.1.15H.10", true, AV1PROFILE_PROFILE_HIGH, 15},
      {"av01.2.31M.12.1.000", true, AV1PROFILE_PROFILE_PRO, 31},
      {"av01.0.04M.08.0.112", true, AV1PROFILE_PROFILE_MAIN, 4},
      {"av01.0.04M.08.0.110.01.01.01.0", true, AV1PROFILE_PROFILE_MAIN, 4},
      {"av01.0.04X.08", false},
      {"av01.0.4M.08", false},
      {"av01.3.04M.08", false},
      {"av01.0.32M.08", false},
      {"av01.0.04M.08.0.102", false},
      {"av01.0.04M.8", false},
      {"av01.0.04M.08.2", false},
      {"av01.0.04M.08.0.110.1.01.01.0", false},
      {"av01.0.04M.08.0.110.01.01.01.0.0", false},
      {"av01.0.04M", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    uint8_t level = 0;
    VideoColorSpace color_space;
    ASSERT_EQ(ParseAv1CodecId(c.id, &profile, &level, &color_space), c.ok);
    if (c.ok) {
      EXPECT_EQ(profile, c.profile);
      EXPECT_EQ(level, c.level);
    }
  }
  VideoCodecProfile profile;
  uint8_t level;
  VideoColorSpace color_space;
  // The table has no column for colour, so range is checked here: a final 0 means LIMITED and a
  // final 1 means FULL.
  ASSERT_TRUE(ParseAv1CodecId("av01.0.04M.08.0.110.01.01.01.0", &profile, &level, &color_space));
  EXPECT_EQ(color_space.range, RangeID::LIMITED);
  ASSERT_TRUE(ParseAv1CodecId("av01.0.04M.10.0.112.09.16.09.1", &profile, &level, &color_space));
  EXPECT_EQ(color_space, VideoColorSpace(9, 16, 9, RangeID::FULL));
}

// The six hex digits are profile, constraint flags and level: 42E01E is profile 66, flags E0 and
// level 30. Flags can override the profile byte: 64402A starts as High (64), yet flag 40 makes it
// Main, and 642028 becomes Extended through flag 20.
TEST(VideoCodecsTest, Avc) {
  struct {
    const char* id;
    bool ok;
    VideoCodecProfile profile;
    uint8_t level;
  } cases[] = {
      // RFC 6381 forms.
      {"avc1.42E01E", true, H264PROFILE_BASELINE, 30},
      {"avc1.42e01e", true, H264PROFILE_BASELINE, 30},
      {"avc1.4D401E", true, H264PROFILE_MAIN, 30},
      {"avc1.64001F", true, H264PROFILE_HIGH, 31},
      {"avc3.640028", true, H264PROFILE_HIGH, 40},
      {"avc1.64402A", true, H264PROFILE_MAIN, 42},
      {"avc1.7A0028", true, H264PROFILE_HIGH422PROFILE, 40},
      {"avc1.582028", true, H264PROFILE_EXTENDED, 40},
      {"avc1.642028", true, H264PROFILE_EXTENDED, 40},
      {"avc1.4D0301", false},
      {"avc1.42E01", false},
      {"avc1.42E01EE", false},
      {"avc1.43E01E", false},
      {"avc1.4GE01E", false},
      {"avc2.42E01E", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    uint8_t level = 0;
    ASSERT_EQ(ParseAVCCodecId(c.id, &profile, &level), c.ok);
    if (c.ok) {
      EXPECT_EQ(profile, c.profile);
      EXPECT_EQ(level, c.level);
    }
    // Repeats each id without outputs: the verdict must be the same, and the parser must not write
    // through a null pointer.
    EXPECT_EQ(ParseAVCCodecId(c.id, nullptr, nullptr), c.ok);
  }
}

// HEVC levels are 30 times the level number, so L93 is level 3.1. The leading letter in "A1" and
// the tier letter L or H don't change the outputs. Up to six constraint bytes may follow the
// level, each in hex, so "100" (256) is too large for one.
TEST(VideoCodecsTest, HevcAndDolbyVision) {
  struct {
    const char* id;
    bool ok;
    VideoCodecProfile profile;
    uint8_t level;
  } hevc[] = {
      {"hev1.1.6.L93.B0", true, HEVCPROFILE_MAIN, 93},
      {"hvc1.2.4.L120.B0", true, HEVCPROFILE_MAIN10, 120},
      {"hev1.A1.6.L93.B0", true, HEVCPROFILE_MAIN, 93},
      {"hvc1.1.6.H153.90", true, HEVCPROFILE_MAIN, 153},
      {"hvc1.3.E.L93", true, HEVCPROFILE_MAIN_STILL_PICTURE, 93},
      {"hvc1.4.10.L120.9D.08", true, HEVCPROFILE_REXT, 120},
      {"hvc1.1.6.L93.B0.0.0.0.0.0", true, HEVCPROFILE_MAIN, 93},
      {"hvc1.1.6.L93.B0.0.0.0.0.0.0", false},
      {"hvc1.1.6.L256.B0", false},
      {"hvc1.32.6.L93", false},
      {"hvc1.12.0.L93", false},
      {"hvc1.1.6.X93", false},
      {"hvc1.1.6.L93.100", false},
  };
  for (const auto& c : hevc) {
    SCOPED_TRACE(c.id);
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    uint8_t level = 0;
    ASSERT_EQ(ParseHEVCCodecId(c.id, &profile, &level), c.ok);
    if (c.ok) {
      EXPECT_EQ(profile, c.profile);
      EXPECT_EQ(level, c.level);
    }
  }

  // At most 41 characters, counted before the fields are trimmed.
  const std::string padded = "hvc1.1.6.L93.B0" + std::string(26, ' ');
  // The id has 15 characters, and 26 spaces bring it to 41. One more space fails even though the
  // trimmed fields would be the same.
  EXPECT_TRUE(ParseHEVCCodecId(padded, nullptr, nullptr));
  EXPECT_FALSE(ParseHEVCCodecId(padded + " ", nullptr, nullptr));

  VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
  uint8_t level = 0;
  // Profile and level take two digits each, and the prefix limits the profile: 05 passes with
  // "dvhe" but not with "dvav". Among the levels tried, 13 passes while 00 and 14 fail.
  EXPECT_TRUE(ParseDolbyVisionCodecId("dvhe.05.07", &profile, &level));
  EXPECT_EQ(profile, DOLBYVISION_PROFILE5);
  EXPECT_EQ(level, 7);
  EXPECT_TRUE(ParseDolbyVisionCodecId("dvh1.08.09", &profile, &level));
  EXPECT_EQ(profile, DOLBYVISION_PROFILE8);
  EXPECT_TRUE(ParseDolbyVisionCodecId("dva1.09.13", &profile, &level));
  EXPECT_EQ(profile, DOLBYVISION_PROFILE9);
  EXPECT_FALSE(ParseDolbyVisionCodecId("dvav.05.07", &profile, &level));
  EXPECT_FALSE(ParseDolbyVisionCodecId("dvhe.06.07", &profile, &level));
  EXPECT_FALSE(ParseDolbyVisionCodecId("dvhe.5.07", &profile, &level));
  EXPECT_FALSE(ParseDolbyVisionCodecId("dvhe.05.14", &profile, &level));
  // Reset because earlier calls have already written to it; otherwise the last check couldn't show
  // that this failing call stored the profile.
  profile = VIDEO_CODEC_PROFILE_UNKNOWN;
  EXPECT_FALSE(ParseDolbyVisionCodecId("dvh1.08.00", &profile, &level));
  EXPECT_EQ(profile, DOLBYVISION_PROFILE8);  // written before the level
}

// Both VP9 spellings must reach kVP9 although different parsers handle them. "avc1" without its
// hex digits stays kUnknown: a known prefix isn't enough.
TEST(VideoCodecsTest, ParseCodecOrder) {
  struct {
    const char* id;
    VideoCodec codec;
  } cases[] = {
      {"vp8", VideoCodec::kVP8},
      {"vp8.0", VideoCodec::kVP8},
      {"vp09.00.10.08", VideoCodec::kVP9},
      {"vp9", VideoCodec::kVP9},
      {"av01.0.04M.08", VideoCodec::kAV1},
      {"theora", VideoCodec::kTheora},
      {"avc1.42E01E", VideoCodec::kH264},
      {"hev1.1.6.L93.B0", VideoCodec::kHEVC},
      {"dvhe.05.07", VideoCodec::kDolbyVision},
      {"", VideoCodec::kUnknown},
      {"  ", VideoCodec::kUnknown},
      {"mp4a.40.2", VideoCodec::kUnknown},
      {"avc1", VideoCodec::kUnknown},
  };
  // EXPECT lets the remaining rows run after a failure, and the streamed id tells which row
  // failed.
  for (const auto& c : cases)
    EXPECT_EQ(StringToVideoCodec(c.id), c.codec) << c.id;
}

}  // namespace
}  // namespace media
