/*
 * Builds, composes, inverts and applies 4x4 matrices. Entries live in m_ by column, then row, so
 * m_[3][0] is the x translation and m_[0][3] a perspective term; rc() takes row first. Translation
 * and scaling update entries in place, while rotations, skew and perspective build a matrix and
 * multiply. The inverse queries and inverse mappings go through GetInverse. Rectangles are mapped
 * by projecting their corners, clipping against a plane in front of the eye where needed, and
 * taking bounds.
 */
#include "gfx/geometry/transform.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <limits>
#include <ostream>
#include <utility>

#include "base/check.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/stringprintf.h"
#include "gfx/geometry/rect_conversions.h"

namespace gfx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sine and cosine of an angle in degrees, exact at multiples of 90.
void SinCosDegrees(double degrees, double* sin_out, double* cos_out) {
  // fmod keeps the sign of its argument: 450 becomes 90 and -90 stays -90. A NaN or infinite angle
  // gives NaN here and takes the std::sin and std::cos path below.
  const double reduced = std::fmod(degrees, 360.0);
  // With std::cos, 90 degrees would give about 6e-17 instead of 0, and exact-zero tests such as
  // Preserves2dAxisAlignment would fail on quarter turns.
  if (std::isfinite(reduced) && reduced == std::trunc(reduced) &&
      std::fmod(reduced, 90.0) == 0) {
    static constexpr double kSin[] = {0, 1, 0, -1};
    static constexpr double kCos[] = {1, 0, -1, 0};
    int quarter = static_cast<int>(reduced / 90.0) % 4;
    // -90 / 90 = -1 is moved up to quarter 3, giving sine -1 and cosine 0.
    if (quarter < 0)
      quarter += 4;
    *sin_out = kSin[quarter];
    *cos_out = kCos[quarter];
    return;
  }
  const double radians = degrees * kPi / 180.0;
  *sin_out = std::sin(radians);
  *cos_out = std::cos(radians);
}

// Largest magnitude a mapped coordinate may take, so that the difference of
// two of them stays a finite float.
constexpr double kMaxMappedCoordinate = std::numeric_limits<float>::max() / 2.0;
// Clip plane for points in front of the eye, relative to the largest w.
constexpr double kMinW = 1e-7;

float ClampCoordinate(double v) {
  if (std::isnan(v))
    return 0.0f;
  return static_cast<float>(std::clamp(v, -kMaxMappedCoordinate, kMaxMappedCoordinate));
}

struct Homogeneous {
  double x, y, w;
};

}  // namespace

// The scale sits on the diagonal and the translation in column 3, so points are scaled first and
// then moved; the remaining entries keep their identity defaults.
Transform::Transform(const AxisTransform2d& axis) {
  m_[0][0] = axis.scale().x();
  m_[1][1] = axis.scale().y();
  m_[3][0] = axis.translation().x();
  m_[3][1] = axis.translation().y();
}

Transform Transform::RowMajor(double r0c0, double r0c1, double r0c2, double r0c3,
                              double r1c0, double r1c1, double r1c2, double r1c3,
                              double r2c0, double r2c1, double r2c2, double r2c3,
                              double r3c0, double r3c1, double r3c2, double r3c3) {
  return ColMajor(r0c0, r1c0, r2c0, r3c0, r0c1, r1c1, r2c1, r3c1, r0c2, r1c2, r2c2, r3c2,
                  r0c3, r1c3, r2c3, r3c3);
}

Transform Transform::ColMajor(double r0c0, double r1c0, double r2c0, double r3c0,
                              double r0c1, double r1c1, double r2c1, double r3c1,
                              double r0c2, double r1c2, double r2c2, double r3c2,
                              double r0c3, double r1c3, double r2c3, double r3c3) {
  const double a[16] = {r0c0, r1c0, r2c0, r3c0, r0c1, r1c1, r2c1, r3c1,
                        r0c2, r1c2, r2c2, r3c2, r0c3, r1c3, r2c3, r3c3};
  return ColMajor(a);
}

Transform Transform::ColMajor(const double a[16]) {
  Transform t;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row)
      t.m_[col][row] = a[col * 4 + row];
  }
  return t;
}

Transform Transform::ColMajorF(const float a[16]) {
  double d[16];
  for (int i = 0; i < 16; ++i)
    d[i] = a[i];
  return ColMajor(d);
}

Transform Transform::Affine(double a, double b, double c, double d, double e, double f) {
  return RowMajor(a, c, 0, e,  //
                  b, d, 0, f,  //
                  0, 0, 1, 0,  //
                  0, 0, 0, 1);
}

Transform Transform::MakeTranslation(const Vector2dF& v) {
  Transform t;
  t.m_[3][0] = v.x();
  t.m_[3][1] = v.y();
  return t;
}

Transform Transform::MakeScale(float sx, float sy) {
  Transform t;
  t.m_[0][0] = sx;
  t.m_[1][1] = sy;
  return t;
}

Transform Transform::Make90degRotation() {
  return Affine(0, 1, -1, 0, 0, 0);
}

Transform Transform::Make180degRotation() {
  return Affine(-1, 0, 0, -1, 0, 0);
}

Transform Transform::Make270degRotation() {
  return Affine(0, -1, 1, 0, 0, 0);
}

void Transform::GetColMajor(double out[16]) const {
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row)
      out[col * 4 + row] = m_[col][row];
  }
}

void Transform::GetColMajorF(float out[16]) const {
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row)
      out[col * 4 + row] = base::saturated_cast<float>(m_[col][row]);
  }
}

// Multiplying by a translation on the right changes column 3 alone, so the full product is
// skipped. The w row is included, which keeps the result right for perspective matrices.
void Transform::Translate3d(double dx, double dy, double dz) {
  for (int row = 0; row < 4; ++row)
    m_[3][row] += m_[0][row] * dx + m_[1][row] * dy + m_[2][row] * dz;
}

// Scales columns 0 to 2 and leaves column 3, so an existing translation is not scaled: with an x
// translation of 10, Scale3d(2, 1, 1) maps x = 3 to 16.
void Transform::Scale3d(double sx, double sy, double sz) {
  for (int row = 0; row < 4; ++row) {
    m_[0][row] *= sx;
    m_[1][row] *= sy;
    m_[2][row] *= sz;
  }
}

void Transform::RotateAboutXAxis(double degrees) {
  double s, c;
  SinCosDegrees(degrees, &s, &c);
  PreConcat(RowMajor(1, 0, 0, 0,   //
                     0, c, -s, 0,  //
                     0, s, c, 0,   //
                     0, 0, 0, 1));
}

void Transform::RotateAboutYAxis(double degrees) {
  double s, c;
  SinCosDegrees(degrees, &s, &c);
  PreConcat(RowMajor(c, 0, s, 0,   //
                     0, 1, 0, 0,   //
                     -s, 0, c, 0,  //
                     0, 0, 0, 1));
}

void Transform::RotateAboutZAxis(double degrees) {
  double s, c;
  SinCosDegrees(degrees, &s, &c);
  PreConcat(RowMajor(c, -s, 0, 0,  //
                     s, c, 0, 0,   //
                     0, 0, 1, 0,   //
                     0, 0, 0, 1));
}

void Transform::RotateAbout(const Vector3dF& axis, double degrees) {
  const double length = std::sqrt(axis.LengthSquared());
  // The negated comparison also catches a NaN length. Returning here avoids a division by 0 and
  // leaves the matrix unchanged.
  if (!(length > 0) || !std::isfinite(length))
    return;
  const double x = axis.x() / length;
  const double y = axis.y() / length;
  const double z = axis.z() / length;
  double s, c;
  SinCosDegrees(degrees, &s, &c);
  const double k = 1 - c;
  // Rodrigues' rotation formula for a unit axis; for the axis (0, 0, 1) it reduces to the matrix
  // of RotateAboutZAxis.
  PreConcat(RowMajor(x * x * k + c, x * y * k - z * s, x * z * k + y * s, 0,  //
                     y * x * k + z * s, y * y * k + c, y * z * k - x * s, 0,  //
                     z * x * k - y * s, z * y * k + x * s, z * z * k + c, 0,  //
                     0, 0, 0, 1));
}

// Both tangents go into one matrix: x' = x + tan(degrees_x) * y and y' = y + tan(degrees_y) * x.
// SkewX followed by SkewY differs, because that product also has a term with both tangents.
void Transform::Skew(double degrees_x, double degrees_y) {
  const double tx = std::tan(degrees_x * kPi / 180.0);
  const double ty = std::tan(degrees_y * kPi / 180.0);
  PreConcat(RowMajor(1, tx, 0, 0,  //
                     ty, 1, 0, 0,  //
                     0, 0, 1, 0,   //
                     0, 0, 0, 1));
}

void Transform::ApplyPerspectiveDepth(double depth) {
  if (depth == 0)
    return;
  Transform p;
  // Makes w = 1 - z / depth. With depth 100 a point at z = 50 gets w = 0.5, so dividing by w
  // doubles its x and y; at z = 100 w is 0.
  p.m_[2][3] = -1.0 / depth;
  PreConcat(p);
}

void Transform::PreConcat(const Transform& t) {
  *this = *this * t;
}

// Translation comes first because right-hand operations reach points in reverse order: M * T * S
// scales a point and then moves it, as the AxisTransform2d constructor does.
void Transform::PreConcat(const AxisTransform2d& t) {
  Translate(t.translation());
  Scale(t.scale().x(), t.scale().y());
}

void Transform::PostTranslate3d(double dx, double dy, double dz) {
  // Adds d times the w row to each of the first three rows.
  for (int col = 0; col < 4; ++col) {
    m_[col][0] += dx * m_[col][3];
    m_[col][1] += dy * m_[col][3];
    m_[col][2] += dz * m_[col][3];
  }
}

void Transform::PostScale3d(double sx, double sy, double sz) {
  for (int col = 0; col < 4; ++col) {
    m_[col][0] *= sx;
    m_[col][1] *= sy;
    m_[col][2] *= sz;
  }
}

void Transform::PostConcat(const Transform& t) {
  *this = t * *this;
}

// Left-hand operations reach points in call order, so here the scale has to come before the
// translation, the reverse of PreConcat.
void Transform::PostConcat(const AxisTransform2d& t) {
  PostScale(t.scale().x(), t.scale().y());
  PostTranslate(t.translation());
}

// Accumulates into a separate r, so an operand is not overwritten while still being read;
// PreConcat and PostConcat can then assign the result to *this.
Transform Transform::operator*(const Transform& other) const {
  Transform r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += m_[k][row] * other.m_[col][k];
      r.m_[col][row] = sum;
    }
  }
  return r;
}

bool Transform::IsIdentity() const {
  return *this == Transform();
}

bool Transform::IsIdentityOrTranslation() const {
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 4; ++row) {
      if (m_[col][row] != (row == col ? 1.0 : 0.0))
        return false;
    }
  }
  return m_[3][3] == 1.0;
}

bool Transform::IsIdentityOrIntegerTranslation() const {
  if (!IsIdentityOrTranslation())
    return false;
  for (int row = 0; row < 3; ++row) {
    const double v = m_[3][row];
    // 3000000000 is whole but fails the range test, and 2.5 fails the truncation test. NaN differs
    // from its own truncation, so it is rejected too.
    if (!base::IsValueInRangeForNumericType<int>(v) || v != std::trunc(v))
      return false;
  }
  return true;
}

bool Transform::IsIdentityOr2dTranslation() const {
  return IsIdentityOrTranslation() && m_[3][2] == 0;
}

bool Transform::IsScaleOrTranslation() const {
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 4; ++row) {
      if (row != col && m_[col][row] != 0)
        return false;
    }
  }
  return m_[3][3] == 1.0;
}

bool Transform::IsPositiveScaleOrTranslation() const {
  return IsScaleOrTranslation() && m_[0][0] > 0 && m_[1][1] > 0 && m_[2][2] > 0;
}

bool Transform::HasPerspective() const {
  return m_[0][3] != 0 || m_[1][3] != 0 || m_[2][3] != 0 || m_[3][3] != 1;
}

bool Transform::IsFlat() const {
  return m_[0][2] == 0 && m_[1][2] == 0 && m_[2][0] == 0 && m_[2][1] == 0 && m_[2][2] == 1 &&
         m_[2][3] == 0 && m_[3][2] == 0;
}

namespace {

// Counts of non-zero entries per row and column of the upper-left 2x2.
struct AxisCounts {
  int row0 = 0, row1 = 0, col0 = 0, col1 = 0;
};

// A quarter turn has non-zero entries at (0, 1) and (1, 0), so each count is 1. A skew along x
// fills both entries of row 0, giving row0 = 2.
AxisCounts CountAxisEntries(const Transform& t) {
  AxisCounts c;
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 2; ++col) {
      if (t.rc(row, col) != 0) {
        (row == 0 ? c.row0 : c.row1)++;
        (col == 0 ? c.col0 : c.col1)++;
      }
    }
  }
  return c;
}

}  // namespace

bool Transform::Preserves2dAxisAlignment() const {
  if (rc(3, 0) != 0 || rc(3, 1) != 0)
    return false;
  const AxisCounts c = CountAxisEntries(*this);
  return c.row0 <= 1 && c.row1 <= 1 && c.col0 <= 1 && c.col1 <= 1;
}

bool Transform::NonDegeneratePreserves2dAxisAlignment() const {
  // With rc(3, 0) and rc(3, 1) at 0, w equals rc(3, 3) for the whole z = 0 plane, so one sign test
  // covers every point of it. The negated comparison also rejects NaN.
  if (rc(3, 0) != 0 || rc(3, 1) != 0 || !(rc(3, 3) > 0))
    return false;
  const AxisCounts c = CountAxisEntries(*this);
  return c.row0 == 1 && c.row1 == 1 && c.col0 == 1 && c.col1 == 1;
}

bool Transform::IsBackFaceVisible() const {
  Transform inverse;
  if (!GetInverse(&inverse))
    return false;
  // The z = 0 plane maps to row 2 of the inverse; the viewer sits at
  // +z infinity, so the back shows when that row's z coefficient is
  // negative.
  return inverse.rc(2, 2) < 0;
}

double Transform::Determinant() const {
  // Laplace expansion by 2x2 minors of the first two and last two columns.
  auto m = [this](int r, int c) { return rc(r, c); };
  // The a values are minors of rows 0 and 1, the b values those of rows 2 and 3. Each a is later
  // multiplied by the b of the two columns it leaves out: a0 uses columns 0 and 1, so it pairs
  // with b5, from columns 2 and 3.
  const double a0 = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
  const double a1 = m(0, 0) * m(1, 2) - m(0, 2) * m(1, 0);
  const double a2 = m(0, 0) * m(1, 3) - m(0, 3) * m(1, 0);
  const double a3 = m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1);
  const double a4 = m(0, 1) * m(1, 3) - m(0, 3) * m(1, 1);
  const double a5 = m(0, 2) * m(1, 3) - m(0, 3) * m(1, 2);
  const double b0 = m(2, 0) * m(3, 1) - m(2, 1) * m(3, 0);
  const double b1 = m(2, 0) * m(3, 2) - m(2, 2) * m(3, 0);
  const double b2 = m(2, 0) * m(3, 3) - m(2, 3) * m(3, 0);
  const double b3 = m(2, 1) * m(3, 2) - m(2, 2) * m(3, 1);
  const double b4 = m(2, 1) * m(3, 3) - m(2, 3) * m(3, 1);
  const double b5 = m(2, 2) * m(3, 3) - m(2, 3) * m(3, 2);
  return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
}

bool Transform::IsInvertible() const {
  Transform unused;
  return GetInverse(&unused);
}

bool Transform::GetInverse(Transform* out) const {
  if (IsScaleOrTranslation()) {
    // Solves p' = s * p + t for p on each axis: scale 2 with translation 10 gives scale 0.5 and
    // translation -5.
    const double sx = m_[0][0], sy = m_[1][1], sz = m_[2][2];
    if (sx == 0 || sy == 0 || sz == 0)
      return false;
    Transform r;
    r.m_[0][0] = 1 / sx;
    r.m_[1][1] = 1 / sy;
    r.m_[2][2] = 1 / sz;
    r.m_[3][0] = -m_[3][0] / sx;
    r.m_[3][1] = -m_[3][1] / sy;
    r.m_[3][2] = -m_[3][2] / sz;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        // The reciprocal of a subnormal scale can overflow, and a NaN entry gets past the zero
        // test, so the result is checked before *out is written. Writing last also lets out point
        // to this transform.
        if (!std::isfinite(r.m_[i][j]))
          return false;
      }
    }
    *out = r;
    return true;
  }

  // Gauss-Jordan elimination with partial pivoting on [M | I].
  double a[4][8];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      a[row][col] = rc(row, col);
      a[row][col + 4] = row == col ? 1.0 : 0.0;
    }
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    // Choosing the largest remaining entry limits rounding error and finds a usable row when the
    // diagonal entry is 0, as at (0, 0) of a quarter turn.
    for (int row = col + 1; row < 4; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
        pivot = row;
    }
    // A largest remaining entry of 0 means the matrix is singular. The test is for exactly 0, so a
    // nearly singular matrix can pass and yield very large entries.
    if (!(a[pivot][col] != 0) || !std::isfinite(a[pivot][col]))
      return false;
    if (pivot != col)
      std::swap(a[pivot], a[col]);
    // Copied first because the loop overwrites a[col][col]; f below is copied for the same reason.
    const double inv = 1.0 / a[col][col];
    for (int k = 0; k < 8; ++k)
      a[col][k] *= inv;
    // Clears the column above the pivot as well as below it, so the right half ends up as the
    // inverse without back substitution.
    for (int row = 0; row < 4; ++row) {
      if (row == col || a[row][col] == 0)
        continue;
      const double f = a[row][col];
      for (int k = 0; k < 8; ++k)
        a[row][k] -= f * a[col][k];
    }
  }
  Transform r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      const double v = a[row][col + 4];
      if (!std::isfinite(v))
        return false;
      r.set_rc(row, col, v);
    }
  }
  *out = r;
  return true;
}

Transform Transform::GetCheckedInverse() const {
  Transform r;
  CHECK(GetInverse(&r)) << "not invertible: " << ToString();
  return r;
}

Transform Transform::InverseOrIdentity() const {
  Transform r;
  if (!GetInverse(&r))
    return Transform();
  return r;
}

void Transform::Transpose() {
  for (int i = 0; i < 4; ++i) {
    // j starts past the diagonal so that each pair is swapped once; starting from 0, the second
    // swap would undo the first.
    for (int j = i + 1; j < 4; ++j)
      std::swap(m_[i][j], m_[j][i]);
  }
}

void Transform::FlattenTo2d() {
  for (int i = 0; i < 4; ++i) {
    m_[i][2] = 0;  // z row
    m_[2][i] = 0;  // z column
  }
  // The loop has just cleared this diagonal entry, so it must be set afterwards.
  m_[2][2] = 1;
}

Vector2dF Transform::To2dTranslation() const {
  return Vector2dF(base::saturated_cast<float>(m_[3][0]), base::saturated_cast<float>(m_[3][1]));
}

// Reads the diagonal entries, not the lengths of the mapped axes: a quarter turn gives (0, 0).
Vector2dF Transform::To2dScale() const {
  return Vector2dF(base::saturated_cast<float>(m_[0][0]), base::saturated_cast<float>(m_[1][1]));
}

Vector3dF Transform::To3dTranslation() const {
  return Vector3dF(base::saturated_cast<float>(m_[3][0]), base::saturated_cast<float>(m_[3][1]),
                   base::saturated_cast<float>(m_[3][2]));
}

std::array<double, 4> Transform::MapHomogeneousPoint(const Point3F& p) const {
  std::array<double, 4> r;
  for (int row = 0; row < 4; ++row)
    r[row] = m_[0][row] * p.x() + m_[1][row] * p.y() + m_[2][row] * p.z() + m_[3][row];
  return r;
}

PointF Transform::MapPoint(const PointF& p) const {
  const Point3F r = MapPoint(Point3F(p));
  return PointF(r.x(), r.y());
}

Point3F Transform::MapPoint(const Point3F& p) const {
  std::array<double, 4> h = MapHomogeneousPoint(p);
  // A homogeneous image of (4, 6, 0, 2) becomes (2, 3, 0). With w exactly 1 the division would
  // change nothing and is skipped.
  if (h[3] != 1.0 && std::isnormal(h[3])) {
    h[0] /= h[3];
    h[1] /= h[3];
    h[2] /= h[3];
  }
  return Point3F(base::saturated_cast<float>(h[0]), base::saturated_cast<float>(h[1]),
                 base::saturated_cast<float>(h[2]));
}

Vector3dF Transform::MapVector(const Vector3dF& v) const {
  double r[3];
  for (int row = 0; row < 3; ++row)
    r[row] = m_[0][row] * v.x() + m_[1][row] * v.y() + m_[2][row] * v.z();
  return Vector3dF(base::saturated_cast<float>(r[0]), base::saturated_cast<float>(r[1]),
                   base::saturated_cast<float>(r[2]));
}

std::optional<PointF> Transform::InverseMapPoint(const PointF& p) const {
  Transform inverse;
  if (!GetInverse(&inverse))
    return std::nullopt;
  return inverse.MapPoint(p);
}

std::optional<Point3F> Transform::InverseMapPoint(const Point3F& p) const {
  Transform inverse;
  if (!GetInverse(&inverse))
    return std::nullopt;
  return inverse.MapPoint(p);
}

RectF Transform::MapRect(const RectF& rect) const {
  if (IsIdentity())
    return rect;
  // The corners run around the rectangle, so neighbours in the array share an edge; the clipping
  // loop depends on this order.
  const double xs[4] = {rect.x(), rect.right(), rect.right(), rect.x()};
  const double ys[4] = {rect.y(), rect.y(), rect.bottom(), rect.bottom()};

  // Homogeneous images of the corners in the z = 0 plane.
  Homogeneous corners[4];
  for (int i = 0; i < 4; ++i) {
    corners[i] = {rc(0, 0) * xs[i] + rc(0, 1) * ys[i] + rc(0, 3),
                  rc(1, 0) * xs[i] + rc(1, 1) * ys[i] + rc(1, 3),
                  rc(3, 0) * xs[i] + rc(3, 1) * ys[i] + rc(3, 3)};
  }

  // With every corner in front of the eye nothing is clipped. Otherwise
  // Sutherland-Hodgman against w >= min_w keeps the part in front, adding
  // the crossing points on the clip plane; min_w is relative to the largest
  // w so that the homogeneous scale of the matrix does not matter.
  double max_w = 0;
  bool all_in_front = true;
  for (const Homogeneous& c : corners) {
    if (c.w > max_w)
      max_w = c.w;
    // Written as a negation so that a NaN w also leads away from the unclipped path; when clipping
    // runs, the w >= min_w test drops that corner.
    if (!(c.w > 0))
      all_in_front = false;
  }
  // Each of the four edges adds at most its start corner and one crossing point, so 8 slots are
  // enough.
  Homogeneous clipped[8];
  int count = 0;
  if (all_in_front) {
    std::copy(std::begin(corners), std::end(corners), clipped);
    count = 4;
  } else if (max_w > 0 && std::isfinite(max_w)) {
    const double min_w = kMinW * max_w;
    for (int i = 0; i < 4; ++i) {
      const Homogeneous& a = corners[i];
      const Homogeneous& b = corners[(i + 1) % 4];
      const bool a_in = a.w >= min_w;
      const bool b_in = b.w >= min_w;
      if (a_in)
        clipped[count++] = a;
      if (a_in != b_in && std::isfinite(a.w) && std::isfinite(b.w)) {
        // One end is at or above min_w and the other below it, so the divisor is not 0. From w = 1
        // to w = -1 with min_w = 1e-7, t is just under 0.5. The new point gets min_w itself rather
        // than an interpolated w, which rounding could shift.
        const double t = (min_w - a.w) / (b.w - a.w);
        clipped[count++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), min_w};
      }
    }
  }
  if (count == 0)
    return RectF();

  double min_x = std::numeric_limits<double>::infinity();
  double min_y = min_x;
  double max_x = -min_x;
  double max_y = -min_x;
  for (int i = 0; i < count; ++i) {
    const double x = clipped[i].w == 1.0 ? clipped[i].x : clipped[i].x / clipped[i].w;
    const double y = clipped[i].w == 1.0 ? clipped[i].y : clipped[i].y / clipped[i].w;
    // NaN comparisons are false, so a NaN coordinate is skipped here.
    min_x = std::min(min_x, x);
    // The running bound must stay the first argument: std::min and std::max return it when the
    // comparison is false, so swapping the arguments would let NaN in.
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  }
  // Without a usable x or y the bounds keep their starting infinities, with min above max, and the
  // result is empty.
  if (!(min_x <= max_x) || !(min_y <= max_y))
    return RectF();
  RectF result;
  result.SetByBounds(ClampCoordinate(min_x), ClampCoordinate(min_y), ClampCoordinate(max_x),
                     ClampCoordinate(max_y));
  return result;
}

Rect Transform::MapRect(const Rect& rect) const {
  // Integers beyond 2^24 may not survive the trip through float, so the identity returns early to
  // stay exact.
  if (IsIdentity())
    return rect;
  return ToEnclosingRect(MapRect(RectF(rect)));
}

std::optional<RectF> Transform::InverseMapRect(const RectF& rect) const {
  Transform inverse;
  if (!GetInverse(&inverse))
    return std::nullopt;
  return inverse.MapRect(rect);
}

std::optional<Rect> Transform::InverseMapRect(const Rect& rect) const {
  Transform inverse;
  if (!GetInverse(&inverse))
    return std::nullopt;
  return inverse.MapRect(rect);
}

QuadF Transform::MapQuad(const QuadF& quad) const {
  return QuadF(MapPoint(quad.p1()), MapPoint(quad.p2()), MapPoint(quad.p3()),
               MapPoint(quad.p4()));
}

bool Transform::ApproximatelyEqual(const Transform& other, double abs_tolerance) const {
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      // Written as a negated <= so that NaN counts as different. Two equal infinities also count
      // as different, because their difference is NaN.
      if (!(std::fabs(m_[col][row] - other.m_[col][row]) <= abs_tolerance))
        return false;
    }
  }
  return true;
}

std::string Transform::ToString() const {
  std::string s = "[ ";
  for (int row = 0; row < 4; ++row) {
    base::StringAppendF(&s, "%g %g %g %g", rc(row, 0), rc(row, 1), rc(row, 2), rc(row, 3));
    s += row < 3 ? "\n  " : " ]";
  }
  return s;
}

bool operator==(const Transform& a, const Transform& b) {
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      // Exact comparison: -0.0 equals 0.0, and a matrix that holds a NaN is not equal even to
      // itself.
      if (a.rc(row, col) != b.rc(row, col))
        return false;
    }
  }
  return true;
}

std::ostream& operator<<(std::ostream& os, const Transform& t) {
  return os << t.ToString();
}

}  // namespace gfx
