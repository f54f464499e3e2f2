#ifndef ZELL_COMMON_QUADS_SURFACE_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_SURFACE_DRAW_QUAD_H_

#include "kelvar/core/kv_color.h"
#include "zell_common/quads/draw_quad.h"
#include "zell_common/surfaces/surface_range.h"

namespace zell {

// Embeds another client's surface: the display draws the newest surface of
// |surface_range| it has, or |default_background_color| when it has none.
class SurfaceDrawQuad : public DrawQuad {
 public:
  static constexpr Material kMaterial = Material::kSurfaceContent;

  SurfaceDrawQuad();
  SurfaceDrawQuad(const SurfaceDrawQuad&);
  SurfaceDrawQuad& operator=(const SurfaceDrawQuad&);
  ~SurfaceDrawQuad() override;

  // Blends; not a reflection; merging allowed.
  void SetNew(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              const SurfaceRange& range,
              KvColor4f background_color,
              bool stretch_content);
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              const SurfaceRange& range,
              KvColor4f background_color,
              bool stretch_content,
              bool reflection,
              bool merge);

  static const SurfaceDrawQuad* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const SurfaceDrawQuad>(quad);
  }
  static SurfaceDrawQuad* MaterialCast(DrawQuad* quad) {
    return CastByMaterial<SurfaceDrawQuad>(quad);
  }

  SurfaceRange surface_range;
  KvColor4f default_background_color = KvColors::kTransparent;
  // Scale the surface's content to the quad's rect, whatever its scale.
  bool stretch_content_to_fill_bounds = false;
  bool is_reflection = false;
  // The display may draw the surface's root pass straight into this pass.
  bool allow_merge = true;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_SURFACE_DRAW_QUAD_H_
