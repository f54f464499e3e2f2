/*
 * Tests RectF itself and its conversions to integer rectangles. The first group covers tiny and
 * NaN extents, the set operations and the int range check; the second runs a table through four
 * conversions and then looks at the variants that tolerate float noise. The limits, NaN and
 * infinity constants below supply the extreme inputs for both groups.
 */
#include "gfx/geometry/rect_f.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gfx/geometry/rect_conversions.h"

namespace gfx {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The threshold 2^-20 is about 9.5e-7, so 1e-7 collapses to 0 while 1e-6 survives.
TEST(RectFTest, SizeFollowsTheTrivialExtentRuleOriginIsKept) {
  const RectF r(kNaN, -3, kNaN, 1e-7f);
  EXPECT_TRUE(std::isnan(r.x()));
  EXPECT_EQ(r.y(), -3);
  EXPECT_EQ(r.width(), 0);
  EXPECT_EQ(r.height(), 0);
  EXPECT_EQ(RectF(0, 0, -0.0f, 1e-6f).size(), SizeF(0, 1e-6f));
}

TEST(RectFTest, IntersectUnionSubtract) {
  const RectF a(0, 0, 10, 10);
  EXPECT_EQ(IntersectRects(a, RectF(5, 5, 10, 10)), RectF(5, 5, 5, 5));
  // Rectangles that merely touch intersect to the default rectangle at (0,0), not to an empty one
  // placed at the shared edge.
  EXPECT_EQ(IntersectRects(a, RectF(10, 0, 1, 1)), RectF());
  EXPECT_EQ(UnionRects(a, RectF(20, 20, 0, 0)), a);
  EXPECT_EQ(UnionRects(RectF(10, 10, 0, 0), RectF(10, 10, 5, 5)), RectF(10, 10, 5, 5));
  EXPECT_EQ(UnionRectsEvenIfEmpty(a, RectF(20, 20, 0, 0)), RectF(0, 0, 20, 20));
  // The subtrahend spans y from -1 to 11, the full height of a, and reaches x = 4, so what is left
  // runs from 4 to 10. The 2x2 hole in the next check would not leave a rectangle, so a comes back
  // whole.
  EXPECT_EQ(SubtractRects(a, RectF(-1, -1, 5, 12)), RectF(4, 0, 6, 10));
  EXPECT_EQ(SubtractRects(a, RectF(2, 2, 2, 2)), a);
  EXPECT_EQ(SubtractRects(a, RectF(-1, -1, 12, 12)), RectF());
  RectF b = a;
  b.Inset(InsetsF::TLBR(1, 2, 3, 4));
  EXPECT_EQ(b, RectF(2, 1, 4, 6));
  b.Inset(5);
  EXPECT_TRUE(b.IsEmpty());
}

TEST(RectFTest, ExpressibleAsRect) {
  EXPECT_TRUE(RectF(-2147483648.0f, 0, 1, 1).IsExpressibleAsRect());
  // 2^31 is one past the largest int, whereas -2^31 in the check above is exactly the smallest.
  EXPECT_FALSE(RectF(2147483648.0f, 0, 1, 1).IsExpressibleAsRect());
  EXPECT_FALSE(RectF(0, 0, kInf, 1).IsExpressibleAsRect());
  EXPECT_FALSE(RectF(kNaN, 0, 1, 1).IsExpressibleAsRect());
}

TEST(RectConversionsTest, Table) {
  // In the first row the edges are 0.5 and 2.5: enclosing gives 0 to 3, enclosed 1 to 2, and
  // rounding 1 to 3. In the last row the edges saturate to kMin and kMax; that span is too long
  // for an int width, so the width becomes kMax and the origin moves in by 2^30.
  struct Case {
    RectF in;
    Rect enclosing, enclosed, rounded;
  } cases[] = {
      {RectF(0.5f, 0.5f, 2, 2), Rect(0, 0, 3, 3), Rect(1, 1, 1, 1), Rect(1, 1, 2, 2)},
      {RectF(-1.5f, -1.5f, 1, 1), Rect(-2, -2, 2, 2), Rect(-1, -1, 0, 0),
       Rect(-2, -2, 1, 1)},
      {RectF(0.2f, 0.2f, 0.5f, 0.5f), Rect(0, 0, 1, 1), Rect(1, 1, 0, 0), Rect(0, 0, 1, 1)},
      // A zero width stays zero even off the grid.
      {RectF(3.5f, 3.5f, 0, 0), Rect(3, 3, 0, 0), Rect(4, 4, 0, 0), Rect(4, 4, 0, 0)},
      {RectF(kNaN, kNaN, 5, 5), Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), Rect(0, 0, 0, 0)},
      {RectF(0, 0, 1e20f, 1e20f), Rect(0, 0, kMax, kMax), Rect(0, 0, kMax, kMax),
       Rect(0, 0, kMax, kMax)},
      {RectF(1e20f, 1e20f, 1, 1), Rect(kMax, kMax, 0, 0), Rect(kMax, kMax, 0, 0),
       Rect(kMax, kMax, 0, 0)},
      // right() is -inf + inf, NaN, which converts to 0.
      {RectF(-kInf, 0, kInf, 1), Rect(kMin, 0, kMax, 1), Rect(kMin, 0, kMax, 1),
       Rect(kMin, 0, kMax, 1)},
      {RectF(-1e20f, 0, 2e20f, 1), Rect(kMin + (1 << 30), 0, kMax, 1),
       Rect(kMin + (1 << 30), 0, kMax, 1), Rect(kMin + (1 << 30), 0, kMax, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    EXPECT_EQ(ToEnclosingRect(c.in), c.enclosing);
    EXPECT_EQ(ToEnclosedRect(c.in), c.enclosed);
    EXPECT_EQ(ToRoundedRect(c.in), c.rounded);
    EXPECT_EQ(ToNearestRect(c.in), c.rounded);
  }
}

TEST(RectConversionsTest, IgnoringErrorSnapsNearIntegers) {
  // The right edge is 0.999 + 9.002, about 10.001, and the bottom about 5.0001. Plain enclosing
  // therefore runs from 0 to 11 across, while snapping first gives 1 to 10.
  const RectF noisy(0.999f, 2.0001f, 9.002f, 3.0f);
  EXPECT_EQ(ToEnclosingRect(noisy), Rect(0, 2, 11, 4));
  EXPECT_EQ(ToEnclosingRectIgnoringError(noisy, 0.01f), Rect(1, 2, 9, 3));
  EXPECT_EQ(ToEnclosedRect(noisy), Rect(1, 3, 9, 2));
  EXPECT_EQ(ToEnclosedRectIgnoringError(noisy, 0.01f), Rect(1, 2, 9, 3));
  EXPECT_TRUE(IsNearestRectWithinDistance(noisy, 0.01f));
  EXPECT_FALSE(IsNearestRectWithinDistance(noisy, 0.0001f));
  // A NaN edge is rejected even with a tolerance as wide as 1.
  EXPECT_FALSE(IsNearestRectWithinDistance(RectF(kNaN, 0, 1, 1), 1));
}

}  // namespace
}  // namespace gfx
