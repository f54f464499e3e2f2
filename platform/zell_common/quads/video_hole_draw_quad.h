/*
 * Declares a quad that carries a position and a plane token instead of a texture to sample.
 * Callers fill it through SetNew or SetAll, and code holding a plain DrawQuad gets back to this
 * type through MaterialCast.
 */
#ifndef ZELL_COMMON_QUADS_VIDEO_HOLE_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_VIDEO_HOLE_DRAW_QUAD_H_

#include "base/unguessable_token.h"
#include "zell_common/quads/draw_quad.h"

namespace zell {

// A hole through which an overlay plane, named by |overlay_plane_id|, shows
// video the compositor does not draw itself.
class VideoHoleDrawQuad : public DrawQuad {
 public:
  static constexpr Material kMaterial = Material::kVideoHole;

  VideoHoleDrawQuad();
  VideoHoleDrawQuad(const VideoHoleDrawQuad&);
  VideoHoleDrawQuad& operator=(const VideoHoleDrawQuad&);
  ~VideoHoleDrawQuad() override;

  // Does not blend.
  void SetNew(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              const base::UnguessableToken& plane_id);
  // Takes the blending flag from the caller, where SetNew passes false.
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              const base::UnguessableToken& plane_id);

  // The two overloads differ in constness, so a const quad cannot yield a mutable one.
  static const VideoHoleDrawQuad* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const VideoHoleDrawQuad>(quad);
  }
  static VideoHoleDrawQuad* MaterialCast(DrawQuad* quad) {
    return CastByMaterial<VideoHoleDrawQuad>(quad);
  }

  // Default-constructed until SetNew or SetAll copies in the caller's token.
  base::UnguessableToken overlay_plane_id;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_VIDEO_HOLE_DRAW_QUAD_H_
