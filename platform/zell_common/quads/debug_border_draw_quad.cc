/*
 * Fills in debug border quads. SetNew derives the blending flag from the colour and forwards to
 * SetAll, which sets the base fields with this class's material and then the colour and width.
 */
#include "zell_common/quads/debug_border_draw_quad.h"

namespace zell {

DebugBorderDrawQuad::DebugBorderDrawQuad() = default;
DebugBorderDrawQuad::DebugBorderDrawQuad(const DebugBorderDrawQuad&) = default;
DebugBorderDrawQuad& DebugBorderDrawQuad::operator=(const DebugBorderDrawQuad&) = default;
DebugBorderDrawQuad::~DebugBorderDrawQuad() = default;

void DebugBorderDrawQuad::SetNew(const SharedQuadState* shared_quad_state,
                                 const gfx::Rect& rect,
                                 const gfx::Rect& visible_rect,
                                 KvColor4f c,
                                 int w) {
  // An alpha of 0.5 makes the colour non-opaque and turns blending on; an alpha of 1 leaves it
  // off.
  SetAll(shared_quad_state, rect, visible_rect, !c.isOpaque(), c, w);
}

void DebugBorderDrawQuad::SetAll(const SharedQuadState* shared_quad_state,
                                 const gfx::Rect& rect,
                                 const gfx::Rect& visible_rect,
                                 bool needs_blending,
                                 KvColor4f c,
                                 int w) {
  DrawQuad::SetAll(shared_quad_state, kMaterial, rect, visible_rect, needs_blending);
  color = c;
  width = w;
}

}  // namespace zell
