// The colour attributes read from media types that Media Foundation makes.

#include "media/base/media_type_color_space_win.h"

#include <mfapi.h>
#include <mfobjects.h>

#include <gtest/gtest.h>

namespace media {
namespace {

// A media type of the system's Media Foundation, released at the end.
class MediaType {
 public:
  // ASSERT macros return from the function and cannot be used in a constructor, so a failure is
  // only noted here and the tests assert get() before they use it.
  MediaType() { EXPECT_TRUE(SUCCEEDED(MFCreateMediaType(&type_))) << "no media type"; }
  ~MediaType() {
    // Null if creation failed; otherwise the one reference taken by MFCreateMediaType is given
    // back.
    if (type_)
      type_->Release();
  }
  // Borrowed: no reference is added, so the pointer is good only while this object lives.
  IMFMediaType* get() const { return type_; }

 private:
  IMFMediaType* type_ = nullptr;
};

using Field = std::optional<uint32_t> MediaTypeColorAttributes::*;

// Sets one attribute at a time and expects that field alone, then reads a type that holds all
// four. Pointers to members let one loop compare every field.
TEST(MediaTypeColorSpaceWinTest, ReadsEachOfTheFourAttributes) {
  struct Case {
    const char* name;
    const GUID& key;
    // The four values differ, so a key read into the wrong field would show up.
    UINT32 value;
    Field field;
  } cases[] = {
      {"primaries", MF_MT_VIDEO_PRIMARIES, 9, &MediaTypeColorAttributes::primaries},
      {"transfer", MF_MT_TRANSFER_FUNCTION, 15, &MediaTypeColorAttributes::transfer},
      {"matrix", MF_MT_YUV_MATRIX, 4, &MediaTypeColorAttributes::matrix},
      {"nominal range", MF_MT_VIDEO_NOMINAL_RANGE, 2, &MediaTypeColorAttributes::nominal_range},
  };
  const Field fields[] = {&MediaTypeColorAttributes::primaries, &MediaTypeColorAttributes::transfer,
                          &MediaTypeColorAttributes::matrix,
                          &MediaTypeColorAttributes::nominal_range};
  // Lives across the iterations and gathers every attribute, while `one` is new each time and
  // holds a single one.
  MediaType all;
  ASSERT_TRUE(all.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MediaType one;
    ASSERT_TRUE(one.get());
    ASSERT_TRUE(SUCCEEDED(one.get()->SetUINT32(c.key, c.value)));
    ASSERT_TRUE(SUCCEEDED(all.get()->SetUINT32(c.key, c.value)));
    const MediaTypeColorAttributes read = GetMediaTypeColorAttributes(one.get());
    // Only the attribute set is there.
    for (Field field : fields)
      EXPECT_EQ(read.*field, field == c.field ? std::optional<uint32_t>(c.value) : std::nullopt);
  }
  const MediaTypeColorAttributes read = GetMediaTypeColorAttributes(all.get());
  EXPECT_EQ(read.primaries, 9u);
  EXPECT_EQ(read.transfer, 15u);
  EXPECT_EQ(read.matrix, 4u);
  EXPECT_EQ(read.nominal_range, 2u);
}

// Attributes that cannot be read as 32-bit values count as absent.
TEST(MediaTypeColorSpaceWinTest, WhatCannotBeReadIsAbsent) {
  MediaType empty;
  ASSERT_TRUE(empty.get());
  const MediaTypeColorAttributes none = GetMediaTypeColorAttributes(empty.get());
  // An optional tests true when it holds a value, even 0, so this checks presence and not the
  // number.
  EXPECT_FALSE(none.primaries || none.transfer || none.matrix || none.nominal_range);
  EXPECT_FALSE(GetMediaTypeColorAttributes(nullptr).primaries);

  MediaType other_kinds;
  ASSERT_TRUE(other_kinds.get());
  // 2 fits in 32 bits, so it is the stored kind and not the size of the number that makes the read
  // fail.
  ASSERT_TRUE(SUCCEEDED(other_kinds.get()->SetUINT64(MF_MT_VIDEO_PRIMARIES, 2)));
  ASSERT_TRUE(SUCCEEDED(other_kinds.get()->SetDouble(MF_MT_YUV_MATRIX, 1.0)));
  // The right kind, set beside two wrong ones: their failures must not disturb this read.
  ASSERT_TRUE(SUCCEEDED(other_kinds.get()->SetUINT32(MF_MT_TRANSFER_FUNCTION, 5)));
  const MediaTypeColorAttributes read = GetMediaTypeColorAttributes(other_kinds.get());
  EXPECT_FALSE(read.primaries);
  EXPECT_FALSE(read.matrix);
  EXPECT_EQ(read.transfer, 5u);
}

// A media type's attributes, read and mapped to the colour space they name.
TEST(MediaTypeColorSpaceWinTest, MediaTypesMapToColorSpaces) {
  using P = gfx::ColorSpace::PrimaryID;
  using T = gfx::ColorSpace::TransferID;
  using M = gfx::ColorSpace::MatrixID;
  using R = gfx::ColorSpace::RangeID;
  MediaType hdr;
  ASSERT_TRUE(hdr.get());
  ASSERT_TRUE(SUCCEEDED(hdr.get()->SetUINT32(MF_MT_VIDEO_PRIMARIES, MFVideoPrimaries_BT2020)));
  ASSERT_TRUE(SUCCEEDED(hdr.get()->SetUINT32(MF_MT_TRANSFER_FUNCTION, MFVideoTransFunc_2084)));
  ASSERT_TRUE(SUCCEEDED(hdr.get()->SetUINT32(MF_MT_YUV_MATRIX, MFVideoTransferMatrix_BT2020_10)));
  ASSERT_TRUE(
      SUCCEEDED(hdr.get()->SetUINT32(MF_MT_VIDEO_NOMINAL_RANGE, MFNominalRange_16_235)));
  // Every part is given, so nothing is guessed: primaries 9, transfer 15 and matrix 4 map to
  // BT2020, SMPTEST2084 (PQ) and BT2020_NCL, and range 2 to LIMITED.
  EXPECT_EQ(GetMediaTypeColorSpace(hdr.get()),
            gfx::ColorSpace(P::BT2020, T::PQ, M::BT2020_NCL, R::LIMITED));

  // Full-range BT.601 primaries only: the transfer and matrix are guessed.
  MediaType sd;
  ASSERT_TRUE(sd.get());
  ASSERT_TRUE(SUCCEEDED(sd.get()->SetUINT32(MF_MT_VIDEO_PRIMARIES, MFVideoPrimaries_SMPTE170M)));
  ASSERT_TRUE(SUCCEEDED(sd.get()->SetUINT32(MF_MT_VIDEO_NOMINAL_RANGE, MFNominalRange_0_255)));
  // The absent transfer and matrix reach the mapping as 0, become INVALID and are filled in to
  // match the SMPTE170M primaries; the range is taken as given.
  EXPECT_EQ(GetMediaTypeColorSpace(sd.get()),
            gfx::ColorSpace(P::SMPTE170M, T::SMPTE170M, M::SMPTE170M, R::FULL));

  // Nothing known: BT.709 with no range, as for a type without attributes.
  MediaType empty;
  ASSERT_TRUE(empty.get());
  // Unlike the other three, the range is not guessed and stays INVALID.
  EXPECT_EQ(GetMediaTypeColorSpace(empty.get()),
            gfx::ColorSpace(P::BT709, T::BT709, M::BT709, R::INVALID));
  // A null type yields the same four absent attributes as an empty one.
  EXPECT_EQ(GetMediaTypeColorSpace(nullptr), GetMediaTypeColorSpace(empty.get()));
}

}  // namespace
}  // namespace media
