#ifndef LAMC_PAINT_PAINT_FILTER_H_
#define LAMC_PAINT_PAINT_FILTER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/transform.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_shader.h"

namespace lamc {

// How a filter samples outside its input (clamp 0, repeat 1, mirror 2,
// decal 3).
using TileMode = KvTileMode;

// An immutable image filter node, shared by reference. Inputs are other
// filters; a null input stands for the source image. Each node may carry a
// crop rectangle that bounds its output.
class PaintFilter : public KvRefCnt {
 public:
  enum class Type : uint32_t {
    kNullFilter = 0,  // Wire tag of a null filter; no node has this type.
    kBlur = 1,
    kDropShadow = 2,
    kOffset = 3,
    kColorMatrix = 4,
    kCompose = 5,
    kMaxValue = kCompose,
  };
  using ColorMatrix = std::array<float, 20>;
  using Color4f = KvColor4f;  // unpremultiplied

  // Deepest nesting the serialized form carries (a node without inputs has
  // depth 1).
  static constexpr int kMaxDepth = 16;

  static kv_sp<PaintFilter> MakeBlur(float sigma_x,
                                             float sigma_y,
                                             TileMode tile_mode,
                                             kv_sp<PaintFilter> input = nullptr,
                                             std::optional<gfx::RectF> crop_rect = std::nullopt);
  static kv_sp<PaintFilter> MakeDropShadow(float dx,
                                                   float dy,
                                                   float sigma_x,
                                                   float sigma_y,
                                                   const Color4f& color,
                                                   bool shadow_only,
                                                   kv_sp<PaintFilter> input = nullptr,
                                                   std::optional<gfx::RectF> crop_rect = std::nullopt);
  static kv_sp<PaintFilter> MakeOffset(float dx,
                                               float dy,
                                               kv_sp<PaintFilter> input = nullptr,
                                               std::optional<gfx::RectF> crop_rect = std::nullopt);
  static kv_sp<PaintFilter> MakeColorMatrix(const ColorMatrix& matrix,
                                                    kv_sp<PaintFilter> input = nullptr,
                                                    std::optional<gfx::RectF> crop_rect = std::nullopt);
  // |outer| applied to the result of |inner|. When one side is null the
  // other is returned as it is.
  static kv_sp<PaintFilter> MakeCompose(kv_sp<PaintFilter> outer,
                                                kv_sp<PaintFilter> inner);

  // An upper bound of the bytes PaintOpWriter writes for |filter|; null
  // included.
  static size_t GetFilterSize(const PaintFilter* filter);

  Type type() const { return type_; }
  const std::optional<gfx::RectF>& crop_rect() const { return crop_rect_; }
  int depth() const { return depth_; }

  // Blur and drop shadow.
  float sigma_x() const { return sigma_x_; }
  float sigma_y() const { return sigma_y_; }
  TileMode tile_mode() const { return tile_mode_; }
  // Drop shadow and offset.
  float dx() const { return dx_; }
  float dy() const { return dy_; }
  const Color4f& shadow_color() const { return color_; }
  bool shadow_only() const { return shadow_only_; }
  const ColorMatrix& matrix() const { return matrix_; }
  // The input of single-input nodes; the outer filter of a compose.
  const kv_sp<PaintFilter>& input() const { return inputs_[0]; }
  // The inner filter of a compose.
  const kv_sp<PaintFilter>& inner() const { return inputs_[1]; }

  // The output area that input pixels inside |rect| can reach, and the
  // input area that the output |rect| depends on. |ctm| maps the filter's
  // parameter space to |rect|'s space; only its 2x2 linear part is used.
  gfx::RectF MapRect(const gfx::RectF& rect, const gfx::Transform& ctm) const;
  gfx::RectF MapRectReverse(const gfx::RectF& rect, const gfx::Transform& ctm) const;

  std::string ToString() const;

  // Deep comparison of the trees; null equals null.
  static bool Equals(const PaintFilter* a, const PaintFilter* b);

 private:
  friend class PaintOpReader;

  PaintFilter(Type type, std::optional<gfx::RectF> crop_rect);
  ~PaintFilter() override;

  void SetInputs(kv_sp<PaintFilter> first, kv_sp<PaintFilter> second);
  gfx::RectF MapNode(const gfx::RectF& rect, const gfx::Transform& ctm, bool reverse) const;

  const Type type_;
  const std::optional<gfx::RectF> crop_rect_;
  int depth_ = 1;
  float sigma_x_ = 0;
  float sigma_y_ = 0;
  TileMode tile_mode_ = TileMode::kDecal;
  float dx_ = 0;
  float dy_ = 0;
  Color4f color_ = {0, 0, 0, 0};
  bool shadow_only_ = false;
  ColorMatrix matrix_ = {};
  kv_sp<PaintFilter> inputs_[2];
};

}  // namespace lamc

#endif  // LAMC_PAINT_PAINT_FILTER_H_
