/*
 * Pins down how the integer Rect behaves, above all near the ends of the int range. The recurring
 * rule is that the origin is kept and the size is cut until right() and bottom() fit an int; spans
 * too long for an int width are instead centred. Tables of inputs and expected results drive the
 * larger tests, and SCOPED_TRACE names the failing row. The same two limit constants serve
 * throughout.
 */
#include "gfx/geometry/rect.h"

#include <limits>

#include <gtest/gtest.h>

namespace gfx {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Input origin and size, then the size expected after cutting. No expected origin is listed
// because it must equal the input.
struct RectCase {
  int x, y, w, h;
  int want_w, want_h;
};

// The size is cut so that right() and bottom() fit an int, whichever way
// the rectangle was set.
TEST(RectTest, EdgesStayRepresentable) {
  // In the third row, x = kMax - 647 leaves room for 647 of the 1000 units asked for. With the
  // origin at kMin a width of kMax is not cut, as the right edge is then just -1.
  const RectCase cases[] = {
      {0, 0, 0, 0, 0, 0},
      {0, 0, -1, -1, 0, 0},
      {kMax - 647, 0, 1000, 10, 647, 10},
      {-10, -10, kMax, kMax, kMax, kMax},
      {kMax, kMax, 5, 5, 0, 0},
      {kMin, kMin, kMax, kMax, kMax, kMax},
      {1, 2, kMax, kMax, kMax - 1, kMax - 2},
      {5, 5, kMin, kMin, 0, 0},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    const Rect want_origin_kept(c.x, c.y, c.w, c.h);
    EXPECT_EQ(want_origin_kept.origin(), Point(c.x, c.y));
    EXPECT_EQ(want_origin_kept.size(), Size(c.want_w, c.want_h));
    EXPECT_EQ(Rect(Point(c.x, c.y), Size(c.w, c.h)).size(),
              Size(c.w < 0 ? 0 : c.want_w, c.h < 0 ? 0 : c.want_h));

    // Setters in either order reach the same rectangle.
    Rect a;
    // Here the origin is set before the size, so the size is cut against its final position.
    // Rectangle b below takes the other route: full size at (0,0) first, then the move makes the
    // cut.
    a.set_x(c.x);
    a.set_y(c.y);
    a.set_width(c.w);
    a.set_height(c.h);
    EXPECT_EQ(a, want_origin_kept);
    Rect b(0, 0, c.w, c.h);
    b.set_origin(Point(c.x, c.y));
    EXPECT_EQ(b.size(), Size(c.w < 0 ? 0 : c.want_w, c.h < 0 ? 0 : c.want_h));
    // The sum is formed in long long so that the check itself cannot overflow if the rectangle
    // breaks the rule.
    EXPECT_GE(static_cast<long long>(a.x()) + a.width(), a.x());
    EXPECT_LE(static_cast<long long>(a.x()) + a.width(), kMax);
  }
}

TEST(RectTest, MovingTheOriginCutsTheSize) {
  Rect r(0, 0, 100, 100);
  r.set_x(kMax - 10);
  EXPECT_EQ(r.width(), 10);
  EXPECT_EQ(r.right(), kMax);
  r.set_x(0);
  EXPECT_EQ(r.width(), 10) << "a cut width is not restored";

  Rect o(kMax - 50, kMin, 40, 40);
  // x saturates at kMax, which leaves no room and cuts the width to 0. y saturates at kMin, where
  // there is plenty of room, so the height stays 40.
  o.Offset(100, -100);
  EXPECT_EQ(o, Rect(kMax, kMin, 0, 40));
  // kMax + kMin is -1 on both axes, so no saturation takes place in this step.
  o += Vector2d(kMin, kMax);
  EXPECT_EQ(o.origin(), Point(-1, -1));
}

TEST(RectTest, SetByBoundsKeepsTheCentreOfAnOverlongSpan) {
  Rect r;
  r.SetByBounds(kMin, 0, kMax, 10);
  EXPECT_EQ(r.width(), kMax);
  // The true span is 2^32 - 1; the excess 2^31 is split evenly.
  EXPECT_EQ(r.x(), kMin + (1 << 30));
  EXPECT_EQ(r.height(), 10);

  // Reversed bounds keep the given left and top and give a zero size; the edges are not swapped.
  r.SetByBounds(10, 10, 5, 5);
  EXPECT_EQ(r, Rect(10, 10, 0, 0));
}

TEST(RectTest, InsetAndOutsetSaturate) {
  Rect r(10, 10, 100, 100);
  r.Inset(Insets::TLBR(1, 2, 3, 4));
  EXPECT_EQ(r, Rect(12, 11, 94, 96));
  // The insets total 120 against a size of 94x96, so the size stops at 0 while the origin still
  // moves by 60. The outset that follows grows from that 0, giving 4x4, and does not undo the
  // inset.
  r.Inset(60);
  EXPECT_EQ(r, Rect(72, 71, 0, 0));
  r.Outset(2);
  EXPECT_EQ(r, Rect(70, 69, 4, 4));

  Rect big(0, 0, 10, 10);
  // The origin moves to -kMax, and the true width of 10 + 2 * kMax saturates to kMax.
  big.Outset(Insets(kMax));
  EXPECT_EQ(big.origin(), Point(-kMax, -kMax));
  EXPECT_EQ(big.width(), kMax);
  Rect edge(kMax - 5, 0, 5, 5);
  // The right edge is already at kMax, so the extra 100 has nowhere to go.
  edge.Outset(Insets::TLBR(0, 0, 0, 100));
  EXPECT_EQ(edge.right(), kMax);
}

// Two operands and the expected result, shared by the intersection, union and subtraction tables.
struct TwoRects {
  Rect a, b, want;
};

TEST(RectTest, IntersectTable) {
  // In the fifth row the first rectangle ends at kMin + kMax = -1, so the overlap runs from -5 to
  // -1 and is 4 wide. In the last row both widths are cut at kMax before they are intersected.
  const TwoRects cases[] = {
      {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},
      {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect()},       // touching edges
      {Rect(0, 0, 10, 10), Rect(2, 2, 0, 5), Rect()},        // empty operand
      {Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), Rect(2, 3, 4, 5)},
      {Rect(kMin, kMin, kMax, kMax), Rect(-5, -5, 10, 10), Rect(-5, -5, 4, 4)},
      {Rect(kMax - 3, 0, 10, 10), Rect(kMax - 5, 0, 10, 10), Rect(kMax - 3, 0, 3, 10)},
  };
  for (const TwoRects& c : cases) {
    SCOPED_TRACE(c.a.ToString() + " & " + c.b.ToString());
    EXPECT_EQ(IntersectRects(c.a, c.b), c.want);
    EXPECT_EQ(IntersectRects(c.b, c.a), c.want);
    // Intersects must agree with the computed intersection, which means touching edges and empty
    // operands count as no overlap.
    EXPECT_EQ(c.a.Intersects(c.b), !c.want.IsEmpty());
  }
}

TEST(RectTest, UnionTable) {
  // The last row spans kMin to kMax, longer than an int width can hold, so the union is kMax wide
  // and centred on the true span.
  const TwoRects cases[] = {
      {Rect(0, 0, 10, 10), Rect(20, 20, 5, 5), Rect(0, 0, 25, 25)},
      {Rect(0, 0, 10, 10), Rect(50, 50, 0, 0), Rect(0, 0, 10, 10)},
      {Rect(3, 3, 0, 0), Rect(0, 0, 10, 10), Rect(0, 0, 10, 10)},
      {Rect(kMin, 0, 10, 10), Rect(kMax - 10, 0, 10, 10), Rect(kMin + (1 << 30), 0, kMax, 10)},
  };
  for (const TwoRects& c : cases) {
    SCOPED_TRACE(c.a.ToString() + " | " + c.b.ToString());
    EXPECT_EQ(UnionRects(c.a, c.b), c.want);
    EXPECT_EQ(UnionRects(c.b, c.a), c.want);
  }
  // Empty rectangles still count for UnionEvenIfEmpty.
  EXPECT_EQ(UnionRectsEvenIfEmpty(Rect(0, 0, 10, 10), Rect(50, 50, 0, 0)), Rect(0, 0, 50, 50));
}

TEST(RectTest, SubtractTable) {
  const Rect base(10, 10, 20, 20);
  // The base covers 10 to 30 on both axes. A cut takes effect when it spans the base fully on one
  // axis and reaches past an edge on the other: (0,0 15x40) covers all of y and moves the left
  // edge from 10 to 15. Otherwise the remainder would not be one rectangle and the base is
  // returned.
  const TwoRects cases[] = {
      {base, Rect(0, 0, 5, 5), base},                  // disjoint
      {base, Rect(0, 0, 100, 100), Rect()},            // covered
      {base, Rect(0, 0, 15, 40), Rect(15, 10, 15, 20)},   // cuts the left
      {base, Rect(25, 0, 15, 40), Rect(10, 10, 15, 20)},  // cuts the right
      {base, Rect(0, 0, 40, 15), Rect(10, 15, 20, 15)},   // cuts the top
      {base, Rect(0, 25, 40, 15), Rect(10, 10, 20, 15)},  // cuts the bottom
      {base, Rect(15, 15, 5, 5), base},                // a hole: unchanged
      {base, Rect(0, 15, 15, 5), base},                // a notch: unchanged
      {base, Rect(15, 0, 5, 40), base},                // splits in two: unchanged
  };
  for (const TwoRects& c : cases) {
    SCOPED_TRACE(c.b.ToString());
    EXPECT_EQ(SubtractRects(c.a, c.b), c.want);
  }
}

TEST(RectTest, ContainsIsHalfOpen) {
  const Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_TRUE(r.Contains(9, 9));
  EXPECT_FALSE(r.Contains(10, 5));
  EXPECT_FALSE(r.Contains(5, -1));
  EXPECT_TRUE(r.Contains(Rect(0, 0, 10, 10)));
  // Its right edge is 1 + 10 = 11, one past the edge of r, though its bottom edge fits exactly.
  EXPECT_FALSE(r.Contains(Rect(1, 1, 10, 9)));
  const Rect edge(kMax - 1, 0, 1, 1);
  EXPECT_TRUE(edge.Contains(kMax - 1, 0));
  EXPECT_FALSE(edge.Contains(kMax, 0));
}

TEST(RectTest, ManhattanDistanceSaturates) {
  const Rect r(0, 0, 10, 10);
  EXPECT_EQ(r.ManhattanDistanceToPoint(Point(5, 5)), 0);
  // The point is 13 - 10 = 3 past the right edge and 4 above the top, and the two are added.
  EXPECT_EQ(r.ManhattanDistanceToPoint(Point(13, -4)), 7);
  EXPECT_EQ(r.ManhattanDistanceToPoint(Point(kMin, kMin)), kMax);
  EXPECT_EQ(Rect(kMin, kMin, 1, 1).ManhattanDistanceToPoint(Point(kMax, kMax)), kMax);
  // Measures the gap between the facing edges, 20 - 10 across and 30 - 10 down. An axis on which
  // the rectangles overlap adds 0.
  EXPECT_EQ(r.ManhattanInternalDistance(Rect(20, 30, 5, 5)), 10 + 20);
  EXPECT_EQ(r.ManhattanInternalDistance(Rect(5, 5, 20, 20)), 0);
}

TEST(RectTest, CenterAndClampToCenteredSize) {
  // Half of 9 truncates to 4, giving kMax - 9 + 4. Averaging the left and right edges in int would
  // overflow here.
  EXPECT_EQ(Rect(kMax - 9, 0, 9, 9).CenterPoint(), Point(kMax - 5, 4));
  Rect r(0, 0, 100, 50);
  // The width shrinks from 100 to 40 and is centred, which puts x at 30. The height of 50 is
  // already below 80, so it is neither changed nor enlarged.
  r.ClampToCenteredSize(Size(40, 80));
  EXPECT_EQ(r, Rect(30, 0, 40, 50));
}

TEST(RectTest, ScaleToRectTable) {
  // Row one scales the edges 1 and 4 to 1.5 and 6, so enclosing runs from 1 to 6 while enclosed
  // and rounded run from 2 to 6. With a factor of -1 the edges 3 and 6 become -3 and -6 and are
  // put back in order, unlike RectF::Scale, which leaves an empty width.
  struct Case {
    Rect in;
    float sx, sy;
    Rect enclosing, enclosed, rounded;
  } cases[] = {
      {Rect(1, 1, 3, 3), 1.5f, 1.5f, Rect(1, 1, 5, 5), Rect(2, 2, 4, 4), Rect(2, 2, 4, 4)},
      {Rect(1, 1, 0, 3), 1.5f, 1.5f, Rect(1, 1, 0, 5), Rect(2, 2, 0, 4), Rect(2, 2, 0, 4)},
      {Rect(3, 3, 3, 3), -1.0f, 1.0f, Rect(-6, 3, 3, 3), Rect(-6, 3, 3, 3), Rect(-6, 3, 3, 3)},
      {Rect(0, 0, kMax, 10), 4.0f, 1.0f, Rect(0, 0, kMax, 10), Rect(0, 0, kMax, 10),
       Rect(0, 0, kMax, 10)},
      {Rect(5, 5, 5, 5), 1.0f, 1.0f, Rect(5, 5, 5, 5), Rect(5, 5, 5, 5), Rect(5, 5, 5, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.ToString() << " * " << c.sx << "," << c.sy);
    EXPECT_EQ(ScaleToEnclosingRect(c.in, c.sx, c.sy), c.enclosing);
    EXPECT_EQ(ScaleToEnclosedRect(c.in, c.sx, c.sy), c.enclosed);
    EXPECT_EQ(ScaleToRoundedRect(c.in, c.sx, c.sy), c.rounded);
  }
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ScaleToEnclosingRect(Rect(1, 1, 3, 3), kNaN), Rect());
}

TEST(RectTest, BoundingRectOfTwoPoints) {
  EXPECT_EQ(BoundingRect(Point(5, 1), Point(2, 9)), Rect(2, 1, 3, 8));
  EXPECT_EQ(BoundingRect(Point(kMin, 0), Point(kMax, 0)).width(), kMax);
}

TEST(RectTest, ToString) {
  EXPECT_EQ(Rect(1, -2, 3, 4).ToString(), "1,-2 3x4");
}

}  // namespace
}  // namespace gfx

namespace gfx {
namespace {

TEST(RectTest, SharesEdgeWithNeedsAWholeCommonEdge) {
  const Rect r(10, 10, 20, 10);
  // r covers x from 10 to 30 and y from 10 to 20. A neighbour shares an edge when it touches one
  // side and matches both ends of that side, so a shift or a shorter side of a single unit fails.
  struct {
    Rect other;
    bool shares;
  } cases[] = {
      {Rect(30, 10, 5, 10), true},   // right
      {Rect(0, 10, 10, 10), true},   // left
      {Rect(10, 20, 20, 3), true},   // below
      {Rect(10, 0, 20, 10), true},   // above
      {Rect(30, 11, 5, 10), false},  // offset
      {Rect(30, 10, 5, 9), false},   // shorter
      {Rect(31, 10, 5, 10), false},  // gap
      {Rect(15, 10, 20, 10), false}, // overlap
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.shares, r.SharesEdgeWith(c.other)) << c.other.ToString();
    // The relation must hold in both directions, whichever rectangle is asked.
    EXPECT_EQ(c.shares, c.other.SharesEdgeWith(r)) << c.other.ToString();
  }
}

}  // namespace
}  // namespace gfx
