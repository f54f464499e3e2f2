#ifndef GFX_GEOMETRY_INSETS_F_H_
#define GFX_GEOMETRY_INSETS_F_H_

#include <iosfwd>
#include <string>

namespace gfx {

// Floating-point distances inward from the four edges of a rectangle.
class InsetsF {
 public:
  constexpr InsetsF() = default;
  constexpr explicit InsetsF(float all) : top_(all), left_(all), bottom_(all), right_(all) {}

  static constexpr InsetsF TLBR(float top, float left, float bottom, float right) {
    return InsetsF(top, left, bottom, right);
  }
  static constexpr InsetsF VH(float vertical, float horizontal) {
    return InsetsF(vertical, horizontal, vertical, horizontal);
  }

  constexpr float top() const { return top_; }
  constexpr float left() const { return left_; }
  constexpr float bottom() const { return bottom_; }
  constexpr float right() const { return right_; }

  InsetsF& set_top(float v) {
    top_ = v;
    return *this;
  }
  InsetsF& set_left(float v) {
    left_ = v;
    return *this;
  }
  InsetsF& set_bottom(float v) {
    bottom_ = v;
    return *this;
  }
  InsetsF& set_right(float v) {
    right_ = v;
    return *this;
  }

  constexpr float width() const { return left_ + right_; }
  constexpr float height() const { return top_ + bottom_; }
  constexpr bool IsEmpty() const { return width() == 0 && height() == 0; }

  void Scale(float x_scale, float y_scale) {
    top_ *= y_scale;
    bottom_ *= y_scale;
    left_ *= x_scale;
    right_ *= x_scale;
  }

  void operator+=(const InsetsF& o) {
    top_ += o.top_;
    left_ += o.left_;
    bottom_ += o.bottom_;
    right_ += o.right_;
  }
  void operator-=(const InsetsF& o) {
    top_ -= o.top_;
    left_ -= o.left_;
    bottom_ -= o.bottom_;
    right_ -= o.right_;
  }
  constexpr InsetsF operator-() const { return InsetsF(-top_, -left_, -bottom_, -right_); }

  std::string ToString() const;

  friend constexpr bool operator==(const InsetsF&, const InsetsF&) = default;

 private:
  constexpr InsetsF(float top, float left, float bottom, float right)
      : top_(top), left_(left), bottom_(bottom), right_(right) {}

  float top_ = 0;
  float left_ = 0;
  float bottom_ = 0;
  float right_ = 0;
};

inline InsetsF operator+(InsetsF a, const InsetsF& b) {
  a += b;
  return a;
}
inline InsetsF operator-(InsetsF a, const InsetsF& b) {
  a -= b;
  return a;
}

std::ostream& operator<<(std::ostream& os, const InsetsF& insets);

}  // namespace gfx

#endif  // GFX_GEOMETRY_INSETS_F_H_
