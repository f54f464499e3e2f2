/*
 * Checks packed 8-bit colours, float colours, half-float conversion and rectangle arithmetic
 * against values worked out by hand. The colour tests go out and back, packing then unpacking or
 * premultiplying then unpremultiplying, so an error in one direction shows up against the other.
 * The half-float test adds a sweep over the finite 16-bit patterns to a table of rounding and
 * range edges. The rectangle test looks at overflow, touching edges and rounding direction.
 */
#include "kelvar/core/kv_color.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "kelvar/core/kv_rect.h"

namespace {

TEST(KvColorTest, PackingAndChannels) {
  KvColor c = KvColorSetARGB(0x12, 0x34, 0x56, 0x78);
  EXPECT_EQ(c, 0x12345678u);
  EXPECT_EQ(KvColorGetA(c), 0x12u);
  EXPECT_EQ(KvColorGetR(c), 0x34u);
  EXPECT_EQ(KvColorGetG(c), 0x56u);
  EXPECT_EQ(KvColorGetB(c), 0x78u);
  EXPECT_EQ(KvColorSetA(c, 0xFF), 0xFF345678u);
  EXPECT_EQ(KvColorSetRGB(1, 2, 3), 0xFF010203u);
  // 255 * 128 / 255 is 128 and 128 * 128 / 255 is 64.25, stored as 64. Going back, 64 * 255 / 128
  // is 127.5, which has to round up to recover 128.
  EXPECT_EQ(KvPreMultiplyColor(KvColorSetARGB(128, 255, 128, 0)), KvColorSetARGB(128, 128, 64, 0));
  EXPECT_EQ(KvUnPreMultiplyColor(KvColorSetARGB(128, 128, 64, 0)), KvColorSetARGB(128, 255, 128, 0));
}

TEST(KvColorTest, FloatColours) {
  KvColor4f c = KvColor4f::FromColor(KvColorSetARGB(255, 255, 0, 51));
  EXPECT_FLOAT_EQ(c.fR, 1.0f);
  EXPECT_FLOAT_EQ(c.fB, 0.2f);
  EXPECT_EQ(c.toKvColor(), KvColorSetARGB(255, 255, 0, 51));
  // Out-of-range channels clamp to 0 or 255, NaN becomes 0, and alpha 0.5 * 255 = 127.5 rounds up
  // to 128.
  EXPECT_EQ((KvColor4f{2.0f, -1.0f, NAN, 0.5f}).toKvColor(), KvColorSetARGB(128, 255, 0, 0));
  EXPECT_FALSE((KvColor4f{2.0f, 0, 0, 1}).fitsInBytes());
  KvPMColor4f pm = KvColor4f{1.0f, 0.5f, 0.0f, 0.5f}.premul();
  EXPECT_EQ(pm, (KvPMColor4f{0.5f, 0.25f, 0.0f, 0.5f}));
  EXPECT_EQ(pm.unpremul(), (KvColor4f{1.0f, 0.5f, 0.0f, 0.5f}));
  EXPECT_EQ((KvPMColor4f{0.3f, 0.2f, 0.1f, 0.0f}).unpremul(), KvColors::kTransparent);
  EXPECT_EQ(KvColors::kRed.toBytes_RGBA(), 0xFF0000FFu);
}

TEST(KvColorTest, HalfFloatConversions) {
  struct Case {
    float value;
    uint16_t half;
  } cases[] = {
      {0.0f, 0x0000},      {-0.0f, 0x8000},     {1.0f, 0x3C00},
      {0.5f, 0x3800},      {-2.0f, 0xC000},     {65504.0f, 0x7BFF},
      {0.2f, 0x3266},      {5.9604645e-8f, 0x0001},  // smallest subnormal
      {6.1035156e-5f, 0x0400},  // smallest normal
      {std::numeric_limits<float>::infinity(), 0x7C00},
      {1e6f, 0x7C00},  // overflow saturates to infinity
      {1e-9f, 0x0000},  // underflow
      {1.00048828125f, 0x3C00},  // exactly half-way: rounds to even
      {1.00146484375f, 0x3C02},  // half-way above odd: rounds up to even
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Comparing bit patterns rather than floats keeps -0.0 distinct from 0.0.
    EXPECT_EQ(KvFloatToHalf(c.value), c.half);
  }
  EXPECT_TRUE(std::isnan(KvHalfToFloat(KvFloatToHalf(NAN))));
  // Every finite half survives the round trip.
  for (uint32_t h = 0; h < 0x10000; ++h) {
    // An all-ones exponent means infinity or NaN, so those patterns are left out of the exact
    // comparison.
    if ((h & 0x7C00) == 0x7C00) continue;
    ASSERT_EQ(KvFloatToHalf(KvHalfToFloat(static_cast<uint16_t>(h))), h) << h;
  }
}

TEST(KvRectTest, IntegerRectsSaturateAndIntersect) {
  // The right edge would be max + 9, so it is pinned to max instead of wrapping negative.
  KvIRect r = KvIRect::MakeXYWH(std::numeric_limits<int32_t>::max() - 1, 0, 10, 10);
  EXPECT_EQ(r.fRight, std::numeric_limits<int32_t>::max());
  KvIRect wide = KvIRect::MakeLTRB(std::numeric_limits<int32_t>::min(), 0,
                                   std::numeric_limits<int32_t>::max(), 1);
  EXPECT_EQ(wide.width64(), int64_t{0xFFFFFFFF});
  EXPECT_FALSE(wide.isEmpty());
  KvIRect a = KvIRect::MakeLTRB(0, 0, 10, 10);
  EXPECT_TRUE(a.intersect(KvIRect::MakeLTRB(5, -5, 20, 5)));
  EXPECT_EQ(a, KvIRect::MakeLTRB(5, 0, 10, 5));
  // The right edge of a is 10 and the other rectangle starts at 10, so nothing overlaps. A failed
  // intersect must leave a unchanged, which the next check confirms.
  EXPECT_FALSE(a.intersect(KvIRect::MakeLTRB(10, 0, 20, 5)));  // touching edges
  EXPECT_EQ(a, KvIRect::MakeLTRB(5, 0, 10, 5));
  EXPECT_EQ(KvRect::MakeLTRB(0.4f, 0.6f, 1.5f, 2.2f).roundOut(), KvIRect::MakeLTRB(0, 0, 2, 3));
  EXPECT_EQ(KvRect::MakeLTRB(0.4f, 0.6f, 1.5f, 2.2f).round(), KvIRect::MakeLTRB(0, 1, 2, 2));
  EXPECT_EQ(KvRect::MakeLTRB(-1e20f, 0, NAN, 1).roundOut(),
            KvIRect::MakeLTRB(std::numeric_limits<int32_t>::min(), 0, 0, 1));
}

}  // namespace
