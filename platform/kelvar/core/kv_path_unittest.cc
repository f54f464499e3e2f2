/*
 * Checks paths and rounded rectangles on small shapes whose results can be worked out by hand. The
 * path tests cover implicit moves, both kinds of bounds, mapping and rectangle detection. The
 * rounded rectangle test covers radius scaling, containment and mapping, then sends an outline
 * through a path.
 */
#include "kelvar/core/kv_path.h"

#include <gtest/gtest.h>

#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_rrect.h"

namespace {

TEST(KvPathTest, BuildingAndBounds) {
  KvPath path;
  EXPECT_TRUE(path.isEmpty());
  // A segment without a contour starts at the origin.
  path.quadTo(10, 10, 20, 0);
  EXPECT_EQ(path.countVerbs(), 2);
  EXPECT_EQ(path.countPoints(), 3);
  EXPECT_EQ(path.getPoint(0), (KvPoint{0, 0}));
  EXPECT_EQ(path.getBounds(), KvRect::MakeLTRB(0, 0, 20, 10));
  // The curve only reaches half way to its control point.
  EXPECT_EQ(path.computeTightBounds(), KvRect::MakeLTRB(0, 0, 20, 5));

  // After close, the next segment starts again at the contour's start.
  path.reset();
  path.moveTo(5, 5).lineTo(6, 5).close().lineTo(5, 9);
  // Points 0 and 1 come from the explicit move and line; point 2 is the move inserted after close.
  EXPECT_EQ(path.getPoint(2), (KvPoint{5, 5}));

  KvPath cubic;
  cubic.moveTo(0, 0).cubicTo(0, 30, 30, 30, 30, 0);
  KvRect tight = cubic.computeTightBounds();
  // At t = 0.5 each control point weighs 0.375, so y is 2 * 0.375 * 30 = 22.5.
  EXPECT_FLOAT_EQ(tight.fBottom, 22.5f);
  EXPECT_EQ(cubic.getBounds().fBottom, 30);

  cubic.transform(KvMatrix::Translate(1, 2));
  EXPECT_EQ(cubic.getPoint(3), (KvPoint{31, 2}));
  // The path holds points 0 to 3, so 4 is the first index out of range.
  EXPECT_DEATH_IF_SUPPORTED(cubic.getPoint(4), "");
}

TEST(KvPathTest, RectsAreRecognised) {
  KvRect r;
  KvPath rect;
  rect.addRect(KvRect::MakeLTRB(1, 2, 3, 4));
  EXPECT_TRUE(rect.isRect(&r));
  EXPECT_EQ(r, KvRect::MakeLTRB(1, 2, 3, 4));
  KvPath ccw;
  ccw.addRect(KvRect::MakeLTRB(1, 2, 3, 4), KvPathDirection::kCCW);
  EXPECT_TRUE(ccw.isRect(nullptr));
  KvPath slanted;
  const KvPoint pts[4] = {{0, 0}, {4, 1}, {4, 4}, {0, 4}};
  slanted.addPoly(pts, 4, true);
  // The edge from (0, 0) to (4, 1) changes both coordinates.
  EXPECT_FALSE(slanted.isRect(nullptr));
  KvPath two = rect;
  two.addRect(KvRect::MakeLTRB(5, 5, 6, 6));
  EXPECT_FALSE(two.isRect(nullptr));
}

TEST(KvRRectTest, RadiiClampAndContainment) {
  KvRRect rr = KvRRect::MakeRectXY(KvRect::MakeWH(10, 4), 8, 8);
  // Both pairs scale by the worst overlap: 4 / 16.
  EXPECT_EQ(rr.radii(KvRRect::kUpperLeft_Corner), (KvVector{2, 2}));
  EXPECT_EQ(rr.getType(), KvRRect::kSimple_Type);
  EXPECT_TRUE(KvRRect::MakeOval(KvRect::MakeWH(4, 4)).isOval());
  EXPECT_TRUE(KvRRect::MakeRect(KvRect::MakeWH(4, 4)).isRect());
  EXPECT_TRUE(KvRRect::MakeRectXY(KvRect::MakeLTRB(3, 3, 3, 9), 1, 1).isEmpty());

  KvRRect round = KvRRect::MakeRectXY(KvRect::MakeWH(10, 10), 4, 4);
  // The corner arc has centre (4, 4) and radius 4. (0.2, 0.2) lies about 5.37 from that centre and
  // (1.5, 1.5) about 3.54.
  EXPECT_FALSE(round.contains(0.2f, 0.2f));
  EXPECT_TRUE(round.contains(1.5f, 1.5f));
  EXPECT_TRUE(round.contains(5, 0.1f));

  KvRRect mapped;
  ASSERT_TRUE(round.transform(KvMatrix::Scale(2, 1), &mapped));
  EXPECT_EQ(mapped.rect(), KvRect::MakeWH(20, 10));
  EXPECT_EQ(mapped.radii(KvRRect::kLowerRight_Corner), (KvVector{8, 4}));
  EXPECT_FALSE(round.transform(KvMatrix::RotateDeg(30), &mapped));

  KvPath path;
  path.addRRect(round);
  // The corner curves touch the rectangle's edges without passing them.
  EXPECT_EQ(path.computeTightBounds(), KvRect::MakeWH(10, 10));
}

}  // namespace
