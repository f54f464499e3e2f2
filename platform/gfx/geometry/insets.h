/*
 * Holds four integer edge distances as a small value type, with totals per axis, arithmetic and
 * widening to InsetsF. Values are stored as given; only sums, differences and negation clamp to
 * the int range.
 */
#ifndef GFX_GEOMETRY_INSETS_H_
#define GFX_GEOMETRY_INSETS_H_

#include <iosfwd>
#include <string>

#include "base/numerics/clamped_math.h"
#include "gfx/geometry/insets_f.h"

namespace gfx {

// Distances inward from the four edges of a rectangle. Members may be
// negative (an outward distance); sums and differences saturate.
class Insets {
 public:
  constexpr Insets() = default;
  constexpr explicit Insets(int all) : top_(all), left_(all), bottom_(all), right_(all) {}

  // The four-int constructor is private, so callers name the edge order through this factory.
  static constexpr Insets TLBR(int top, int left, int bottom, int right) {
    return Insets(top, left, bottom, right);
  }
  static constexpr Insets VH(int vertical, int horizontal) {
    return Insets(vertical, horizontal, vertical, horizontal);
  }

  constexpr int top() const { return top_; }
  constexpr int left() const { return left_; }
  constexpr int bottom() const { return bottom_; }
  constexpr int right() const { return right_; }

  // The setters return the object itself so that calls can be chained.
  Insets& set_top(int v) {
    top_ = v;
    return *this;
  }
  Insets& set_left(int v) {
    left_ = v;
    return *this;
  }
  Insets& set_bottom(int v) {
    bottom_ = v;
    return *this;
  }
  Insets& set_right(int v) {
    right_ = v;
    return *this;
  }

  // left + right and top + bottom, saturated.
  int width() const { return base::ClampAdd(left_, right_); }
  int height() const { return base::ClampAdd(top_, bottom_); }

  // Looks at the totals, not the edges: TLBR(5, -3, -5, 3) counts as empty because opposite edges
  // cancel out.
  bool IsEmpty() const { return width() == 0 && height() == 0; }

  void operator+=(const Insets& o);
  void operator-=(const Insets& o);
  Insets operator-() const;

  std::string ToString() const;

  // Float holds integers exactly only up to 2^24 in magnitude; larger distances may be rounded.
  constexpr operator InsetsF() const {  // NOLINT: as the integer type widens
    return InsetsF::TLBR(static_cast<float>(top_), static_cast<float>(left_),
                         static_cast<float>(bottom_), static_cast<float>(right_));
  }

  // Compares edge by edge, so insets that are both empty can still be unequal.
  friend constexpr bool operator==(const Insets&, const Insets&) = default;

 private:
  constexpr Insets(int top, int left, int bottom, int right)
      : top_(top), left_(left), bottom_(bottom), right_(right) {}

  int top_ = 0;
  int left_ = 0;
  int bottom_ = 0;
  int right_ = 0;
};

// The left operand is taken by value, so the compound operator changes a copy and not the caller's
// object.
inline Insets operator+(Insets a, const Insets& b) {
  a += b;
  return a;
}
inline Insets operator-(Insets a, const Insets& b) {
  a -= b;
  return a;
}

std::ostream& operator<<(std::ostream& os, const Insets& insets);

}  // namespace gfx

#endif  // GFX_GEOMETRY_INSETS_H_
