/*
 * Sets up quads that embed another surface's content, named by a surface range. SetNew supplies
 * the usual choices for the flags it does not take and forwards to SetAll, which writes the base
 * fields first and then the surface's own.
 */
#include "zell_common/quads/surface_draw_quad.h"

namespace zell {

SurfaceDrawQuad::SurfaceDrawQuad() = default;
SurfaceDrawQuad::SurfaceDrawQuad(const SurfaceDrawQuad&) = default;
SurfaceDrawQuad& SurfaceDrawQuad::operator=(const SurfaceDrawQuad&) = default;
SurfaceDrawQuad::~SurfaceDrawQuad() = default;

void SurfaceDrawQuad::SetNew(const SharedQuadState* shared_quad_state,
                             const gfx::Rect& rect,
                             const gfx::Rect& visible_rect,
                             const SurfaceRange& range,
                             KvColor4f background_color,
                             bool stretch_content) {
  // Blending stays on whatever the background colour is: even an opaque background does not turn
  // it off. A caller that needs a reflection, or wants merging disallowed, has to use SetAll.
  SetAll(shared_quad_state, rect, visible_rect, /*needs_blending=*/true, range, background_color,
         stretch_content, /*reflection=*/false, /*merge=*/true);
}

void SurfaceDrawQuad::SetAll(const SharedQuadState* shared_quad_state,
                             const gfx::Rect& rect,
                             const gfx::Rect& visible_rect,
                             bool needs_blending,
                             const SurfaceRange& range,
                             KvColor4f background_color,
                             bool stretch_content,
                             bool reflection,
                             bool merge) {
  // The base call covers only the state, material, rects and blending flag, so each surface field
  // needs its own assignment below.
  DrawQuad::SetAll(shared_quad_state, kMaterial, rect, visible_rect, needs_blending);
  surface_range = range;
  default_background_color = background_color;
  stretch_content_to_fill_bounds = stretch_content;
  is_reflection = reflection;
  allow_merge = merge;
}

}  // namespace zell
