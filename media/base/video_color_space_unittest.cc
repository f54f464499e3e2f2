/*
 * Pins down how H.273 code points are checked and how they translate to and from gfx colour
 * spaces. The first test feeds raw integers to the validity lookups, the second converts partly
 * unknown descriptions to gfx, and the third goes back the other way. The tests share no state.
 */
#include "media/base/video_color_space.h"

#include <gtest/gtest.h>

namespace media {
namespace {

using GfxP = gfx::ColorSpace::PrimaryID;
using GfxT = gfx::ColorSpace::TransferID;
using GfxM = gfx::ColorSpace::MatrixID;
using RangeID = gfx::ColorSpace::RangeID;

TEST(VideoColorSpaceTest, CodePointValidity) {
  // 3, 13 and 21 fall in gaps of the enum, 23 lies past its end, and -1 shows that the check is
  // made on the int, before narrowing to uint8_t.
  for (int p : {3, 13, 21, 23, -1})
    EXPECT_EQ(VideoColorSpace::GetPrimaryID(p), VideoColorSpace::PrimaryID::INVALID) << p;
  EXPECT_EQ(VideoColorSpace::GetPrimaryID(22), VideoColorSpace::PrimaryID::EBU_3213_E);
  EXPECT_EQ(VideoColorSpace::GetTransferID(3), VideoColorSpace::TransferID::INVALID);
  EXPECT_EQ(VideoColorSpace::GetTransferID(19), VideoColorSpace::TransferID::INVALID);
  // Matrix differs from the other two: 0 is a real value (RGB), so its invalid value is 255.
  EXPECT_EQ(VideoColorSpace::GetMatrixID(3), VideoColorSpace::MatrixID::INVALID);
  EXPECT_EQ(VideoColorSpace::GetMatrixID(12), VideoColorSpace::MatrixID::INVALID);
  EXPECT_EQ(VideoColorSpace::GetMatrixID(0), VideoColorSpace::MatrixID::RGB);

  EXPECT_FALSE(VideoColorSpace().IsSpecified());
  EXPECT_FALSE(VideoColorSpace(2, 2, 2, RangeID::INVALID).IsSpecified());
  // Primaries and transfer are both invalid here; matrix 0 alone makes the result specified.
  EXPECT_TRUE(VideoColorSpace(0, 0, 0, RangeID::INVALID).IsSpecified());
  EXPECT_EQ(VideoColorSpace::REC709().ToString(), "{primary=1, transfer=1, matrix=1, range=1}");
}

TEST(VideoColorSpaceTest, ToGfxGuessesUnknownParts) {
  // In the first row only primaries 6 is known, and transfer and matrix are both guessed from it
  // as SMPTE170M. With nothing known, the guess is BT709. The range is never guessed: INVALID
  // stays INVALID.
  struct {
    VideoColorSpace in;
    GfxP p;
    GfxT t;
    GfxM m;
    RangeID r;
  } cases[] = {
      {{6, 0, 255, RangeID::LIMITED},
       GfxP::SMPTE170M,
       GfxT::SMPTE170M,
       GfxM::SMPTE170M,
       RangeID::LIMITED},
      {{0, 0, 255, RangeID::INVALID}, GfxP::BT709, GfxT::BT709, GfxM::BT709, RangeID::INVALID},
      {{22, 1, 1, RangeID::LIMITED}, GfxP::BT709, GfxT::BT709, GfxM::BT709, RangeID::LIMITED},
      {{7, 16, 9, RangeID::FULL}, GfxP::SMPTE240M, GfxT::PQ, GfxM::BT2020_NCL, RangeID::FULL},
      {{4, 4, 255, RangeID::LIMITED},
       GfxP::BT470M,
       GfxT::GAMMA22,
       GfxM::SMPTE170M,
       RangeID::LIMITED},
      {{9, 18, 9, RangeID::LIMITED}, GfxP::BT2020, GfxT::HLG, GfxM::BT2020_NCL, RangeID::LIMITED},
      {{2, 2, 0, RangeID::FULL}, GfxP::BT709, GfxT::BT709, GfxM::GBR, RangeID::FULL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    const gfx::ColorSpace out = c.in.ToGfxColorSpace();
    EXPECT_EQ(out.GetPrimaryID(), c.p);
    EXPECT_EQ(out.GetTransferID(), c.t);
    EXPECT_EQ(out.GetMatrixID(), c.m);
    EXPECT_EQ(out.GetRangeID(), c.r);
  }
}

TEST(VideoColorSpaceTest, FromGfxRoundTripsKnownParts) {
  const VideoColorSpace cs(9, 18, 9, RangeID::LIMITED);
  EXPECT_EQ(VideoColorSpace::FromGfxColorSpace(cs.ToGfxColorSpace()), cs);
  // Matrix 0 converts to GBR, but GBR does not convert back to 0; only gfx RGB does.
  const gfx::ColorSpace identity(GfxP::BT709, GfxT::SRGB, GfxM::GBR, RangeID::FULL);
  EXPECT_EQ(VideoColorSpace::FromGfxColorSpace(identity).matrix,
            VideoColorSpace::MatrixID::INVALID);
  const gfx::ColorSpace rgb(GfxP::P3, GfxT::GAMMA24, GfxM::RGB, RangeID::FULL);
  const VideoColorSpace from_rgb = VideoColorSpace::FromGfxColorSpace(rgb);
  EXPECT_EQ(from_rgb.matrix, VideoColorSpace::MatrixID::RGB);
  EXPECT_EQ(from_rgb.primaries, VideoColorSpace::PrimaryID::SMPTEST432_1);
  // TransferID has no gamma 2.4 entry, so this part is lost while the other two survive.
  EXPECT_EQ(from_rgb.transfer, VideoColorSpace::TransferID::INVALID);
}

}  // namespace
}  // namespace media
