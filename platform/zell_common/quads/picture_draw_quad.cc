/*
 * Fills in quads whose content is rastered from a display list when they are drawn, and looks up
 * which frame of an animated image to raster. SetNew forwards to SetAll with fixed values for two
 * flags. SetAll hands the general and content fields to ContentDrawQuadBase, then stores its own.
 * FrameIndexFor reads the animation map that SetAll stored.
 */
#include "zell_common/quads/picture_draw_quad.h"

#include <utility>

#include "base/check.h"

namespace zell {

PictureDrawQuad::PictureDrawQuad() = default;
PictureDrawQuad::PictureDrawQuad(const PictureDrawQuad&) = default;
PictureDrawQuad& PictureDrawQuad::operator=(const PictureDrawQuad&) = default;
PictureDrawQuad::~PictureDrawQuad() = default;

void PictureDrawQuad::SetNew(const SharedQuadState* shared_quad_state,
                             const gfx::Rect& rect,
                             const gfx::Rect& visible_rect,
                             bool needs_blending,
                             const gfx::RectF& tex_coords,
                             const gfx::Size& size,
                             bool nearest,
                             const gfx::Rect& content,
                             float scale,
                             ImageAnimationMap animation_map,
                             scoped_refptr<const lamc::DisplayItemList> list) {
  SetAll(shared_quad_state, rect, visible_rect, needs_blending, tex_coords, size,
         /*is_premultiplied=*/true, nearest, /*force_anti_aliasing_off=*/false, content, scale,
         std::move(animation_map), std::move(list));
}

void PictureDrawQuad::SetAll(const SharedQuadState* shared_quad_state,
                             const gfx::Rect& rect,
                             const gfx::Rect& visible_rect,
                             bool needs_blending,
                             const gfx::RectF& tex_coords,
                             const gfx::Size& size,
                             bool premultiplied,
                             bool nearest,
                             bool anti_aliasing_off,
                             const gfx::Rect& content,
                             float scale,
                             ImageAnimationMap animation_map,
                             scoped_refptr<const lamc::DisplayItemList> list) {
  // Tested while |list| still holds the reference; the move at the end of the method leaves the
  // parameter null.
  CHECK(list) << "a picture quad needs a display list";
  ContentDrawQuadBase::SetAll(shared_quad_state, kMaterial, rect, visible_rect, needs_blending,
                              tex_coords, size, premultiplied, nearest, anti_aliasing_off);
  // Drops resource ids left from an earlier use when a quad object is set again.
  resources = Resources();
  content_rect = content;
  contents_scale = scale;
  image_animation_map = std::move(animation_map);
  display_item_list = std::move(list);
}

size_t PictureDrawQuad::FrameIndexFor(const lamc::PaintImage& image) const {
  auto it = image_animation_map.find(image.stable_id());
  // An image without an entry is a normal case, not an error. With the single entry 7 -> 3, image
  // 7 gives frame 3 and image 8 gives kDefaultFrameIndex.
  return it == image_animation_map.end() ? lamc::PaintImage::kDefaultFrameIndex : it->second;
}

}  // namespace zell
