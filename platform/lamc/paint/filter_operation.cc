/*
 * Implements one filter step as a tagged value: type_ selects which of the shared fields count,
 * and nearly every method is a switch on it. The Create functions fill the fields for their type,
 * with amount_ doing several jobs such as blur deviation, zoom factor or inner threshold. Both
 * rect mappings go through MapOperation, which differs by direction only in the sign of offsets
 * and in the call made on a reference filter. Text, value and equality code each repeat the choice
 * of fields, so a new type or field has to be added to all of them.
 */
#include "lamc/paint/filter_operation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/strings/stringprintf.h"
#include "gfx/geometry/rect_conversions.h"
#include "gfx/geometry/rect_f.h"

namespace lamc {

namespace {

// Blur is treated as reaching this many standard deviations, both in the rect mapping and in
// MaximumPixelMovement; the two must agree, hence one constant.
constexpr float kBlurReach = 3.0f;

// The reach of a blur of |std_deviation| along x and y after the linear
// part of |m|.
void BlurOutset(const gfx::Transform& m, float std_deviation, float* ox, float* oy) {
  // The absolute value makes a negative deviation widen the area like a positive one. Each axis
  // then sums the absolute entries of its matrix row, which bounds a rotated or skewed square:
  // deviation 2 gives a reach of 6, and a scale by 2 makes both outsets 12.
  const double reach = std::abs(static_cast<double>(std_deviation)) * kBlurReach;
  *ox = static_cast<float>((std::abs(m.rc(0, 0)) + std::abs(m.rc(0, 1))) * reach);
  *oy = static_cast<float>((std::abs(m.rc(1, 0)) + std::abs(m.rc(1, 1))) * reach);
}

// Maps the offset as a vector, leaving out the matrix's translation, which moves positions but not
// distances. Under a scale by 2, offset (3, 4) becomes (6, 8), or (-6, -8) when |sign| is -1.
gfx::Vector2dF MappedOffset(const gfx::Transform& m, const gfx::Point& offset, float sign) {
  return gfx::Vector2dF(
      static_cast<float>(sign * (m.rc(0, 0) * offset.x() + m.rc(0, 1) * offset.y())),
      static_cast<float>(sign * (m.rc(1, 0) * offset.x() + m.rc(1, 1) * offset.y())));
}

// Moves the edges outward on both sides, so the width grows by twice |ox| and the height by twice
// |oy|.
gfx::RectF Outset(gfx::RectF r, float ox, float oy) {
  r.SetByBounds(r.x() - ox, r.y() - oy, r.right() + ox, r.bottom() + oy);
  return r;
}

// |rect| is already in the space that |m| maps to; the matrix is applied to the operation's own
// lengths and offsets, not to |rect|.
gfx::Rect MapOperation(const FilterOperation& op,
                       const gfx::Rect& rect,
                       const gfx::Transform& m,
                       bool reverse) {
  // Without this early return a blur would grow an empty rect into a non-empty one and report
  // output where there is no input.
  if (rect.IsEmpty())
    return rect;
  const float sign = reverse ? -1.0f : 1.0f;
  switch (op.type()) {
    case FilterOperation::BLUR: {
      float ox, oy;
      BlurOutset(m, op.amount(), &ox, &oy);
      // Rounds outward so partly covered pixels stay inside. With an identity matrix and deviation
      // 1.5, (0,0)-(10,10) grows by 4.5 to (-4.5,-4.5)-(14.5,14.5) and is returned as
      // (-5,-5)-(15,15). Blur is symmetric, so direction plays no part.
      return gfx::ToEnclosingRect(Outset(gfx::RectF(rect), ox, oy));
    }
    case FilterOperation::DROP_SHADOW: {
      float ox, oy;
      BlurOutset(m, op.amount(), &ox, &oy);
      gfx::RectF shadow(rect);
      shadow.Offset(MappedOffset(m, op.offset(), sign));
      gfx::Rect result = gfx::ToEnclosingRect(Outset(shadow, ox, oy));
      // The source is drawn along with its shadow, so its own area has to stay in. For
      // (0,0)-(10,10), offset (5, 0) and deviation 1, the shadow covers (2,-3)-(18,13) and the
      // union is (0,-3)-(18,13); in reverse it is (-8,-3)-(10,13).
      result.Union(rect);
      return result;
    }
    // Unlike the drop shadow there is no union with |rect|: the content leaves its old place.
    case FilterOperation::OFFSET: {
      gfx::RectF moved(rect);
      moved.Offset(MappedOffset(m, op.offset(), sign));
      return gfx::ToEnclosingRect(moved);
    }
    case FilterOperation::REFERENCE: {
      // A null filter passes the area through, in step with MovesPixels and MaximumPixelMovement,
      // which report no movement for it.
      if (!op.image_filter())
        return rect;
      const gfx::RectF mapped = reverse ? op.image_filter()->MapRectReverse(gfx::RectF(rect), m)
                                        : op.image_filter()->MapRect(gfx::RectF(rect), m);
      return gfx::ToEnclosingRect(mapped);
    }
    default:
      // The colour operations, alpha threshold and zoom keep the area: a zoom
      // only resamples inside it.
      return rect;
  }
}

}  // namespace

FilterOperation::FilterOperation() = default;
FilterOperation::FilterOperation(const FilterOperation&) = default;
FilterOperation::FilterOperation(FilterOperation&&) noexcept = default;
FilterOperation& FilterOperation::operator=(const FilterOperation&) = default;
FilterOperation& FilterOperation::operator=(FilterOperation&&) noexcept = default;
FilterOperation::~FilterOperation() = default;

// Fields other than these two keep the header's defaults; the factories below set what else their
// type needs.
FilterOperation::FilterOperation(FilterType type, float amount) : type_(type), amount_(amount) {}

// The amount-only factories store their argument as given, without clamping it to a range.
FilterOperation FilterOperation::CreateGrayscaleFilter(float amount) {
  return FilterOperation(GRAYSCALE, amount);
}
FilterOperation FilterOperation::CreateSepiaFilter(float amount) {
  return FilterOperation(SEPIA, amount);
}
FilterOperation FilterOperation::CreateSaturateFilter(float amount) {
  return FilterOperation(SATURATE, amount);
}
// Degrees are not wrapped, so 10 and 370 remain different amounts and compare unequal.
FilterOperation FilterOperation::CreateHueRotateFilter(float degrees) {
  return FilterOperation(HUE_ROTATE, degrees);
}
FilterOperation FilterOperation::CreateInvertFilter(float amount) {
  return FilterOperation(INVERT, amount);
}
FilterOperation FilterOperation::CreateBrightnessFilter(float amount) {
  return FilterOperation(BRIGHTNESS, amount);
}
FilterOperation FilterOperation::CreateContrastFilter(float amount) {
  return FilterOperation(CONTRAST, amount);
}
FilterOperation FilterOperation::CreateOpacityFilter(float amount) {
  return FilterOperation(OPACITY, amount);
}
FilterOperation FilterOperation::CreateSaturatingBrightnessFilter(float amount) {
  return FilterOperation(SATURATING_BRIGHTNESS, amount);
}

// The deviation lives in amount_, where BlurOutset and MaximumPixelMovement read it.
FilterOperation FilterOperation::CreateBlurFilter(float std_deviation, TileMode tile_mode) {
  FilterOperation op(BLUR, std_deviation);
  op.blur_tile_mode_ = tile_mode;
  return op;
}

FilterOperation FilterOperation::CreateDropShadowFilter(const gfx::Point& offset,
                                                        float std_deviation,
                                                        const Color4f& color) {
  FilterOperation op(DROP_SHADOW, std_deviation);
  op.offset_ = offset;
  op.drop_shadow_color_ = color;
  return op;
}

// The 0 is a placeholder, since amount_ has no meaning for this type; the reference and offset
// factories do the same.
FilterOperation FilterOperation::CreateColorMatrixFilter(const Matrix& matrix) {
  FilterOperation op(COLOR_MATRIX, 0);
  op.matrix_ = matrix;
  return op;
}

FilterOperation FilterOperation::CreateZoomFilter(float amount, int inset) {
  FilterOperation op(ZOOM, amount);
  op.zoom_inset_ = inset;
  return op;
}

// A null filter is accepted and is handled as a step that changes nothing in the area and movement
// methods.
FilterOperation FilterOperation::CreateReferenceFilter(kv_sp<PaintFilter> image_filter) {
  FilterOperation op(REFERENCE, 0);
  op.image_filter_ = std::move(image_filter);
  return op;
}

// The inner threshold goes into amount_ and only the outer one has a field of its own, so
// set_amount on this type changes the inner threshold.
FilterOperation FilterOperation::CreateAlphaThresholdFilter(const ShapeRects& shape,
                                                            float inner_threshold,
                                                            float outer_threshold) {
  FilterOperation op(ALPHA_THRESHOLD, inner_threshold);
  op.outer_threshold_ = outer_threshold;
  op.shape_ = shape;
  return op;
}

FilterOperation FilterOperation::CreateOffsetFilter(const gfx::Point& offset) {
  FilterOperation op(OFFSET, 0);
  op.offset_ = offset;
  return op;
}

bool FilterOperation::MovesPixels() const {
  switch (type_) {
    case BLUR:
    case DROP_SHADOW:
    // Zoom counts as moving pixels although MapRect leaves its area unchanged: pixels are
    // resampled to other places inside the same rect.
    case ZOOM:
    case OFFSET:
      return true;
    case REFERENCE:
      return image_filter_ != nullptr;
    default:
      return false;
  }
}

bool FilterOperation::AffectsOpacity() const {
  switch (type_) {
    case GRAYSCALE:
    case SEPIA:
    case SATURATE:
    case HUE_ROTATE:
    case INVERT:
    case BRIGHTNESS:
    case CONTRAST:
    case ZOOM:
    case SATURATING_BRIGHTNESS:
      return false;
    case COLOR_MATRIX:
      // Entries 15 to 19 are the fourth row, which computes output alpha from red, green, blue,
      // alpha and a constant. Alpha is kept only when that row is exactly (0, 0, 0, 1, 0); a
      // default all-zero matrix therefore reports true.
      return matrix_[15] != 0 || matrix_[16] != 0 || matrix_[17] != 0 || matrix_[18] != 1 ||
             matrix_[19] != 0;
    case REFERENCE:
      return image_filter_ != nullptr;
    // The answer rests on the type, not the amount: OPACITY with amount 1 or BLUR with deviation 0
    // still reports true.
    default:
      return true;
  }
}

float FilterOperation::MaximumPixelMovement() const {
  // Takes the larger axis distance rather than the diagonal: offset (3, -7) gives 7. Converting to
  // float before std::abs avoids integer overflow for the smallest int.
  const float offset_reach =
      std::max(std::abs(static_cast<float>(offset_.x())), std::abs(static_cast<float>(offset_.y())));
  switch (type_) {
    case BLUR:
      return kBlurReach * std::abs(amount_);
    case DROP_SHADOW:
      // Blur spreads around the already shifted shadow, so the distances add: deviation 2 with
      // offset (3, -7) gives 6 + 7 = 13.
      return kBlurReach * std::abs(amount_) + offset_reach;
    case ZOOM:
      // A negative inset counts as no movement, keeping the result from going below zero.
      return static_cast<float>(std::max(zoom_inset_, 0));
    case OFFSET:
      return offset_reach;
    case REFERENCE: {
      if (!image_filter_)
        return 0;
      // How far the unit square's image reaches past it.
      const gfx::RectF unit(0, 0, 1, 1);
      const gfx::RectF mapped = image_filter_->MapRect(unit, gfx::Transform());
      if (mapped.IsEmpty())
        return 0;
      // Picks the largest overhang on the four sides. A mapped rect of (-2,0)-(4,1) overhangs by 2
      // on the left and 3 on the right, giving 3; the leading zero covers a result that lies
      // within the unit square.
      return std::max({0.0f, -mapped.x(), -mapped.y(), mapped.right() - 1, mapped.bottom() - 1});
    }
    default:
      return 0;
  }
}

gfx::Rect FilterOperation::MapRect(const gfx::Rect& rect, const gfx::Transform& matrix) const {
  return MapOperation(*this, rect, matrix, false);
}

// For an offset of (5, 0) under an identity matrix, output in (0,0)-(10,10) comes from input in
// (-5,0)-(5,10), the opposite shift to MapRect.
gfx::Rect FilterOperation::MapRectReverse(const gfx::Rect& rect,
                                          const gfx::Transform& matrix) const {
  return MapOperation(*this, rect, matrix, true);
}

std::string FilterOperation::TypeName(FilterType type) {
  // Indexed by the enumeration's value, so the order must follow FilterType exactly;
  // SATURATING_BRIGHTNESS sits at 13, after REFERENCE, and not beside the other amount-only types.
  static constexpr const char* kNames[] = {
      "GRAYSCALE", "SEPIA",        "SATURATE",  "HUE_ROTATE", "INVERT",
      "BRIGHTNESS", "CONTRAST",    "OPACITY",   "BLUR",       "DROP_SHADOW",
      "COLOR_MATRIX", "ZOOM",      "REFERENCE", "SATURATING_BRIGHTNESS",
      "ALPHA_THRESHOLD", "OFFSET",
  };
  // Guards the array on both sides, since the type may hold numbers outside the named range.
  if (type >= 0 && type <= FILTER_TYPE_LAST)
    return kNames[type];
  return base::StringPrintf("FilterType(%d)", static_cast<int>(type));
}

std::string FilterOperation::ToString() const {
  std::string text = TypeName(type_) + "(";
  switch (type_) {
    case BLUR:
      text += base::StringPrintf("%g, tile %d", amount_, static_cast<int>(blur_tile_mode_));
      break;
    case DROP_SHADOW:
      text += base::StringPrintf("%g, offset %s, rgba %g %g %g %g", amount_,
                                 offset_.ToString().c_str(), drop_shadow_color_[0],
                                 drop_shadow_color_[1], drop_shadow_color_[2], drop_shadow_color_[3]);
      break;
    case COLOR_MATRIX:
      // Only entries after the first get a leading space, which leaves none after the opening
      // parenthesis.
      for (size_t i = 0; i < matrix_.size(); ++i)
        text += base::StringPrintf(i ? " %g" : "%g", matrix_[i]);
      break;
    case ZOOM:
      text += base::StringPrintf("%g, inset %d", amount_, zoom_inset_);
      break;
    case REFERENCE:
      text += image_filter_ ? image_filter_->ToString() : std::string("null");
      break;
    case ALPHA_THRESHOLD: {
      text += base::StringPrintf("%g, %g, shape", amount_, outer_threshold_);
      for (const gfx::Rect& r : shape_)
        text += " [" + r.ToString() + "]";
      break;
    }
    case OFFSET:
      text += offset_.ToString();
      break;
    // Amount-only types and unnamed ones end up here, giving text such as "GRAYSCALE(0.5)".
    default:
      text += base::StringPrintf("%g", amount_);
      break;
  }
  return text + ")";
}

base::Value::Dict FilterOperation::AsValue() const {
  base::Value::Dict value;
  value.Set("type", static_cast<int>(type_));
  // Points are written as a two-element list, x before y.
  auto point = [](const gfx::Point& p) {
    return base::Value::List().Append(p.x()).Append(p.y());
  };
  switch (type_) {
    case BLUR:
      // base::Value stores floating point as double, so each float is widened; 0.1f shows up as
      // about 0.100000001.
      value.Set("std_deviation", static_cast<double>(amount_));
      value.Set("blur_tile_mode", static_cast<int>(blur_tile_mode_));
      break;
    case DROP_SHADOW: {
      value.Set("std_deviation", static_cast<double>(amount_));
      value.Set("offset", point(offset_));
      base::Value::List color;
      for (float c : drop_shadow_color_.array())
        color.Append(static_cast<double>(c));
      value.Set("color", std::move(color));
      break;
    }
    case COLOR_MATRIX: {
      base::Value::List matrix;
      for (float v : matrix_)
        matrix.Append(static_cast<double>(v));
      value.Set("matrix", std::move(matrix));
      break;
    }
    case ZOOM:
      value.Set("amount", static_cast<double>(amount_));
      value.Set("inset", zoom_inset_);
      break;
    case REFERENCE:
      // "is_null" is written in both cases, while "filter" appears only when there is one to
      // describe.
      value.Set("is_null", !image_filter_);
      if (image_filter_)
        value.Set("filter", image_filter_->ToString());
      break;
    case ALPHA_THRESHOLD: {
      value.Set("inner_threshold", static_cast<double>(amount_));
      value.Set("outer_threshold", static_cast<double>(outer_threshold_));
      base::Value::List shape;
      for (const gfx::Rect& r : shape_) {
        shape.Append(
            base::Value::List().Append(r.x()).Append(r.y()).Append(r.width()).Append(r.height()));
      }
      value.Set("shape", std::move(shape));
      break;
    }
    case OFFSET:
      value.Set("offset", point(offset_));
      break;
    default:
      value.Set("amount", static_cast<double>(amount_));
      break;
  }
  return value;
}

// Fields that the type doesn't use are ignored, so two BLUR operations left with different offsets
// by set_offset are still equal. Floats are compared exactly, and a NaN amount makes an operation
// unequal even to itself.
bool operator==(const FilterOperation& a, const FilterOperation& b) {
  if (a.type_ != b.type_)
    return false;
  switch (a.type_) {
    case FilterOperation::BLUR:
      return a.amount_ == b.amount_ && a.blur_tile_mode_ == b.blur_tile_mode_;
    case FilterOperation::DROP_SHADOW:
      return a.amount_ == b.amount_ && a.offset_ == b.offset_ &&
             a.drop_shadow_color_ == b.drop_shadow_color_;
    case FilterOperation::COLOR_MATRIX:
      return a.matrix_ == b.matrix_;
    case FilterOperation::ZOOM:
      return a.amount_ == b.amount_ && a.zoom_inset_ == b.zoom_inset_;
    case FilterOperation::REFERENCE:
      return PaintFilter::Equals(a.image_filter_.get(), b.image_filter_.get());
    case FilterOperation::ALPHA_THRESHOLD:
      return a.amount_ == b.amount_ && a.outer_threshold_ == b.outer_threshold_ &&
             a.shape_ == b.shape_;
    case FilterOperation::OFFSET:
      return a.offset_ == b.offset_;
    // The named types are spelled out without a default label, so that only values outside the
    // enumeration leave the switch and reach the full comparison below.
    case FilterOperation::GRAYSCALE:
    case FilterOperation::SEPIA:
    case FilterOperation::SATURATE:
    case FilterOperation::HUE_ROTATE:
    case FilterOperation::INVERT:
    case FilterOperation::BRIGHTNESS:
    case FilterOperation::CONTRAST:
    case FilterOperation::OPACITY:
    case FilterOperation::SATURATING_BRIGHTNESS:
      return a.amount_ == b.amount_;
  }
  // A type past OFFSET: every field counts.
  return a.amount_ == b.amount_ && a.outer_threshold_ == b.outer_threshold_ &&
         a.offset_ == b.offset_ && a.drop_shadow_color_ == b.drop_shadow_color_ &&
         PaintFilter::Equals(a.image_filter_.get(), b.image_filter_.get()) &&
         a.matrix_ == b.matrix_ && a.zoom_inset_ == b.zoom_inset_ &&
         a.blur_tile_mode_ == b.blur_tile_mode_ && a.shape_ == b.shape_;
}

}  // namespace lamc
