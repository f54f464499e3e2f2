#ifndef GFX_GEOMETRY_AXIS_TRANSFORM2D_H_
#define GFX_GEOMETRY_AXIS_TRANSFORM2D_H_

#include <iosfwd>
#include <string>

#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/vector2d_f.h"

namespace gfx {

// A 2D transform of a per-axis scale followed by a translation:
// p' = (p.x * scale.x + translation.x, p.y * scale.y + translation.y).
class AxisTransform2d {
 public:
  constexpr AxisTransform2d() = default;
  constexpr AxisTransform2d(float scale, const Vector2dF& translation)
      : scale_(scale, scale), translation_(translation) {}

  static constexpr AxisTransform2d FromScaleAndTranslation(const Vector2dF& scale,
                                                           const Vector2dF& translation) {
    return AxisTransform2d(scale, translation);
  }

  constexpr const Vector2dF& scale() const { return scale_; }
  constexpr const Vector2dF& translation() const { return translation_; }

  // Pre-operations apply before this transform, post-operations after it.
  void PreScale(const Vector2dF& scale) { scale_.Scale(scale.x(), scale.y()); }
  void PostScale(const Vector2dF& scale) {
    scale_.Scale(scale.x(), scale.y());
    translation_.Scale(scale.x(), scale.y());
  }
  void PreTranslate(const Vector2dF& translation) {
    translation_ += ScaleVector2d(translation, scale_.x(), scale_.y());
  }
  void PostTranslate(const Vector2dF& translation) { translation_ += translation; }

  void PreConcat(const AxisTransform2d& pre) {
    PreTranslate(pre.translation_);
    PreScale(pre.scale_);
  }
  void PostConcat(const AxisTransform2d& post) {
    PostScale(post.scale_);
    PostTranslate(post.translation_);
  }

  double Determinant() const { return static_cast<double>(scale_.x()) * scale_.y(); }
  // True when the product of the two scales is a normal float.
  bool IsInvertible() const;
  // CHECK-fails unless invertible.
  void Invert();

  PointF MapPoint(const PointF& p) const {
    return PointF(p.x() * scale_.x() + translation_.x(), p.y() * scale_.y() + translation_.y());
  }
  // CHECK-fails unless invertible.
  PointF InverseMapPoint(const PointF& p) const;

  // Exact for negative scales too: the result is the mapped rectangle with
  // its edges sorted.
  RectF MapRect(const RectF& r) const;
  // CHECK-fails unless invertible.
  RectF InverseMapRect(const RectF& r) const;

  std::string ToString() const;

  friend constexpr bool operator==(const AxisTransform2d&, const AxisTransform2d&) = default;

 private:
  constexpr AxisTransform2d(const Vector2dF& scale, const Vector2dF& translation)
      : scale_(scale), translation_(translation) {}

  Vector2dF scale_{1, 1};
  Vector2dF translation_;
};

// |pre| applied first, then |post|.
AxisTransform2d ConcatAxisTransform2d(const AxisTransform2d& post, const AxisTransform2d& pre);
// CHECK-fails unless invertible.
AxisTransform2d InvertAxisTransform2d(const AxisTransform2d& t);

std::ostream& operator<<(std::ostream& os, const AxisTransform2d& t);

}  // namespace gfx

#endif  // GFX_GEOMETRY_AXIS_TRANSFORM2D_H_
