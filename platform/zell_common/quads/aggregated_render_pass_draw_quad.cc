#include "zell_common/quads/aggregated_render_pass_draw_quad.h"

#include "base/check.h"

namespace zell {

AggregatedRenderPassDrawQuad::AggregatedRenderPassDrawQuad() = default;
AggregatedRenderPassDrawQuad::AggregatedRenderPassDrawQuad(const AggregatedRenderPassDrawQuad&) =
    default;
AggregatedRenderPassDrawQuad& AggregatedRenderPassDrawQuad::operator=(
    const AggregatedRenderPassDrawQuad&) = default;
AggregatedRenderPassDrawQuad::~AggregatedRenderPassDrawQuad() = default;

void AggregatedRenderPassDrawQuad::SetNew(const SharedQuadState* shared_quad_state,
                                          const gfx::Rect& rect,
                                          const gfx::Rect& visible_rect,
                                          AggregatedRenderPassId id,
                                          ResourceId mask_resource_id,
                                          const gfx::RectF& mask_uv_rect,
                                          const gfx::Size& mask_texture_size,
                                          const gfx::Vector2dF& filters_scale,
                                          const gfx::PointF& filters_origin,
                                          const gfx::RectF& tex_coord_rect,
                                          bool force_anti_aliasing_off,
                                          float backdrop_filter_quality) {
  SetAll(shared_quad_state, rect, visible_rect, /*needs_blending=*/true, id, mask_resource_id,
         mask_uv_rect, mask_texture_size, filters_scale, filters_origin, tex_coord_rect,
         force_anti_aliasing_off, backdrop_filter_quality, /*intersects_damage_under=*/true);
}

void AggregatedRenderPassDrawQuad::SetAll(const SharedQuadState* shared_quad_state,
                                          const gfx::Rect& rect,
                                          const gfx::Rect& visible_rect,
                                          bool needs_blending,
                                          AggregatedRenderPassId id,
                                          ResourceId mask_resource_id,
                                          const gfx::RectF& mask_uv_rect,
                                          const gfx::Size& mask_texture_size,
                                          const gfx::Vector2dF& filters_scale,
                                          const gfx::PointF& filters_origin,
                                          const gfx::RectF& tex_coord_rect,
                                          bool force_anti_aliasing_off,
                                          float backdrop_filter_quality,
                                          bool intersects_damage_under) {
  CHECK(id);
  RenderPassDrawQuadInternal::SetAll(
      shared_quad_state, kMaterial, rect, visible_rect, needs_blending, mask_resource_id,
      mask_uv_rect, mask_texture_size, filters_scale, filters_origin, tex_coord_rect,
      force_anti_aliasing_off, backdrop_filter_quality, intersects_damage_under);
  render_pass_id = id;
}

void AggregatedRenderPassDrawQuad::SetFromCompositorQuad(const CompositorRenderPassDrawQuad& quad,
                                                         const SharedQuadState* shared_quad_state,
                                                         AggregatedRenderPassId id) {
  CHECK(id);
  CHECK(shared_quad_state);
  RenderPassDrawQuadInternal::operator=(quad);
  material = kMaterial;
  this->shared_quad_state = shared_quad_state;
  render_pass_id = id;
}

}  // namespace zell
