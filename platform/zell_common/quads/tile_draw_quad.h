#ifndef ZELL_COMMON_QUADS_TILE_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_TILE_DRAW_QUAD_H_

#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/size.h"
#include "zell_common/quads/content_draw_quad_base.h"

namespace zell {

// One raster tile of a layer: |tex_coord_rect| of a tile texture of
// |texture_size| drawn over the quad's rect.
class TileDrawQuad : public ContentDrawQuadBase {
 public:
  static constexpr Material kMaterial = Material::kTiledContent;
  // Every field, the bases' included, is trivially destructible: quad lists
  // need not run the destructor.
  using SkippableDestructor = TileDrawQuad;

  TileDrawQuad();
  TileDrawQuad(const TileDrawQuad&);
  TileDrawQuad& operator=(const TileDrawQuad&);
  ~TileDrawQuad() override;

  void SetNew(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              ResourceId resource_id,
              const gfx::RectF& tex_coords,
              const gfx::Size& size,
              bool premultiplied,
              bool nearest,
              bool anti_aliasing_off);
  // The same fields as SetNew: a tile has nothing SetNew would derive.
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              ResourceId resource_id,
              const gfx::RectF& tex_coords,
              const gfx::Size& size,
              bool premultiplied,
              bool nearest,
              bool anti_aliasing_off);

  ResourceId resource_id() const { return resources.ids[kResourceIdIndex]; }

  static const TileDrawQuad* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const TileDrawQuad>(quad);
  }
  static TileDrawQuad* MaterialCast(DrawQuad* quad) { return CastByMaterial<TileDrawQuad>(quad); }

  static constexpr size_t kResourceIdIndex = 0;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_TILE_DRAW_QUAD_H_
