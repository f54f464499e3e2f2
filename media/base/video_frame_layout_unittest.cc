/*
 * Pins down the per-format geometry of frames and the value behaviour of VideoFrameLayout. A table
 * of raw format values drives the static queries of both classes, worked sizes then check
 * rounding, padding and 64-bit totals, and the last test covers the text form and equality. The
 * expected numbers are written out independently of the code under test, so a change to a format's
 * entry has to be made here as well.
 */
#include "media/base/video_frame_layout.h"

#include <sstream>

#include <gtest/gtest.h>

#include "media/base/video_frame.h"

namespace media {
namespace {

// Every value of the enumeration (and a few outside it) against the plane
// table: plane count, even rounding, bytes per element and sample sizes.
struct PlaneRow {
  // Kept as an integer so that rows can hold values outside the enumeration, such as 40 and -1.
  int value;
  size_t planes;
  // Whether width and height are rounded up to even numbers before plane sizes are computed.
  bool even;
  int bpe[4];
  // Sample sizes of planes 1 and 2. They need separate pairs because of row 39, where plane 1 is
  // subsampled 2x2 and plane 2 is at full resolution.
  int s1w, s1h, s2w, s2h;
};

// Rows with zero planes expect zeros throughout. Row 14 is the odd one: it has one plane, yet zero
// bytes per element.
constexpr PlaneRow kPlaneTable[] = {
    {0, 0, false, {0, 0, 0, 0}, 0, 0, 0, 0},  {1, 3, true, {1, 1, 1, 0}, 2, 2, 2, 2},
    {2, 3, true, {1, 1, 1, 0}, 2, 2, 2, 2},   {3, 3, true, {1, 1, 1, 0}, 2, 1, 2, 1},
    {4, 4, true, {1, 1, 1, 1}, 2, 2, 2, 2},   {5, 3, true, {1, 1, 1, 0}, 1, 1, 1, 1},
    {6, 2, true, {1, 2, 0, 0}, 2, 2, 2, 2},   {7, 2, true, {1, 2, 0, 0}, 2, 2, 2, 2},
    {8, 1, true, {2, 0, 0, 0}, 0, 0, 0, 0},   {9, 1, true, {2, 0, 0, 0}, 0, 0, 0, 0},
    {10, 1, false, {4, 0, 0, 0}, 0, 0, 0, 0}, {11, 1, false, {4, 0, 0, 0}, 0, 0, 0, 0},
    {12, 1, false, {3, 0, 0, 0}, 0, 0, 0, 0}, {13, 0, false, {0, 0, 0, 0}, 0, 0, 0, 0},
    {14, 1, true, {0, 0, 0, 0}, 0, 0, 0, 0},  {15, 0, false, {0, 0, 0, 0}, 0, 0, 0, 0},
    {16, 3, true, {2, 2, 2, 0}, 2, 2, 2, 2},  {17, 3, true, {2, 2, 2, 0}, 2, 2, 2, 2},
    {18, 3, true, {2, 2, 2, 0}, 2, 1, 2, 1},  {19, 3, true, {2, 2, 2, 0}, 2, 1, 2, 1},
    {20, 3, true, {2, 2, 2, 0}, 1, 1, 1, 1},  {21, 3, true, {2, 2, 2, 0}, 1, 1, 1, 1},
    {22, 3, true, {2, 2, 2, 0}, 2, 2, 2, 2},  {23, 3, true, {2, 2, 2, 0}, 2, 1, 2, 1},
    {24, 3, true, {2, 2, 2, 0}, 1, 1, 1, 1},  {25, 0, false, {0, 0, 0, 0}, 0, 0, 0, 0},
    {26, 1, false, {2, 0, 0, 0}, 1, 1, 1, 1}, {27, 1, false, {4, 0, 0, 0}, 0, 0, 0, 0},
    {28, 1, false, {4, 0, 0, 0}, 0, 0, 0, 0}, {29, 2, true, {2, 4, 0, 0}, 2, 2, 2, 2},
    {30, 1, false, {4, 0, 0, 0}, 0, 0, 0, 0}, {31, 1, false, {4, 0, 0, 0}, 0, 0, 0, 0},
    {32, 1, false, {4, 0, 0, 0}, 0, 0, 0, 0}, {33, 1, false, {8, 0, 0, 0}, 0, 0, 0, 0},
    {34, 4, true, {1, 1, 1, 1}, 2, 1, 2, 1},  {35, 4, true, {1, 1, 1, 1}, 1, 1, 1, 1},
    {36, 4, true, {2, 2, 2, 2}, 2, 2, 2, 2},  {37, 4, true, {2, 2, 2, 2}, 2, 1, 2, 1},
    {38, 4, true, {2, 2, 2, 2}, 1, 1, 1, 1},  {39, 3, true, {1, 2, 1, 0}, 2, 2, 1, 1},
    {40, 0, false, {0, 0, 0, 0}, 0, 0, 0, 0}, {-1, 0, false, {0, 0, 0, 0}, 0, 0, 0, 0},
};

TEST(VideoFrameLayoutTest, EveryPixelFormatMatchesThePlaneTable) {
  for (const PlaneRow& row : kPlaneTable) {
    SCOPED_TRACE(row.value);
    const auto format = static_cast<VideoPixelFormat>(row.value);
    EXPECT_EQ(VideoFrameLayout::NumPlanes(format), row.planes);
    EXPECT_EQ(VideoFrame::NumPlanes(format), row.planes);
    // Runs over four planes whatever the format has, so absent planes are checked to report 0
    // bytes.
    for (size_t p = 0; p < 4; ++p)
      EXPECT_EQ(VideoFrame::BytesPerElement(format, p), row.bpe[p]) << "plane " << p;
    // Planes 0 and 3 must report 1x1 for every row, even those without planes, while index 4 is
    // out of range and gives an empty size.
    EXPECT_EQ(VideoFrame::SampleSize(format, 0), gfx::Size(1, 1));
    EXPECT_EQ(VideoFrame::SampleSize(format, 1), gfx::Size(row.s1w, row.s1h));
    EXPECT_EQ(VideoFrame::SampleSize(format, 2), gfx::Size(row.s2w, row.s2h));
    EXPECT_EQ(VideoFrame::SampleSize(format, 3), gfx::Size(1, 1));
    EXPECT_EQ(VideoFrame::SampleSize(format, 4), gfx::Size());
    // Even rounding shows in the plane size of a 5x5 frame.
    if (row.planes > 0) {
      // Width is in bytes. Row 1 gives 6 * 1 by 6, row 10 gives 5 * 4 = 20 by 5, and row 14 gives
      // a width of 0 with a height of 6.
      const int expected_width = (row.even ? 6 : 5) * row.bpe[0];
      EXPECT_EQ(VideoFrame::PlaneSize(format, 0, gfx::Size(5, 5)),
                gfx::Size(expected_width, row.even ? 6 : 5));
    }
  }
}

TEST(VideoFrameLayoutTest, GeometryExamples) {
  EXPECT_EQ(VideoFrame::Columns(1, PIXEL_FORMAT_I420, 5), 3u);
  EXPECT_EQ(VideoFrame::Rows(1, PIXEL_FORMAT_I422, 5), 5u);
  EXPECT_EQ(VideoFrame::PlaneSize(PIXEL_FORMAT_I420, 1, gfx::Size(5, 5)), gfx::Size(3, 3));
  EXPECT_EQ(VideoFrame::PlaneSize(PIXEL_FORMAT_ARGB, 0, gfx::Size(5, 5)), gfx::Size(20, 5));
  // 5x5 is rounded to 6x6, so luma takes 36 bytes and the two 3x3 chroma planes 18, together 54.
  // NV12 interleaves the same samples and needs the same total.
  EXPECT_EQ(VideoFrame::AllocationSize(PIXEL_FORMAT_I420, gfx::Size(5, 5)), 54u);
  EXPECT_EQ(VideoFrame::AllocationSize(PIXEL_FORMAT_NV12, gfx::Size(5, 5)), 54u);
  EXPECT_EQ(VideoFrame::AllocationSize(PIXEL_FORMAT_ARGB, gfx::Size(5, 5)), 100u);
  EXPECT_EQ(VideoFrame::AllocationSize(PIXEL_FORMAT_I420, gfx::Size(640, 480)), 460800u);
  EXPECT_EQ(VideoFrame::DetermineAlignedSize(PIXEL_FORMAT_I420, gfx::Size(5, 5)), gfx::Size(6, 6));
  // Alignment follows the chroma sample size on each axis: I422 halves only the width, so 5 rows
  // stay 5.
  EXPECT_EQ(VideoFrame::DetermineAlignedSize(PIXEL_FORMAT_I422, gfx::Size(5, 5)), gfx::Size(6, 5));
  EXPECT_EQ(VideoFrame::DetermineAlignedSize(PIXEL_FORMAT_ARGB, gfx::Size(5, 5)), gfx::Size(5, 5));
  EXPECT_EQ(VideoFrame::DetermineAlignedSize(PIXEL_FORMAT_UNKNOWN, gfx::Size(5, 5)), gfx::Size());
  EXPECT_EQ(VideoFrame::ComputeStrides(PIXEL_FORMAT_ARGB, gfx::Size(5, 5)),
            std::vector<int32_t>({20}));
  // I420 strides are padded, 100 to 128 and 50 to 64, whereas the ARGB stride above stays at 5 * 4
  // = 20.
  EXPECT_EQ(VideoFrame::ComputeStrides(PIXEL_FORMAT_I420, gfx::Size(100, 10)),
            std::vector<int32_t>({128, 64, 64}));
  EXPECT_EQ(VideoFrame::ComputeStrides(PIXEL_FORMAT_I420, gfx::Size(640, 480)),
            std::vector<int32_t>({640, 320, 320}));
  EXPECT_TRUE(VideoFrame::ComputeStrides(PIXEL_FORMAT_UNKNOWN, gfx::Size(4, 4)).empty());
}

TEST(VideoFrameLayoutTest, AllocationSizeIsComputedIn64BitsAtTheLimits) {
  // 32767 x 32767 RGBAF16 is 8.6 GB: no 32-bit wrap.
  EXPECT_EQ(VideoFrame::AllocationSize(PIXEL_FORMAT_RGBAF16, gfx::Size(32767, 32767)),
            uint64_t{32767} * 32767 * 8);
  // Rounding to 32768 makes the total exactly 2^33 bytes, which would wrap to 0 in 32 bits. The
  // leading uint64_t keeps the expected product itself from overflowing int.
  EXPECT_EQ(VideoFrame::AllocationSize(PIXEL_FORMAT_YUV444AP10, gfx::Size(32767, 32767)),
            uint64_t{32768} * 32768 * 2 * 4);
}

TEST(VideoFrameLayoutTest, TextFormAndEquality) {
  auto layout =
      VideoFrameLayout::CreateWithStrides(PIXEL_FORMAT_I420, gfx::Size(640, 480), {640, 320, 320});
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->planes().size(), 3u);
  EXPECT_FALSE(layout->is_multi_planar());
  std::ostringstream text;
  text << *layout;
  // Alignment and modifier were not passed, so the text shows the defaults; 56 set bits print as
  // 14 hexadecimal digits.
  EXPECT_EQ(
      text.str(),
      "VideoFrameLayout(format: PIXEL_FORMAT_I420, coded_size: " + gfx::Size(640, 480).ToString() +
          ", planes (stride, offset, size): [(640, 0, 0), (320, 0, 0), (320, 0, 0)], "
          "is_multi_planar: 0, buffer_addr_align: 32, modifier: 0xffffffffffffff)");

  // A new stream keeps this output apart from the first text, so the search sees the layout
  // without planes alone.
  std::ostringstream empty;
  empty << *VideoFrameLayout::CreateWithPlanes(PIXEL_FORMAT_UNKNOWN, gfx::Size(), {});
  EXPECT_NE(empty.str().find("[]"), std::string::npos);

  // The alignment of 32 equals the default, so the modifier alone makes this layout unequal.
  auto other = VideoFrameLayout::CreateWithStrides(PIXEL_FORMAT_I420, gfx::Size(640, 480),
                                                   {640, 320, 320}, 32, 7);
  EXPECT_NE(*layout, *other);
  // Two layouts built separately compare equal because the plane lists are compared by content.
  EXPECT_EQ(*layout, *VideoFrameLayout::CreateWithStrides(PIXEL_FORMAT_I420, gfx::Size(640, 480),
                                                          {640, 320, 320}));
}

}  // namespace
}  // namespace media
