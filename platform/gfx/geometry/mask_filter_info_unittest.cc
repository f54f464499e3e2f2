#include "gfx/geometry/mask_filter_info.h"

#include <limits>

#include <gtest/gtest.h>

#include "gfx/geometry/axis_transform2d.h"
#include "gfx/geometry/linear_gradient.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/transform.h"

namespace gfx {
namespace {

using Corner = RRectF::Corner;
using Type = RRectF::Type;

TEST(RRectFTest, TypeTable) {
  const RectF r(0, 0, 20, 10);
  struct Case {
    const char* name;
    RRectF rrect;
    Type type;
  } cases[] = {
      {"empty rect", RRectF(RectF(0, 0, 0, 10), 5), Type::kEmpty},
      {"no radii", RRectF(r), Type::kRect},
      {"circular", RRectF(r, 3), Type::kSingle},
      {"elliptical", RRectF(r, 3, 4), Type::kSimple},
      {"oval", RRectF(r, 10, 5), Type::kOval},
      {"circle", RRectF(RectF(0, 0, 10, 10), 5), Type::kSingle},
      {"one corner", RRectFBuilder().set_rect(r).set_upper_left(2, 2).Build(), Type::kComplex},
      {"half-zero corner", RRectF(r, 3, 0), Type::kRect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rrect.GetType(), c.type);
  }
}

TEST(RRectFTest, RadiiAreMadeDrawable) {
  const RectF r(0, 0, 20, 10);
  // Along the top, 30 + 10 exceed 20: everything halves.
  const RRectF big = RRectFBuilder()
                         .set_rect(r)
                         .set_upper_left(30, 4)
                         .set_upper_right(10, 4)
                         .set_lower_right(2, 2)
                         .set_lower_left(2, 2)
                         .Build();
  EXPECT_EQ(big.GetCornerRadii(Corner::kUpperLeft), Vector2dF(15, 2));
  EXPECT_EQ(big.GetCornerRadii(Corner::kUpperRight), Vector2dF(5, 2));
  EXPECT_EQ(big.GetCornerRadii(Corner::kLowerRight), Vector2dF(1, 1));

  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  const RRectF odd(r, Vector2dF(-1, 5), Vector2dF(kNaN, 5), Vector2dF(kInf, kInf),
                   Vector2dF(2, 2));
  EXPECT_EQ(odd.GetCornerRadii(Corner::kUpperLeft), Vector2dF());
  EXPECT_EQ(odd.GetCornerRadii(Corner::kUpperRight), Vector2dF());
  const Vector2dF lr = odd.GetCornerRadii(Corner::kLowerRight);
  EXPECT_LE(lr.x() + 2, 20.0f + 1e-3f);
  EXPECT_LE(lr.y() + 0, 10.0f + 1e-3f);
  EXPECT_GT(lr.x(), 0);

  RRectF s(r, 4);
  s.SetCornerRadii(Corner::kLowerLeft, 1, 1);
  EXPECT_EQ(s.GetType(), Type::kComplex);
  s.Scale(2, 3);
  EXPECT_EQ(s.rect(), RectF(0, 0, 40, 30));
  EXPECT_EQ(s.GetCornerRadii(Corner::kUpperLeft), Vector2dF(8, 12));
}

TEST(MaskFilterInfoTest, AxisAlignedTransformsCarryCornersAlong) {
  const RRectF rrect = RRectFBuilder()
                           .set_rect(RectF(10, 20, 40, 30))
                           .set_upper_left(1, 2)
                           .set_upper_right(3, 4)
                           .set_lower_right(5, 6)
                           .set_lower_left(7, 8)
                           .Build();
  // Mirror in x: left and right corners swap, rect is mirrored.
  MaskFilterInfo mirrored(rrect);
  EXPECT_TRUE(mirrored.ApplyTransform(Transform::MakeScale(-1, 2)));
  const RRectF& m = mirrored.rounded_corner_bounds();
  EXPECT_EQ(m.rect(), RectF(-50, 40, 40, 60));
  EXPECT_EQ(m.GetCornerRadii(Corner::kUpperLeft), Vector2dF(3, 8));
  EXPECT_EQ(m.GetCornerRadii(Corner::kUpperRight), Vector2dF(1, 4));
  EXPECT_EQ(m.GetCornerRadii(Corner::kLowerRight), Vector2dF(7, 16));
  EXPECT_EQ(m.GetCornerRadii(Corner::kLowerLeft), Vector2dF(5, 12));

  // A quarter turn (x' = -y, y' = x): the old lower-left becomes the upper
  // left, and the radii swap axes.
  MaskFilterInfo turned(rrect);
  EXPECT_TRUE(turned.ApplyTransform(Transform::Make90degRotation()));
  const RRectF& t = turned.rounded_corner_bounds();
  EXPECT_EQ(t.rect(), RectF(-50, 10, 30, 40));
  EXPECT_EQ(t.GetCornerRadii(Corner::kUpperLeft), Vector2dF(8, 7));
  EXPECT_EQ(t.GetCornerRadii(Corner::kUpperRight), Vector2dF(2, 1));
  EXPECT_EQ(t.GetCornerRadii(Corner::kLowerRight), Vector2dF(4, 3));
  EXPECT_EQ(t.GetCornerRadii(Corner::kLowerLeft), Vector2dF(6, 5));

  MaskFilterInfo axis(rrect);
  EXPECT_TRUE(axis.ApplyTransform(
      AxisTransform2d::FromScaleAndTranslation(Vector2dF(2, 2), Vector2dF(1, 1))));
  EXPECT_EQ(axis.bounds(), RectF(21, 41, 80, 60));
}

TEST(MaskFilterInfoTest, OtherTransformsEmptyTheMask) {
  LinearGradient g;
  g.AddStep(0, 255);
  MaskFilterInfo info(RRectF(RectF(0, 0, 10, 10), 2), g);
  EXPECT_TRUE(info.HasRoundedCorners());
  EXPECT_TRUE(info.HasGradientMask());
  Transform rotate;
  rotate.Rotate(45);
  EXPECT_FALSE(info.ApplyTransform(rotate));
  EXPECT_TRUE(info.IsEmpty());
  EXPECT_FALSE(info.HasGradientMask());

  MaskFilterInfo empty;
  EXPECT_TRUE(empty.ApplyTransform(rotate));
  EXPECT_FALSE(MaskFilterInfo(RRectF(RectF(0, 0, 5, 5))).HasRoundedCorners());
  EXPECT_FALSE(MaskFilterInfo(RRectF(RectF(0, 0, 5, 5)), LinearGradient()).HasGradientMask());
}

TEST(LinearGradientTest, StepsAreBounded) {
  LinearGradient g(45);
  EXPECT_TRUE(g.IsEmpty());
  for (size_t i = 0; i < LinearGradient::kMaxStepCount; ++i)
    g.AddStep(static_cast<float>(i) / 7, static_cast<uint8_t>(i * 30));
  EXPECT_EQ(g.step_count(), 8u);
  EXPECT_EQ(g.steps()[7].alpha, 210);
  EXPECT_DEATH(g.AddStep(1, 1), "at most 8 steps");

  LinearGradient r;
  r.AddStep(0.25f, 10);
  r.AddStep(1.0f, 20);
  r.ReverseSteps();
  EXPECT_EQ(r.steps()[0], (LinearGradient::Step{0.0f, 20}));
  EXPECT_EQ(r.steps()[1], (LinearGradient::Step{0.75f, 10}));

  // Steps beyond the count do not take part in equality.
  LinearGradient::StepArray steps{};
  steps[1] = {0.5f, 9};
  LinearGradient one(3);
  one.AddStep(0, 0);
  EXPECT_EQ(LinearGradient(steps, 1, 3), one);
  EXPECT_NE(LinearGradient(steps, 2, 3), LinearGradient(steps, 1, 3));
}

TEST(LinearGradientTest, AngleFollowsTheContent) {
  auto rotated = [](double deg) {
    Transform t;
    t.Rotate(deg);
    return t;
  };
  struct Case {
    const char* name;
    int16_t angle;
    Transform t;
    int16_t want;
  } cases[] = {
      {"translation keeps", 270, Transform::MakeTranslation(5, 5), 270},
      {"uniform scale keeps", -30, Transform::MakeScale(3), -30},
      {"mirror x", 30, Transform::MakeScale(-1, 1), 150},
      {"mirror y", 30, Transform::MakeScale(1, -1), 330},
      // Rotating content clockwise on screen (positive degrees, y down)
      // turns the gradient clockwise: its counter-clockwise angle drops.
      {"quarter turn", 0, rotated(90), 270},
      {"eighth turn", 90, rotated(45), 45},
      // Stretching x tilts a diagonal gradient toward the y axis.
      {"stretch", 45, Transform::MakeScale(2, 1), 63},
      {"singular keeps", 10, Transform::MakeScale(0, 1), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinearGradient g(c.angle);
    g.ApplyTransform(c.t);
    EXPECT_EQ(g.angle(), c.want);
  }
  LinearGradient g(30);
  g.ApplyTransform(AxisTransform2d::FromScaleAndTranslation(Vector2dF(-1, 1), Vector2dF()));
  EXPECT_EQ(g.angle(), 150);
}

}  // namespace
}  // namespace gfx
