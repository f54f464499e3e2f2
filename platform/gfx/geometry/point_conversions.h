#ifndef GFX_GEOMETRY_POINT_CONVERSIONS_H_
#define GFX_GEOMETRY_POINT_CONVERSIONS_H_

#include "base/numerics/safe_conversions.h"
#include "gfx/geometry/point.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/vector2d.h"
#include "gfx/geometry/vector2d_f.h"

namespace gfx {

// Rounded and saturated to the int range; NaN gives 0.
inline Point ToFlooredPoint(const PointF& p) {
  return Point(base::ClampFloor(p.x()), base::ClampFloor(p.y()));
}
inline Point ToCeiledPoint(const PointF& p) {
  return Point(base::ClampCeil(p.x()), base::ClampCeil(p.y()));
}
inline Point ToRoundedPoint(const PointF& p) {
  return Point(base::ClampRound(p.x()), base::ClampRound(p.y()));
}

inline Vector2d ToFlooredVector2d(const Vector2dF& v) {
  return Vector2d(base::ClampFloor(v.x()), base::ClampFloor(v.y()));
}
inline Vector2d ToCeiledVector2d(const Vector2dF& v) {
  return Vector2d(base::ClampCeil(v.x()), base::ClampCeil(v.y()));
}
inline Vector2d ToRoundedVector2d(const Vector2dF& v) {
  return Vector2d(base::ClampRound(v.x()), base::ClampRound(v.y()));
}

}  // namespace gfx

#endif  // GFX_GEOMETRY_POINT_CONVERSIONS_H_
