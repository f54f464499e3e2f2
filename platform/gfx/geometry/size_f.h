/*
 * Stores a width and height that are either 0 or greater than a small threshold. The constructor,
 * the setters and, through SetSize, Scale pass new values through Clamp, so the emptiness tests
 * can compare with exactly 0. Code that writes the fields directly must store values that are
 * already clamped.
 */
#ifndef GFX_GEOMETRY_SIZE_F_H_
#define GFX_GEOMETRY_SIZE_F_H_

#include <iosfwd>
#include <limits>
#include <string>

namespace gfx {

// A floating-point size. A width or height that is not greater than
// kTrivialExtent (eight float epsilons, 2^-20) becomes 0; that includes
// negative values, negative zero and NaN. Infinity is kept.
class SizeF {
 public:
  static constexpr float kTrivialExtent = 8 * std::numeric_limits<float>::epsilon();

  constexpr SizeF() = default;
  constexpr SizeF(float width, float height) : width_(Clamp(width)), height_(Clamp(height)) {}

  constexpr float width() const { return width_; }
  constexpr float height() const { return height_; }
  void set_width(float width) { width_ = Clamp(width); }
  void set_height(float height) { height_ = Clamp(height); }
  void SetSize(float width, float height) {
    set_width(width);
    set_height(height);
  }

  // Infinity times a 0 extent gives NaN.
  float GetArea() const { return width_ * height_; }
  // A 0 height gives infinity, or NaN when the width is 0 too.
  float AspectRatio() const { return width_ / height_; }

  void Enlarge(float grow_width, float grow_height);
  void SetToMin(const SizeF& other);
  void SetToMax(const SizeF& other);

  constexpr bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  constexpr bool IsZero() const { return width_ == 0 && height_ == 0; }

  void Scale(float scale) { Scale(scale, scale); }
  void Scale(float x_scale, float y_scale) {
    SetSize(width_ * x_scale, height_ * y_scale);
  }
  void Transpose() {
    const float w = width_;
    width_ = height_;
    height_ = w;
  }

  std::string ToString() const;

  friend constexpr bool operator==(const SizeF&, const SizeF&) = default;

 private:
  // The test is written so that NaN, for which the comparison is false, takes the 0 branch; v <=
  // kTrivialExtent ? 0 : v would let it through.
  static constexpr float Clamp(float v) { return v > kTrivialExtent ? v : 0.0f; }

  float width_ = 0;
  float height_ = 0;
};

SizeF ScaleSize(const SizeF& size, float x_scale, float y_scale);
inline SizeF ScaleSize(const SizeF& size, float scale) {
  return ScaleSize(size, scale, scale);
}

std::ostream& operator<<(std::ostream& os, const SizeF& size);

}  // namespace gfx

#endif  // GFX_GEOMETRY_SIZE_F_H_
