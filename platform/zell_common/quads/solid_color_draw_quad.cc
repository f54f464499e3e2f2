/*
 * Sets up quads that fill a rect with one colour: SetNew derives the blending flag from the
 * colour, and SetAll stores what it is given.
 */
#include "zell_common/quads/solid_color_draw_quad.h"

namespace zell {

SolidColorDrawQuad::SolidColorDrawQuad() = default;
SolidColorDrawQuad& SolidColorDrawQuad::operator=(const SolidColorDrawQuad&) = default;
SolidColorDrawQuad::~SolidColorDrawQuad() = default;

void SolidColorDrawQuad::SetNew(const SharedQuadState* shared_quad_state,
                                const gfx::Rect& rect,
                                const gfx::Rect& visible_rect,
                                KvColor4f c,
                                bool anti_aliasing_off) {
  // Opaque red yields false and a half-transparent red yields true.
  SetAll(shared_quad_state, rect, visible_rect, !c.isOpaque(), c, anti_aliasing_off);
}

// Does not check the flag against the colour, so a caller that passes both has to keep them
// consistent.
void SolidColorDrawQuad::SetAll(const SharedQuadState* shared_quad_state,
                                const gfx::Rect& rect,
                                const gfx::Rect& visible_rect,
                                bool needs_blending,
                                KvColor4f c,
                                bool anti_aliasing_off) {
  DrawQuad::SetAll(shared_quad_state, kMaterial, rect, visible_rect, needs_blending);
  color = c;
  force_anti_aliasing_off = anti_aliasing_off;
}

}  // namespace zell
