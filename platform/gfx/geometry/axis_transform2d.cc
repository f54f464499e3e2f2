/*
 * Inverts and combines per-axis scale and translation transforms, and maps rectangles and inverse
 * points through them. The rectangle functions treat x and y as separate spans, and the inverse
 * ones rely on the check that both scales can be divided by.
 */
#include "gfx/geometry/axis_transform2d.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "base/check.h"
#include "base/strings/stringprintf.h"

namespace gfx {

namespace {

// Maps [origin, origin + extent) on one axis and returns the sorted edges.
void MapSpan(float origin, float extent, float scale, float translation, float* low,
             float* high) {
  // Both edges are mapped before sorting, as a negative scale swaps them: origin 10, extent 20,
  // scale -2 and translation 5 give -15 and -55, so low is -55.
  const float a = origin * scale + translation;
  const float b = (origin + extent) * scale + translation;
  *low = std::min(a, b);
  *high = std::max(a, b);
}

}  // namespace

bool AxisTransform2d::IsInvertible() const {
  // Rejects a product that is zero, subnormal, infinite or NaN. Two scales of 1e-20 fail although
  // neither is zero, as their product underflows the normal float range.
  return std::isnormal(scale_.x() * scale_.y());
}

void AxisTransform2d::Invert() {
  CHECK(IsInvertible()) << ToString();
  scale_ = Vector2dF(1.0f / scale_.x(), 1.0f / scale_.y());
  // Uses the scale already inverted on the line above, so the order matters: scale 2 with
  // translation 6 becomes scale 0.5 with translation -3.
  translation_ = Vector2dF(-translation_.x() * scale_.x(), -translation_.y() * scale_.y());
}

PointF AxisTransform2d::InverseMapPoint(const PointF& p) const {
  CHECK(IsInvertible()) << ToString();
  return PointF((p.x() - translation_.x()) / scale_.x(), (p.y() - translation_.y()) / scale_.y());
}

RectF AxisTransform2d::MapRect(const RectF& r) const {
  float left, right, top, bottom;
  MapSpan(r.x(), r.width(), scale_.x(), translation_.x(), &left, &right);
  MapSpan(r.y(), r.height(), scale_.y(), translation_.y(), &top, &bottom);
  RectF result;
  result.SetByBounds(left, top, right, bottom);
  return result;
}

RectF AxisTransform2d::InverseMapRect(const RectF& r) const {
  // The invertibility CHECK happens inside Invert, on the copy.
  return InvertAxisTransform2d(*this).MapRect(r);
}

std::string AxisTransform2d::ToString() const {
  return base::StringPrintf("[%g, %g], [%g, %g]", scale_.x(), scale_.y(), translation_.x(),
                            translation_.y());
}

AxisTransform2d ConcatAxisTransform2d(const AxisTransform2d& post, const AxisTransform2d& pre) {
  AxisTransform2d r = post;
  r.PreConcat(pre);
  return r;
}

AxisTransform2d InvertAxisTransform2d(const AxisTransform2d& t) {
  AxisTransform2d r = t;
  r.Invert();
  return r;
}

std::ostream& operator<<(std::ostream& os, const AxisTransform2d& t) {
  return os << t.ToString();
}

}  // namespace gfx
