/*
 * Turns one unpremultiplied colour into another by a 4x5 matrix, by a blend with a fixed colour,
 * or by two filters in a row. The factories at the end check their arguments and return null for
 * what they refuse, so the concrete classes hold no checks and must be built through them. The
 * 8-bit and pixel-row entry points convert to float, call the virtual filterColor4f and convert
 * back, so a new filter need only supply that method.
 */
#include "kelvar/core/kv_color_filter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

KvColor4f Clamp(const KvColor4f& c) {
  return {KvClamp01(c.fR), KvClamp01(c.fG), KvClamp01(c.fB), KvClamp01(c.fA)};
}

class MatrixFilter final : public KvColorFilter {
 public:
  explicit MatrixFilter(const float m[20]) { std::copy(m, m + 20, fM.begin()); }
  KvColor4f filterColor4f(const KvColor4f& c) const override {
    float in[5] = {c.fR, c.fG, c.fB, c.fA, 1};
    float out[4];
    // Each output is a dot product of one row with (r, g, b, a, 1), so the fifth column is a plain
    // offset. The row (-1, 0, 0, 0, 1) inverts red: 0.2 gives -0.2 + 1 = 0.8.
    for (int r = 0; r < 4; ++r) {
      float v = 0;
      for (int k = 0; k < 5; ++k) v += fM[static_cast<size_t>(r * 5 + k)] * in[k];
      out[r] = v;
    }
    return Clamp({out[0], out[1], out[2], out[3]});
  }
  bool asAColorMatrix(float matrix[20]) const override {
    // A null matrix just asks whether the filter is a matrix.
    if (matrix) std::copy(fM.begin(), fM.end(), matrix);
    return true;
  }

 private:
  std::array<float, 20> fM;
};

class BlendFilter final : public KvColorFilter {
 public:
  BlendFilter(const KvColor4f& color, KvBlendMode mode) : fColor(Clamp(color)), fMode(mode) {}
  KvColor4f filterColor4f(const KvColor4f& c) const override {
    // The fixed colour is the source and the input the destination; swapping them changes the
    // result of modes that depend on order.
    KvPMColor4f s = fColor.premul();
    KvPMColor4f d = Clamp(c).premul();
    float out[4];
    KvBlendModeApply(fMode, s.vec(), d.vec(), out);
    // Alpha is clamped before unpremul divides by it; the colour channels are clamped after the
    // division.
    KvPMColor4f r = {out[0], out[1], out[2], KvClamp01(out[3])};
    return Clamp(r.unpremul());
  }

 private:
  const KvColor4f fColor;
  const KvBlendMode fMode;
};

class ComposeFilter final : public KvColorFilter {
 public:
  ComposeFilter(kv_sp<KvColorFilter> outer, kv_sp<KvColorFilter> inner)
      : fOuter(std::move(outer)), fInner(std::move(inner)) {}
  KvColor4f filterColor4f(const KvColor4f& c) const override {
    // The inner result is already clamped when the outer filter sees it, so two matrices can't
    // simply be multiplied. Doubling and then halving 0.8 gives 1 and then 0.5, not 0.8.
    return fOuter->filterColor4f(fInner->filterColor4f(c));
  }

 private:
  const kv_sp<KvColorFilter> fOuter;
  const kv_sp<KvColorFilter> fInner;
};

}  // namespace

KvColor KvColorFilter::filterColor(KvColor color) const {
  return filterColor4f(KvColor4f::FromColor(color)).toKvColor();
}

bool KvColorFilter::affectsTransparentBlack() const {
  // Looks only at the alpha of the result: a matrix with an alpha offset of 0.5 gives true, the
  // identity matrix false.
  return filterColor4f(KvColors::kTransparent).fA != 0;
}

void KvColorFilter::filterPremulN32(uint32_t* pixels, int count) const {
  uint32_t last_in = 0, last_out = 0;
  // Needed because 0 is a real pixel value and can't mark an empty cache. The cache holds one
  // pixel, which pays off in runs of equal colour.
  bool have_last = false;
  for (int i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    if (have_last && p == last_in) {
      pixels[i] = last_out;
      continue;
    }
    // The word reads 0xAARRGGBB. For 0x80400000, alpha is 128/255 and red 64/255, which
    // unpremultiplies to 0.5.
    KvPMColor4f pm = {static_cast<float>((p >> 16) & 0xFF) / 255.0f,
                      static_cast<float>((p >> 8) & 0xFF) / 255.0f,
                      static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
    KvPMColor4f out = filterColor4f(pm.unpremul()).premul();
    uint32_t a = KvUnitToByte(out.fA);
    // Premultiplied channels may not exceed alpha, so each byte is capped at the alpha byte after
    // conversion.
    uint32_t r = std::min(KvUnitToByte(out.fR), a), g = std::min(KvUnitToByte(out.fG), a),
             bl = std::min(KvUnitToByte(out.fB), a);
    last_in = p;
    last_out = pixels[i] = (a << 24) | (r << 16) | (g << 8) | bl;
    have_last = true;
  }
}

kv_sp<KvColorFilter> KvColorFilter::makeComposed(kv_sp<KvColorFilter> inner) const {
  // This filter runs last; a null inner gives this filter back.
  return KvColorFilters::Compose(kv_ref_sp(this), std::move(inner));
}

namespace KvColorFilters {

kv_sp<KvColorFilter> Matrix(const float row_major[20]) {
  if (!row_major) return nullptr;
  for (int i = 0; i < 20; ++i) {
    if (!std::isfinite(row_major[i])) return nullptr;
  }
  return kv_make_sp<MatrixFilter>(row_major);
}

kv_sp<KvColorFilter> Blend(const KvColor4f& color, KvBlendMode mode) {
  if (!KvBlendModeIsValid(static_cast<int>(mode))) return nullptr;
  return kv_make_sp<BlendFilter>(color, mode);
}

kv_sp<KvColorFilter> Blend(KvColor color, KvBlendMode mode) {
  return Blend(KvColor4f::FromColor(color), mode);
}

kv_sp<KvColorFilter> Compose(kv_sp<KvColorFilter> outer, kv_sp<KvColorFilter> inner) {
  // With both null the result is null.
  if (!outer) return inner;
  if (!inner) return outer;
  return kv_make_sp<ComposeFilter>(std::move(outer), std::move(inner));
}

}  // namespace KvColorFilters
