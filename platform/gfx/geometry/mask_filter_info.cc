#include "gfx/geometry/mask_filter_info.h"

#include <cmath>
#include <ostream>

#include "gfx/geometry/axis_transform2d.h"
#include "gfx/geometry/transform.h"

namespace gfx {

namespace {

// Corner signs: -1 for left or top, +1 for right or bottom.
constexpr int kCornerSignX[4] = {-1, 1, 1, -1};
constexpr int kCornerSignY[4] = {-1, -1, 1, 1};

int CornerIndex(int sign_x, int sign_y) {
  for (int i = 0; i < 4; ++i) {
    if (kCornerSignX[i] == sign_x && kCornerSignY[i] == sign_y)
      return i;
  }
  return 0;
}

}  // namespace

bool MaskFilterInfo::HasRoundedCorners() const {
  const RRectF::Type type = rounded_corner_bounds_.GetType();
  return type != RRectF::Type::kEmpty && type != RRectF::Type::kRect;
}

bool MaskFilterInfo::ApplyTransform(const Transform& transform) {
  if (IsEmpty())
    return true;
  if (!transform.NonDegeneratePreserves2dAxisAlignment()) {
    *this = MaskFilterInfo();
    return false;
  }
  // x' = (a x + c y + e) / w, y' = (b x + d y + f) / w, with exactly one of
  // a, c and one of b, d non-zero, and w > 0.
  const double w = transform.rc(3, 3);
  const double a = transform.rc(0, 0) / w;
  const double c = transform.rc(0, 1) / w;
  const double b = transform.rc(1, 0) / w;
  const double d = transform.rc(1, 1) / w;

  const RRectF& old = rounded_corner_bounds_;
  const RectF rect = transform.MapRect(old.rect());
  Vector2dF radii[4];
  for (int i = 0; i < 4; ++i) {
    const Vector2dF r = old.GetCornerRadii(static_cast<RRectF::Corner>(i));
    const double sx = kCornerSignX[i];
    const double sy = kCornerSignY[i];
    const int new_sx = (a * sx + c * sy) > 0 ? 1 : -1;
    const int new_sy = (b * sx + d * sy) > 0 ? 1 : -1;
    radii[CornerIndex(new_sx, new_sy)] =
        Vector2dF(static_cast<float>(std::fabs(a) * r.x() + std::fabs(c) * r.y()),
                  static_cast<float>(std::fabs(b) * r.x() + std::fabs(d) * r.y()));
  }
  rounded_corner_bounds_ = RRectF(rect, radii[0], radii[1], radii[2], radii[3]);
  if (gradient_mask_)
    gradient_mask_->ApplyTransform(transform);
  return true;
}

bool MaskFilterInfo::ApplyTransform(const AxisTransform2d& transform) {
  return ApplyTransform(Transform(transform));
}

std::string MaskFilterInfo::ToString() const {
  std::string s = "MaskFilterInfo{" + rounded_corner_bounds_.ToString();
  if (gradient_mask_)
    s += ", " + gradient_mask_->ToString();
  s += "}";
  return s;
}

std::ostream& operator<<(std::ostream& os, const MaskFilterInfo& info) {
  return os << info.ToString();
}

}  // namespace gfx
