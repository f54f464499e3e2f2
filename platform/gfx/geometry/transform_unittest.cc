/*
 * Checks Transform and AxisTransform2d in two ways. The tests built on the random fixture compare
 * results with Eigen, which serves as an independent reference, over matrices drawn from a seeded
 * generator. The plain tests use hand-worked cases for clipping, classification, exact quarter
 * turns, failed inversion and float conversion. In both, matrices act on column vectors, so in a
 * product the right-hand factor is applied first. Small helpers carry values between the two
 * libraries and compare matrices by absolute tolerance and rectangles by relative tolerance.
 */
#include "gfx/geometry/transform.h"

#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include "gfx/geometry/axis_transform2d.h"
#include "gfx/geometry/transform_util.h"

namespace gfx {
namespace {

using Matrix = Eigen::Matrix4d;

// Elements are passed by row and column index, so Eigen's internal storage order has no effect on
// the result.
Transform FromEigen(const Matrix& m) {
  return Transform::RowMajor(m(0, 0), m(0, 1), m(0, 2), m(0, 3), m(1, 0), m(1, 1), m(1, 2),
                             m(1, 3), m(2, 0), m(2, 1), m(2, 2), m(2, 3), m(3, 0), m(3, 1),
                             m(3, 2), m(3, 3));
}

// The tolerance is absolute and applies to each element. The checks are non-fatal, so one failing
// matrix reports all its wrong elements, each with its position.
void ExpectNear(const Transform& t, const Matrix& want, double tolerance) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(t.rc(r, c), want(r, c), tolerance) << "rc(" << r << ", " << c << ")";
  }
}

class RandomTransformTest : public testing::Test {
 protected:
  // A random matrix with entries in [-2, 2], well conditioned enough for
  // an absolute comparison of inverses.
  Matrix RandomMatrix() {
    std::uniform_real_distribution<double> d(-2, 2);
    for (;;) {
      Matrix m;
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
          m(r, c) = d(rng_);
      }
      // With no computation flags the decomposition yields singular values only, which is all the
      // test below needs.
      Eigen::JacobiSVD<Matrix> svd(m);
      const auto& s = svd.singularValues();
      // Singular values are sorted from largest to smallest, so this bounds the condition number
      // below 20. Values of 4, 2, 1 and 0.1 are redrawn, because 0.1 is not above 0.05 * 4 = 0.2.
      if (s(3) > 0.05 * s(0))
        return m;
    }
  }

  // The seed is fixed and each test gets a fresh fixture, so every test restarts the same
  // sequence. Adding or reordering draws inside a test changes all the matrices after that point.
  std::mt19937 rng_{20240611};
};

TEST_F(RandomTransformTest, InverseMatchesEigen) {
  for (int i = 0; i < 200; ++i) {
    const Matrix m = RandomMatrix();
    const Transform t = FromEigen(m);
    Transform inverse;
    // Fatal on purpose: without an inverse the comparisons below would mean nothing.
    ASSERT_TRUE(t.GetInverse(&inverse)) << t.ToString();
    ExpectNear(inverse, m.inverse(), 1e-9);
    EXPECT_NEAR(t.Determinant(), m.determinant(), 1e-9);
    EXPECT_TRUE((t * inverse).ApproximatelyEqual(Transform(), 1e-9));
  }
}

TEST_F(RandomTransformTest, ConcatenationOrder) {
  for (int i = 0; i < 50; ++i) {
    const Matrix a = RandomMatrix();
    const Matrix b = RandomMatrix();
    Transform pre = FromEigen(a);
    // PreConcat multiplies on the right, so b acts on a point before a does; PostConcat below
    // multiplies on the left, so b acts last. Random matrices rarely commute, so a swapped order
    // would show up.
    pre.PreConcat(FromEigen(b));
    ExpectNear(pre, a * b, 1e-12);
    Transform post = FromEigen(a);
    post.PostConcat(FromEigen(b));
    ExpectNear(post, b * a, 1e-12);
    ExpectNear(FromEigen(a) * FromEigen(b), a * b, 1e-12);
  }
}

TEST_F(RandomTransformTest, ElementaryOperationsCompose) {
  for (int i = 0; i < 50; ++i) {
    const Matrix m = RandomMatrix();
    // The range covers a full turn both ways, so negative angles and all quadrants are sampled.
    // Transform takes degrees and Eigen takes radians.
    const double deg = std::uniform_real_distribution<double>(-360, 360)(rng_);
    const double rad = deg * M_PI / 180;

    // Each block restarts from m so that errors don't accumulate. The plain operations are
    // expected as m * op, acting in the local space before m, and the Post variants as op * m.
    Transform t = FromEigen(m);
    t.Translate3d(1.5, -2, 3);
    Eigen::Affine3d tr(Eigen::Translation3d(1.5, -2, 3));
    ExpectNear(t, m * tr.matrix(), 1e-12);

    t = FromEigen(m);
    t.Scale3d(2, -3, 0.5);
    ExpectNear(t, m * Eigen::Affine3d(Eigen::Scaling(2.0, -3.0, 0.5)).matrix(), 1e-12);

    t = FromEigen(m);
    t.PostTranslate3d(1.5, -2, 3);
    ExpectNear(t, tr.matrix() * m, 1e-12);

    t = FromEigen(m);
    t.PostScale3d(2, -3, 0.5);
    ExpectNear(t, Eigen::Affine3d(Eigen::Scaling(2.0, -3.0, 0.5)).matrix() * m, 1e-12);

    t = FromEigen(m);
    t.RotateAbout(Vector3dF(0.3f, -0.5f, 0.8f), deg);
    // The reference axis must start from the same float literals: 0.3f differs from 0.3 by about
    // 1e-8, far above the 1e-12 tolerance. It is normalized here because AngleAxisd needs a unit
    // axis, while RotateAbout is handed a vector of squared length 0.98.
    const Eigen::Vector3d axis_f =
        Eigen::Vector3d(double(0.3f), double(-0.5f), double(0.8f)).normalized();
    ExpectNear(t, m * Eigen::Affine3d(Eigen::AngleAxisd(rad, axis_f)).matrix(), 1e-12);

    t = FromEigen(m);
    t.RotateAboutXAxis(deg);
    ExpectNear(t, m * Eigen::Affine3d(Eigen::AngleAxisd(rad, Eigen::Vector3d::UnitX())).matrix(),
               1e-12);
    t = FromEigen(m);
    t.RotateAboutYAxis(deg);
    ExpectNear(t, m * Eigen::Affine3d(Eigen::AngleAxisd(rad, Eigen::Vector3d::UnitY())).matrix(),
               1e-12);
    t = FromEigen(m);
    // Rotate is the turn about the z axis, hence UnitZ in the reference.
    t.Rotate(deg);
    ExpectNear(t, m * Eigen::Affine3d(Eigen::AngleAxisd(rad, Eigen::Vector3d::UnitZ())).matrix(),
               1e-12);
  }
}

TEST_F(RandomTransformTest, MapPointDividesByW) {
  std::uniform_real_distribution<float> d(-100, 100);
  for (int i = 0; i < 200; ++i) {
    const Matrix m = RandomMatrix();
    const Transform t = FromEigen(m);
    const Point3F p(d(rng_), d(rng_), d(rng_));
    const Eigen::Vector4d h = m * Eigen::Vector4d(p.x(), p.y(), p.z(), 1);
    // Near w = 0 the quotient grows without bound and float coordinates can't be compared
    // usefully, so such samples are skipped.
    if (std::fabs(h(3)) < 1e-3)
      continue;
    const Point3F mapped = t.MapPoint(p);
    // The tolerance grows with the mapped point, since float error is relative. For h = (30, 40,
    // 0, 0.5) the norm is 50, so tol is 1e-4 * (1 + 100) = 0.0101.
    const double tol = 1e-4 * (1 + h.head<3>().norm() / std::fabs(h(3)));
    EXPECT_NEAR(mapped.x(), h(0) / h(3), tol);
    EXPECT_NEAR(mapped.y(), h(1) / h(3), tol);
    EXPECT_NEAR(mapped.z(), h(2) / h(3), tol);

    const Vector3dF v = t.MapVector(Vector3dF(p.x(), p.y(), p.z()));
    // A vector is a displacement: only the upper-left 3x3 block applies, with no translation and
    // no division by w.
    const Eigen::Vector3d want_v = m.topLeftCorner<3, 3>() * Eigen::Vector3d(p.x(), p.y(), p.z());
    EXPECT_NEAR(v.x(), want_v(0), 1e-3);
    EXPECT_NEAR(v.z(), want_v(2), 1e-3);

    // Inverse mapping brings the point back.
    const std::optional<Point3F> back = t.InverseMapPoint(mapped);
    // Must be fatal, because the next lines dereference the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->x(), p.x(), 1e-2 * (1 + std::fabs(p.x())));
    EXPECT_NEAR(back->y(), p.y(), 1e-2 * (1 + std::fabs(p.y())));
  }
}

// Independent reference for MapRect: clip the rectangle in its own plane to
// the half-plane w(x, y) >= eps (w is affine there), then map and bound the
// remaining polygon's vertices.
RectF ReferenceMapRect(const Matrix& m, const RectF& r) {
  std::vector<Eigen::Vector2d> poly = {{r.x(), r.y()},
                                       {r.right(), r.y()},
                                       {r.right(), r.bottom()},
                                       {r.x(), r.bottom()}};
  // Points of the rectangle have z = 0, so m(3, 2) drops out of w.
  auto w = [&m](const Eigen::Vector2d& p) { return m(3, 0) * p(0) + m(3, 1) * p(1) + m(3, 3); };
  double max_w = 0;
  for (const auto& p : poly)
    max_w = std::max(max_w, w(p));
  // Taking the cutoff relative to the largest w makes the clip independent of the matrix's overall
  // scale. If no corner has a positive w, max_w and eps stay 0 and the corners with negative w are
  // dropped.
  const double eps = 1e-7 * max_w;
  std::vector<Eigen::Vector2d> out;
  // Walks the edges a to b, wrapping from the last corner to the first. Kept corners and crossing
  // points come out in order around the polygon.
  for (size_t i = 0; i < poly.size(); ++i) {
    const auto& a = poly[i];
    const auto& b = poly[(i + 1) % poly.size()];
    if (w(a) >= eps)
      out.push_back(a);
    // The edge crosses the cutoff when its ends fall on different sides, which also means w(a) and
    // w(b) differ and the division is defined. With w(a) = 3, w(b) = -1 and eps near 0, the
    // crossing lies at (0 - 3) / (-1 - 3) = 0.75 of the way to b.
    if ((w(a) >= eps) != (w(b) >= eps))
      out.push_back(a + (b - a) * ((eps - w(a)) / (w(b) - w(a))));
  }
  if (out.empty())
    return RectF();
  // Starting bounds lie far outside the float range, so the first vertex replaces them. The early
  // return guarantees that there is at least one.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const auto& p : out) {
    const Eigen::Vector4d h = m * Eigen::Vector4d(p(0), p(1), 0, 1);
    x0 = std::min(x0, h(0) / h(3));
    x1 = std::max(x1, h(0) / h(3));
    y0 = std::min(y0, h(1) / h(3));
    y1 = std::max(y1, h(1) / h(3));
  }
  RectF result;
  result.SetByBounds(float(x0), float(y0), float(x1), float(y1));
  return result;
}

void ExpectRectNear(const RectF& got, const RectF& want, float relative) {
  // The added 1 keeps a usable tolerance for edges near zero. With relative = 1e-4, an edge at 0
  // may be off by 1e-4 and one at 999 by 0.1.
  auto tol = [relative](float v) { return relative * (1 + std::fabs(v)); };
  EXPECT_NEAR(got.x(), want.x(), tol(want.x()));
  EXPECT_NEAR(got.y(), want.y(), tol(want.y()));
  EXPECT_NEAR(got.right(), want.right(), tol(want.right()));
  EXPECT_NEAR(got.bottom(), want.bottom(), tol(want.bottom()));
}

TEST_F(RandomTransformTest, MapRectClipsWhatIsBehindTheEye) {
  std::uniform_real_distribution<double> d(-2, 2);
  int clipped = 0;
  for (int i = 0; i < 300; ++i) {
    Matrix m = RandomMatrix();
    // Keep w of the order of the coordinates so that some corners fall
    // behind the eye and some in front.
    m(3, 0) = d(rng_) / 10;
    m(3, 1) = d(rng_) / 10;
    // The first two entries of the row lie in [-0.2, 0.2] and corner coordinates reach 10, so each
    // term adds up to 2 in magnitude, the same as this constant.
    m(3, 3) = d(rng_);
    const RectF r(-10, -5, 20, 15);
    const Transform t = FromEigen(m);
    const RectF want = ReferenceMapRect(m, r);
    const RectF got = t.MapRect(r);
    SCOPED_TRACE(t.ToString());
    // Two empty results agree whatever their edges are, so those aren't compared.
    if (want.IsEmpty() && got.IsEmpty())
      continue;
    ExpectRectNear(got, want, 1e-4f);
    int behind = 0;
    for (const PointF& p : {r.origin(), r.top_right(), r.bottom_right(), r.bottom_left()}) {
      if ((m * Eigen::Vector4d(p.x(), p.y(), 0, 1))(3) <= 0)
        ++behind;
    }
    // Counts only rectangles with one to three corners behind; with none or all four behind, the
    // corners don't straddle the eye plane. The check after the loop fails if random sampling
    // stops producing enough of these.
    if (behind > 0 && behind < 4)
      ++clipped;
  }
  EXPECT_GT(clipped, 30) << "the sample should exercise clipping";
}

TEST(TransformTest, PerspectiveRectPartlyBehindTheEye) {
  // Eye at z = 100 looking down -z; the rectangle tilts about the y axis so
  // that its right half comes toward and passes the eye plane.
  Transform t;
  t.ApplyPerspectiveDepth(100);
  // The rotation is concatenated after the perspective and so acts on points first: the rectangle
  // is tilted, then projected.
  t.RotateAboutYAxis(-60);
  const RectF r(-300, -10, 600, 20);
  // Points with x * sin(60) >= 100 are at or behind the eye.
  const RectF mapped = t.MapRect(r);
  EXPECT_FALSE(mapped.IsEmpty());
  EXPECT_TRUE(std::isfinite(mapped.width()));
  // The far (left) edge lands at x = -150 / (1 + 300 * sin(60) / 100).
  const double s = std::sin(M_PI / 3);
  EXPECT_NEAR(mapped.x(), -150 / (1 + 3 * s), 1e-3);
  // The clipped side stretches toward infinity, but stays bounded.
  EXPECT_GT(mapped.right(), 1e6f);
  EXPECT_LE(mapped.right(), std::numeric_limits<float>::max());

  // Wholly behind the eye: nothing.
  Transform behind;
  behind.ApplyPerspectiveDepth(100);
  // At z = 200 with depth 100, w is 1 - 200 / 100 = -1 at every corner, so the whole rectangle is
  // clipped away.
  behind.Translate3d(0, 0, 200);
  EXPECT_TRUE(behind.MapRect(RectF(0, 0, 10, 10)).IsEmpty());
  EXPECT_EQ(behind.MapRect(Rect(0, 0, 10, 10)), Rect());

  // The homogeneous scale of the matrix does not matter.
  Transform scaled = t;
  // Multiplying all sixteen elements by one positive factor leaves x / w and y / w unchanged. With
  // w this small, a fixed near-plane cutoff in MapRect would discard or move the result; a
  // relative one doesn't.
  for (int r2 = 0; r2 < 4; ++r2) {
    for (int c = 0; c < 4; ++c)
      scaled.set_rc(r2, c, t.rc(r2, c) * 1e-9);
  }
  ExpectRectNear(scaled.MapRect(r), mapped, 1e-5f);
}

TEST(TransformTest, MapPointOnTheEyePlaneIsNotDivided) {
  Transform t;
  t.set_rc(3, 3, 0);  // w = 0 everywhere in the z = 0 plane
  const PointF p = t.MapPoint(PointF(3, 4));
  EXPECT_EQ(p, PointF(3, 4));
  // A negative w is still divided for single points, unlike in MapRect, which clips: 3 / -2 = -1.5
  // and 4 / -2 = -2.
  t.set_rc(3, 3, -2);
  EXPECT_EQ(t.MapPoint(PointF(3, 4)), PointF(-1.5f, -2));
}

TEST(TransformTest, AxisAlignmentQueries) {
  auto rotated = [](double deg) {
    Transform t;
    t.Rotate(deg);
    return t;
  };
  auto with_rc = [](int r, int c, double v) {
    Transform t;
    t.set_rc(r, c, v);
    return t;
  };
  Transform perspective;
  perspective.ApplyPerspectiveDepth(100);
  Transform tilted = perspective;
  tilted.RotateAboutXAxis(30);
  Transform flipped_y;
  flipped_y.RotateAboutYAxis(180);
  // The flags are independent properties. A quarter turn keeps edges parallel to the axes but
  // swaps them, so it is no scale. A zero scale keeps alignment but collapses the area.
  // Perspective in z alone can't affect points with z = 0, while the same matrix tilted makes w
  // vary with y. Squashing z leaves the 2D mapping intact, so it still counts as non-degenerate.
  struct Case {
    const char* name;
    Transform t;
    bool preserves, non_degenerate, scale_or_translation, back_face;
  } cases[] = {
      {"identity", Transform(), true, true, true, false},
      {"scale", Transform::MakeScale(2, -3), true, true, true, false},
      {"zero scale", Transform::MakeScale(0, 1), true, false, true, false},
      {"rotate 90", rotated(90), true, true, false, false},
      {"rotate 270", rotated(-90), true, true, false, false},
      {"rotate 45", rotated(45), false, false, false, false},
      {"skew", Transform::Affine(1, 0, 0.5, 1, 0, 0), false, false, false, false},
      {"z perspective only", perspective, true, true, false, false},
      {"x perspective", with_rc(3, 0, 0.01), false, false, false, false},
      {"w negative", with_rc(3, 3, -1), true, false, false, false},
      {"tilted", tilted, false, false, false, false},
      {"flipped about y", flipped_y, true, true, true, true},
      {"z squashed", with_rc(2, 2, 0), true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.t.Preserves2dAxisAlignment(), c.preserves);
    EXPECT_EQ(c.t.NonDegeneratePreserves2dAxisAlignment(), c.non_degenerate);
    EXPECT_EQ(c.t.IsScaleOrTranslation(), c.scale_or_translation);
    EXPECT_EQ(c.t.IsBackFaceVisible(), c.back_face);
  }
}

TEST(TransformTest, TranslationQueries) {
  // An integer translation must also fit in an int: 3e9 is a whole number but exceeds INT_MAX, so
  // it is expected to fail.
  struct Case {
    Transform t;
    bool translation, integer_translation, has_perspective;
  } cases[] = {
      {Transform(), true, true, false},
      {Transform::MakeTranslation(3, -4), true, true, false},
      {Transform::MakeTranslation(3.5f, 0), true, false, false},
      {Transform::MakeTranslation(3e9f, 0), true, false, false},
      {Transform::MakeScale(1, 2), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t.ToString());
    EXPECT_EQ(c.t.IsIdentityOrTranslation(), c.translation);
    EXPECT_EQ(c.t.IsIdentityOrIntegerTranslation(), c.integer_translation);
    EXPECT_EQ(c.t.HasPerspective(), c.has_perspective);
  }
  // NaN must not pass as an integer offset.
  Transform nan = Transform::MakeTranslation(std::nanf(""), 0);
  EXPECT_FALSE(nan.IsIdentityOrIntegerTranslation());
  Transform p;
  p.ApplyPerspectiveDepth(10);
  EXPECT_TRUE(p.HasPerspective());
  // The perspective term sits in the z column, so the matrix isn't flat. Flattening removes that
  // column's effect, and the perspective goes with it.
  EXPECT_FALSE(p.IsFlat());
  p.FlattenTo2d();
  EXPECT_TRUE(p.IsFlat());
  EXPECT_FALSE(p.HasPerspective());
}

// These comparisons are exact. Going through radians, the cosine of 90 degrees comes out near
// 6e-17 instead of 0, which would fail here. The turns accumulate: 90, 180, then 180 - 540 = -360,
// which is the identity, then 270.
TEST(TransformTest, QuarterTurnsAreExact) {
  Transform t;
  t.Rotate(90);
  EXPECT_EQ(t, Transform::Make90degRotation());
  EXPECT_EQ(t.MapPoint(PointF(1, 0)), PointF(0, 1));
  t.Rotate(90);
  EXPECT_EQ(t, Transform::Make180degRotation());
  t.Rotate(-540);
  EXPECT_EQ(t, Transform());
  t.Rotate(270);
  EXPECT_EQ(t, Transform::Make270degRotation());
  // This turn sends (x, y) to (y, -x), so x in [1, 4] and y in [2, 6] become x in [2, 6] and y in
  // [-4, -1].
  EXPECT_EQ(t.MapRect(Rect(1, 2, 3, 4)), Rect(2, -4, 4, 3));
}

TEST(TransformTest, NonInvertible) {
  const Transform zero = Transform::MakeScale(0, 1);
  // A recognisable starting value shows that a failed GetInverse leaves its output untouched.
  Transform out = Transform::MakeTranslation(7, 7);
  EXPECT_FALSE(zero.IsInvertible());
  EXPECT_FALSE(zero.GetInverse(&out));
  EXPECT_EQ(out, Transform::MakeTranslation(7, 7));
  EXPECT_EQ(zero.InverseOrIdentity(), Transform());
  EXPECT_FALSE(zero.InverseMapPoint(PointF(1, 1)).has_value());
  EXPECT_FALSE(zero.InverseMapRect(Rect(0, 0, 1, 1)).has_value());
  // The second row is twice the first, so the determinant is zero although no row or column is
  // empty.
  const Transform singular = Transform::RowMajor(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
  EXPECT_FALSE(singular.IsInvertible());
  EXPECT_DEATH(std::ignore = singular.GetCheckedInverse(), "not invertible");
}

TEST(TransformTest, ColMajorFloatRoundTrip) {
  Transform t;
  // Translating first leaves the last column at (10, 20, 0, 1), because the later operations
  // multiply on the right and don't alter it. In column-major order, rc(r, c) is at index c * 4 +
  // r, so rc(0, 3) is 12.
  t.Translate(10, 20);
  t.RotateAboutYAxis(30);
  t.ApplyPerspectiveDepth(500);
  float cols[16];
  t.GetColMajorF(cols);
  EXPECT_EQ(cols[12], 10.0f);  // rc(0, 3)
  EXPECT_EQ(cols[13], 20.0f);  // rc(1, 3)
  const Transform back = Transform::ColMajorF(cols);
  // Narrowing to float loses digits once, so this check is approximate. Floats widen to double
  // exactly, so the second export must match bit for bit.
  EXPECT_TRUE(back.ApproximatelyEqual(t, 1e-6));
  float again[16];
  back.GetColMajorF(again);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(again[i], cols[i]);

  Transform huge;
  huge.set_rc(0, 0, 1e300);
  huge.GetColMajorF(cols);
  EXPECT_EQ(cols[0], std::numeric_limits<float>::infinity());
}

TEST(TransformTest, AxisTransformAgreesWithTransform) {
  const AxisTransform2d a = AxisTransform2d::FromScaleAndTranslation(Vector2dF(2, -3),
                                                                     Vector2dF(5, 7));
  const AxisTransform2d b = AxisTransform2d::FromScaleAndTranslation(Vector2dF(0.5f, 4),
                                                                     Vector2dF(-1, 2));
  Transform t(a);
  t.PostConcat(b);
  // The axis version takes its arguments in matrix order: (b, a) means a first, then b. Exact
  // equality holds because these scales and offsets, and their products, are representable in
  // float.
  EXPECT_EQ(t, Transform(ConcatAxisTransform2d(b, a)));
  Transform u(a);
  u.PreConcat(b);
  EXPECT_EQ(u, Transform(ConcatAxisTransform2d(a, b)));

  const RectF r(1, 2, 3, 4);
  EXPECT_EQ(a.MapRect(r), Transform(a).MapRect(r));
  // x maps to 1 * 2 + 5 = 7 and the width to 6. The negative y scale swaps the edges: 2 and 6 go
  // to 1 and -11, so the top is -11 and the height 12.
  EXPECT_EQ(a.MapRect(r), RectF(7, -11, 6, 12));
  ExpectRectNear(a.InverseMapRect(a.MapRect(r)), r, 1e-6f);
  EXPECT_EQ(a.InverseMapPoint(a.MapPoint(PointF(3, 4))), PointF(3, 4));

  // Neither scale is zero here, yet the transform must count as not invertible.
  EXPECT_FALSE(AxisTransform2d::FromScaleAndTranslation(Vector2dF(1e-30f, 1e-30f), Vector2dF())
                   .IsInvertible());
  EXPECT_DEATH(InvertAxisTransform2d(AxisTransform2d(0, Vector2dF())), "IsInvertible");
}

TEST(TransformTest, ViewportTransforms) {
  // Draw rect (10, 20, 100, 50), not flipped: bottom = y, top = bottom edge.
  AxisTransform2d t = OrthoProjectionTransform(10, 110, 20, 70);
  EXPECT_EQ(t.MapPoint(PointF(10, 20)), PointF(-1, -1));
  EXPECT_EQ(t.MapPoint(PointF(110, 70)), PointF(1, 1));
  // PostConcat places the window map after the projection, so corners go from -1 and 1 to 0 and
  // the window size.
  t.PostConcat(WindowTransform(0, 0, 200, 100));
  const PointF origin = t.MapPoint(PointF(10, 20));
  const PointF corner = t.MapPoint(PointF(110, 70));
  EXPECT_NEAR(origin.x(), 0, 1e-4);
  EXPECT_NEAR(origin.y(), 0, 1e-4);
  EXPECT_NEAR(corner.x(), 200, 1e-4);
  EXPECT_NEAR(corner.y(), 100, 1e-4);
  // A zero-width span gives the identity rather than a division by zero.
  EXPECT_EQ(OrthoProjectionTransform(5, 5, 0, 1), AxisTransform2d());
}

}  // namespace
}  // namespace gfx
