/*
 * Checks the layout arithmetic of every buffer format, the failure paths for overflow, unknown
 * formats and missing planes, and the enum names. The layout test compares sizes with
 * hand-computed values and then rebuilds each buffer size from its plane offsets and sizes, so the
 * public functions are checked against each other too. The expected values around INT_MAX assume a
 * 64-bit size_t.
 */
#include "gfx/buffer_format_util.h"

#include <stdint.h>

#include <limits>

#include <gtest/gtest.h>

namespace gfx {
namespace {

constexpr size_t kSizeMax = std::numeric_limits<size_t>::max();
constexpr int kIntMax = std::numeric_limits<int>::max();

TEST(BufferFormatUtilTest, LayoutOfEachFormat) {
  struct Case {
    BufferFormat format;
    size_t planes;
    size_t size_3x3;  // rows padded to 4 bytes, chroma rounded up
  } cases[] = {
      {BufferFormat::R_8, 1, 12},          {BufferFormat::R_16, 1, 24},
      {BufferFormat::RG_88, 1, 24},        {BufferFormat::RG_1616, 1, 36},
      {BufferFormat::BGR_565, 1, 24},      {BufferFormat::RGBA_4444, 1, 24},
      {BufferFormat::RGBX_8888, 1, 36},    {BufferFormat::RGBA_8888, 1, 36},
      {BufferFormat::BGRX_8888, 1, 36},    {BufferFormat::BGRA_1010102, 1, 36},
      {BufferFormat::RGBA_1010102, 1, 36}, {BufferFormat::BGRA_8888, 1, 36},
      {BufferFormat::RGBA_F16, 1, 72},
      // Y 4x3, then two 2x2 chroma samples per plane padded to 4: 12 + 8 + 8.
      {BufferFormat::YVU_420, 3, 28},
      // Y 12 + UV (2 samples x 2 bytes = 4) x 2 rows.
      {BufferFormat::YUV_420_BIPLANAR, 2, 20},
      {BufferFormat::YUVA_420_TRIPLANAR, 3, 32},
      // Y 3x2 bytes padded to 8, x3 rows = 24; UV 2x4 = 8, x2 rows = 16.
      {BufferFormat::P010, 2, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BufferFormatToString(c.format));
    EXPECT_EQ(NumberOfPlanesForLinearBufferFormat(c.format), c.planes);
    EXPECT_EQ(BufferFormatIsMultiplanar(c.format), c.planes > 1);
    size_t size = 0;
    // 3x3 is odd, so chroma has to round up, and 3 is not a multiple of 4, so narrow rows need
    // padding.
    ASSERT_TRUE(BufferSizeForBufferFormatChecked(Size(3, 3), c.format, &size));
    EXPECT_EQ(size, c.size_3x3);
    // Planes follow each other.
    size_t end = 0;
    for (size_t p = 0; p < c.planes; ++p) {
      EXPECT_EQ(BufferOffsetForBufferFormat(Size(3, 3), c.format, p), end);
      end += PlaneSizeForBufferFormat(Size(3, 3), c.format, p);
    }
    EXPECT_EQ(end, size);
    // An index equal to the plane count is one too many for a plane size, though the checked
    // offset function accepts it.
    EXPECT_FALSE(PlaneSizeForBufferFormatChecked(Size(3, 3), c.format, c.planes, &size));
  }
  // 3 UV samples of 2 bytes make 6, padded to 8.
  EXPECT_EQ(RowSizeForBufferFormat(5, BufferFormat::YUV_420_BIPLANAR, 1), 8u);
  EXPECT_EQ(SubsamplingFactorForBufferFormat(BufferFormat::YVU_420, 2), 2u);
  // An empty buffer is a valid size of 0, not a failure.
  EXPECT_EQ(BufferSizeForBufferFormat(Size(0, 0), BufferFormat::RGBA_8888), 0u);
}

TEST(BufferFormatUtilTest, OverflowFailsInsteadOfWrapping) {
  // An arbitrary marker, to show that failing calls leave the output alone.
  size_t out = 12345;
  // The row itself, its rounding up and its padding may each overflow.
  EXPECT_FALSE(RowSizeForBufferFormatChecked(kSizeMax, BufferFormat::R_8, 0, &out));
  // The smallest width whose padding overflows: adding 3 goes one past the maximum.
  EXPECT_FALSE(RowSizeForBufferFormatChecked(kSizeMax - 2, BufferFormat::R_8, 0, &out));
  // Here the multiplication overflows: a quarter of the size_t range times 4 bytes is exactly one
  // more than the maximum.
  EXPECT_FALSE(RowSizeForBufferFormatChecked(kSizeMax / 4 + 1, BufferFormat::RGBA_8888, 0, &out));
  // Adding 1 to round up the halved width overflows before the division can shrink it.
  EXPECT_FALSE(RowSizeForBufferFormatChecked(kSizeMax, BufferFormat::YVU_420, 1, &out));
  EXPECT_EQ(out, 12345u);  // untouched
  ASSERT_TRUE(RowSizeForBufferFormatChecked(kSizeMax / 8, BufferFormat::R_8, 0, &out));
  EXPECT_EQ(out % 4, 0u);
  // INT_MAX squared times 8 bytes does not fit in 64 bits; times 1 does.
  EXPECT_FALSE(BufferSizeForBufferFormatChecked(Size(kIntMax, kIntMax), BufferFormat::RGBA_F16, &out));
  // The smallest height that overflows at this width. The row is 2^34 - 8 bytes and the height
  // 2^30 + 1, which together come to 2^64 + 2^33 - 8.
  EXPECT_FALSE(BufferSizeForBufferFormatChecked(Size(kIntMax, kIntMax / 2 + 2), BufferFormat::RGBA_F16, &out));
  ASSERT_TRUE(BufferSizeForBufferFormatChecked(Size(kIntMax, kIntMax), BufferFormat::R_8, &out));
  // The row of INT_MAX bytes is padded by one byte, hence the + 1 on one factor only.
  EXPECT_EQ(out, (size_t{kIntMax} + 1) * size_t{kIntMax});
  // Unknown formats and planes fail.
  EXPECT_FALSE(BufferSizeForBufferFormatChecked(Size(1, 1), static_cast<BufferFormat>(17), &out));
  EXPECT_FALSE(RowSizeForBufferFormatChecked(1, BufferFormat::RGBA_8888, 1, &out));
  EXPECT_EQ(NumberOfPlanesForLinearBufferFormat(static_cast<BufferFormat>(200)), 0u);
}

TEST(BufferFormatUtilDeathTest, UncheckedFormsStopOnOverflow) {
  EXPECT_DEATH(BufferSizeForBufferFormat(Size(kIntMax, kIntMax), BufferFormat::RGBA_F16), "");
  // Stops for a missing plane rather than an overflow, as R_8 has only plane 0.
  EXPECT_DEATH(RowSizeForBufferFormat(1, BufferFormat::R_8, 3), "");
}

TEST(BufferFormatUtilTest, Names) {
  EXPECT_EQ(BufferFormatToString(BufferFormat::YUVA_420_TRIPLANAR), "YUVA_420_TRIPLANAR");
  EXPECT_EQ(BufferFormatToString(static_cast<BufferFormat>(17)), "Unknown BufferFormat value: 17");
  EXPECT_EQ(BufferUsageToString(BufferUsage::SCANOUT_FRONT_RENDERING), "SCANOUT_FRONT_RENDERING");
  // Pins the numbers of the last two usages, which the wire form has the other way round.
  EXPECT_EQ(static_cast<int>(BufferUsage::SCANOUT_FRONT_RENDERING), 9);
  EXPECT_EQ(static_cast<int>(BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE), 10);
  EXPECT_EQ(BufferUsageToString(static_cast<BufferUsage>(11)), "Unknown BufferUsage value: 11");
  EXPECT_EQ(BufferPlaneToString(BufferPlane::UV), "UV");
  EXPECT_EQ(BufferPlaneToString(static_cast<BufferPlane>(6)), "Unknown BufferPlane value: 6");
}

}  // namespace
}  // namespace gfx
