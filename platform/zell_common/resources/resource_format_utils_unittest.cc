/*
 * Checks the format conversions against a table with one row per resource format. The first test
 * walks the table, compares each conversion with its row and maps formats to buffer formats and
 * back. The second runs that mapping from the buffer side, so together they show that the two
 * enumerations pair up one to one wherever a buffer format exists. The last two cover the RGBX
 * flag and values outside the enumeration.
 */
#include "zell_common/resources/resource_format_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace zell {
namespace {

constexpr unsigned int kGL_RGB8 = 0x8051;
constexpr unsigned int kGL_RGBX8_ANGLE = 0x96BA;

// Expected results for one format. The colour type applies with GPU compositing only; without it
// the test expects kN32_KvColorType for every row.
struct FormatCase {
  ResourceFormat format;
  const char* name;
  int bits_per_pixel;
  KvColorType gpu_color_type;
  bool has_buffer_format;
};

// One row per format, so a format added to the enumeration without a row
// fails the coverage check below.
constexpr FormatCase kFormats[] = {
    {RGBA_8888, "RGBA_8888", 32, kRGBA_8888_KvColorType, true},
    {RGBA_4444, "RGBA_4444", 16, kARGB_4444_KvColorType, true},
    {BGRA_8888, "BGRA_8888", 32, kBGRA_8888_KvColorType, true},
    {ALPHA_8, "ALPHA_8", 8, kAlpha_8_KvColorType, false},
    {LUMINANCE_8, "LUMINANCE_8", 8, kGray_8_KvColorType, false},
    {RGB_565, "RGB_565", 16, kRGB_565_KvColorType, false},
    {BGR_565, "BGR_565", 16, kRGB_565_KvColorType, true},
    {ETC1, "ETC1", 4, kRGB_888x_KvColorType, false},
    {RED_8, "RED_8", 8, kAlpha_8_KvColorType, true},
    {RG_88, "RG_88", 16, kR8G8_unorm_KvColorType, true},
    {LUMINANCE_F16, "LUMINANCE_F16", 16, kA16_float_KvColorType, false},
    {RGBA_F16, "RGBA_F16", 64, kRGBA_F16_KvColorType, true},
    {R16_EXT, "R16_EXT", 16, kA16_unorm_KvColorType, true},
    {RG16_EXT, "RG16_EXT", 32, kR16G16_unorm_KvColorType, true},
    {RGBX_8888, "RGBX_8888", 32, kRGB_888x_KvColorType, true},
    {BGRX_8888, "BGRX_8888", 32, kRGB_888x_KvColorType, true},
    {RGBA_1010102, "RGBA_1010102", 32, kRGBA_1010102_KvColorType, true},
    {BGRA_1010102, "BGRA_1010102", 32, kBGRA_1010102_KvColorType, true},
    {YVU_420, "YVU_420", 12, kUnknown_KvColorType, true},
    {YUV_420_BIPLANAR, "YUV_420_BIPLANAR", 12, kUnknown_KvColorType, true},
    {YUVA_420_TRIPLANAR, "YUVA_420_TRIPLANAR", 20, kUnknown_KvColorType, true},
    {P010, "P010", 24, kUnknown_KvColorType, true},
};

TEST(ResourceFormatUtilsTest, EveryFormat) {
  // Stops the test on a mismatch, because the loop takes a row's index as its enumerator value.
  // The 22 rows require a largest value of 21.
  ASSERT_EQ(std::size(kFormats), static_cast<size_t>(RESOURCE_FORMAT_MAX) + 1);
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    const FormatCase& c = kFormats[i];
    SCOPED_TRACE(c.name);
    // Keeps the rows in enumerator order: two swapped rows would pass the size check but fail
    // here.
    EXPECT_EQ(static_cast<size_t>(c.format), i);
    EXPECT_STREQ(ResourceFormatToString(c.format), c.name);
    EXPECT_EQ(BitsPerPixel(c.format), c.bits_per_pixel);
    EXPECT_EQ(ResourceFormatToClosestKvColorType(true, c.format), c.gpu_color_type);
    // Software compositing only ever draws native 32-bit pixels.
    EXPECT_EQ(ResourceFormatToClosestKvColorType(false, c.format), kN32_KvColorType);

    // Relies on the four YUV formats closing the enumeration, at values 18 to 21.
    const bool yuv = c.format >= YVU_420;
    EXPECT_EQ(TextureStorageFormat(c.format, false) == 0, yuv);

    // R_8 serves as a marker, so a write to the output for a format without a buffer format shows
    // up below.
    gfx::BufferFormat buffer_format = gfx::BufferFormat::R_8;
    EXPECT_EQ(BufferFormatForResourceFormat(c.format, &buffer_format),
              c.has_buffer_format);
    if (c.has_buffer_format) {
      EXPECT_EQ(BufferFormat(c.format), buffer_format);
      // Holds only while no two resource formats share a buffer format. RGB_565 and BGR_565 share
      // a colour type, for example, but only BGR_565 has a buffer format.
      EXPECT_EQ(GetResourceFormat(buffer_format), c.format);
    } else {
      EXPECT_EQ(buffer_format, gfx::BufferFormat::R_8);  // left unchanged
      EXPECT_EQ(BufferFormat(c.format), gfx::BufferFormat::RGBA_8888);
    }
  }
}

TEST(ResourceFormatUtilsTest, EveryBufferFormatHasAResourceFormat) {
  for (int i = 0; i <= static_cast<int>(gfx::BufferFormat::LAST); ++i) {
    const auto buffer_format = static_cast<gfx::BufferFormat>(i);
    // BufferFormat falls back to RGBA_8888, so a buffer format paired with a resource format that
    // no buffer holds fails here, unless it is RGBA_8888 itself.
    EXPECT_EQ(BufferFormat(GetResourceFormat(buffer_format)), buffer_format) << i;
  }
}

TEST(ResourceFormatUtilsTest, RgbxStorageFollowsTheFlag) {
  for (ResourceFormat format : {RGBX_8888, BGRX_8888}) {
    EXPECT_EQ(TextureStorageFormat(format, true), kGL_RGBX8_ANGLE);
    EXPECT_EQ(TextureStorageFormat(format, false), kGL_RGB8);
  }
  // Formats with alpha ignore it.
  EXPECT_EQ(TextureStorageFormat(RGBA_8888, true), TextureStorageFormat(RGBA_8888, false));
}

TEST(ResourceFormatUtilsTest, ValuesOutsideTheEnumeration) {
  // Just below the range, just above it (22) and far beyond it.
  for (int32_t value : {-1, RESOURCE_FORMAT_MAX + 1, 1000}) {
    const auto format = static_cast<ResourceFormat>(value);
    EXPECT_FALSE(IsValidResourceFormat(value));
    EXPECT_EQ(BitsPerPixel(format), -1);
    EXPECT_EQ(ResourceFormatToClosestKvColorType(true, format), kUnknown_KvColorType);
    EXPECT_EQ(TextureStorageFormat(format, false), 0u);
    EXPECT_STREQ(ResourceFormatToString(format), "UNKNOWN");
    EXPECT_EQ(BufferFormat(format), gfx::BufferFormat::RGBA_8888);
  }
}

}  // namespace
}  // namespace zell
