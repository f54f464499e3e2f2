/*
 * Fills in a quad that stands for video shown by an overlay plane. SetNew fixes blending to off
 * and calls SetAll, which sets the base fields and then the plane's token.
 */
#include "zell_common/quads/video_hole_draw_quad.h"

namespace zell {

VideoHoleDrawQuad::VideoHoleDrawQuad() = default;
VideoHoleDrawQuad::VideoHoleDrawQuad(const VideoHoleDrawQuad&) = default;
VideoHoleDrawQuad& VideoHoleDrawQuad::operator=(const VideoHoleDrawQuad&) = default;
VideoHoleDrawQuad::~VideoHoleDrawQuad() = default;

void VideoHoleDrawQuad::SetNew(const SharedQuadState* shared_quad_state,
                               const gfx::Rect& rect,
                               const gfx::Rect& visible_rect,
                               const base::UnguessableToken& plane_id) {
  // A caller that needs blending has to call SetAll, the one of the two that takes the flag.
  SetAll(shared_quad_state, rect, visible_rect, /*needs_blending=*/false, plane_id);
}

void VideoHoleDrawQuad::SetAll(const SharedQuadState* shared_quad_state,
                               const gfx::Rect& rect,
                               const gfx::Rect& visible_rect,
                               bool needs_blending,
                               const base::UnguessableToken& plane_id) {
  // Unlike the texture, tile and YUV quads, this one assigns no resource ids: the plane token is
  // all that identifies the content.
  DrawQuad::SetAll(shared_quad_state, kMaterial, rect, visible_rect, needs_blending);
  overlay_plane_id = plane_id;
}

}  // namespace zell
