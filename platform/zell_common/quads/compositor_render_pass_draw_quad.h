#ifndef ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_DRAW_QUAD_H_

#include "zell_common/quads/compositor_render_pass_id.h"
#include "zell_common/quads/render_pass_draw_quad_internal.h"

namespace zell {

// Draws the output of another render pass of the same client frame, named by
// its compositor render pass id.
class CompositorRenderPassDrawQuad : public RenderPassDrawQuadInternal {
 public:
  static constexpr Material kMaterial = Material::kCompositorRenderPass;

  CompositorRenderPassDrawQuad();
  CompositorRenderPassDrawQuad(const CompositorRenderPassDrawQuad&);
  CompositorRenderPassDrawQuad& operator=(const CompositorRenderPassDrawQuad&);
  ~CompositorRenderPassDrawQuad() override;

  // Blends; may intersect damage under it. CHECKs a valid pass id.
  void SetNew(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              CompositorRenderPassId id,
              ResourceId mask_resource_id,
              const gfx::RectF& mask_uv_rect,
              const gfx::Size& mask_texture_size,
              const gfx::Vector2dF& filters_scale,
              const gfx::PointF& filters_origin,
              const gfx::RectF& tex_coord_rect,
              bool force_anti_aliasing_off,
              float backdrop_filter_quality);
  // CHECKs a valid pass id.
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              CompositorRenderPassId id,
              ResourceId mask_resource_id,
              const gfx::RectF& mask_uv_rect,
              const gfx::Size& mask_texture_size,
              const gfx::Vector2dF& filters_scale,
              const gfx::PointF& filters_origin,
              const gfx::RectF& tex_coord_rect,
              bool force_anti_aliasing_off,
              float backdrop_filter_quality,
              bool intersects_damage_under);

  static const CompositorRenderPassDrawQuad* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const CompositorRenderPassDrawQuad>(quad);
  }
  static CompositorRenderPassDrawQuad* MaterialCast(DrawQuad* quad) {
    return CastByMaterial<CompositorRenderPassDrawQuad>(quad);
  }

  CompositorRenderPassId render_pass_id;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_DRAW_QUAD_H_
