/*
 * Checks the pixel arithmetic and value semantics of KvImageInfo, and the colour type rules it
 * rests on. The first two tests run tables of cases, each traced so that a failure names its row;
 * the others build a few infos and probe them directly. Sizes are tested at the points where a row
 * outgrows int32 and a buffer outgrows size_t, with the marker values 0 and SIZE_MAX expected
 * there. The tests share no mutable state, so their order does not matter.
 */
#include "kelvar/core/kv_image_info.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

TEST(KvColorTypeTest, PixelSizesAndAlphaRules) {
  struct Case {
    KvColorType ct;
    int bytes;
    bool always_opaque;
  } cases[] = {
      {kUnknown_KvColorType, 0, false},      {kAlpha_8_KvColorType, 1, false},
      {kRGB_565_KvColorType, 2, true},       {kARGB_4444_KvColorType, 2, false},
      {kRGBA_8888_KvColorType, 4, false},    {kRGB_888x_KvColorType, 4, true},
      {kBGRA_8888_KvColorType, 4, false},    {kRGBA_1010102_KvColorType, 4, false},
      {kBGRA_1010102_KvColorType, 4, false}, {kRGB_101010x_KvColorType, 4, true},
      {kBGR_101010x_KvColorType, 4, true},   {kGray_8_KvColorType, 1, true},
      {kRGBA_F16Norm_KvColorType, 8, false}, {kRGBA_F16_KvColorType, 8, false},
      {kRGBA_F32_KvColorType, 16, false},    {kR8G8_unorm_KvColorType, 2, true},
      {kA16_float_KvColorType, 2, false},    {kR16G16_float_KvColorType, 4, true},
      {kA16_unorm_KvColorType, 2, false},    {kR16G16_unorm_KvColorType, 4, true},
      {kR16G16B16A16_unorm_KvColorType, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ct);
    EXPECT_EQ(KvColorTypeBytesPerPixel(c.ct), c.bytes);
    // The unknown type has 0 bytes a pixel yet a shift of 0, and 1 << 0 is 1, so its expected
    // value is 1 rather than its size.
    EXPECT_EQ(1 << KvColorTypeShiftPerPixel(c.ct), c.bytes == 0 ? 1 : c.bytes);
    EXPECT_EQ(KvColorTypeIsAlwaysOpaque(c.ct), c.always_opaque);
  }
  // Values travel as numbers; these are fixed.
  EXPECT_EQ(kN32_KvColorType, 6);
  EXPECT_EQ(kRGBA_F16_KvColorType, 13);
  EXPECT_EQ(kR8G8_unorm_KvColorType, 15);
  EXPECT_EQ(kR16G16_unorm_KvColorType, 19);
  // A number outside the enum gives size 0, as the unknown type does.
  EXPECT_EQ(KvColorTypeBytesPerPixel(static_cast<KvColorType>(99)), 0);

  KvAlphaType at;
  // The call can succeed and still replace the alpha type: 565 has no alpha channel, so
  // premultiplied comes back as opaque.
  ASSERT_TRUE(KvColorTypeValidateAlphaType(kRGB_565_KvColorType, kPremul_KvAlphaType, &at));
  EXPECT_EQ(at, kOpaque_KvAlphaType);
  // Alpha-only pixels have no colour to leave unmultiplied, so unpremultiplied becomes
  // premultiplied.
  ASSERT_TRUE(KvColorTypeValidateAlphaType(kAlpha_8_KvColorType, kUnpremul_KvAlphaType, &at));
  EXPECT_EQ(at, kPremul_KvAlphaType);
  ASSERT_TRUE(KvColorTypeValidateAlphaType(kUnknown_KvColorType, kPremul_KvAlphaType, &at));
  EXPECT_EQ(at, kUnknown_KvAlphaType);
  // A colour type with alpha needs a known alpha type, and an out-of-range number fails for either
  // argument.
  EXPECT_FALSE(KvColorTypeValidateAlphaType(kN32_KvColorType, kUnknown_KvAlphaType, &at));
  EXPECT_FALSE(KvColorTypeValidateAlphaType(kN32_KvColorType, static_cast<KvAlphaType>(4), &at));
  EXPECT_FALSE(
      KvColorTypeValidateAlphaType(static_cast<KvColorType>(-1), kPremul_KvAlphaType, &at));
}

TEST(KvImageInfoTest, RowBytesAndByteSizeAtOverflowEdges) {
  struct Case {
    int width;
    int height;
    KvColorType ct;
    size_t row_bytes;  // 0: use minRowBytes()
    uint64_t min_row_bytes64;
    size_t min_row_bytes;
    size_t byte_size;
  } cases[] = {
      {10, 3, kN32_KvColorType, 0, 40, 40, 120},
      {10, 3, kN32_KvColorType, 44, 40, 40, 44 * 2 + 40},  // last row is not padded
      {10, 1, kN32_KvColorType, 1000, 40, 40, 40},
      {0, 5, kN32_KvColorType, 0, 0, 0, 0},
      {5, 0, kN32_KvColorType, 0, 20, 20, 0},
      {-1, 5, kN32_KvColorType, 0, 0, 0, SIZE_MAX},
      {5, -1, kN32_KvColorType, 0, 20, 20, SIZE_MAX},
      // Rows longer than INT32_MAX bytes have no minRowBytes().
      {kMaxInt / 4, 1, kN32_KvColorType, 0, (kMaxInt / 4) * 4ull, (kMaxInt / 4) * 4ull,
       (kMaxInt / 4) * 4ull},
      {kMaxInt / 4 + 1, 1, kN32_KvColorType, 0, (kMaxInt / 4 + 1) * 4ull, 0,
       (kMaxInt / 4 + 1) * 4ull},
      {kMaxInt, 1, kRGBA_F32_KvColorType, 0, kMaxInt * 16ull, 0, kMaxInt * 16ull},
      // (height - 1) * rowBytes overflows size_t.
      {kMaxInt, kMaxInt, kRGBA_F32_KvColorType, kMaxInt * 16ull, kMaxInt * 16ull, 0, SIZE_MAX},
      {1, 3, kAlpha_8_KvColorType, SIZE_MAX / 2, 1, 1, SIZE_MAX},
      // The sum lands exactly on SIZE_MAX, which is the overflow marker.
      {1, 2, kAlpha_8_KvColorType, SIZE_MAX - 1, 1, 1, SIZE_MAX},
      {1, 2, kAlpha_8_KvColorType, SIZE_MAX - 2, 1, 1, SIZE_MAX - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " rb " << c.row_bytes);
    KvImageInfo info = KvImageInfo::Make(c.width, c.height, c.ct, kPremul_KvAlphaType);
    EXPECT_EQ(info.minRowBytes64(), c.min_row_bytes64);
    EXPECT_EQ(info.minRowBytes(), c.min_row_bytes);
    // A row over INT32_MAX bytes gives a stride of 0 here. With height 1 the stride is multiplied
    // by 0 rows, so the byte size is still the full row.
    size_t rb = c.row_bytes ? c.row_bytes : info.minRowBytes();
    EXPECT_EQ(info.computeByteSize(rb), c.byte_size);
    EXPECT_EQ(KvImageInfo::ByteSizeOverflowed(info.computeByteSize(rb)), c.byte_size == SIZE_MAX);
  }
}

TEST(KvImageInfoTest, ValidRowBytes) {
  // Width 10, 4 bytes a pixel: at least 40 and a multiple of 4.
  KvImageInfo info = KvImageInfo::MakeN32Premul(10, 2);
  EXPECT_FALSE(info.validRowBytes(39));
  EXPECT_TRUE(info.validRowBytes(40));
  EXPECT_FALSE(info.validRowBytes(42));
  EXPECT_TRUE(info.validRowBytes(44));
  KvImageInfo a8 = KvImageInfo::MakeA8(10, 2);
  // One byte a pixel makes a stride of 10 or more valid, odd ones included.
  EXPECT_TRUE(a8.validRowBytes(11));
  EXPECT_FALSE(a8.validRowBytes(9));
  KvImageInfo f32 = KvImageInfo::Make(1, 1, kRGBA_F32_KvColorType, kPremul_KvAlphaType);
  // 24 covers the single 16-byte pixel but is not a multiple of 16.
  EXPECT_FALSE(f32.validRowBytes(24));
  EXPECT_TRUE(f32.validRowBytes(32));
}

TEST(KvImageInfoTest, MakersAndEquality) {
  KvImageInfo info = KvImageInfo::MakeN32Premul(3, 4);
  EXPECT_EQ(info.colorType(), kBGRA_8888_KvColorType);
  EXPECT_EQ(info.alphaType(), kPremul_KvAlphaType);
  EXPECT_EQ(info.colorSpace(), nullptr);
  EXPECT_EQ(info.bounds(), KvIRect::MakeWH(3, 4));

  // Starts from another colour type, so equality shows that makeColorType changes that field and
  // keeps the rest.
  KvImageInfo bgra = KvImageInfo::Make(3, 4, kRGBA_8888_KvColorType, kPremul_KvAlphaType)
                         .makeColorType(kBGRA_8888_KvColorType);
  EXPECT_EQ(bgra, info);
  EXPECT_NE(info.makeWH(4, 3), info);
  EXPECT_NE(info.makeAlphaType(kUnpremul_KvAlphaType), info);
  EXPECT_EQ(info.makeWH(5, 6).dimensions(), KvISize::Make(5, 6));
  EXPECT_EQ(info.makeWH(5, 6).colorInfo(), info.colorInfo());

  // Colour spaces compare by value, and null differs from sRGB.
  KvImageInfo srgb = info.makeColorSpace(KvColorSpace::MakeSRGB());
  EXPECT_NE(srgb, info);
  EXPECT_EQ(srgb, info.makeColorSpace(KvColorSpace::MakeRGB(KvNamedTransferFn::kSRGB,
                                                            KvNamedGamut::kSRGB)));
  // sRGB and linear sRGB share a gamut, so the transfer function alone must tell them apart.
  EXPECT_NE(srgb, info.makeColorSpace(KvColorSpace::MakeSRGBLinear()));

  EXPECT_TRUE(KvImageInfo::MakeN32(2, 2, kOpaque_KvAlphaType).isOpaque());
  // Opaque through the colour type alone: Make stores the premultiplied alpha type as given.
  EXPECT_TRUE(
      KvImageInfo::Make(2, 2, kRGB_565_KvColorType, kPremul_KvAlphaType).isOpaque());
  EXPECT_TRUE(KvImageInfo::MakeUnknown().isEmpty());
  // 3 rows of 12 bytes plus 2 pixels of 4 bytes: 36 + 8 = 44.
  EXPECT_EQ(info.computeOffset(2, 3, 12), 3u * 12 + 8);
}

}  // namespace
