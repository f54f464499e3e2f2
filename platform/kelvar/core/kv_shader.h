#ifndef KELVAR_CORE_KV_SHADER_H_
#define KELVAR_CORE_KV_SHADER_H_

#include <vector>

#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_sampling_options.h"

class KvImage;
typedef struct _cairo_pattern cairo_pattern_t;

// How a shader extends past its content.
enum class KvTileMode : int {
  kClamp = 0,   // repeat the edge pixels
  kRepeat = 1,
  kMirror = 2,
  kDecal = 3,   // transparent outside
  kLastTileMode = kDecal,
};

// Colour for every point of the plane, in the local space of a draw (the
// canvas matrix and then the shader's local matrix map it).
class KvShader : public KvRefCnt {
 public:
  enum class Kind { kColor, kImage, kLinearGradient };

  Kind kind() const { return fKind; }
  const KvMatrix& localMatrix() const { return fLocalMatrix; }
  // True when every colour the shader gives is opaque.
  virtual bool isOpaque() const = 0;
  // The image of an image shader (null for other kinds).
  virtual KvImage* isAImage(KvMatrix* local_matrix, KvTileMode xy[2]) const;

  // The same shader with its local matrix pre-concatenated with m.
  kv_sp<KvShader> makeWithLocalMatrix(const KvMatrix& m) const;

  // Raster engine hook: a cairo pattern in the draw's local space (caller
  // owns it), or null when the shader cannot be drawn (an image without
  // pixels, a promise image whose texture was not supplied).
  virtual cairo_pattern_t* makePattern() const = 0;

 protected:
  KvShader(Kind kind, const KvMatrix& local_matrix) : fKind(kind), fLocalMatrix(local_matrix) {}
  virtual kv_sp<KvShader> onMakeWithLocalMatrix(const KvMatrix& combined) const = 0;
  // Sets the pattern's matrix from the local matrix; false when singular.
  bool applyLocalMatrix(cairo_pattern_t* pattern) const;

 private:
  const Kind fKind;
  const KvMatrix fLocalMatrix;
};

namespace KvShaders {
// One colour everywhere (sRGB, unpremultiplied).
kv_sp<KvShader> Color(KvColor color);
kv_sp<KvShader> Color(const KvColor4f& color);
// The image's pixels at (0, 0) .. (width, height) of the local space. Null
// for a null image.
kv_sp<KvShader> Image(kv_sp<KvImage> image, KvTileMode tmx, KvTileMode tmy,
                      const KvSamplingOptions& sampling, const KvMatrix* local_matrix = nullptr);
}  // namespace KvShaders

class KvGradientShader {
 public:
  // Colours along the line from pts[0] to pts[1]; positions (null for even
  // spacing) must increase from 0 to 1. Null for fewer than one colour or
  // a degenerate line.
  static kv_sp<KvShader> MakeLinear(const KvPoint pts[2], const KvColor colors[], const float pos[],
                                    int count, KvTileMode mode, uint32_t flags = 0,
                                    const KvMatrix* local_matrix = nullptr);
  static kv_sp<KvShader> MakeLinear(const KvPoint pts[2], const KvColor4f colors[],
                                    const float pos[], int count, KvTileMode mode,
                                    uint32_t flags = 0, const KvMatrix* local_matrix = nullptr);
};

#endif  // KELVAR_CORE_KV_SHADER_H_
