#ifndef GFX_GEOMETRY_SIZE_H_
#define GFX_GEOMETRY_SIZE_H_

#include <cstdint>
#include <iosfwd>
#include <string>

#include "base/numerics/checked_math.h"
#include "gfx/geometry/size_f.h"

namespace gfx {

// An integer size. Negative widths and heights become 0, in the
// constructor and in every setter; Enlarge saturates.
class Size {
 public:
  constexpr Size() = default;
  constexpr Size(int width, int height)
      : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}

  constexpr int width() const { return width_; }
  constexpr int height() const { return height_; }
  void set_width(int width) { width_ = width < 0 ? 0 : width; }
  void set_height(int height) { height_ = height < 0 ? 0 : height; }
  void SetSize(int width, int height) {
    set_width(width);
    set_height(height);
  }

  // CHECK-fails when the area does not fit an int; see GetCheckedArea.
  int GetArea() const;
  base::CheckedNumeric<int> GetCheckedArea() const;
  // Always exact.
  uint64_t Area64() const {
    return static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_);
  }

  void Enlarge(int grow_width, int grow_height);
  void SetToMin(const Size& other);
  void SetToMax(const Size& other);

  constexpr bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  constexpr bool IsZero() const { return width_ == 0 && height_ == 0; }
  void Transpose() {
    const int w = width_;
    width_ = height_;
    height_ = w;
  }

  // "<width>x<height>".
  std::string ToString() const;

  constexpr operator SizeF() const {  // NOLINT: as the integer type widens
    return SizeF(static_cast<float>(width_), static_cast<float>(height_));
  }

  friend constexpr bool operator==(const Size&, const Size&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
};

// Scaled sizes, rounded and saturated to the int range.
Size ScaleToCeiledSize(const Size& size, float x_scale, float y_scale);
Size ScaleToCeiledSize(const Size& size, float scale);
Size ScaleToFlooredSize(const Size& size, float x_scale, float y_scale);
Size ScaleToFlooredSize(const Size& size, float scale);
Size ScaleToRoundedSize(const Size& size, float x_scale, float y_scale);
Size ScaleToRoundedSize(const Size& size, float scale);

std::ostream& operator<<(std::ostream& os, const Size& size);

}  // namespace gfx

#endif  // GFX_GEOMETRY_SIZE_H_
