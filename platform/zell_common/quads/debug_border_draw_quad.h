#ifndef ZELL_COMMON_QUADS_DEBUG_BORDER_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_DEBUG_BORDER_DRAW_QUAD_H_

#include "kelvar/core/kv_color.h"
#include "zell_common/quads/draw_quad.h"

namespace zell {

// The outline of a rect, |width| pixels wide, drawn for debugging.
class DebugBorderDrawQuad : public DrawQuad {
 public:
  static constexpr Material kMaterial = Material::kDebugBorder;
  // Every field, the bases' included, is trivially destructible: quad lists
  // need not run the destructor.
  using SkippableDestructor = DebugBorderDrawQuad;

  DebugBorderDrawQuad();
  DebugBorderDrawQuad(const DebugBorderDrawQuad&);
  DebugBorderDrawQuad& operator=(const DebugBorderDrawQuad&);
  ~DebugBorderDrawQuad() override;

  // Blends when the colour is not opaque.
  void SetNew(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              KvColor4f c,
              int w);
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              KvColor4f c,
              int w);

  static const DebugBorderDrawQuad* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const DebugBorderDrawQuad>(quad);
  }
  static DebugBorderDrawQuad* MaterialCast(DrawQuad* quad) {
    return CastByMaterial<DebugBorderDrawQuad>(quad);
  }

  KvColor4f color = KvColors::kTransparent;
  int width = 0;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_DEBUG_BORDER_DRAW_QUAD_H_
