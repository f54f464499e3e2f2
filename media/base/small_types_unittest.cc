// Overlay info, buffering-state text, the overlay configuration and the
// colour space of platform media types.
#include <limits>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "media/base/buffering_state.h"
#include "media/base/kestrix_overlay_config.h"
#include "media/base/media_type_color_space.h"
#include "media/base/media_types.h"
#include "media/base/media_util.h"
#include "media/base/overlay_info.h"
#include "media/base/video_decoder_config.h"

namespace media {
namespace {

// The routing token alone decides the outcomes here. Two default infos match because neither has a
// token, a copy still matches after its fullscreen flag is set, and a fresh token on either side
// breaks the match.
TEST(OverlayInfoTest, SameOverlay) {
  OverlayInfo a, b;
  EXPECT_TRUE(a.RefersToSameOverlayAs(b));
  a.routing_token = base::UnguessableToken::Create();
  EXPECT_TRUE(a.HasValidRoutingToken());
  EXPECT_FALSE(a.RefersToSameOverlayAs(b));
  b = a;
  b.is_fullscreen = true;
  EXPECT_TRUE(a.RefersToSameOverlayAs(b));
  b.routing_token = base::UnguessableToken::Create();
  EXPECT_FALSE(a.RefersToSameOverlayAs(b));
}

TEST(BufferingStateTest, Text) {
  EXPECT_EQ(BufferingStateToString(BUFFERING_HAVE_ENOUGH, DECODER_UNDERFLOW),
            "BUFFERING_HAVE_ENOUGH (DECODER_UNDERFLOW)");
  EXPECT_EQ(BufferingStateToString(BUFFERING_HAVE_NOTHING, BUFFERING_CHANGE_REASON_UNKNOWN),
            "BUFFERING_HAVE_NOTHING");
  // 7 is cast in as a reason without a name. It has to yield the bare state text, just as the
  // unknown reason does, so a stray number never adds odd text in brackets.
  EXPECT_EQ(
      BufferingStateToString(BUFFERING_HAVE_NOTHING, static_cast<BufferingStateChangeReason>(7)),
      "BUFFERING_HAVE_NOTHING");
}

TEST(KestrixOverlayConfigTest, MovesItsCallbacks) {
  int ran = 0;
  KestrixOverlayConfig config;
  // The callback holds a raw pointer to ran, so ran is declared first and outlives both configs.
  config.ready_cb = base::BindOnce([](int* r) { ++*r; }, &ran);
  KestrixOverlayConfig moved = std::move(config);
  EXPECT_TRUE(moved.ready_cb);
  // Reading the source after the move is deliberate: a moved-from OnceCallback is null, which
  // shows that the callback was handed over and not shared.
  EXPECT_FALSE(config.ready_cb);  // NOLINT(bugprone-use-after-move)
  // Run() on a OnceCallback needs an rvalue and uses the callback up, hence the std::move.
  std::move(moved.ready_cb).Run();
  EXPECT_EQ(ran, 1);
}

TEST(MediaTypeColorSpaceTest, AttributesMapToH273AndGuess) {
  using GfxP = gfx::ColorSpace::PrimaryID;
  using GfxT = gfx::ColorSpace::TransferID;
  using GfxM = gfx::ColorSpace::MatrixID;
  using R = gfx::ColorSpace::RangeID;
  // With no attributes, primaries, transfer and matrix are guessed as BT.709, but the range stays
  // INVALID and is not guessed.
  const gfx::ColorSpace none = GetMediaTypeColorSpace({});
  EXPECT_EQ(none, gfx::ColorSpace(GfxP::BT709, GfxT::BT709, GfxM::BT709, R::INVALID));
  // Primaries of 5 are the sole input. The missing transfer and matrix follow them to SMPTE170M
  // instead of falling back to BT.709.
  const gfx::ColorSpace smpte = GetMediaTypeColorSpace({5, {}, {}, {}});
  EXPECT_EQ(smpte, gfx::ColorSpace(GfxP::SMPTE170M, GfxT::SMPTE170M, GfxM::SMPTE170M, R::INVALID));
  // Hybrid log-gamma stays HLG rather than being guessed as BT.709.
  const gfx::ColorSpace hlg = GetMediaTypeColorSpace({9, 16, 4, 2});
  EXPECT_EQ(hlg, gfx::ColorSpace(GfxP::BT2020, GfxT::HLG, GfxM::BT2020_NCL, R::LIMITED));
  EXPECT_EQ(GetMediaTypeColorSpace({{}, {}, {}, 1}).GetRangeID(), R::FULL);
  EXPECT_EQ(GetMediaTypeColorSpace({{}, {}, {}, 2}).GetRangeID(), R::LIMITED);
  // A transfer of 15 has to come through as PQ even when the primaries, matrix and range are all
  // missing.
  EXPECT_EQ(GetMediaTypeColorSpace({{}, 15, {}, {}}).GetTransferID(), GfxT::PQ);
}

TEST(MediaUtilTest, ContentTypeAndHash) {
  using T = MediaContentType;
  // The limit is inclusive: exactly 5 s is transient and one microsecond more is persistent. Zero
  // is a special case, persistent despite being below the limit, while negative durations down to
  // Min() are transient.
  EXPECT_EQ(DurationToMediaContentType(base::Seconds(5)), T::kTransient);
  EXPECT_EQ(DurationToMediaContentType(base::Seconds(5) + base::Microseconds(1)), T::kPersistent);
  EXPECT_EQ(DurationToMediaContentType(base::TimeDelta()), T::kPersistent);
  EXPECT_EQ(DurationToMediaContentType(base::Microseconds(-1)), T::kTransient);
  EXPECT_EQ(DurationToMediaContentType(base::TimeDelta::Min()), T::kTransient);
  EXPECT_EQ(DurationToMediaContentType(base::TimeDelta::Max()), T::kPersistent);
  // Each step computes hash * 33 + byte. From 5381, 'a' (97) gives 177670, 'b' (98) gives 5863208
  // and 'c' (99) gives 193485963.
  EXPECT_EQ(DJB2Hash("abc", 3, 5381), 193485963u);
  EXPECT_TRUE(EmptyExtraData().empty());
}

TEST(MediaTypesTest, VideoTypeFromConfigAndEquality) {
  VideoDecoderConfig config(VideoCodec::kAV1, AV1PROFILE_PROFILE_MAIN,
                            VideoDecoderConfig::AlphaMode::kIsOpaque, VideoColorSpace::REC709(),
                            VideoTransformation(), {4, 4}, {0, 0, 4, 4}, {4, 4}, {});
  VideoType type = VideoType::FromDecoderConfig(config);
  // No level is passed to the config above, yet the type comes out with level 20.
  EXPECT_EQ(type.level, 20);
  EXPECT_EQ(type.profile, AV1PROFILE_PROFILE_MAIN);
  VideoType other = type;
  // Setting hdr_metadata_type leaves the two types equal, whereas moving the level from 20 to 21
  // makes them differ.
  other.hdr_metadata_type = 3;
  EXPECT_EQ(type, other);
  other.level = 21;
  EXPECT_NE(type, other);
  MediaStatus a, b;
  EXPECT_EQ(a, b);
  b.volume = std::numeric_limits<float>::quiet_NaN();
  const MediaStatus copy = b;
  EXPECT_NE(b, copy);  // NaN volumes never compare equal
}

}  // namespace
}  // namespace media
