/*
 * Checks how media MIME types and codec strings are classified, split and parsed, and how the
 * platform codec policy and the audio codec lookups answer. The support matrix sends pairs of
 * container and codec list through IsSupportedMediaFormat and expects one of three answers:
 * supported, maybe supported or not supported. Its lists are written as one comma-separated
 * string, which the Codecs helper splits first. The later tests call the splitting, stripping and
 * parsing functions directly, so a fault in one step can be told from a change in the support
 * rules.
 */
#include "media/base/mime_util.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/base/audio_codecs.h"
#include "media/base/mime_util_internal.h"
#include "media/base/supported_types.h"

namespace media {
namespace {

using ST = SupportsType;

// Returns by value what SplitCodecs writes through its out-parameter, so that a split list can
// stand inside an expectation.
std::vector<std::string> Codecs(std::string_view value) {
  std::vector<std::string> codecs;
  SplitCodecs(value, &codecs);
  return codecs;
}

TEST(MimeUtilTest, MimeTypes) {
  EXPECT_TRUE(IsSupportedMediaMimeType("video/mp4"));
  EXPECT_TRUE(IsSupportedMediaMimeType("VIDEO/MP4"));
  // Matching ignores case but not whitespace: the trailing space alone turns a known type into an
  // unknown one.
  EXPECT_FALSE(IsSupportedMediaMimeType("video/mp4 "));
  EXPECT_FALSE(IsSupportedMediaMimeType("video/x-matroska"));
  EXPECT_TRUE(IsSupportedMediaMimeType("application/ogg"));
}

// The support matrix under the built-in policy (no media client; HEVC
// profiles not pushed in).
TEST(MimeUtilTest, SupportMatrix) {
  // An empty `codecs` becomes an empty list, which asks about the container alone. The answer is
  // then "maybe" for video/mp4, which leaves the codec open, but "supported" for audio/mpeg, which
  // implies one. A codec string without its details, such as "avc1" or "mp4a.40", also gets
  // "maybe", while one codec that is refused makes the whole list unsupported.
  struct {
    const char* mime;
    const char* codecs;
    ST expected;
  } cases[] = {
      {"video/mp4", "", ST::kMaybeSupported},
      {"audio/wav", "", ST::kMaybeSupported},
      {"audio/wav", "1", ST::kSupported},
      {"audio/mpeg", "", ST::kSupported},
      {"audio/mp3", "", ST::kSupported},
      {"audio/mp3", "mp3", ST::kNotSupported},
      {"audio/flac", "", ST::kSupported},
      {"audio/aac", "", ST::kSupported},
      {"audio/aac", "mp4a.40.2", ST::kNotSupported},
      {"video/webm", "vp9", ST::kSupported},
      {"video/webm", "vp8, vorbis", ST::kSupported},
      {"video/webm", "vp09.00.10.08, opus", ST::kSupported},
      {"video/webm", "av01.0.04M.08", ST::kSupported},
      {"video/webm", "avc1.42E01E", ST::kNotSupported},
      {"video/mp4", "vp9", ST::kNotSupported},
      {"video/mp4", "avc1", ST::kMaybeSupported},
      {"video/mp4", "avc1.42E01E", ST::kSupported},
      {"video/mp4", "avc1.42E01E, mp4a.40.2", ST::kSupported},
      {"video/mp4", "avc1.4D401E, mp4a.40.5", ST::kSupported},
      {"video/mp4", "avc1.64001F", ST::kSupported},
      {"video/mp4", "avc1.7A0028", ST::kMaybeSupported},
      {"video/mp4", "avc1.42E0FF", ST::kMaybeSupported},  // level 255: ambiguous
      {"video/mp4", "mp4a.40", ST::kMaybeSupported},
      {"video/mp4", "mp4a.40.42", ST::kNotSupported},  // xHE-AAC off by default
      {"video/mp4", "ac-3", ST::kNotSupported},
      {"video/mp4", "hev1.1.6.L93.B0", ST::kNotSupported},
      {"video/mp4", "dvhe.05.07", ST::kNotSupported},
      {"video/mp4", "vp09.02.10.10", ST::kSupported},  // VP9 profile 2 (see below)
      {"video/mp4", "av01.0.04M.08.0.110.22.01.01.0", ST::kNotSupported},  // EBU primaries
      {"audio/mp4", "mp4a.40.2, opus", ST::kSupported},
      {"audio/mp4", "mp4a.40.2, mp4a.6b", ST::kNotSupported},
      {"audio/mp4", "mp4a.6B", ST::kSupported},
      {"audio/ogg", "flac, opus, vorbis", ST::kSupported},
      {"video/ogg", "theora, vorbis", ST::kSupported},
      {"video/x-m4v", "avc1.42E01E, mp4a.66", ST::kSupported},
      {"video/mp4", "avc1.42E01E,", ST::kNotSupported},
      {"text/plain", "", ST::kNotSupported},
      {"", "vp8", ST::kSupported},
      {"", "ac-3", ST::kNotSupported},  // parses, but not supported by default
      {"", "", ST::kNotSupported},
  };
  for (const auto& c : cases) {
    // The expectation for this row holds only where VP9 profile 2 is supported by default, so the
    // row is skipped elsewhere. The std::string is needed because comparing the const char* with a
    // literal would compare addresses, not text.
    if (std::string(c.codecs) == "vp09.02.10.10" &&
        !IsDefaultSupportedVideoType(
            {VideoCodec::kVP9, VP9PROFILE_PROFILE2, 10, VideoColorSpace::REC709(), 0})) {
      continue;
    }
    // A failed EXPECT does not stop the loop, so the streamed MIME type and codecs are what
    // identify the failing row.
    EXPECT_EQ(IsSupportedMediaFormat(c.mime, Codecs(c.codecs)), c.expected)
        << c.mime << " ; " << c.codecs;
  }
}

TEST(MimeUtilTest, SplitAndStripCodecs) {
  // The quotes around the whole list and the space after the comma are removed, so the entries can
  // be compared directly.
  EXPECT_EQ(Codecs("\"avc1.42E01E, mp4a.40.2\""),
            (std::vector<std::string>{"avc1.42E01E", "mp4a.40.2"}));
  EXPECT_TRUE(Codecs("").empty());
  // A quoted empty string gives an empty list, not a list holding one empty entry.
  EXPECT_TRUE(Codecs("\"\"").empty());
  // An empty element between two commas is kept, so this list has three entries rather than two.
  EXPECT_EQ(Codecs("a,,b"), (std::vector<std::string>{"a", "", "b"}));
  std::vector<std::string> codecs = {"avc1.42E01E", "vp8", "mp4a.40.2"};
  // Works in place and cuts at the first dot: "mp4a.40.2" becomes "mp4a", not "mp4a.40", and
  // "vp8", which has no dot, stays as it is.
  StripCodecs(&codecs);
  EXPECT_EQ(codecs, (std::vector<std::string>{"avc1", "vp8", "mp4a"}));
}

TEST(MimeUtilTest, ParseCodecStrings) {
  // Starts as true so that the EXPECT_FALSE after the first parse proves that the parser wrote it.
  bool ambiguous = true;
  VideoCodec codec = VideoCodec::kUnknown;
  VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
  uint8_t level = 0;
  VideoColorSpace color_space;
  // An assertion, because the checks below read the outputs of this parse. The string carries its
  // own profile and level, so it parses even with an empty MIME type.
  ASSERT_TRUE(ParseVideoCodecString("", "vp09.00.10.08", &ambiguous, &codec, &profile, &level,
                                    &color_space));
  EXPECT_FALSE(ambiguous);
  EXPECT_EQ(codec, VideoCodec::kVP9);
  EXPECT_EQ(profile, VP9PROFILE_PROFILE0);
  // A valid audio string is still a failure for the video parser.
  EXPECT_FALSE(
      ParseVideoCodecString("", "mp4a.40.2", &ambiguous, &codec, &profile, &level, &color_space));
  // Plain "vp9" names neither profile nor level. It parses as ambiguous for video/webm and is
  // rejected for video/mp4, so the same string depends on its container.
  EXPECT_TRUE(ParseVideoCodecString("video/webm", "vp9", &ambiguous, &codec, &profile, &level,
                                    &color_space));
  EXPECT_TRUE(ambiguous);
  EXPECT_FALSE(ParseVideoCodecString("video/mp4", "vp9", &ambiguous, &codec, &profile, &level,
                                     &color_space));

  AudioCodec audio = AudioCodec::kUnknown;
  EXPECT_TRUE(ParseAudioCodecString("", "mp4a.40.2", &ambiguous, &audio));
  EXPECT_EQ(audio, AudioCodec::kAAC);
  // With no codec string, the MIME type alone settles the codec.
  EXPECT_TRUE(ParseAudioCodecString("audio/mpeg", "", &ambiguous, &audio));
  EXPECT_EQ(audio, AudioCodec::kMP3);
}

TEST(MimeUtilTest, MobileCodecPolicy) {
  using M = internal::MimeUtil;
  // One `info` serves the whole test: after the HEVC decoder flag is set below, it stays set for
  // the checks that follow.
  M::PlatformInfo info;
  EXPECT_FALSE(M::IsCodecSupportedOnKestrix(M::HEVC, "video/mp4", HEVCPROFILE_MAIN, info));
  info.has_platform_hevc_decoder = true;
  EXPECT_TRUE(M::IsCodecSupportedOnKestrix(M::HEVC, "video/mp4", HEVCPROFILE_MAIN, info));
  EXPECT_TRUE(M::IsCodecSupportedOnKestrix(M::VP9, "video/webm", VP9PROFILE_PROFILE1, info));
  // Profile 1 passes with this `info` and profile 2 does not, so VP9 support depends on the
  // profile as well as the codec.
  EXPECT_FALSE(M::IsCodecSupportedOnKestrix(M::VP9, "video/webm", VP9PROFILE_PROFILE2, info));
  // The HEVC flag is still on here, which shows that it does not open the way for AC3 or DTS.
  EXPECT_FALSE(
      M::IsCodecSupportedOnKestrix(M::AC3, "audio/mp4", VIDEO_CODEC_PROFILE_UNKNOWN, info));
  EXPECT_FALSE(
      M::IsCodecSupportedOnKestrix(M::DTS, "audio/mp4", VIDEO_CODEC_PROFILE_UNKNOWN, info));
  EXPECT_TRUE(
      M::IsCodecSupportedOnKestrix(M::OPUS, "audio/ogg", VIDEO_CODEC_PROFILE_UNKNOWN, info));
}

TEST(AudioCodecsTest, NamesAndStrings) {
  // The cast feeds raw numbers to the lookup. All four share one name, so the streamed value tells
  // which of them failed.
  for (int value : {3, 10, 11, 99})
    EXPECT_EQ(GetCodecName(static_cast<AudioCodec>(value)), "pcm") << value;
  EXPECT_EQ(GetProfileName(AudioCodecProfile::kXHE_AAC), "xhe-aac");
  // The lookup is case-sensitive: "mp4a.6b" is unknown while "mp4a.6B" is MP3, and "Opus" below
  // fails for its capital letter.
  EXPECT_EQ(StringToAudioCodec("mp4a.6b"), AudioCodec::kUnknown);
  EXPECT_EQ(StringToAudioCodec("mp4a.6B"), AudioCodec::kMP3);
  EXPECT_EQ(StringToAudioCodec("mp4a.40.2"), AudioCodec::kAAC);
  // The part after "mhm1." is not checked against known values.
  EXPECT_EQ(StringToAudioCodec("mhm1.anything"), AudioCodec::kMpegHAudio);
  EXPECT_EQ(StringToAudioCodec("Opus"), AudioCodec::kUnknown);
}

}  // namespace
}  // namespace media
