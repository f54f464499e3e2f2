/*
 * Checks integer points, vectors and insets at the limits of int, and the rounding of float points
 * and vectors to integer ones. Many expected values are built from kMax and kMin, to show a result
 * held at the limit instead of wrapping round.
 */
#include "gfx/geometry/point.h"

#include <limits>

#include <gtest/gtest.h>

#include "gfx/geometry/insets.h"
#include "gfx/geometry/point_conversions.h"
#include "gfx/geometry/vector2d.h"

namespace gfx {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(PointTest, IntegerArithmeticSaturates) {
  Point p(kMax - 1, kMin + 1);
  // Each axis starts one step from its limit, so a move of 10 would overflow without clamping.
  p.Offset(10, -10);
  EXPECT_EQ(p, Point(kMax, kMin));
  p += Vector2d(kMax, kMin);
  EXPECT_EQ(p, Point(kMax, kMin));
  // Subtracting kMin pushes x further up and subtracting kMax pushes y further down, so both stay
  // at their limits.
  p -= Vector2d(kMin, kMax);
  EXPECT_EQ(p, Point(kMax, kMin));

  EXPECT_EQ(Point(kMax, kMin) - Point(kMin, kMax), Vector2d(kMax, kMin));
  // The true negation of kMin is 2^31, one more than an int holds, so it becomes kMax.
  EXPECT_EQ(-Vector2d(kMin, 3), Vector2d(kMax, -3));
  EXPECT_EQ(Vector2d(kMax, 1) + Vector2d(1, 1), Vector2d(kMax, 2));
}

TEST(PointTest, VectorLengthIsExactAtTheLimits) {
  EXPECT_EQ(Vector2d(3, 4).LengthSquared(), 25);
  EXPECT_EQ(Vector2d(kMin, 0).LengthSquared(), int64_t{1} << 62);
  // 2^63 does not fit: saturates.
  EXPECT_EQ(Vector2d(kMin, kMin).LengthSquared(), std::numeric_limits<int64_t>::max());
  EXPECT_FLOAT_EQ(Vector2d(3, 4).Length(), 5);
}

TEST(PointTest, OrderedByYThenX) {
  EXPECT_LT(Point(5, 1), Point(1, 2));
  EXPECT_LT(Point(1, 2), Point(2, 2));
  EXPECT_FALSE(Point(2, 2) < Point(2, 2));
}

TEST(PointConversionsTest, RoundingSaturatesAndNaNIsZero) {
  // 2147483520 is the largest float below 2^31, so that row shows a value that converts without
  // clamping, next to 1e20f, which needs it.
  struct Case {
    PointF in;
    Point floored, ceiled, rounded;
  } cases[] = {
      {PointF(1.5f, -1.5f), Point(1, -2), Point(2, -1), Point(2, -2)},
      {PointF(kNaN, kNaN), Point(), Point(), Point()},
      {PointF(1e20f, -1e20f), Point(kMax, kMin), Point(kMax, kMin), Point(kMax, kMin)},
      {PointF(2147483520.0f, -2147483648.0f), Point(2147483520, kMin),
       Point(2147483520, kMin), Point(2147483520, kMin)},
  };
  for (const Case& c : cases) {
    // Names the failing row by its input point.
    SCOPED_TRACE(c.in.ToString());
    EXPECT_EQ(ToFlooredPoint(c.in), c.floored);
    EXPECT_EQ(ToCeiledPoint(c.in), c.ceiled);
    EXPECT_EQ(ToRoundedPoint(c.in), c.rounded);
  }
  // Halves round away from zero for both signs.
  EXPECT_EQ(ToRoundedVector2d(Vector2dF(-0.5f, 0.5f)), Vector2d(-1, 1));
}

TEST(InsetsTest, SumsAndNegationSaturate) {
  const Insets i = Insets::TLBR(1, 2, 3, 4);
  EXPECT_EQ(i.width(), 6);
  EXPECT_EQ(i.height(), 4);
  EXPECT_EQ(Insets::VH(1, 2), Insets::TLBR(1, 2, 1, 2));
  EXPECT_EQ(Insets::TLBR(0, kMax, 0, kMax).width(), kMax);
  EXPECT_EQ(-Insets(kMin), Insets(kMax));
  EXPECT_EQ(Insets(kMax) + Insets(1), Insets(kMax));
  EXPECT_EQ(Insets(kMin) - Insets(1), Insets(kMin));
  // Opposite sides of 1 and -1 cancel to a width and height of 0, so the insets are empty although
  // no side is zero.
  EXPECT_TRUE(Insets::TLBR(1, 1, -1, -1).IsEmpty());
  Insets s;
  s.set_top(-1).set_left(2);
  EXPECT_EQ(s, Insets::TLBR(-1, 2, 0, 0));
  EXPECT_EQ(static_cast<InsetsF>(s), InsetsF::TLBR(-1, 2, 0, 0));
}

}  // namespace
}  // namespace gfx
