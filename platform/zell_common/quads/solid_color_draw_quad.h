#ifndef ZELL_COMMON_QUADS_SOLID_COLOR_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_SOLID_COLOR_DRAW_QUAD_H_

#include "kelvar/core/kv_color.h"
#include "zell_common/quads/draw_quad.h"

namespace zell {

// A rect filled with one colour.
class SolidColorDrawQuad : public DrawQuad {
 public:
  static constexpr Material kMaterial = Material::kSolidColor;
  // Every field, the bases' included, is trivially destructible: quad lists
  // need not run the destructor.
  using SkippableDestructor = SolidColorDrawQuad;

  SolidColorDrawQuad();
  SolidColorDrawQuad(const SolidColorDrawQuad&) = default;
  SolidColorDrawQuad& operator=(const SolidColorDrawQuad&);
  ~SolidColorDrawQuad() override;

  // Blends when the colour is not opaque.
  void SetNew(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              KvColor4f c,
              bool anti_aliasing_off);
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              KvColor4f c,
              bool anti_aliasing_off);

  static const SolidColorDrawQuad* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const SolidColorDrawQuad>(quad);
  }
  static SolidColorDrawQuad* MaterialCast(DrawQuad* quad) {
    return CastByMaterial<SolidColorDrawQuad>(quad);
  }

  KvColor4f color = KvColors::kTransparent;
  bool force_anti_aliasing_off = false;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_SOLID_COLOR_DRAW_QUAD_H_
