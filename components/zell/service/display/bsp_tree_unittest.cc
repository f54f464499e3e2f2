/*
 * Checks the BSP tree and the polygon splitting beneath it. The broad test paints a small raster
 * in walk order and compares it with a z-buffer filled from the unsplit polygons, so it needs no
 * expected tree shape. Smaller tests fix the rules it relies on: where coplanar polygons go, how a
 * crossing polygon is cut and which subtree comes first. The order index given to each polygon
 * identifies it in the results, and split pieces keep the index of their source.
 */
#include "components/zell/service/display/bsp_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "components/zell/service/display/bsp_walk_action.h"
#include "components/zell/service/display/draw_polygon.h"
#include <gtest/gtest.h>

namespace zell {
namespace {

using PolygonList = base::circular_deque<std::unique_ptr<DrawPolygon>>;

// The normal passed to the constructor is only a placeholder. It is recomputed from the points, so
// their winding decides which way the polygon faces.
std::unique_ptr<DrawPolygon> Polygon(std::vector<gfx::Point3F> points, int order) {
  auto polygon = std::make_unique<DrawPolygon>(nullptr, points, gfx::Vector3dF(0, 0, 1), order);
  polygon->RecomputeNormalForTesting();
  return polygon;
}

// The order indices of a walk.
std::vector<int> WalkOrder(const BspTree& tree, std::vector<DrawPolygon*>* polygons) {
  // The pointers collected in `polygons` belong to the tree and are valid only as long as it is;
  // the returned indices are copies.
  BspWalkActionToVector action(polygons);
  tree.TraverseWithActionHandler(&action);
  std::vector<int> order;
  for (const DrawPolygon* polygon : *polygons)
    order.push_back(polygon->order_index());
  return order;
}

// Works for convex polygons of either winding: the point is inside if it lies on the same side of
// each edge. A point exactly on an edge's line gives 0 and does not count against it.
bool Inside(const DrawPolygon& polygon, float x, float y) {
  const auto& p = polygon.points();
  float sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const gfx::Point3F& a = p[i];
    const gfx::Point3F& b = p[(i + 1) % p.size()];
    const float cross = (b.x() - a.x()) * (y - a.y()) - (b.y() - a.y()) * (x - a.x());
    if (cross == 0)
      continue;
    if (sign == 0)
      sign = cross;
    else if ((cross > 0) != (sign > 0))
      return false;
  }
  return true;
}

// Solves the plane equation for z, so the polygon must not be edge-on (n.z of 0). For the tilted
// quad through (4, 2, -4) with z = x - 8, the normal is proportional to (-1, 0, 1), and x = 10
// gives -4 + 6 = 2.
float DepthAt(const DrawPolygon& polygon, float x, float y) {
  const gfx::Point3F& p0 = polygon.points()[0];
  const gfx::Vector3dF& n = polygon.normal();
  return p0.z() - (n.x() * (x - p0.x()) + n.y() * (y - p0.y())) / n.z();
}

// Paints a 24x24 raster two ways: the BSP walk in painter's order, and a
// z-buffer over the unsplit input (larger z is nearer the viewer; equal
// depths go to the later order index). Both give each pixel an order index.
void ExpectWalkMatchesZBuffer(std::vector<std::vector<gfx::Point3F>> quads) {
  // The quads are built twice because the tree consumes and splits its list, while the z-buffer
  // needs them whole.
  std::vector<std::unique_ptr<DrawPolygon>> originals;
  PolygonList list;
  for (size_t i = 0; i < quads.size(); ++i) {
    originals.push_back(Polygon(quads[i], static_cast<int>(i)));
    list.push_back(Polygon(quads[i], static_cast<int>(i)));
  }
  BspTree tree(&list);
  EXPECT_TRUE(list.empty());
  std::vector<DrawPolygon*> walked;
  WalkOrder(tree, &walked);

  int mismatches = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      // Sampling at pixel centres keeps the samples off the quads' edges, which have whole-number
      // coordinates in x and y.
      const float px = x + 0.5f;
      const float py = y + 0.5f;
      int painted = -1;
      // As in painting, a later polygon covers an earlier one, so the last hit is the visible one.
      for (const DrawPolygon* polygon : walked) {
        if (Inside(*polygon, px, py))
          painted = polygon->order_index();
      }
      int nearest = -1;
      float nearest_z = -std::numeric_limits<float>::infinity();
      for (const auto& polygon : originals) {
        if (!Inside(*polygon, px, py))
          continue;
        const float z = DepthAt(*polygon, px, py);
        // Depths within 1e-4 count as equal and go to the polygon tested later, which has the
        // higher order index. This matches the tree, which draws coplanar polygons in that order.
        // Keeping the larger z stops repeated ties from lowering the stored depth.
        if (z > nearest_z + 1e-4f || (std::fabs(z - nearest_z) <= 1e-4f)) {
          nearest_z = std::max(z, nearest_z);
          nearest = polygon->order_index();
        }
      }
      if (painted != nearest) {
        ++mismatches;
        ADD_FAILURE() << "pixel " << x << "," << y << " painted " << painted << " nearest "
                      << nearest;
      }
    }
  }
  EXPECT_EQ(0, mismatches);
}

TEST(BspTreeTest, WalkOfIntersectingAndCoplanarQuadsMatchesZBuffer) {
  // A flat quad; a quad through it along x = 8 (z = x - 8); a smaller quad
  // coplanar with the first, later in order; a quad in front of everything.
  ExpectWalkMatchesZBuffer({
      {{0, 0, 0}, {16, 0, 0}, {16, 16, 0}, {0, 16, 0}},
      {{4, 2, -4}, {12, 2, 4}, {12, 14, 4}, {4, 14, -4}},
      {{2, 2, 0}, {6, 2, 0}, {6, 6, 0}, {2, 6, 0}},
      {{10, 10, 6}, {20, 10, 6}, {20, 20, 6}, {10, 20, 6}},
  });
  // The same with the tilted quad first: it splits the flat ones.
  ExpectWalkMatchesZBuffer({
      {{4, 2, -4}, {12, 2, 4}, {12, 14, 4}, {4, 14, -4}},
      {{0, 0, 0}, {16, 0, 0}, {16, 16, 0}, {0, 16, 0}},
      {{2, 2, 0}, {6, 2, 0}, {6, 6, 0}, {2, 6, 0}},
      {{0, 4, -2}, {23, 4, 3}, {23, 8, 3}, {0, 8, -2}},
  });
}

TEST(BspTreeTest, CoplanarPolygonsGoBackOrFrontByOrderIndex) {
  const std::vector<gfx::Point3F> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  // Tilted by less than the thick plane: still coplanar.
  const std::vector<gfx::Point3F> tilted = {{0, 0, 0}, {10, 0, 0.04f}, {10, 10, 0.04f}, {0, 10, 0}};
  // With the splitter at order 5, a coplanar polygon of order 4 goes to the back, and 5 or 6 to
  // the front. An equal index therefore counts as front.
  auto splitter = Polygon(square, 5);
  struct Case {
    std::vector<gfx::Point3F> points;
    int order;
    bool expect_front;
  } cases[] = {{square, 4, false}, {square, 5, true}, {square, 6, true}, {tilted, 1, false}};
  for (const Case& c : cases) {
    std::unique_ptr<DrawPolygon> front, back;
    bool coplanar = false;
    splitter->SplitPolygon(Polygon(c.points, c.order), &front, &back, &coplanar);
    EXPECT_TRUE(coplanar);
    EXPECT_EQ(c.expect_front, front != nullptr) << c.order;
    EXPECT_EQ(c.expect_front, back == nullptr) << c.order;
  }

  // Touching the plane with one vertex and otherwise in front: not split.
  std::unique_ptr<DrawPolygon> front, back;
  // Starts as true so that the check below fails unless SplitPolygon writes the flag.
  bool coplanar = true;
  splitter->SplitPolygon(Polygon({{0, 0, 0}, {10, 0, 5}, {10, 10, 5}}, 1), &front, &back,
                         &coplanar);
  EXPECT_FALSE(coplanar);
  ASSERT_TRUE(front);
  EXPECT_FALSE(back);
  // Still three points: the vertex on the plane did not lead to a cut.
  EXPECT_EQ(3u, front->points().size());
}

TEST(BspTreeTest, CrossingQuadSplitsIntoTwoPieces) {
  auto splitter = Polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 0);
  std::unique_ptr<DrawPolygon> front, back;
  bool coplanar = true;
  // The quad stands upright at x = 5 and meets z = 0 at (5, 0, 0) and (5, 10, 0). Each piece has
  // two of the original corners and these two cut points, four in all.
  splitter->SplitPolygon(Polygon({{5, 0, -5}, {5, 0, 5}, {5, 10, 5}, {5, 10, -5}}, 1), &front,
                         &back, &coplanar);
  EXPECT_FALSE(coplanar);
  ASSERT_TRUE(front && back);
  EXPECT_TRUE(front->is_split());
  EXPECT_TRUE(back->is_split());
  // The cut points lie on the plane and belong to both pieces, so z may be 0 on either side.
  for (const auto& p : front->points())
    EXPECT_GE(p.z(), 0);
  for (const auto& p : back->points())
    EXPECT_LE(p.z(), 0);
  EXPECT_EQ(4u, front->points().size());
  EXPECT_EQ(4u, back->points().size());
}

TEST(BspTreeTest, CameraSideDecidesWhichSubtreeComesFirst) {
  // Facing the viewer: the back subtree (lower z) first.
  PolygonList facing;
  facing.push_back(Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0));
  facing.push_back(Polygon({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, 1));
  facing.push_back(Polygon({{0, 0, -1}, {1, 0, -1}, {1, 1, -1}}, 2));
  std::vector<DrawPolygon*> walked;
  // The tree is a temporary that dies with this statement, so the pointers left in `walked` must
  // not be followed afterwards; only the returned indices are compared.
  EXPECT_EQ((std::vector<int>{2, 0, 1}), WalkOrder(BspTree(&facing), &walked));

  // Facing away (clockwise points, normal z < 0): the front subtree first,
  // which lies at lower z for this plane.
  PolygonList away;
  // Swapping the last two points reverses the winding, so the normal points to -z and the polygon
  // at z = -1 is now in front of the splitter. The viewer is behind it, so the front side goes
  // first and the order is again 2, 0, 1.
  away.push_back(Polygon({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}}, 0));
  away.push_back(Polygon({{0, 0, 1}, {1, 1, 1}, {1, 0, 1}}, 1));
  away.push_back(Polygon({{0, 0, -1}, {1, 1, -1}, {1, 0, -1}}, 2));
  walked.clear();
  EXPECT_EQ((std::vector<int>{2, 0, 1}), WalkOrder(BspTree(&away), &walked));

  PolygonList empty;
  walked.clear();
  EXPECT_TRUE(WalkOrder(BspTree(&empty), &walked).empty());
}

TEST(BspTreeTest, DeepChainBuildsWalksAndDiesWithoutRecursion) {
  // Parallel planes sorted far to near make a chain as deep as the list.
  constexpr int kCount = 3000;
  PolygonList list;
  for (int i = 0; i < kCount; ++i) {
    const float z = static_cast<float>(i);
    list.push_back(Polygon({{0, 0, z}, {1, 0, z}, {1, 1, z}}, i));
  }
  // Each plane lies in front of the one before it, so a node has a front child only and the tree
  // is 3000 levels deep. The walk must return the input order, and leaving the test destroys the
  // whole chain.
  BspTree tree(&list);
  std::vector<DrawPolygon*> walked;
  std::vector<int> order = WalkOrder(tree, &walked);
  ASSERT_EQ(static_cast<size_t>(kCount), order.size());
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(DrawPolygonTest, ToQuads2DFansFromTheFirstPoint) {
  // Point i is (i, i * i), so the points are distinct and a quad with a wrong or misplaced corner
  // cannot equal the expected one.
  auto points = [](int n) {
    std::vector<gfx::Point3F> p;
    for (int i = 0; i < n; ++i)
      p.emplace_back(static_cast<float>(i), static_cast<float>(i * i), 0);
    return p;
  };
  auto q = [](int a, int b, int c, int d) {
    auto pt = [](int i) { return gfx::PointF(static_cast<float>(i), static_cast<float>(i * i)); };
    return gfx::QuadF(pt(a), pt(b), pt(c), pt(d));
  };
  // Each quad starts at point 0 and covers two triangles of the fan. If one triangle is left over,
  // its last point is repeated: five points give 0, 1, 2, 3 and then 0, 3, 4, 4. Fewer than three
  // points give no quad.
  struct Case {
    int points;
    std::vector<gfx::QuadF> quads;
  } cases[] = {
      {2, {}},
      {3, {q(0, 1, 2, 2)}},
      {4, {q(0, 1, 2, 3)}},
      {5, {q(0, 1, 2, 3), q(0, 3, 4, 4)}},
      {6, {q(0, 1, 2, 3), q(0, 3, 4, 5)}},
  };
  for (const Case& c : cases) {
    DrawPolygon polygon(nullptr, points(c.points), gfx::Vector3dF(0, 0, 1), 0);
    std::vector<gfx::QuadF> quads;
    polygon.ToQuads2D(&quads);
    EXPECT_EQ(c.quads, quads) << c.points;
  }
}

TEST(DrawPolygonTest, ConstructedFromRectMapsCornersAndNormal) {
  gfx::Transform transform;
  transform.RotateAboutYAxis(180);
  // Half a turn about the y axis negates x and z, so the corner (4, 0) lands at x = -4 and the
  // normal (0, 0, 1) becomes (0, 0, -1).
  DrawPolygon polygon(nullptr, gfx::RectF(0, 0, 4, 2), transform, 3);
  ASSERT_EQ(4u, polygon.points().size());
  EXPECT_NEAR(-1.0f, polygon.normal().z(), 1e-6);
  EXPECT_NEAR(-4.0f, polygon.points()[1].x(), 1e-5);
  EXPECT_FALSE(polygon.is_split());
  EXPECT_EQ(3, polygon.order_index());
}

}  // namespace
}  // namespace zell
