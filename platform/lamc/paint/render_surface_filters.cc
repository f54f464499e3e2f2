/*
 * Turns a list of filter operations into one chain of Kelvar image filters. BuildImageFilter walks
 * the list in order and passes the chain built so far as the input of the next node. Operations
 * that ColorMatrixFor can express as a matrix go through AppendColorFilter, which merges
 * neighbours; the others get nodes of their own. A referenced PaintFilter tree is converted
 * recursively by ToKvImageFilter. A failure at any step discards the whole chain and returns null.
 */
#include "lamc/paint/render_surface_filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_color_filter.h"
#include "lamc/paint/paint_filter.h"

namespace lamc {

namespace {

using Matrix = std::array<float, 20>;

// Four rows of five, for red, green, blue and alpha: the first four entries of a row multiply the
// input channels and the fifth is added. The diagonal therefore sits at 0, 6, 12 and 18.
Matrix Identity() {
  Matrix m = {};
  m[0] = m[6] = m[12] = m[18] = 1;
  return m;
}

// The 3x3 RGB part in the top-left of an otherwise identity matrix.
Matrix FromRGB(const std::array<float, 9>& rgb) {
  Matrix m = Identity();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r * 5 + c] = rgb[r * 3 + c];
  return m;
}

// Blends between identity and luminance weights. Amount 0 gives a = 1 and the first row 1, 0, 0;
// amount 1 gives a = 0 and three equal rows, hence grey.
Matrix Grayscale(float amount) {
  const float a = 1 - KvClamp01(amount);
  return FromRGB({0.2126f + 0.7874f * a, 0.7152f - 0.7152f * a, 0.0722f - 0.0722f * a,
                  0.2126f - 0.2126f * a, 0.7152f + 0.2848f * a, 0.0722f - 0.0722f * a,
                  0.2126f - 0.2126f * a, 0.7152f - 0.7152f * a, 0.0722f + 0.9278f * a});
}

// The amount is inverted as in Grayscale. At 0.5 the first entry is 0.393 + 0.607 * 0.5 = 0.6965.
Matrix Sepia(float amount) {
  const float a = 1 - KvClamp01(amount);
  return FromRGB({0.393f + 0.607f * a, 0.769f - 0.769f * a, 0.189f - 0.189f * a,
                  0.349f - 0.349f * a, 0.686f + 0.314f * a, 0.168f - 0.168f * a,
                  0.272f - 0.272f * a, 0.534f - 0.534f * a, 0.131f + 0.869f * a});
}

// Here 1 is the identity and 0 is grey, with no upper limit. At 2 the first row is 1.787, -0.715,
// -0.072; it still sums to 1, so greys keep their value.
Matrix Saturate(float s) {
  s = std::max(s, 0.0f);
  return FromRGB({0.213f + 0.787f * s, 0.715f - 0.715f * s, 0.072f - 0.072f * s,
                  0.213f - 0.213f * s, 0.715f + 0.285f * s, 0.072f - 0.072f * s,
                  0.213f - 0.213f * s, 0.715f - 0.715f * s, 0.072f + 0.928f * s});
}

// The cosine and sine terms cancel within each row, so greys survive any angle. At 0 degrees the
// result is the identity; at 90 the first row is about 0, 0, 1, so red takes the value of blue.
Matrix HueRotate(float degrees) {
  const double rad = degrees * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  return FromRGB({0.213f + c * 0.787f - s * 0.213f, 0.715f - c * 0.715f - s * 0.715f,
                  0.072f - c * 0.072f + s * 0.928f, 0.213f - c * 0.213f + s * 0.143f,
                  0.715f + c * 0.285f + s * 0.140f, 0.072f - c * 0.072f - s * 0.283f,
                  0.213f - c * 0.213f - s * 0.787f, 0.715f - c * 0.715f + s * 0.715f,
                  0.072f + c * 0.928f + s * 0.072f});
}

// Each colour channel as slope * c + intercept.
Matrix Linear(float slope, float intercept) {
  Matrix m = Identity();
  for (int r = 0; r < 3; ++r) {
    m[r * 5 + r] = slope;
    m[r * 5 + 4] = intercept;
  }
  return m;
}

// Returns false and leaves the matrix untouched for operations that need an image filter instead.
bool ColorMatrixFor(const FilterOperation& op, Matrix* m) {
  const float a = op.amount();
  switch (op.type()) {
    case FilterOperation::GRAYSCALE: *m = Grayscale(a); return true;
    case FilterOperation::SEPIA: *m = Sepia(a); return true;
    case FilterOperation::SATURATE: *m = Saturate(a); return true;
    case FilterOperation::HUE_ROTATE: *m = HueRotate(a); return true;
    case FilterOperation::INVERT: {
      // Amount 1 gives slope -1 and intercept 1, so 0.2 becomes 0.8; amount 0.5 gives slope 0 and
      // a flat 0.5.
      const float v = KvClamp01(a);
      *m = Linear(1 - 2 * v, v);
      return true;
    }
    case FilterOperation::BRIGHTNESS: *m = Linear(std::max(a, 0.0f), 0); return true;
    case FilterOperation::CONTRAST: {
      // The intercept keeps 0.5 fixed. At 2 the slope is 2 and the intercept -0.5, so 0.75 becomes
      // 1 and 0.5 stays.
      const float v = std::max(a, 0.0f);
      *m = Linear(v, 0.5f - 0.5f * v);
      return true;
    }
    case FilterOperation::OPACITY:
      *m = Identity();
      (*m)[18] = KvClamp01(a);
      return true;
    // Adds the amount where BRIGHTNESS multiplies: 0.25 turns 0.5 into 0.75.
    case FilterOperation::SATURATING_BRIGHTNESS: *m = Linear(1, std::max(a, 0.0f)); return true;
    case FilterOperation::COLOR_MATRIX: *m = op.matrix(); return true;
    default: return false;
  }
}

// Applies a colour filter after |current|, folding it into a colour node
// without input or crop.
kv_sp<KvImageFilter> AppendColorFilter(kv_sp<KvImageFilter> current, kv_sp<KvColorFilter> cf) {
  KvColorFilter* prior = nullptr;
  if (current && current->asAColorFilter(&prior)) {
    kv_sp<KvColorFilter> inner(prior);
    // The new filter is the outer one because it must see the result of the earlier one. Inverting
    // 0.2 and then halving gives 0.4; the reverse order would give 0.9.
    return KvImageFilters::ColorFilter(KvColorFilters::Compose(std::move(cf), std::move(inner)),
                                       nullptr);
  }
  return KvImageFilters::ColorFilter(std::move(cf), std::move(current));
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// A null filter returns null and leaves ok alone, so an absent input is told from a failed one
// only by ok. Once ok is false, further calls return null at once.
kv_sp<KvImageFilter> RenderSurfaceFilters::ToKvImageFilter(const PaintFilter* filter, bool* ok) {
  if (!filter || !*ok) return nullptr;
  KvRect crop;
  // Stays null when there is no crop; otherwise it points at the local above, which outlives the
  // factory calls below.
  const KvRect* crop_ptr = nullptr;
  if (filter->crop_rect()) {
    const gfx::RectF& r = *filter->crop_rect();
    crop = KvRect::MakeXYWH(r.x(), r.y(), r.width(), r.height());
    crop_ptr = &crop;
  }
  kv_sp<KvImageFilter> input = ToKvImageFilter(filter->input().get(), ok);
  kv_sp<KvImageFilter> out;
  switch (filter->type()) {
    case PaintFilter::Type::kBlur:
      out = KvImageFilters::Blur(filter->sigma_x(), filter->sigma_y(), filter->tile_mode(),
                                 std::move(input), crop_ptr);
      break;
    case PaintFilter::Type::kDropShadow:
      out = filter->shadow_only()
                ? KvImageFilters::DropShadowOnly(filter->dx(), filter->dy(), filter->sigma_x(),
                                                 filter->sigma_y(), filter->shadow_color(),
                                                 std::move(input), crop_ptr)
                : KvImageFilters::DropShadow(filter->dx(), filter->dy(), filter->sigma_x(),
                                             filter->sigma_y(), filter->shadow_color(),
                                             std::move(input), crop_ptr);
      break;
    case PaintFilter::Type::kOffset:
      out = KvImageFilters::Offset(filter->dx(), filter->dy(), std::move(input), crop_ptr);
      break;
    case PaintFilter::Type::kColorMatrix:
      out = KvImageFilters::ColorFilter(KvColorFilters::Matrix(filter->matrix().data()),
                                        std::move(input), crop_ptr);
      break;
    case PaintFilter::Type::kCompose: {
      kv_sp<KvImageFilter> inner = ToKvImageFilter(filter->inner().get(), ok);
      // Both sides are required: leaving out null makes the check below the switch report failure.
      if (!input || !inner) break;
      out = KvImageFilters::Compose(std::move(input), std::move(inner));
      break;
    }
    default:
      break;
  }
  if (!out) *ok = false;
  // A node may have been built on an input that failed to convert; ok is then false and the node
  // is dropped.
  return *ok ? out : nullptr;
}

// Only ZOOM uses size and offset. A null result can mean failure, but also an empty list or one
// whose references carry no filter.
kv_sp<KvImageFilter> RenderSurfaceFilters::BuildImageFilter(const FilterOperations& filters,
                                                            const gfx::SizeF& size,
                                                            const gfx::Vector2dF& offset) {
  kv_sp<KvImageFilter> current;
  for (size_t i = 0; i < filters.size(); ++i) {
    const FilterOperation& op = filters.at(i);
    Matrix matrix;
    if (ColorMatrixFor(op, &matrix)) {
      // Clamping with std::max lets NaN through, so the amount is tested before the matrix is
      // used.
      if (!Finite(op.amount())) return nullptr;
      kv_sp<KvColorFilter> cf = KvColorFilters::Matrix(matrix.data());
      if (!cf) return nullptr;
      current = AppendColorFilter(std::move(current), std::move(cf));
      if (!current) return nullptr;
      continue;
    }
    switch (op.type()) {
      case FilterOperation::BLUR:
        current = KvImageFilters::Blur(op.amount(), op.amount(), op.blur_tile_mode(),
                                       std::move(current));
        break;
      case FilterOperation::DROP_SHADOW:
        current = KvImageFilters::DropShadow(static_cast<float>(op.offset().x()),
                                             static_cast<float>(op.offset().y()), op.amount(),
                                             op.amount(), op.drop_shadow_color(),
                                             std::move(current));
        break;
      case FilterOperation::ZOOM: {
        // Written as a negated comparison so that NaN is rejected too.
        if (!(op.amount() >= 1) || op.zoom_inset() < 0) return nullptr;
        // The lens starts at half the offset and has the full size: offset (40, 20) with size 200
        // x 100 gives a lens at (20, 10), 200 x 100.
        const KvRect lens = KvRect::MakeXYWH(offset.x() / 2, offset.y() / 2, size.width(),
                                             size.height());
        current = KvImageFilters::Magnifier(lens, op.amount(), static_cast<float>(op.zoom_inset()),
                                            std::move(current));
        break;
      }
      case FilterOperation::REFERENCE: {
        // A reference without a filter changes nothing. It skips the null check below, which would
        // otherwise end the build when it comes first in the list.
        if (!op.image_filter()) continue;
        bool ok = true;
        kv_sp<KvImageFilter> ref = ToKvImageFilter(op.image_filter().get(), &ok);
        if (!ok || !ref) return nullptr;
        // The reference is the outer side, so it works on the output of the operations before it.
        current = KvImageFilters::Compose(std::move(ref), std::move(current));
        break;
      }
      case FilterOperation::ALPHA_THRESHOLD: {
        std::vector<KvIRect> region;
        for (const gfx::Rect& r : op.shape()) {
          region.push_back(KvIRect::MakeXYWH(r.x(), r.y(), r.width(), r.height()));
        }
        current = KvImageFilters::AlphaThreshold(std::move(region), op.amount(),
                                                 op.outer_threshold(), std::move(current));
        break;
      }
      case FilterOperation::OFFSET:
        current = KvImageFilters::Offset(static_cast<float>(op.offset().x()),
                                         static_cast<float>(op.offset().y()), std::move(current));
        break;
      default:
        return nullptr;
    }
    // Without this check the next operation would take the null as the start of a new chain and
    // silently lose the earlier effects.
    if (!current) return nullptr;
  }
  return current;
}

}  // namespace lamc
