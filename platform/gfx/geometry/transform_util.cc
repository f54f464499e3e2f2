/*
 * Builds two scale-and-translate maps that chain: one takes a rectangle to the [-1, 1] square, the
 * other takes that square to a window.
 */
#include "gfx/geometry/transform_util.h"

namespace gfx {

AxisTransform2d OrthoProjectionTransform(float left, float right, float bottom, float top) {
  const float dx = right - left;
  const float dy = top - bottom;
  // A zero span would divide by zero below. A negative span passes and mirrors its axis.
  if (dx == 0 || dy == 0)
    return AxisTransform2d();
  return AxisTransform2d::FromScaleAndTranslation(
      Vector2dF(2.0f / dx, 2.0f / dy),
      Vector2dF(-(right + left) / dx, -(top + bottom) / dy));
}

AxisTransform2d WindowTransform(int x, int y, int width, int height) {
  // Casting before halving keeps odd sizes exact: 5 gives 2.5, not 2.
  const float half_width = static_cast<float>(width) / 2;
  const float half_height = static_cast<float>(height) / 2;
  return AxisTransform2d::FromScaleAndTranslation(
      Vector2dF(half_width, half_height),
      Vector2dF(static_cast<float>(x) + half_width, static_cast<float>(y) + half_height));
}

}  // namespace gfx
