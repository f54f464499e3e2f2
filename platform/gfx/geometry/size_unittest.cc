/*
 * Checks the clamping, saturation and rounding of Size and SizeF, largely with tables of edge
 * cases. The clamping tables run through the constructor and the setters, which must agree, and
 * the conversion table compares floor, ceiling and nearest results for the same input.
 * SCOPED_TRACE adds the input to a failure message, since the rows share their EXPECT lines.
 */
#include "gfx/geometry/size.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gfx/geometry/size_conversions.h"
#include "gfx/geometry/size_f.h"

namespace gfx {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(SizeTest, NegativeExtentsBecomeZeroEverywhere) {
  struct Case {
    int w, h, want_w, want_h;
  } cases[] = {
      {0, 0, 0, 0}, {-1, 5, 0, 5}, {5, -1, 5, 0}, {kMin, kMin, 0, 0}, {kMax, kMax, kMax, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(Size(c.w, c.h), Size(c.want_w, c.want_h));
    // Starts from 7x7 so that a setter that leaves its field alone is caught.
    Size s(7, 7);
    s.set_width(c.w);
    s.set_height(c.h);
    EXPECT_EQ(s, Size(c.want_w, c.want_h));
    s.SetSize(c.w, c.h);
    EXPECT_EQ(s, Size(c.want_w, c.want_h));
  }
}

TEST(SizeTest, EnlargeSaturatesAndNeverGoesNegative) {
  Size s(kMax - 1, 10);
  // kMax - 1 + 5 stops at kMax, and 10 - 20 = -10 becomes 0.
  s.Enlarge(5, -20);
  EXPECT_EQ(s, Size(kMax, 0));
  s.Enlarge(kMin, kMin);
  EXPECT_EQ(s, Size(0, 0));
}

TEST(SizeTest, AreaOverflowIsDetected) {
  // 46340 squared is 2147395600, just below the int maximum of 2147483647; 46341 squared is
  // 2147488281 and no longer fits.
  EXPECT_EQ(Size(46340, 46340).GetArea(), 46340 * 46340);
  int area = 0;
  EXPECT_FALSE(Size(46341, 46341).GetCheckedArea().AssignIfValid(&area));
  EXPECT_EQ(Size(kMax, kMax).Area64(), static_cast<uint64_t>(kMax) * kMax);
  EXPECT_DEATH(Size(kMax, 2).GetArea(), "overflows");
}

TEST(SizeTest, EmptyMeansEitherExtentZero) {
  EXPECT_TRUE(Size(0, 5).IsEmpty());
  EXPECT_TRUE(Size(5, 0).IsEmpty());
  EXPECT_FALSE(Size(1, 1).IsEmpty());
  EXPECT_EQ(Size(3, 4).ToString(), "3x4");
}

TEST(SizeFTest, TrivialExtentsBecomeZero) {
  // Written as a literal so that a change to the constant fails the assertion.
  const float kTrivial = 9.5367431640625e-7f;  // 2^-20
  ASSERT_EQ(SizeF::kTrivialExtent, kTrivial);
  struct Case {
    float in, want;
  } cases[] = {
      {1e-7f, 0},
      {kTrivial, 0},
      {std::nextafter(kTrivial, 1.0f), std::nextafter(kTrivial, 1.0f)},
      {1e-6f, 1e-6f},
      {-0.0f, 0},
      {-5, 0},
      {kNaN, 0},
      {kInf, kInf},
      {12.5f, 12.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const SizeF s(c.in, c.in);
    EXPECT_EQ(s.width(), c.want);
    EXPECT_EQ(s.height(), c.want);
    // EXPECT_EQ treats -0.0 and 0 as equal, so the sign bit is checked separately.
    EXPECT_FALSE(std::signbit(s.width()));
    SizeF t;
    t.set_width(c.in);
    t.set_height(c.in);
    EXPECT_EQ(t, s);
  }
}

TEST(SizeFTest, ScaleReappliesTheClamp) {
  SizeF s(1, 1);
  s.Scale(1e-7f);
  EXPECT_TRUE(s.IsZero());
  // 3 * -1 = -3, which the clamp turns into 0.
  EXPECT_EQ(ScaleSize(SizeF(2, 3), 2, -1), SizeF(4, 0));
}

TEST(SizeConversionsTest, RoundingSaturates) {
  struct Case {
    float w;
    Size floored, ceiled, rounded;
  } cases[] = {
      {2.5f, Size(2, 2), Size(3, 3), Size(3, 3)},
      {kNaN, Size(), Size(), Size()},
      {1e20f, Size(kMax, kMax), Size(kMax, kMax), Size(kMax, kMax)},
      {kInf, Size(kMax, kMax), Size(kMax, kMax), Size(kMax, kMax)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    const SizeF s(c.w, c.w);
    EXPECT_EQ(ToFlooredSize(s), c.floored);
    EXPECT_EQ(ToCeiledSize(s), c.ceiled);
    EXPECT_EQ(ToRoundedSize(s), c.rounded);
  }
}

TEST(SizeTest, ScaleToSizesRoundAndSaturate) {
  // 5 * 0.5 = 2.5 and 3 * 0.5 = 1.5, so floor gives 2x1 while ceiling and rounding give 3x2.
  EXPECT_EQ(ScaleToCeiledSize(Size(5, 3), 0.5f), Size(3, 2));
  EXPECT_EQ(ScaleToFlooredSize(Size(5, 3), 0.5f), Size(2, 1));
  EXPECT_EQ(ScaleToRoundedSize(Size(5, 3), 0.5f), Size(3, 2));
  EXPECT_EQ(ScaleToCeiledSize(Size(kMax, 1), 2.0f), Size(kMax, 2));
  EXPECT_EQ(ScaleToCeiledSize(Size(4, 4), -1.0f), Size(0, 0));
}

}  // namespace
}  // namespace gfx
