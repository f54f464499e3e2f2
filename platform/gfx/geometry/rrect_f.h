#ifndef GFX_GEOMETRY_RRECT_F_H_
#define GFX_GEOMETRY_RRECT_F_H_

#include <iosfwd>
#include <string>

#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/vector2d_f.h"

namespace gfx {

// A rectangle with an elliptical radius (horizontal, vertical) per corner.
//
// Radii are kept drawable: a negative or NaN radius is 0, an infinite one the
// largest float; a corner with either radius 0 is square (both 0); an empty
// rectangle has no radii; and when the two radii along any side add up to
// more than that side, all radii shrink by one common factor until they fit.
class RRectF {
 public:
  enum class Type {
    kEmpty = 0,    // The rectangle is empty.
    kRect = 1,     // No corner is rounded.
    kSingle = 2,   // All corners equal, each a circular arc (x == y).
    kSimple = 3,   // All corners equal, elliptical.
    kOval = 4,     // All corners equal, elliptical, spanning half the sides.
    kComplex = 5,  // Anything else.
  };

  enum class Corner {
    kUpperLeft = 0,
    kUpperRight = 1,
    kLowerRight = 2,
    kLowerLeft = 3,
  };

  RRectF() = default;
  explicit RRectF(const RectF& rect) : rect_(rect) {}
  RRectF(const RectF& rect, float radius) : RRectF(rect, radius, radius) {}
  RRectF(const RectF& rect, float x_radius, float y_radius);
  RRectF(float x, float y, float width, float height, float radius)
      : RRectF(RectF(x, y, width, height), radius) {}
  RRectF(const RectF& rect,
         const Vector2dF& upper_left,
         const Vector2dF& upper_right,
         const Vector2dF& lower_right,
         const Vector2dF& lower_left);

  const RectF& rect() const { return rect_; }
  bool IsEmpty() const { return rect_.IsEmpty(); }
  Type GetType() const;

  Vector2dF GetCornerRadii(Corner corner) const { return radii_[static_cast<int>(corner)]; }
  void SetCornerRadii(Corner corner, float x_radius, float y_radius);
  void SetCornerRadii(Corner corner, const Vector2dF& radii) {
    SetCornerRadii(corner, radii.x(), radii.y());
  }
  // The upper-left radii, which are every corner's for the uniform types.
  Vector2dF GetSimpleRadii() const { return radii_[0]; }

  void Clear() { *this = RRectF(); }

  void Offset(const Vector2dF& d) { rect_.Offset(d); }
  void operator+=(const Vector2dF& d) { Offset(d); }
  void operator-=(const Vector2dF& d) { Offset(-d); }

  // Scales the rectangle and the radii; a negative factor empties it.
  void Scale(float x_scale, float y_scale);

  std::string ToString() const;

  friend bool operator==(const RRectF&, const RRectF&) = default;

 private:
  void Normalize();

  RectF rect_;
  Vector2dF radii_[4];
};

// Collects the rectangle and the corner radii, then builds the RRectF.
class RRectFBuilder {
 public:
  RRectFBuilder() = default;

  RRectFBuilder& set_origin(float x, float y) {
    x_ = x;
    y_ = y;
    return *this;
  }
  RRectFBuilder& set_size(float width, float height) {
    width_ = width;
    height_ = height;
    return *this;
  }
  RRectFBuilder& set_rect(const RectF& rect) {
    return set_origin(rect.x(), rect.y()).set_size(rect.width(), rect.height());
  }
  RRectFBuilder& set_radius(float radius) { return set_radius(radius, radius); }
  RRectFBuilder& set_radius(float x_radius, float y_radius) {
    const Vector2dF r(x_radius, y_radius);
    upper_left_ = upper_right_ = lower_right_ = lower_left_ = r;
    return *this;
  }
  RRectFBuilder& set_upper_left(float x, float y) {
    upper_left_ = Vector2dF(x, y);
    return *this;
  }
  RRectFBuilder& set_upper_right(float x, float y) {
    upper_right_ = Vector2dF(x, y);
    return *this;
  }
  RRectFBuilder& set_lower_right(float x, float y) {
    lower_right_ = Vector2dF(x, y);
    return *this;
  }
  RRectFBuilder& set_lower_left(float x, float y) {
    lower_left_ = Vector2dF(x, y);
    return *this;
  }

  RRectF Build() const {
    return RRectF(RectF(x_, y_, width_, height_), upper_left_, upper_right_, lower_right_,
                  lower_left_);
  }

 private:
  float x_ = 0;
  float y_ = 0;
  float width_ = 0;
  float height_ = 0;
  Vector2dF upper_left_;
  Vector2dF upper_right_;
  Vector2dF lower_right_;
  Vector2dF lower_left_;
};

std::ostream& operator<<(std::ostream& os, const RRectF& rrect);
std::ostream& operator<<(std::ostream& os, RRectF::Type type);

}  // namespace gfx

#endif  // GFX_GEOMETRY_RRECT_F_H_
