/*
 * Checks scalePixels on tiny bitmaps with results that can be worked out by hand: nearest
 * enlargement, linear reduction, a change of colour type, and refusal when either side has no
 * pixels.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_pixmap.h"

namespace {

KvBitmap Checker(int w, int h) {
  KvBitmap b;
  b.allocPixels(KvImageInfo::MakeN32Premul(w, h));
  // Each step adds 60 to red or green, so neighbours differ: pixel (2, 1) is red 120, green 60,
  // blue 10. A width or height above 5 would push a channel past 255.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) *b.getAddr32(x, y) = KvColorSetARGB(255, x * 60, y * 60, 10);
  return b;
}

TEST(KvPixmapScaleTest, NearestAndLinearResampling) {
  KvBitmap src = Checker(3, 2);
  // Nearest 2x: each source pixel becomes a 2x2 block.
  KvBitmap up;
  up.allocPixels(KvImageInfo::MakeN32Premul(6, 4));
  ASSERT_TRUE(src.pixmap().scalePixels(up.pixmap(), KvSamplingOptions()));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(*up.getAddr32(x, y), *src.getAddr32(x / 2, y / 2));

  // Linear halving of a 2x2 block samples its centre: the mean.
  KvBitmap four;
  four.allocPixels(KvImageInfo::MakeN32Premul(2, 2));
  *four.getAddr32(0, 0) = KvColorSetARGB(255, 0, 0, 0);
  *four.getAddr32(1, 0) = KvColorSetARGB(255, 200, 0, 0);
  *four.getAddr32(0, 1) = KvColorSetARGB(255, 0, 100, 0);
  *four.getAddr32(1, 1) = KvColorSetARGB(255, 200, 100, 40);
  KvBitmap one;
  one.allocPixels(KvImageInfo::MakeN32Premul(1, 1));
  ASSERT_TRUE(four.pixmap().scalePixels(
      one.pixmap(), KvSamplingOptions(KvFilterMode::kLinear, KvMipmapMode::kNearest)));
  // Red is (0 + 200 + 0 + 200) / 4 = 100, green 200 / 4 = 50 and blue 40 / 4 = 10; the tolerance
  // of 1 allows for rounding.
  EXPECT_NEAR(KvColorGetR(one.getColor(0, 0)), 100, 1);
  EXPECT_NEAR(KvColorGetG(one.getColor(0, 0)), 50, 1);
  EXPECT_NEAR(KvColorGetB(one.getColor(0, 0)), 10, 1);

  // Into another colour type.
  KvBitmap rgba;
  rgba.allocPixels(KvImageInfo::Make(6, 4, kRGBA_8888_KvColorType, kPremul_KvAlphaType));
  ASSERT_TRUE(src.pixmap().scalePixels(rgba.pixmap(), KvSamplingOptions()));
  // Target (5, 3) halves to source (2, 1), and getColor hides the different byte order.
  EXPECT_EQ(rgba.getColor(5, 3), src.getColor(2, 1));
}

TEST(KvPixmapScaleTest, RefusesMissingPixels) {
  KvBitmap src = Checker(2, 2), empty;
  KvBitmap dst;
  dst.allocPixels(KvImageInfo::MakeN32Premul(4, 4));
  EXPECT_FALSE(empty.pixmap().scalePixels(dst.pixmap(), KvSamplingOptions()));
  EXPECT_FALSE(src.pixmap().scalePixels(empty.pixmap(), KvSamplingOptions()));
  // A valid size with a null address must be refused too.
  EXPECT_FALSE(src.pixmap().scalePixels(KvPixmap(KvImageInfo::MakeN32Premul(4, 4), nullptr, 16),
                                        KvSamplingOptions()));
}

}  // namespace
