#ifndef GFX_GEOMETRY_TRANSFORM_UTIL_H_
#define GFX_GEOMETRY_TRANSFORM_UTIL_H_

#include "gfx/geometry/axis_transform2d.h"

namespace gfx {

// The projection of [left, right] x [bottom, top] onto [-1, 1] x [-1, 1]
// (left to -1, bottom to -1); the identity when either span is empty.
AxisTransform2d OrthoProjectionTransform(float left, float right, float bottom, float top);

// The map from [-1, 1] x [-1, 1] onto the window rectangle
// (x, y, width, height), -1 going to x and y.
AxisTransform2d WindowTransform(int x, int y, int width, int height);

}  // namespace gfx

#endif  // GFX_GEOMETRY_TRANSFORM_UTIL_H_
