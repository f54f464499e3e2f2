/*
 * Fills in a quad that draws one texture. SetNew is the short form: it supplies an empty resource
 * size and hands everything to SetAll, which sets the base quad's part first and then this class's
 * own fields. Both take several neighbouring arguments of the same type, so a swapped pair still
 * compiles.
 */
#include "zell_common/quads/texture_draw_quad.h"

namespace zell {

TextureDrawQuad::TextureDrawQuad() = default;
TextureDrawQuad::TextureDrawQuad(const TextureDrawQuad&) = default;
TextureDrawQuad& TextureDrawQuad::operator=(const TextureDrawQuad&) = default;
TextureDrawQuad::~TextureDrawQuad() = default;

void TextureDrawQuad::SetNew(const SharedQuadState* shared_quad_state,
                             const gfx::Rect& rect,
                             const gfx::Rect& visible_rect,
                             bool needs_blending,
                             ResourceId resource_id,
                             bool premultiplied,
                             const gfx::PointF& top_left,
                             const gfx::PointF& bottom_right,
                             KvColor4f background,
                             const std::array<float, 4>& opacity,
                             bool flipped,
                             bool nearest,
                             bool secure_output,
                             gfx::ProtectedVideoType video_type) {
  // The empty gfx::Size() is stored like any other value, so calling SetNew on a quad that already
  // had a resource size replaces that size with 0x0.
  SetAll(shared_quad_state, rect, visible_rect, needs_blending, resource_id, gfx::Size(),
         premultiplied, top_left, bottom_right, background, opacity, flipped, nearest,
         secure_output, video_type);
}

void TextureDrawQuad::SetAll(const SharedQuadState* shared_quad_state,
                             const gfx::Rect& rect,
                             const gfx::Rect& visible_rect,
                             bool needs_blending,
                             ResourceId resource_id,
                             const gfx::Size& resource_size,
                             bool premultiplied,
                             const gfx::PointF& top_left,
                             const gfx::PointF& bottom_right,
                             KvColor4f background,
                             const std::array<float, 4>& opacity,
                             bool flipped,
                             bool nearest,
                             bool secure_output,
                             gfx::ProtectedVideoType video_type) {
  // Passing kMaterial ties the base's material to this class, the same constant MaterialCast
  // relies on through its template argument.
  DrawQuad::SetAll(shared_quad_state, kMaterial, rect, visible_rect, needs_blending);
  // Replaces the whole resource list before the id is written; in the other order this assignment
  // would overwrite the new id. The count of 1 matches kResourceIdIndex, which is 0.
  resources = Resources(1);
  resources.ids[kResourceIdIndex] = resource_id;
  resource_size_in_pixels = resource_size;
  premultiplied_alpha = premultiplied;
  uv_top_left = top_left;
  uv_bottom_right = bottom_right;
  background_color = background;
  vertex_opacity = opacity;
  y_flipped = flipped;
  nearest_neighbor = nearest;
  secure_output_only = secure_output;
  // The stream video and video frame flags, the HDR mode and metadata, the overlay priority and
  // the damage rect are not assigned here. They keep their defaults on a new quad and their
  // earlier values on a reused one, so callers set them separately.
  protected_video_type = video_type;
}

}  // namespace zell
