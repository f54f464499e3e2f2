#ifndef LAMC_PAINT_FILTER_OPERATION_H_
#define LAMC_PAINT_FILTER_OPERATION_H_

#include <array>
#include <string>
#include <vector>

#include "base/values.h"
#include "gfx/geometry/point.h"
#include "gfx/geometry/rect.h"
#include "lamc/paint/paint_filter.h"

namespace lamc {

// One step of a render pass's filter chain. Which fields matter depends on
// the type:
//
//   GRAYSCALE ... OPACITY, SATURATING_BRIGHTNESS   amount
//   BLUR             amount (standard deviation), blur_tile_mode
//   DROP_SHADOW      amount (standard deviation), offset, drop_shadow_color
//   COLOR_MATRIX     matrix (4x5, row-major, translation in the last column)
//   ZOOM             amount (magnification), zoom_inset
//   REFERENCE        image_filter
//   ALPHA_THRESHOLD  amount (inner threshold), outer_threshold, shape
//   OFFSET           offset
//
// Other fields keep their defaults (zero, an empty shape, a null filter, a
// zero matrix, decal tiling). The type may hold values past OFFSET; such an
// operation has no meaning of its own and is compared field by field.
class FilterOperation {
 public:
  enum FilterType : int {
    GRAYSCALE = 0,
    SEPIA = 1,
    SATURATE = 2,
    HUE_ROTATE = 3,
    INVERT = 4,
    BRIGHTNESS = 5,
    CONTRAST = 6,
    OPACITY = 7,
    BLUR = 8,
    DROP_SHADOW = 9,
    COLOR_MATRIX = 10,
    ZOOM = 11,
    REFERENCE = 12,
    SATURATING_BRIGHTNESS = 13,
    ALPHA_THRESHOLD = 14,
    OFFSET = 15,
    FILTER_TYPE_LAST = OFFSET,
  };
  using Matrix = std::array<float, 20>;
  using ShapeRects = std::vector<gfx::Rect>;
  using Color4f = PaintFilter::Color4f;

  // GRAYSCALE with amount 0.
  FilterOperation();
  FilterOperation(const FilterOperation&);
  FilterOperation(FilterOperation&&) noexcept;
  FilterOperation& operator=(const FilterOperation&);
  FilterOperation& operator=(FilterOperation&&) noexcept;
  ~FilterOperation();

  static FilterOperation CreateGrayscaleFilter(float amount);
  static FilterOperation CreateSepiaFilter(float amount);
  static FilterOperation CreateSaturateFilter(float amount);
  static FilterOperation CreateHueRotateFilter(float degrees);
  static FilterOperation CreateInvertFilter(float amount);
  static FilterOperation CreateBrightnessFilter(float amount);
  static FilterOperation CreateContrastFilter(float amount);
  static FilterOperation CreateOpacityFilter(float amount);
  static FilterOperation CreateBlurFilter(float std_deviation, TileMode tile_mode = TileMode::kDecal);
  static FilterOperation CreateDropShadowFilter(const gfx::Point& offset,
                                                float std_deviation,
                                                const Color4f& color);
  static FilterOperation CreateColorMatrixFilter(const Matrix& matrix);
  static FilterOperation CreateZoomFilter(float amount, int inset);
  static FilterOperation CreateReferenceFilter(kv_sp<PaintFilter> image_filter);
  static FilterOperation CreateSaturatingBrightnessFilter(float amount);
  static FilterOperation CreateAlphaThresholdFilter(const ShapeRects& shape,
                                                    float inner_threshold,
                                                    float outer_threshold);
  static FilterOperation CreateOffsetFilter(const gfx::Point& offset);

  FilterType type() const { return type_; }
  float amount() const { return amount_; }
  float outer_threshold() const { return outer_threshold_; }
  const gfx::Point& offset() const { return offset_; }
  const Color4f& drop_shadow_color() const { return drop_shadow_color_; }
  const kv_sp<PaintFilter>& image_filter() const { return image_filter_; }
  const Matrix& matrix() const { return matrix_; }
  int zoom_inset() const { return zoom_inset_; }
  TileMode blur_tile_mode() const { return blur_tile_mode_; }
  const ShapeRects& shape() const { return shape_; }

  void set_type(FilterType type) { type_ = type; }
  void set_amount(float amount) { amount_ = amount; }
  void set_outer_threshold(float threshold) { outer_threshold_ = threshold; }
  void set_offset(const gfx::Point& offset) { offset_ = offset; }
  void set_drop_shadow_color(const Color4f& color) { drop_shadow_color_ = color; }
  void set_image_filter(kv_sp<PaintFilter> filter) { image_filter_ = std::move(filter); }
  void set_matrix(const Matrix& matrix) { matrix_ = matrix; }
  void set_zoom_inset(int inset) { zoom_inset_ = inset; }
  void set_blur_tile_mode(TileMode mode) { blur_tile_mode_ = mode; }
  void set_shape(const ShapeRects& shape) { shape_ = shape; }

  // BLUR, DROP_SHADOW, ZOOM, REFERENCE with a filter, and OFFSET.
  bool MovesPixels() const;
  // Whether the result's alpha can differ from the input's: OPACITY, BLUR,
  // DROP_SHADOW, REFERENCE, ALPHA_THRESHOLD, OFFSET, a COLOR_MATRIX whose
  // alpha row is not (0, 0, 0, 1, 0), and any type past OFFSET.
  bool AffectsOpacity() const;
  // How far, in pixels of the filter's own space, a pixel can travel.
  float MaximumPixelMovement() const;

  // The area the output can cover for input inside |rect|, and the input
  // area that output inside |rect| depends on; see FilterOperations.
  gfx::Rect MapRect(const gfx::Rect& rect, const gfx::Transform& matrix) const;
  gfx::Rect MapRectReverse(const gfx::Rect& rect, const gfx::Transform& matrix) const;

  // The type's name as the enumeration spells it ("BLUR"), or "FilterType(n)".
  static std::string TypeName(FilterType type);
  std::string ToString() const;
  // "type" (the number) and the type's fields under their names.
  base::Value::Dict AsValue() const;

  friend bool operator==(const FilterOperation& a, const FilterOperation& b);

 private:
  FilterOperation(FilterType type, float amount);

  FilterType type_ = GRAYSCALE;
  float amount_ = 0;
  float outer_threshold_ = 0;
  gfx::Point offset_;
  Color4f drop_shadow_color_ = {0, 0, 0, 0};
  kv_sp<PaintFilter> image_filter_;
  Matrix matrix_ = {};
  int zoom_inset_ = 0;
  TileMode blur_tile_mode_ = TileMode::kDecal;
  ShapeRects shape_;
};

}  // namespace lamc

#endif  // LAMC_PAINT_FILTER_OPERATION_H_
