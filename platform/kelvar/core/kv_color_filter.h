#ifndef KELVAR_CORE_KV_COLOR_FILTER_H_
#define KELVAR_CORE_KV_COLOR_FILTER_H_

#include <array>
#include <cstdint>

#include "kelvar/core/kv_blend_mode.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_ref_cnt.h"

// Maps each colour a draw produces to another, before blending. Works on
// unpremultiplied sRGB colours; results are clamped to [0, 1].
class KvColorFilter : public KvRefCnt {
 public:
  virtual KvColor4f filterColor4f(const KvColor4f& color) const = 0;
  KvColor filterColor(KvColor color) const;
  // Filters premultiplied native 32-bit pixels in place.
  void filterPremulN32(uint32_t* pixels, int count) const;

  // True for a 4x5 matrix filter; copies the matrix.
  virtual bool asAColorMatrix(float matrix[20]) const { return false; }
  // True when the filter leaves transparent black transparent.
  virtual bool affectsTransparentBlack() const;

  // this(inner(colour)).
  kv_sp<KvColorFilter> makeComposed(kv_sp<KvColorFilter> inner) const;
};

namespace KvColorFilters {
// Row-major 4x5 matrix on (r, g, b, a, 1); the last column is in [0, 1]
// units. Null when a value is not finite.
kv_sp<KvColorFilter> Matrix(const float row_major[20]);
// The colour blended over each input colour (the input is the destination).
kv_sp<KvColorFilter> Blend(const KvColor4f& color, KvBlendMode mode);
kv_sp<KvColorFilter> Blend(KvColor color, KvBlendMode mode);
// outer(inner(colour)); either may be null (the other is returned).
kv_sp<KvColorFilter> Compose(kv_sp<KvColorFilter> outer, kv_sp<KvColorFilter> inner);
}  // namespace KvColorFilters

#endif  // KELVAR_CORE_KV_COLOR_FILTER_H_
