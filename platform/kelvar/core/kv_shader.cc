/*
 * Turns colours, images and linear gradients into immutable shaders that build a new cairo pattern
 * on each makePattern call. The factories at the end check and normalise their input, so the
 * classes can count on a non-null image and on at least two ordered gradient stops. Image and
 * gradient patterns get their matrix from applyLocalMatrix, and a shader with another local matrix
 * is a new object made by onMakeWithLocalMatrix.
 */
#include "kelvar/core/kv_shader.h"

#include <cairo.h>

#include <utility>
#include <vector>

#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_raster_device.h"

namespace {

class ColorShader final : public KvShader {
 public:
  ColorShader(const KvColor4f& color, const KvMatrix& lm) : KvShader(Kind::kColor, lm), fColor(color) {}
  bool isOpaque() const override { return fColor.fA >= 1; }
  // The local matrix is not applied, as it cannot change a single colour that covers the plane.
  // Channels outside 0..1 are clamped, so 1.2 draws as 1.
  cairo_pattern_t* makePattern() const override {
    return cairo_pattern_create_rgba(KvClamp01(fColor.fR), KvClamp01(fColor.fG),
                                     KvClamp01(fColor.fB), KvClamp01(fColor.fA));
  }

 private:
  kv_sp<KvShader> onMakeWithLocalMatrix(const KvMatrix& m) const override {
    return kv_make_sp<ColorShader>(fColor, m);
  }
  const KvColor4f fColor;
};

class ImageShader final : public KvShader {
 public:
  ImageShader(kv_sp<KvImage> image, KvTileMode tx, KvTileMode ty, const KvSamplingOptions& sampling,
              const KvMatrix& lm)
      : KvShader(Kind::kImage, lm), fImage(std::move(image)), fTileX(tx), fTileY(ty), fSampling(sampling) {}

  bool isOpaque() const override {
    // An opaque image is not enough: decal on either axis leaves transparent points outside the
    // image.
    return fImage->isOpaque() && fTileX != KvTileMode::kDecal && fTileY != KvTileMode::kDecal;
  }
  // Either output may be null when the caller does not need it. The returned image is borrowed, so
  // a caller that keeps it past the shader's life must take its own reference.
  KvImage* isAImage(KvMatrix* local_matrix, KvTileMode xy[2]) const override {
    if (local_matrix) *local_matrix = localMatrix();
    if (xy) {
      xy[0] = fTileX;
      xy[1] = fTileY;
    }
    return fImage.get();
  }

  cairo_pattern_t* makePattern() const override {
    cairo_surface_t* surface = KvImageToCairoSurface(fImage.get());
    if (!surface) return nullptr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // The pattern holds its own reference to the surface, so this one is dropped at once and the
    // later exits need not deal with it.
    cairo_surface_destroy(surface);
    cairo_pattern_set_filter(pattern, KvCairoFilter(fSampling));
    // cairo has one extend mode for both axes; the x mode wins when they
    // differ (callers use the same mode on both).
    cairo_pattern_set_extend(pattern, KvCairoExtend(fTileX));
    // With a singular local matrix the caller gets null and has nothing to free, so the pattern is
    // destroyed here.
    if (!applyLocalMatrix(pattern)) {
      cairo_pattern_destroy(pattern);
      return nullptr;
    }
    return pattern;
  }

 private:
  kv_sp<KvShader> onMakeWithLocalMatrix(const KvMatrix& m) const override {
    return kv_make_sp<ImageShader>(fImage, fTileX, fTileY, fSampling, m);
  }
  const kv_sp<KvImage> fImage;
  const KvTileMode fTileX;
  const KvTileMode fTileY;
  const KvSamplingOptions fSampling;
};

// fColors and fPos run in parallel: makePattern walks the colours and uses the same index for the
// positions, so both must have the same length. MakeLinear sees to that.
class LinearGradient final : public KvShader {
 public:
  LinearGradient(KvPoint p0, KvPoint p1, std::vector<KvColor4f> colors, std::vector<float> pos,
                 KvTileMode mode, const KvMatrix& lm)
      : KvShader(Kind::kLinearGradient, lm), fP0(p0), fP1(p1), fColors(std::move(colors)),
        fPos(std::move(pos)), fMode(mode) {}

  bool isOpaque() const override {
    if (fMode == KvTileMode::kDecal) return false;
    // Colours between two opaque stops are opaque too, so checking the stops is enough.
    for (const KvColor4f& c : fColors) {
      if (c.fA < 1) return false;
    }
    return true;
  }

  cairo_pattern_t* makePattern() const override {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(fP0.fX, fP0.fY, fP1.fX, fP1.fY);
    for (size_t i = 0; i < fColors.size(); ++i) {
      const KvColor4f& c = fColors[i];
      cairo_pattern_add_color_stop_rgba(pattern, fPos[i], KvClamp01(c.fR), KvClamp01(c.fG),
                                        KvClamp01(c.fB), KvClamp01(c.fA));
    }
    cairo_pattern_set_extend(pattern, KvCairoExtend(fMode));
    if (!applyLocalMatrix(pattern)) {
      cairo_pattern_destroy(pattern);
      return nullptr;
    }
    return pattern;
  }

 private:
  kv_sp<KvShader> onMakeWithLocalMatrix(const KvMatrix& m) const override {
    return kv_make_sp<LinearGradient>(fP0, fP1, fColors, fPos, fMode, m);
  }
  const KvPoint fP0, fP1;
  const std::vector<KvColor4f> fColors;
  const std::vector<float> fPos;
  const KvTileMode fMode;
};

}  // namespace

KvImage* KvShader::isAImage(KvMatrix*, KvTileMode*) const {
  return nullptr;
}

kv_sp<KvShader> KvShader::makeWithLocalMatrix(const KvMatrix& m) const {
  // Subclasses receive the finished product and store it as their whole local matrix;
  // concatenating again in onMakeWithLocalMatrix would apply the old matrix twice.
  return onMakeWithLocalMatrix(KvMatrix::Concat(fLocalMatrix, m));
}

bool KvShader::applyLocalMatrix(cairo_pattern_t* pattern) const {
  // A pattern's matrix maps user space to pattern space: the inverse.
  KvMatrix inverse;
  cairo_matrix_t m;
  // With a local matrix that scales by 2, the user point (10, 0) has to read the pattern at (5,
  // 0), which is what the inverse gives. On failure the pattern is left as it was.
  if (!fLocalMatrix.invert(&inverse) || !KvToCairoMatrix(inverse, &m)) return false;
  cairo_pattern_set_matrix(pattern, &m);
  return true;
}

namespace KvShaders {

kv_sp<KvShader> Color(KvColor color) {
  return Color(KvColor4f::FromColor(color));
}

kv_sp<KvShader> Color(const KvColor4f& color) {
  return kv_make_sp<ColorShader>(color, KvMatrix());
}

kv_sp<KvShader> Image(kv_sp<KvImage> image, KvTileMode tmx, KvTileMode tmy,
                      const KvSamplingOptions& sampling, const KvMatrix* local_matrix) {
  if (!image) return nullptr;
  return kv_make_sp<ImageShader>(std::move(image), tmx, tmy, sampling,
                                 local_matrix ? *local_matrix : KvMatrix());
}

}  // namespace KvShaders

kv_sp<KvShader> KvGradientShader::MakeLinear(const KvPoint pts[2], const KvColor colors[],
                                             const float pos[], int count, KvTileMode mode,
                                             uint32_t flags, const KvMatrix* local_matrix) {
  // The count is tested before it sizes the vector, since a negative one would convert to a huge
  // size_t. Null points are left to the overload below.
  if (count < 1 || !colors) return nullptr;
  std::vector<KvColor4f> c4(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) c4[static_cast<size_t>(i)] = KvColor4f::FromColor(colors[i]);
  return MakeLinear(pts, c4.data(), pos, count, mode, flags, local_matrix);
}

kv_sp<KvShader> KvGradientShader::MakeLinear(const KvPoint pts[2], const KvColor4f colors[],
                                             const float pos[], int count, KvTileMode mode,
                                             uint32_t, const KvMatrix* local_matrix) {
  if (count < 1 || !colors || !pts || pts[0] == pts[1]) return nullptr;
  std::vector<KvColor4f> c(colors, colors + count);
  std::vector<float> p(static_cast<size_t>(count));
  float prev = 0;
  for (int i = 0; i < count; ++i) {
    // Without positions the stops are spread evenly: three colours land at 0, 0.5 and 1. A single
    // colour is handled apart because it would divide 0 by 0.
    float v = pos ? pos[i] : (count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1));
    // Stops may not run backwards, so 0, 0.7, 0.4, 1 becomes 0, 0.7, 0.7, 1. As prev starts at 0,
    // this also lifts negative positions, and the clamp below caps those above 1.
    if (!(v >= prev)) v = prev;  // also catches NaN
    v = KvClamp01(v);
    p[static_cast<size_t>(i)] = prev = v;
  }
  if (count == 1) {
    // A single colour is doubled to give the gradient a stop at each end; any position passed for
    // it is dropped.
    c.push_back(c[0]);
    p = {0, 1};
  }
  return kv_make_sp<LinearGradient>(pts[0], pts[1], std::move(c), std::move(p), mode,
                                    local_matrix ? *local_matrix : KvMatrix());
}
