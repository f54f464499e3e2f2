#ifndef GFX_GEOMETRY_QUAD_F_H_
#define GFX_GEOMETRY_QUAD_F_H_

#include <iosfwd>
#include <string>

#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/vector2d_f.h"

namespace gfx {

// A quadrilateral given by four points in order. From a rectangle they are
// its top-left, top-right, bottom-right and bottom-left corners.
class QuadF {
 public:
  constexpr QuadF() = default;
  constexpr QuadF(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4)
      : p1_(p1), p2_(p2), p3_(p3), p4_(p4) {}
  constexpr explicit QuadF(const RectF& rect)
      : p1_(rect.x(), rect.y()),
        p2_(rect.right(), rect.y()),
        p3_(rect.right(), rect.bottom()),
        p4_(rect.x(), rect.bottom()) {}

  constexpr const PointF& p1() const { return p1_; }
  constexpr const PointF& p2() const { return p2_; }
  constexpr const PointF& p3() const { return p3_; }
  constexpr const PointF& p4() const { return p4_; }
  void set_p1(const PointF& p) { p1_ = p; }
  void set_p2(const PointF& p) { p2_ = p; }
  void set_p3(const PointF& p) { p3_ = p; }
  void set_p4(const PointF& p) { p4_ = p; }

  // Whether every edge is horizontal or vertical (within a relative
  // tolerance), so that the quad is an axis-aligned rectangle.
  bool IsRectilinear() const;

  // Whether the points run counter-clockwise on screen (y pointing down);
  // a rectangle's quad runs clockwise. A degenerate quad is not.
  bool IsCounterClockwise() const;

  // Whether the point lies in the quad, edges included. The quad is split
  // along p1-p3 into two triangles, so this also serves non-convex quads
  // whose diagonal p1-p3 lies inside.
  bool Contains(const PointF& point) const;

  RectF BoundingBox() const;

  void operator+=(const Vector2dF& v);
  void operator-=(const Vector2dF& v);

  void Scale(float scale) { Scale(scale, scale); }
  void Scale(float x_scale, float y_scale);

  std::string ToString() const;

  friend constexpr bool operator==(const QuadF&, const QuadF&) = default;

 private:
  PointF p1_;
  PointF p2_;
  PointF p3_;
  PointF p4_;
};

inline QuadF operator+(QuadF q, const Vector2dF& v) {
  q += v;
  return q;
}
inline QuadF operator-(QuadF q, const Vector2dF& v) {
  q -= v;
  return q;
}

std::ostream& operator<<(std::ostream& os, const QuadF& quad);

}  // namespace gfx

#endif  // GFX_GEOMETRY_QUAD_F_H_
