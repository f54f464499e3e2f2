/*
 * Fills in a quad that draws part of one tile texture. SetNew forwards its arguments unchanged to
 * SetAll, which lets the content base class store the geometry and sampling fields and then
 * records the single resource itself.
 */
#include "zell_common/quads/tile_draw_quad.h"

namespace zell {

TileDrawQuad::TileDrawQuad() = default;
TileDrawQuad::TileDrawQuad(const TileDrawQuad&) = default;
TileDrawQuad& TileDrawQuad::operator=(const TileDrawQuad&) = default;
// Quad lists may skip this destructor, as SkippableDestructor in the header announces, so cleanup
// placed here might not run. A new field must be trivially destructible too.
TileDrawQuad::~TileDrawQuad() = default;

void TileDrawQuad::SetNew(const SharedQuadState* shared_quad_state,
                          const gfx::Rect& rect,
                          const gfx::Rect& visible_rect,
                          bool needs_blending,
                          ResourceId resource_id,
                          const gfx::RectF& tex_coords,
                          const gfx::Size& size,
                          bool premultiplied,
                          bool nearest,
                          bool anti_aliasing_off) {
  SetAll(shared_quad_state, rect, visible_rect, needs_blending, resource_id, tex_coords, size,
         premultiplied, nearest, anti_aliasing_off);
}

void TileDrawQuad::SetAll(const SharedQuadState* shared_quad_state,
                          const gfx::Rect& rect,
                          const gfx::Rect& visible_rect,
                          bool needs_blending,
                          ResourceId resource_id,
                          const gfx::RectF& tex_coords,
                          const gfx::Size& size,
                          bool premultiplied,
                          bool nearest,
                          bool anti_aliasing_off) {
  // Goes through the content base rather than DrawQuad directly, since the texture rect, texture
  // size and filtering flags belong to that base.
  ContentDrawQuadBase::SetAll(shared_quad_state, kMaterial, rect, visible_rect, needs_blending,
                              tex_coords, size, premultiplied, nearest, anti_aliasing_off);
  // The list is replaced first and the id written second, so that resource_id() reads the new
  // tile.
  resources = Resources(1);
  resources.ids[kResourceIdIndex] = resource_id;
}

}  // namespace zell
