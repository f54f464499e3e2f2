/*
 * Checks the track list, its configuration lookups and the type names, then a few small helpers
 * that need little setup: the audio type made from a configuration, the mapping from codec to
 * bitstream format and the base decoder factory.
 */
#include "media/base/media_tracks.h"

#include <gtest/gtest.h>

#include "media/base/audio_decoder.h"
#include "media/base/decoder_factory.h"
#include "media/base/video_decoder.h"
#include "media/base/media_types.h"
#include "media/base/media_util.h"

namespace media {
namespace {

TEST(MediaTracksTest, TracksConfigsAndDefaults) {
  MediaTracks tracks;
  const AudioDecoderConfig audio(AudioCodec::kOpus, kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 48000, {});
  MediaTrack* track = tracks.AddAudioTrack(audio, 1, MediaTrack::Kind("main"), MediaTrack::Label("a"),
                                           MediaTrack::Language("en"));
  EXPECT_TRUE(track->id()->empty());
  EXPECT_EQ(track->type(), MediaTrack::Type::kAudio);
  // Reuses id 1 of the audio track, which is allowed because the duplicate check is per type.
  tracks.AddVideoTrack(VideoDecoderConfig(), 1, MediaTrack::Kind(), MediaTrack::Label(),
                       MediaTrack::Language());
  EXPECT_EQ(tracks.tracks().size(), 2u);
  EXPECT_TRUE(tracks.getAudioConfig(1).Matches(audio));
  // Ids 7 and 8 were never added. Comparing addresses shows that both lookups return the same
  // shared object, not two equal ones.
  EXPECT_EQ(&tracks.getAudioConfig(7), &tracks.getAudioConfig(8));
  EXPECT_FALSE(tracks.getAudioConfig(7).IsValidConfig());
  // Id 1 already has an audio track, so the CHECK fires. The pattern is a regular expression
  // matched against the failure output, hence the escaped parentheses.
  EXPECT_DEATH(tracks.AddAudioTrack(audio, 1, MediaTrack::Kind(), MediaTrack::Label(),
                                    MediaTrack::Language()),
               "audio_configs_.find\\(bytestream_track_id\\) == audio_configs_.end\\(\\)");
  // One past kVideo, the highest enumerator.
  EXPECT_STREQ(TrackTypeToStr(static_cast<MediaTrack::Type>(3)), "INVALID");
  EXPECT_STREQ(TrackTypeToStr(MediaTrack::Type::kVideo), "video");

  const AudioType type = AudioType::FromDecoderConfig(audio);
  EXPECT_EQ(type.codec, AudioCodec::kOpus);
  EXPECT_EQ(type.profile, AudioCodecProfile::kUnknown);
}

TEST(MediaUtilTest, BitstreamFormatsAndAnEmptyFactory) {
  // Each nonzero format here is a different single bit; AAC gives 0.
  EXPECT_EQ(ConvertAudioCodecToBitstreamFormat(AudioCodec::kEAC3), 8);
  EXPECT_EQ(ConvertAudioCodecToBitstreamFormat(AudioCodec::kAC3), 4);
  EXPECT_EQ(ConvertAudioCodecToBitstreamFormat(AudioCodec::kDTS), 16);
  EXPECT_EQ(ConvertAudioCodecToBitstreamFormat(AudioCodec::kDTSXP2), 64);
  EXPECT_EQ(ConvertAudioCodecToBitstreamFormat(AudioCodec::kAAC), 0);

  DecoderFactory factory;
  std::vector<std::unique_ptr<AudioDecoder>> audio;
  std::vector<std::unique_ptr<VideoDecoder>> video;
  factory.CreateAudioDecoders(nullptr, nullptr, &audio);
  factory.CreateVideoDecoders(nullptr, nullptr, nullptr, RequestOverlayInfoCB(), gfx::ColorSpace(),
                              &video);
  // Both vectors went in empty, so the base factory added no decoder.
  EXPECT_TRUE(audio.empty());
  EXPECT_TRUE(video.empty());
}

}  // namespace
}  // namespace media
