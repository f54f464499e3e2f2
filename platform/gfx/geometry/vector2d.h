/*
 * Defines an integer 2D displacement whose sums, differences and negation clamp instead of
 * overflowing. The binary operators copy their left operand and delegate to the same in-place
 * methods as the compound operators, so clamping is written once. It converts implicitly to the
 * float vector, but nothing here converts back.
 */
#ifndef GFX_GEOMETRY_VECTOR2D_H_
#define GFX_GEOMETRY_VECTOR2D_H_

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

#include "base/numerics/clamped_math.h"
#include "gfx/geometry/vector2d_f.h"

namespace gfx {

// An integer displacement. Arithmetic saturates at the int range.
class Vector2d {
 public:
  constexpr Vector2d() = default;
  constexpr Vector2d(int x, int y) : x_(x), y_(y) {}

  constexpr int x() const { return x_; }
  constexpr int y() const { return y_; }
  void set_x(int x) { x_ = x; }
  void set_y(int y) { y_ = y; }

  constexpr bool IsZero() const { return x_ == 0 && y_ == 0; }

  void Add(const Vector2d& other) {
    // Each component clamps independently, so adding (1, 1) to (INT_MAX, 0) gives (INT_MAX, 1) and
    // the direction can change.
    x_ = base::ClampAdd(x_, other.x_);
    y_ = base::ClampAdd(y_, other.y_);
  }
  void Subtract(const Vector2d& other) {
    x_ = base::ClampSub(x_, other.x_);
    y_ = base::ClampSub(y_, other.y_);
  }
  void operator+=(const Vector2d& other) { Add(other); }
  void operator-=(const Vector2d& other) { Subtract(other); }

  void SetToMin(const Vector2d& other);
  void SetToMax(const Vector2d& other);

  // Exact: the squares are summed in 64 bits (no overflow for any ints).
  int64_t LengthSquared() const;
  float Length() const;

  void Transpose() { std::swap(x_, y_); }

  std::string ToString() const;

  // A float holds integers exactly only up to 2^24, so 16777217 becomes 16777216.
  constexpr operator Vector2dF() const {  // NOLINT: widening is lossless enough
    return Vector2dF(static_cast<float>(x_), static_cast<float>(y_));
  }

  friend constexpr bool operator==(const Vector2d&, const Vector2d&) = default;

 private:
  int x_ = 0;
  int y_ = 0;
};

inline Vector2d operator-(const Vector2d& v) {
  // Plain negation of INT_MIN would overflow; the clamped form gives INT_MAX. Negating twice
  // therefore doesn't always restore the value.
  return Vector2d(-base::MakeClampedNum(v.x()), -base::MakeClampedNum(v.y()));
}
inline Vector2d operator+(Vector2d a, const Vector2d& b) {
  a.Add(b);
  return a;
}
inline Vector2d operator-(Vector2d a, const Vector2d& b) {
  a.Subtract(b);
  return a;
}

std::ostream& operator<<(std::ostream& os, const Vector2d& v);

}  // namespace gfx

#endif  // GFX_GEOMETRY_VECTOR2D_H_
