#ifndef KELVAR_CORE_KV_PAINT_H_
#define KELVAR_CORE_KV_PAINT_H_

#include <cstdint>
#include <optional>

#include "kelvar/core/kv_blend_mode.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_color_filter.h"
#include "kelvar/core/kv_image_filter.h"
#include "kelvar/core/kv_mask_filter.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_shader.h"

class KvColorSpace;

// Everything about how a draw looks except its geometry: colour (or a
// shader, which takes only the colour's alpha), blend mode, filters and
// stroke parameters. A value type; filters and shaders are shared.
class KvPaint {
 public:
  enum Style : uint8_t {
    kFill_Style = 0,
    kStroke_Style = 1,
    kStrokeAndFill_Style = 2,
  };
  enum Cap : uint8_t {
    kButt_Cap = 0,
    kRound_Cap = 1,
    kSquare_Cap = 2,
  };
  enum Join : uint8_t {
    kMiter_Join = 0,
    kRound_Join = 1,
    kBevel_Join = 2,
  };

  KvPaint() = default;
  explicit KvPaint(const KvColor4f& color) : fColor(color) {}

  void reset() { *this = KvPaint(); }

  // Colours are sRGB; a colour space given with a float colour converts it.
  KvColor getColor() const { return fColor.toKvColor(); }
  KvColor4f getColor4f() const { return fColor; }
  void setColor(KvColor color) { fColor = KvColor4f::FromColor(color); }
  void setColor(const KvColor4f& color, KvColorSpace* color_space = nullptr);
  void setColor4f(const KvColor4f& color, KvColorSpace* color_space = nullptr) {
    setColor(color, color_space);
  }
  void setARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
    setColor(KvColorSetARGB(a, r, g, b));
  }
  float getAlphaf() const { return fColor.fA; }
  uint8_t getAlpha() const;
  // Values outside [0, 1] are clamped.
  void setAlphaf(float a);
  void setAlpha(unsigned a) { setAlphaf(static_cast<float>(a & 0xFF) / 255.0f); }

  KvBlendMode getBlendMode_or(KvBlendMode default_mode) const {
    return fBlendMode.value_or(default_mode);
  }
  // The blend mode (source-over when none was set).
  std::optional<KvBlendMode> asBlendMode() const { return getBlendMode_or(KvBlendMode::kSrcOver); }
  bool isSrcOver() const { return getBlendMode_or(KvBlendMode::kSrcOver) == KvBlendMode::kSrcOver; }
  void setBlendMode(KvBlendMode mode) { fBlendMode = mode; }

  bool isAntiAlias() const { return fAntiAlias; }
  void setAntiAlias(bool aa) { fAntiAlias = aa; }
  bool isDither() const { return fDither; }
  void setDither(bool dither) { fDither = dither; }

  Style getStyle() const { return fStyle; }
  void setStyle(Style style) { fStyle = style; }
  void setStroke(bool stroke) { fStyle = stroke ? kStroke_Style : kFill_Style; }
  // Width 0 is a hairline (one device pixel). Negative values are ignored.
  float getStrokeWidth() const { return fStrokeWidth; }
  void setStrokeWidth(float width) {
    if (width >= 0) fStrokeWidth = width;
  }
  float getStrokeMiter() const { return fStrokeMiter; }
  void setStrokeMiter(float miter) {
    if (miter >= 0) fStrokeMiter = miter;
  }
  Cap getStrokeCap() const { return fCap; }
  void setStrokeCap(Cap cap) { fCap = cap; }
  Join getStrokeJoin() const { return fJoin; }
  void setStrokeJoin(Join join) { fJoin = join; }

  KvShader* getShader() const { return fShader.get(); }
  kv_sp<KvShader> refShader() const { return fShader; }
  void setShader(kv_sp<KvShader> shader) { fShader = std::move(shader); }
  KvColorFilter* getColorFilter() const { return fColorFilter.get(); }
  kv_sp<KvColorFilter> refColorFilter() const { return fColorFilter; }
  void setColorFilter(kv_sp<KvColorFilter> filter) { fColorFilter = std::move(filter); }
  KvImageFilter* getImageFilter() const { return fImageFilter.get(); }
  kv_sp<KvImageFilter> refImageFilter() const { return fImageFilter; }
  void setImageFilter(kv_sp<KvImageFilter> filter) { fImageFilter = std::move(filter); }
  KvMaskFilter* getMaskFilter() const { return fMaskFilter.get(); }
  kv_sp<KvMaskFilter> refMaskFilter() const { return fMaskFilter; }
  void setMaskFilter(kv_sp<KvMaskFilter> filter) { fMaskFilter = std::move(filter); }

  // True when drawing with this paint can change no pixel (source-over,
  // dst-over, dst-out and friends with a transparent colour and no
  // filters, or the kDst mode).
  bool nothingToDraw() const;

  bool operator==(const KvPaint& o) const;

 private:
  KvColor4f fColor = {0, 0, 0, 1};
  std::optional<KvBlendMode> fBlendMode;
  kv_sp<KvShader> fShader;
  kv_sp<KvColorFilter> fColorFilter;
  kv_sp<KvImageFilter> fImageFilter;
  kv_sp<KvMaskFilter> fMaskFilter;
  float fStrokeWidth = 0;
  float fStrokeMiter = 4;
  Style fStyle = kFill_Style;
  Cap fCap = kButt_Cap;
  Join fJoin = kMiter_Join;
  bool fAntiAlias = false;
  bool fDither = false;
};

#endif  // KELVAR_CORE_KV_PAINT_H_
