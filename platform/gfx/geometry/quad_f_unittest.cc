/*
 * Exercises the quad's predicates and bounding box on hand-picked shapes, using transforms to
 * obtain rotated and mirrored ones. Degenerate quads are included because they take separate paths
 * in the code under test.
 */
#include "gfx/geometry/quad_f.h"

#include <gtest/gtest.h>

#include "gfx/geometry/transform.h"

namespace gfx {
namespace {

TEST(QuadFTest, RectilinearUnderTransforms) {
  const RectF r(1, 2, 30, 40);
  struct Case {
    const char* name;
    double degrees;
    bool rectilinear;
  } cases[] = {
      {"none", 0, true}, {"quarter", 90, true}, {"half", 180, true},
      {"tilted", 30, false}, {"slightly", 0.1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform t;
    // At coordinates near 1e4 the relative tolerance is about 0.005, while a tilt of 0.1 degrees
    // shifts the end of a 30-unit edge by about 0.05, so the slight case must still be detected.
    t.Translate(1e4f, -1e4f);
    t.Rotate(c.degrees);
    EXPECT_EQ(t.MapQuad(QuadF(r)).IsRectilinear(), c.rectilinear);
  }
  // Float noise at large coordinates does not count as a tilt.
  const QuadF noisy(PointF(1e6f, 5), PointF(2e6f, 5.0000001f), PointF(2e6f, 10),
                    PointF(1e6f, 10));
  EXPECT_TRUE(noisy.IsRectilinear());
}

TEST(QuadFTest, WindingOnScreen) {
  const QuadF rect_quad(RectF(0, 0, 10, 10));
  EXPECT_FALSE(rect_quad.IsCounterClockwise());
  // Listing the corners backwards reverses the winding without moving an edge.
  const QuadF reversed(rect_quad.p4(), rect_quad.p3(), rect_quad.p2(), rect_quad.p1());
  EXPECT_TRUE(reversed.IsCounterClockwise());
  // A mirror flips the winding.
  EXPECT_TRUE(Transform::MakeScale(-1, 1).MapQuad(rect_quad).IsCounterClockwise());
  EXPECT_FALSE(QuadF().IsCounterClockwise());
}

TEST(QuadFTest, ContainsIncludesEdges) {
  // A diamond.
  const QuadF q(PointF(5, 0), PointF(10, 5), PointF(5, 10), PointF(0, 5));
  EXPECT_TRUE(q.Contains(PointF(5, 5)));
  EXPECT_TRUE(q.Contains(PointF(5, 0)));
  // This point is the middle of the edge from (5, 0) to (10, 5), where one orientation is exactly
  // zero.
  EXPECT_TRUE(q.Contains(PointF(7.5f, 2.5f)));
  // (1, 1) and (9, 9) lie within the bounding box but beyond the slanted edges, so a box check
  // alone would accept them.
  EXPECT_FALSE(q.Contains(PointF(1, 1)));
  EXPECT_FALSE(q.Contains(PointF(9, 9)));
  // Either winding.
  const QuadF ccw(q.p4(), q.p3(), q.p2(), q.p1());
  EXPECT_TRUE(ccw.Contains(PointF(5, 5)));
  EXPECT_FALSE(ccw.Contains(PointF(1, 1)));
  // A degenerate quad contains its segment only.
  const QuadF line(PointF(0, 0), PointF(10, 0), PointF(10, 0), PointF(0, 0));
  // (5, 0) gives zero orientations and passes the range check; (5, 1) gives 10 and -10 and is
  // refused for mixed signs.
  EXPECT_TRUE(line.Contains(PointF(5, 0)));
  EXPECT_FALSE(line.Contains(PointF(5, 1)));
}

TEST(QuadFTest, BoundingBox) {
  const QuadF q(PointF(5, 0), PointF(10, 5), PointF(5, 10), PointF(-1, 5));
  // The span from -1 to 10 makes the width 11.
  EXPECT_EQ(q.BoundingBox(), RectF(-1, 0, 11, 10));
  EXPECT_EQ((q + Vector2dF(1, 1)).BoundingBox(), RectF(0, 1, 11, 10));
}

}  // namespace
}  // namespace gfx
