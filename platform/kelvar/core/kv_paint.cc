/*
 * Covers the paint operations that need more than an inline accessor. Colours are brought to sRGB
 * when they are set, so later readers need no colour space. The drawing test combines stored
 * alpha, blend mode and filters.
 */
#include "kelvar/core/kv_paint.h"

#include <cmath>

#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_convert_pixels.h"

void KvPaint::setColor(const KvColor4f& color, KvColorSpace* color_space) {
  KvColor4f c = color;
  if (color_space && !color_space->isSRGB()) {
    // Convert through the pixel converter: one float pixel from the given
    // space to sRGB.
    KvColor4f out;
    KvImageInfo src = KvImageInfo::Make(1, 1, kRGBA_F32_KvColorType, kUnpremul_KvAlphaType,
                                        kv_ref_sp(color_space));
    KvImageInfo dst = KvImageInfo::Make(1, 1, kRGBA_F32_KvColorType, kUnpremul_KvAlphaType,
                                        KvColorSpace::MakeSRGB());
    // A failed conversion leaves c untouched, so the colour is then stored unconverted.
    if (KvConvertPixels(dst, out.vec(), sizeof(out), src, c.vec(), sizeof(c))) c = out;
  }
  fColor = c;
}

uint8_t KvPaint::getAlpha() const {
  return static_cast<uint8_t>(KvUnitToByte(fColor.fA));
}

void KvPaint::setAlphaf(float a) {
  // NaN fails both range comparisons and would be stored as it is, so it becomes 0 first.
  fColor.fA = std::isnan(a) ? 0 : (a < 0 ? 0 : (a > 1 ? 1 : a));
}

bool KvPaint::nothingToDraw() const {
  const KvBlendMode mode = getBlendMode_or(KvBlendMode::kSrcOver);
  if (mode == KvBlendMode::kDst) return true;
  // A filter can make visible pixels from a transparent source, so the alpha test below holds only
  // without one. kDst keeps the destination whatever the source, hence its earlier check.
  if (fImageFilter || fColorFilter) return false;
  switch (mode) {
    case KvBlendMode::kSrcOver:
    case KvBlendMode::kSrcATop:
    case KvBlendMode::kDstOut:
    case KvBlendMode::kDstOver:
    case KvBlendMode::kPlus:
      return fColor.fA == 0;
    default:
      return false;
  }
}

bool KvPaint::operator==(const KvPaint& o) const {
  return fColor == o.fColor && fBlendMode == o.fBlendMode && fShader == o.fShader &&
         fColorFilter == o.fColorFilter && fImageFilter == o.fImageFilter &&
         fMaskFilter == o.fMaskFilter && fStrokeWidth == o.fStrokeWidth &&
         fStrokeMiter == o.fStrokeMiter && fStyle == o.fStyle && fCap == o.fCap &&
         fJoin == o.fJoin && fAntiAlias == o.fAntiAlias && fDither == o.fDither;
}
