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
  MediaType() { EXPECT_TRUE(SUCCEEDED(MFCreateMediaType(&type_))) << "no media type"; }
  ~MediaType() {
    if (type_)
      type_->Release();
  }
  IMFMediaType* get() const { return type_; }

 private:
  IMFMediaType* type_ = nullptr;
};

using Field = std::optional<uint32_t> MediaTypeColorAttributes::*;

TEST(MediaTypeColorSpaceWinTest, ReadsEachOfTheFourAttributes) {
  struct Case {
    const char* name;
    const GUID& key;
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
  EXPECT_FALSE(none.primaries || none.transfer || none.matrix || none.nominal_range);
  EXPECT_FALSE(GetMediaTypeColorAttributes(nullptr).primaries);

  MediaType other_kinds;
  ASSERT_TRUE(other_kinds.get());
  ASSERT_TRUE(SUCCEEDED(other_kinds.get()->SetUINT64(MF_MT_VIDEO_PRIMARIES, 2)));
  ASSERT_TRUE(SUCCEEDED(other_kinds.get()->SetDouble(MF_MT_YUV_MATRIX, 1.0)));
  ASSERT_TRUE(SUCCEEDED(other_kinds.get()->SetUINT32(MF_MT_TRANSFER_FUNCTION, 5)));
  const MediaTypeColorAttributes read = GetMediaTypeColorAttributes(other_kinds.get());
  EXPECT_FALSE(read.primaries);
  EXPECT_FALSE(read.matrix);
  EXPECT_EQ(read.transfer, 5u);
}

}  // namespace
}  // namespace media
