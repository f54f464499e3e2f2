#ifndef GFX_GEOMETRY_TRANSFORM_H_
#define GFX_GEOMETRY_TRANSFORM_H_

#include <array>
#include <iosfwd>
#include <optional>
#include <string>

#include "gfx/geometry/axis_transform2d.h"
#include "gfx/geometry/point3_f.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/quad_f.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/vector2d_f.h"
#include "gfx/geometry/vector3d_f.h"

namespace gfx {

// A 4x4 matrix of doubles acting on column vectors: a point p maps to M * p.
// rc(row, col) reads an entry; the translation is column 3, perspective is
// row 3.
//
// Composition: the member operations Translate, Scale, Rotate*, Skew,
// ApplyPerspectiveDepth and PreConcat put the new transform on the right
// (M = M * X: X applies to points first); the Post* operations and
// PostConcat put it on the left (M = X * M).
class Transform {
 public:
  // Identity.
  constexpr Transform() = default;
  explicit Transform(const AxisTransform2d& axis);

  // Entries given row by row, or column by column.
  static Transform RowMajor(double r0c0, double r0c1, double r0c2, double r0c3,
                            double r1c0, double r1c1, double r1c2, double r1c3,
                            double r2c0, double r2c1, double r2c2, double r2c3,
                            double r3c0, double r3c1, double r3c2, double r3c3);
  static Transform ColMajor(double r0c0, double r1c0, double r2c0, double r3c0,
                            double r0c1, double r1c1, double r2c1, double r3c1,
                            double r0c2, double r1c2, double r2c2, double r3c2,
                            double r0c3, double r1c3, double r2c3, double r3c3);
  static Transform ColMajor(const double a[16]);
  static Transform ColMajorF(const float a[16]);
  // The 2D affine map x' = a x + c y + e, y' = b x + d y + f.
  static Transform Affine(double a, double b, double c, double d, double e, double f);

  static Transform MakeTranslation(float tx, float ty) { return MakeTranslation(Vector2dF(tx, ty)); }
  static Transform MakeTranslation(const Vector2dF& v);
  static Transform MakeScale(float scale) { return MakeScale(scale, scale); }
  static Transform MakeScale(float sx, float sy);
  // Quarter turns about the z axis, exact.
  static Transform Make90degRotation();
  static Transform Make180degRotation();
  static Transform Make270degRotation();

  constexpr double rc(int row, int col) const { return m_[col][row]; }
  void set_rc(int row, int col, double v) { m_[col][row] = v; }

  void GetColMajor(double out[16]) const;
  // Entries beyond the float range become infinities.
  void GetColMajorF(float out[16]) const;

  void MakeIdentity() { *this = Transform(); }

  // Operations applied before this transform (M = M * X).
  void Translate(float dx, float dy) { Translate3d(dx, dy, 0); }
  void Translate(const Vector2dF& v) { Translate3d(v.x(), v.y(), 0); }
  void Translate3d(double dx, double dy, double dz);
  void Scale(float sx, float sy) { Scale3d(sx, sy, 1); }
  void Scale3d(double sx, double sy, double sz);
  // Positive angles turn the x axis toward the y axis (clockwise on a
  // screen whose y axis points down). Multiples of 90 degrees are exact.
  void Rotate(double degrees) { RotateAboutZAxis(degrees); }
  void RotateAboutXAxis(double degrees);
  void RotateAboutYAxis(double degrees);
  void RotateAboutZAxis(double degrees);
  // About an arbitrary axis (right-hand rule); a zero axis does nothing.
  void RotateAbout(const Vector3dF& axis, double degrees);
  void Skew(double degrees_x, double degrees_y);
  void SkewX(double degrees) { Skew(degrees, 0); }
  void SkewY(double degrees) { Skew(0, degrees); }
  // Perspective with the eye |depth| in front of the z = 0 plane; a depth
  // of 0 does nothing.
  void ApplyPerspectiveDepth(double depth);
  void PreConcat(const Transform& transform);
  void PreConcat(const AxisTransform2d& transform);

  // Operations applied after this transform (M = X * M).
  void PostTranslate(float dx, float dy) { PostTranslate3d(dx, dy, 0); }
  void PostTranslate(const Vector2dF& v) { PostTranslate3d(v.x(), v.y(), 0); }
  void PostTranslate3d(double dx, double dy, double dz);
  void PostScale(float sx, float sy) { PostScale3d(sx, sy, 1); }
  void PostScale3d(double sx, double sy, double sz);
  void PostConcat(const Transform& transform);
  void PostConcat(const AxisTransform2d& transform);

  // this * other.
  Transform operator*(const Transform& other) const;
  Transform& operator*=(const Transform& other) {
    PreConcat(other);
    return *this;
  }

  bool IsIdentity() const;
  bool IsIdentityOrTranslation() const;
  // A translation whose three components are whole numbers within the int
  // range.
  bool IsIdentityOrIntegerTranslation() const;
  bool IsIdentityOr2dTranslation() const;
  // Only scale (diagonal) and translation entries, and no perspective.
  bool IsScaleOrTranslation() const;
  bool IsPositiveScaleOrTranslation() const;
  bool HasPerspective() const;
  // The z row and column are those of the identity.
  bool IsFlat() const;

  // Axis-aligned rectangles in the z = 0 plane stay axis-aligned: at most
  // one non-zero entry in each row and column of the upper-left 2x2, and
  // no perspective that depends on x or y.
  bool Preserves2dAxisAlignment() const;
  // As above with exactly one non-zero entry per row and column (nothing
  // collapses to a line) and points of the plane in front of the eye.
  bool NonDegeneratePreserves2dAxisAlignment() const;

  // Whether the back of the z = 0 plane faces the viewer: the z part of the
  // plane's mapped normal points away from the screen. False when not
  // invertible.
  bool IsBackFaceVisible() const;

  double Determinant() const;
  // False (leaving *out alone) when a pivot is exactly 0 or the inverse is
  // not finite.
  bool IsInvertible() const;
  [[nodiscard]] bool GetInverse(Transform* out) const;
  // CHECK-fails when not invertible.
  Transform GetCheckedInverse() const;
  Transform InverseOrIdentity() const;

  void Transpose();
  // Drops z: the third row and column become those of the identity.
  void FlattenTo2d();

  Vector2dF To2dTranslation() const;
  Vector2dF To2dScale() const;
  Vector3dF To3dTranslation() const;

  // The homogeneous image (x, y, z, w) of a point, before division.
  std::array<double, 4> MapHomogeneousPoint(const Point3F& p) const;
  // Homogeneous division by w when w is a normal number. A point on the
  // eye plane (w 0, subnormal or not finite) has no image; its undivided
  // coordinates are returned. A point behind the eye (w < 0) gets its
  // projective image; MapRect clips such points instead.
  PointF MapPoint(const PointF& p) const;
  Point3F MapPoint(const Point3F& p) const;
  // Linear part only: no translation, no division.
  Vector3dF MapVector(const Vector3dF& v) const;
  std::optional<PointF> InverseMapPoint(const PointF& p) const;
  std::optional<Point3F> InverseMapPoint(const Point3F& p) const;

  // The bounding box of the mapped rectangle (z = 0). Under perspective the
  // rectangle is first clipped to the part in front of the eye; when nothing
  // is in front the result is empty. Coordinates are clamped to half the
  // float range so that the size stays finite.
  RectF MapRect(const RectF& rect) const;
  // The enclosing integer rectangle of the mapped one.
  Rect MapRect(const Rect& rect) const;
  std::optional<RectF> InverseMapRect(const RectF& rect) const;
  std::optional<Rect> InverseMapRect(const Rect& rect) const;
  // Each corner mapped with MapPoint; no clipping.
  QuadF MapQuad(const QuadF& quad) const;

  bool ApproximatelyEqual(const Transform& other, double abs_tolerance = 1e-6) const;

  std::string ToString() const;

  friend bool operator==(const Transform& a, const Transform& b);

 private:
  // m_[col][row].
  double m_[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

std::ostream& operator<<(std::ostream& os, const Transform& t);

}  // namespace gfx

#endif  // GFX_GEOMETRY_TRANSFORM_H_
