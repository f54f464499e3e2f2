/*
 * Keeps the texture mapping that two quad kinds have in common and sets it in one call.
 * Construction, copying and SetAll are protected, so an object of this class exists only as the
 * base part of a derived quad, which passes in its own material.
 */
#ifndef ZELL_COMMON_QUADS_CONTENT_DRAW_QUAD_BASE_H_
#define ZELL_COMMON_QUADS_CONTENT_DRAW_QUAD_BASE_H_

#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/size.h"
#include "zell_common/quads/draw_quad.h"

namespace zell {

// The fields that tile and picture quads share: |tex_coord_rect| of content
// of |texture_size| drawn over the quad's rect.
class ContentDrawQuadBase : public DrawQuad {
 public:
  // In texels of the content.
  gfx::RectF tex_coord_rect;
  // With coordinates in texels, the whole of a 256x256 content is the rect 0,0 256x256, not 0 to
  // 1.
  gfx::Size texture_size;
  bool is_premultiplied = false;
  bool nearest_neighbor = false;
  bool force_anti_aliasing_off = false;

 protected:
  ContentDrawQuadBase() = default;
  ContentDrawQuadBase(const ContentDrawQuadBase&) = default;
  ContentDrawQuadBase& operator=(const ContentDrawQuadBase&) = default;
  ~ContentDrawQuadBase() override = default;

  void SetAll(const SharedQuadState* shared_quad_state,
              Material material,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              const gfx::RectF& tex_coords,
              const gfx::Size& size,
              bool premultiplied,
              bool nearest,
              bool anti_aliasing_off) {
    // Qualified because this SetAll hides the base's; its checks run before the content fields are
    // written.
    DrawQuad::SetAll(shared_quad_state, material, rect, visible_rect, needs_blending);
    tex_coord_rect = tex_coords;
    texture_size = size;
    is_premultiplied = premultiplied;
    nearest_neighbor = nearest;
    force_anti_aliasing_off = anti_aliasing_off;
  }
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_CONTENT_DRAW_QUAD_BASE_H_
