#ifndef UI_GFX_WIRRAM_MASK_FILTER_INFO_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_MASK_FILTER_INFO_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>
#include <vector>

#include "gfx/geometry/linear_gradient.h"
#include "gfx/geometry/mask_filter_info.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/vector2d_f.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "ui/gfx/wirram/mask_filter_info.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace gfx::wirram {
class LinearGradientStep;
}

namespace wirra {

// The rectangle is read by the float-rectangle rule (a negative extent
// refuses it). The uniform types take every corner from `upper_left`; the
// oval and complex ones each corner from its own vector; the empty and
// plain types (and types the validator would refuse) have no radii.
template <>
struct StructTraits<gfx::wirram::RRectFDataView, gfx::RRectF> {
  static gfx::wirram::RRectFType type(const gfx::RRectF& r) {
    return static_cast<gfx::wirram::RRectFType>(r.GetType());
  }
  static const gfx::RectF& rect(const gfx::RRectF& r) { return r.rect(); }
  static gfx::Vector2dF upper_left(const gfx::RRectF& r) {
    return r.GetCornerRadii(gfx::RRectF::Corner::kUpperLeft);
  }
  static gfx::Vector2dF upper_right(const gfx::RRectF& r) {
    return r.GetCornerRadii(gfx::RRectF::Corner::kUpperRight);
  }
  static gfx::Vector2dF lower_right(const gfx::RRectF& r) {
    return r.GetCornerRadii(gfx::RRectF::Corner::kLowerRight);
  }
  static gfx::Vector2dF lower_left(const gfx::RRectF& r) {
    return r.GetCornerRadii(gfx::RRectF::Corner::kLowerLeft);
  }
  static bool Read(gfx::wirram::RRectFDataView data, gfx::RRectF* out);
};

// All 8 steps are written, also those beyond the step count. Reading
// refuses a steps array that does not hold 8 and a step count above 8.
template <>
struct StructTraits<gfx::wirram::LinearGradientDataView, gfx::LinearGradient> {
  static int16_t angle(const gfx::LinearGradient& g) { return g.angle(); }
  static uint8_t step_count(const gfx::LinearGradient& g) {
    return static_cast<uint8_t>(g.step_count());
  }
  static std::vector<wirra::InlinedStructPtr<gfx::wirram::LinearGradientStep>> steps(
      const gfx::LinearGradient& g);
  static bool Read(gfx::wirram::LinearGradientDataView data, gfx::LinearGradient* out);
};

// A gradient without steps reads as no gradient.
template <>
struct StructTraits<gfx::wirram::MaskFilterInfoDataView, gfx::MaskFilterInfo> {
  static const gfx::RRectF& rounded_corner_bounds(const gfx::MaskFilterInfo& m) {
    return m.rounded_corner_bounds();
  }
  static const std::optional<gfx::LinearGradient>& gradient_mask(const gfx::MaskFilterInfo& m) {
    return m.gradient_mask();
  }
  static bool Read(gfx::wirram::MaskFilterInfoDataView data, gfx::MaskFilterInfo* out);
};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_MASK_FILTER_INFO_WIRRAM_TRAITS_H_
