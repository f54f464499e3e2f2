#include "lamc/base/math_util.h"

#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json_reader.h"
#include "lamc/paint/filter_operations.h"

namespace lamc {
namespace {

// w = 1 - x / 200 on the z = 0 plane: the plane recedes as x grows and
// passes the eye plane at x = 200.
gfx::Transform RecedingAlongX() {
  return gfx::Transform::RowMajor(1, 0, 0, 0,  //
                                  0, 1, 0, 0,  //
                                  0, 0, 1, 0,  //
                                  -1.0 / 200, 0, 0, 1);
}

TEST(MathUtilTest, ClippedRectWithEveryCornerInFront) {
  // Corners at x = 0 keep w = 1; at x = 100, w = 0.5 doubles them.
  EXPECT_EQ(MathUtil::MapClippedRect(RecedingAlongX(), gfx::RectF(0, 0, 100, 100)),
            gfx::RectF(0, 0, 200, 200));
  EXPECT_EQ(MathUtil::MapEnclosingClippedRect(RecedingAlongX(), gfx::Rect(0, 0, 100, 100)),
            gfx::Rect(0, 0, 200, 200));
}

TEST(MathUtilTest, ClippedRectBehindTheEyeIsEmpty) {
  EXPECT_TRUE(MathUtil::MapClippedRect(RecedingAlongX(), gfx::RectF(300, 0, 100, 100)).IsEmpty());
  EXPECT_TRUE(MathUtil::MapEnclosingClippedRect(RecedingAlongX(), gfx::Rect(300, 0, 100, 100)).IsEmpty());
}

// A rect crossing the eye plane keeps only its front part, whose image
// runs off towards +x: every visible sample must land inside the result,
// which stays finite and starts where the front edge maps.
TEST(MathUtilTest, ClippedRectCrossingTheEyePlaneCoversEveryVisiblePoint) {
  const gfx::Transform t = RecedingAlongX();
  const gfx::RectF rect(-50, -20, 400, 60);
  const gfx::RectF mapped = MathUtil::MapClippedRect(t, rect);
  ASSERT_TRUE(std::isfinite(mapped.right()) && std::isfinite(mapped.bottom()));
  EXPECT_FLOAT_EQ(mapped.x(), -50 / 1.25f);  // x = -50: w = 1.25.
  EXPECT_GT(mapped.right(), 1e8f);
  EXPECT_LT(mapped.y(), -1e7f);
  EXPECT_GT(mapped.bottom(), 1e7f);
  for (float x = rect.x(); x <= rect.right(); x += 3.7f) {
    for (float y = rect.y(); y <= rect.bottom(); y += 2.9f) {
      const auto h = t.MapHomogeneousPoint(gfx::Point3F(x, y, 0));
      if (!(h[3] > 1e-3))
        continue;
      const gfx::PointF p(static_cast<float>(h[0] / h[3]), static_cast<float>(h[1] / h[3]));
      EXPECT_TRUE(mapped.InclusiveContains(p)) << x << "," << y;
    }
  }
  const gfx::Rect enclosing = MathUtil::MapEnclosingClippedRect(t, gfx::Rect(-50, -20, 400, 60));
  EXPECT_EQ(enclosing.x(), -40);
  EXPECT_GT(enclosing.right(), 100000000);
}

TEST(MathUtilTest, EnclosingClippedRectIsExactForIntegerTranslations) {
  // Beyond 2^24 a float can no longer hold every integer.
  const gfx::Transform t = gfx::Transform::MakeTranslation(1, -3);
  EXPECT_EQ(MathUtil::MapEnclosingClippedRect(t, gfx::Rect(16777217, 5, 3, 3)),
            gfx::Rect(16777218, 2, 3, 3));
  // Saturates at the int range instead of wrapping.
  const gfx::Transform far = gfx::Transform::MakeTranslation(1000, 0);
  const gfx::Rect moved = MathUtil::MapEnclosingClippedRect(far, gfx::Rect(INT_MAX - 10, 0, 5, 5));
  EXPECT_GE(moved.x(), INT_MAX - 10);
  EXPECT_LE(moved.right(), INT_MAX);
  EXPECT_EQ(MathUtil::MapEnclosingClippedRect(gfx::Transform(), gfx::Rect(1, 2, 3, 4)),
            gfx::Rect(1, 2, 3, 4));
}

TEST(MathUtilTest, EnclosingClippedRectOfFractionalImageGrows) {
  gfx::Transform t;
  t.Scale(0.5f, 0.5f);
  EXPECT_EQ(MathUtil::MapEnclosingClippedRect(t, gfx::Rect(1, 1, 3, 3)), gfx::Rect(0, 0, 2, 2));
}

TEST(MathUtilTest, EnclosedRectWith2dAxisAlignedTransform) {
  gfx::Transform scale_translate;
  scale_translate.Translate(10, 20);
  scale_translate.Scale(2, 3);
  gfx::Transform half = gfx::Transform::MakeScale(0.5f);
  gfx::Transform third = gfx::Transform::MakeScale(1.0f / 3);
  gfx::Transform flip = gfx::Transform::MakeScale(-1, 1);
  gfx::Transform turned = gfx::Transform::Make90degRotation();  // (x, y) -> (-y, x)
  gfx::Transform tilted;
  tilted.Rotate(45);
  gfx::Transform behind;
  behind.set_rc(3, 3, -1);
  gfx::Transform homogeneous_scale;
  homogeneous_scale.set_rc(3, 3, 2);  // Divides everything by 2.

  struct Case {
    const char* name;
    gfx::Transform transform;
    gfx::Rect in;
    gfx::Rect out;
  } cases[] = {
      {"identity", gfx::Transform(), gfx::Rect(1, 2, 3, 4), gfx::Rect(1, 2, 3, 4)},
      {"scale and translate", scale_translate, gfx::Rect(1, 1, 3, 3), gfx::Rect(12, 23, 6, 9)},
      {"half shrinks inward", half, gfx::Rect(1, 1, 3, 3), gfx::Rect(1, 1, 1, 1)},
      {"float noise snaps", third, gfx::Rect(3, 3, 3, 3), gfx::Rect(1, 1, 1, 1)},
      {"flip", flip, gfx::Rect(1, 1, 3, 3), gfx::Rect(-4, 1, 3, 3)},
      {"quarter turn", turned, gfx::Rect(1, 2, 3, 4), gfx::Rect(-6, 1, 4, 3)},
      {"not axis aligned", tilted, gfx::Rect(0, 0, 10, 10), gfx::Rect()},
      {"behind the eye", behind, gfx::Rect(0, 0, 10, 10), gfx::Rect()},
      {"homogeneous w", homogeneous_scale, gfx::Rect(2, 2, 4, 4), gfx::Rect(1, 1, 2, 2)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MathUtil::MapEnclosedRectWith2dAxisAlignedTransform(c.transform, c.in), c.out)
        << c.name;
  }
}

TEST(MathUtilTest, EnclosedRectSaturatesAtIntLimits) {
  const gfx::Transform huge = gfx::Transform::MakeScale(1e10f);
  const gfx::Rect r =
      MathUtil::MapEnclosedRectWith2dAxisAlignedTransform(huge, gfx::Rect(-1, -1, 2, 2));
  EXPECT_FALSE(r.IsEmpty());
  EXPECT_EQ(r.width(), INT_MAX);
  // Wholly past the limit: nothing representable remains.
  EXPECT_TRUE(
      MathUtil::MapEnclosedRectWith2dAxisAlignedTransform(huge, gfx::Rect(1, 1, 1, 1)).IsEmpty());
}

TEST(MathUtilTest, ClippedQuad3dKeepsFrontPartInOrder) {
  const gfx::Transform t = RecedingAlongX();
  gfx::Point3F points[6];
  int count = -1;

  // All in front: the four mapped corners.
  MathUtil::MapClippedQuad3d(t, gfx::QuadF(gfx::RectF(0, 0, 100, 100)), points, &count);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(points[0], gfx::Point3F(0, 0, 0));
  EXPECT_EQ(points[1], gfx::Point3F(200, 0, 0));
  EXPECT_EQ(points[2], gfx::Point3F(200, 200, 0));
  EXPECT_EQ(points[3], gfx::Point3F(0, 100, 0));

  // All behind: nothing.
  MathUtil::MapClippedQuad3d(t, gfx::QuadF(gfx::RectF(300, 0, 10, 10)), points, &count);
  EXPECT_EQ(count, 0);

  // One corner behind (a quad with its p2 past x = 200): that corner gives
  // way to two points on the clip plane, one per edge through it.
  const gfx::QuadF one_behind(gfx::PointF(0, 0), gfx::PointF(300, 0), gfx::PointF(100, 100),
                              gfx::PointF(0, 100));
  MathUtil::MapClippedQuad3d(t, one_behind, points, &count);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(points[0], gfx::Point3F(0, 0, 0));
  EXPECT_GT(points[1].x(), 1e8f);  // On the p1-p2 edge, near x = 200.
  EXPECT_NEAR(points[1].y(), 0, 1e-3);
  EXPECT_GT(points[2].x(), 1e8f);  // On the p2-p3 edge.
  EXPECT_EQ(points[3], gfx::Point3F(200, 200, 0));
  EXPECT_EQ(points[4], gfx::Point3F(0, 100, 0));

  // A bow-tie whose two far corners are behind crosses the plane four
  // times: the six-point worst case.
  const gfx::QuadF bow_tie(gfx::PointF(0, 0), gfx::PointF(300, 100), gfx::PointF(0, 100),
                           gfx::PointF(300, 0));
  MathUtil::MapClippedQuad3d(t, bow_tie, points, &count);
  EXPECT_EQ(count, 6);
}

// The trace forms read back as JSON with the documented shapes.
TEST(MathUtilTest, TracedValueForms) {
  base::trace_event::TracedValue value;
  MathUtil::AddToTracedValue("rect", gfx::Rect(1, -2, 30, 40), &value);
  MathUtil::AddToTracedValue("size", gfx::SizeF(1.5f, 2), &value);
  MathUtil::AddToTracedValue("transform", gfx::Transform::MakeTranslation(7, 8), &value);
  gfx::RRectF rrect(gfx::RectF(0, 0, 10, 10), 0);
  rrect.SetCornerRadii(gfx::RRectF::Corner::kUpperRight, 2, 3);
  MathUtil::AddToTracedValue("rrect", rrect, &value);
  FilterOperations filters;
  filters.Append(FilterOperation::CreateBlurFilter(3));
  filters.AsValueInto("filters", &value);

  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(value.ToJSON());
  ASSERT_TRUE(dict) << value.ToJSON();
  auto numbers = [&](const char* key) {
    std::vector<double> out;
    const base::Value::List* list = dict->FindList(key);
    if (list) {
      for (const base::Value& v : *list)
        out.push_back(v.GetDouble());
    }
    return out;
  };
  EXPECT_EQ(numbers("rect"), (std::vector<double>{1, -2, 30, 40}));
  EXPECT_EQ(numbers("size"), (std::vector<double>{1.5, 2}));
  EXPECT_EQ(numbers("transform"),
            (std::vector<double>{1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 0, 0, 0, 0, 1}));
  const base::Value::Dict* rr = dict->FindDict("rrect");
  ASSERT_TRUE(rr);
  ASSERT_TRUE(rr->FindList("radii"));
  std::vector<double> radii;
  for (const base::Value& v : *rr->FindList("radii"))
    radii.push_back(v.GetDouble());
  EXPECT_EQ(radii, (std::vector<double>{0, 0, 2, 3, 0, 0, 0, 0}));
  const base::Value::List* list = dict->FindList("filters");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  // Whole doubles come back as integers.
  const base::Value::Dict& blur = (*list)[0].GetDict();
  const base::Value::List expected_list = filters.AsValue();
  const base::Value::Dict& expected = expected_list[0].GetDict();
  ASSERT_TRUE(blur.FindInt("type"));
  EXPECT_EQ(*blur.FindInt("type"), *expected.FindInt("type"));
  ASSERT_TRUE(blur.FindDouble("std_deviation"));
  EXPECT_EQ(*blur.FindDouble("std_deviation"), 3.0);
  EXPECT_EQ(blur.size(), expected.size());
}

TEST(MathUtilTest, ProjectEnclosingClippedRect) {
  // A flat transform projects as it maps; the inverse of a scale undoes it.
  gfx::Transform scale = gfx::Transform::MakeScale(2, 4);
  EXPECT_EQ(MathUtil::ProjectEnclosingClippedRect(scale.GetCheckedInverse(), gfx::Rect(2, 4, 6, 8)),
            gfx::Rect(1, 1, 3, 2));
  EXPECT_EQ(MathUtil::ProjectEnclosingClippedRect(gfx::Transform::MakeTranslation(3, -2),
                                                  gfx::Rect(0, 0, 5, 5)),
            gfx::Rect(3, -2, 5, 5));
  // A plane tilted about the y axis: its inverse brings the mapped rect back.
  gfx::Transform tilt;
  tilt.ApplyPerspectiveDepth(100);
  tilt.RotateAboutYAxis(30);
  const gfx::Rect source(10, 10, 20, 20);
  const gfx::Rect mapped = MathUtil::MapEnclosingClippedRect(tilt, source);
  const gfx::Rect back = MathUtil::ProjectEnclosingClippedRect(tilt.GetCheckedInverse(), mapped);
  EXPECT_TRUE(back.Contains(source)) << back.ToString();
  EXPECT_LE(back.width(), source.width() + 4);
  // Seen edge-on, nothing can be projected: the whole plane.
  gfx::Transform edge_on;
  edge_on.RotateAboutYAxis(90);
  const gfx::Rect all = MathUtil::ProjectEnclosingClippedRect(edge_on, gfx::Rect(0, 0, 1, 1));
  EXPECT_TRUE(all.Contains(gfx::Rect(-1000000, -1000000, 2000000, 2000000)));
}

TEST(MathUtilTest, MapEnclosingClippedRectIgnoringError) {
  gfx::Transform scale = gfx::Transform::MakeScale(1.0f / 3.0f);
  const gfx::Rect rect(0, 0, 30, 30);
  EXPECT_EQ(MathUtil::MapEnclosingClippedRectIgnoringError(scale, rect, 0.001f),
            gfx::Rect(0, 0, 10, 10));
  EXPECT_EQ(MathUtil::MapEnclosingClippedRectIgnoringError(gfx::Transform::MakeScale(1.01f),
                                                           gfx::Rect(0, 0, 10, 10), 0.001f),
            gfx::Rect(0, 0, 11, 11));
}

}  // namespace
}  // namespace lamc
