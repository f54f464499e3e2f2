#ifndef ZELL_COMMON_QUADS_PICTURE_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_PICTURE_DRAW_QUAD_H_

#include <stddef.h>

#include "base/containers/flat_map.h"
#include "base/memory/scoped_refptr.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/size.h"
#include "lamc/paint/display_item_list.h"
#include "lamc/paint/paint_image.h"
#include "zell_common/quads/content_draw_quad_base.h"

namespace zell {

// Content rastered from a display list when the quad is drawn: the part
// |content_rect| of the list, scaled by |contents_scale|, is the content
// that |tex_coord_rect| addresses. Only made inside one process; it holds no
// resources.
class PictureDrawQuad : public ContentDrawQuadBase {
 public:
  static constexpr Material kMaterial = Material::kPictureContent;
  // The frame to raster of each animated image, by image id.
  using ImageAnimationMap = base::flat_map<lamc::PaintImage::Id, size_t>;

  PictureDrawQuad();
  PictureDrawQuad(const PictureDrawQuad&);
  PictureDrawQuad& operator=(const PictureDrawQuad&);
  ~PictureDrawQuad() override;

  // Premultiplied content, anti-aliasing left on. CHECKs a display list.
  void SetNew(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              const gfx::RectF& tex_coord_rect,
              const gfx::Size& texture_size,
              bool nearest_neighbor,
              const gfx::Rect& content_rect,
              float contents_scale,
              ImageAnimationMap image_animation_map,
              scoped_refptr<const lamc::DisplayItemList> display_item_list);
  // Every field. CHECKs a display list.
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              const gfx::RectF& tex_coord_rect,
              const gfx::Size& texture_size,
              bool is_premultiplied,
              bool nearest_neighbor,
              bool force_anti_aliasing_off,
              const gfx::Rect& content_rect,
              float contents_scale,
              ImageAnimationMap image_animation_map,
              scoped_refptr<const lamc::DisplayItemList> display_item_list);

  // The frame to raster of |image|: its entry in the animation map, else
  // the image's default frame.
  size_t FrameIndexFor(const lamc::PaintImage& image) const;

  static const PictureDrawQuad* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const PictureDrawQuad>(quad);
  }
  static PictureDrawQuad* MaterialCast(DrawQuad* quad) {
    return CastByMaterial<PictureDrawQuad>(quad);
  }

  gfx::Rect content_rect;
  float contents_scale = 1.f;
  ImageAnimationMap image_animation_map;
  scoped_refptr<const lamc::DisplayItemList> display_item_list;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_PICTURE_DRAW_QUAD_H_
