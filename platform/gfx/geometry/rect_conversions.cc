/*
 * Turns float rectangles into integer ones by rounding the edges, not the size, through one
 * template that takes separate roundings for low and high edges. The error-tolerant variants first
 * snap an edge that is nearly whole.
 */
#include "gfx/geometry/rect_conversions.h"

#include <cmath>

#include "gfx/geometry/rect_algorithms.h"

namespace gfx {

namespace {

using internal::CeilToInt;
using internal::FloorToInt;
using internal::RoundToInt;

template <typename Low, typename High>
Rect ConvertEdges(const RectF& r, Low low, High high) {
  const int left = low(r.x());
  const int top = low(r.y());
  // A zero width reuses left so that rounding cannot widen it: x 1.5 would otherwise give 1 and 2
  // when enclosing.
  const int right = r.width() ? high(r.right()) : left;
  const int bottom = r.height() ? high(r.bottom()) : top;
  Rect result;
  result.SetByBounds(left, top, right, bottom);
  return result;
}

// |v| snapped to the nearest integer when within |error| of it.
float Snap(float v, float error) {
  const float rounded = std::round(v);
  return std::fabs(v - rounded) <= error ? rounded : v;
}

}  // namespace

Rect ToEnclosingRect(const RectF& rect) {
  return ConvertEdges(rect, FloorToInt, CeilToInt);
}

Rect ToEnclosedRect(const RectF& rect) {
  return ConvertEdges(rect, CeilToInt, FloorToInt);
}

Rect ToRoundedRect(const RectF& rect) {
  return ConvertEdges(rect, RoundToInt, RoundToInt);
}

Rect ToNearestRect(const RectF& rect) {
  return ToRoundedRect(rect);
}

bool IsNearestRectWithinDistance(const RectF& rect, float distance) {
  const float edges[] = {rect.x(), rect.y(), rect.right(), rect.bottom()};
  for (float e : edges) {
    // The negated comparison makes a NaN edge fail, since comparing NaN is false.
    if (!(std::fabs(e - std::round(e)) <= distance))
      return false;
  }
  return true;
}

Rect ToEnclosingRectIgnoringError(const RectF& rect, float error) {
  // With an error of 0.01, a right edge of 3.004 snaps to 3, where CeilToInt alone would give 4.
  return ConvertEdges(
      rect, [error](float v) { return FloorToInt(Snap(v, error)); },
      [error](float v) { return CeilToInt(Snap(v, error)); });
}

Rect ToEnclosedRectIgnoringError(const RectF& rect, float error) {
  return ConvertEdges(
      rect, [error](float v) { return CeilToInt(Snap(v, error)); },
      [error](float v) { return FloorToInt(Snap(v, error)); });
}

}  // namespace gfx
