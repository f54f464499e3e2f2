#include "zell_common/quads/render_pass_draw_quad_internal.h"

namespace zell {

RenderPassDrawQuadInternal::RenderPassDrawQuadInternal() = default;
RenderPassDrawQuadInternal::RenderPassDrawQuadInternal(const RenderPassDrawQuadInternal&) = default;
RenderPassDrawQuadInternal& RenderPassDrawQuadInternal::operator=(
    const RenderPassDrawQuadInternal&) = default;
RenderPassDrawQuadInternal::~RenderPassDrawQuadInternal() = default;

void RenderPassDrawQuadInternal::SetMaskResourceId(ResourceId mask_resource_id) {
  resources = Resources(mask_resource_id ? 1 : 0);
  resources.ids[kMaskResourceIdIndex] = mask_resource_id;
}

bool RenderPassDrawQuadInternal::RenderPassFieldsEqual(
    const RenderPassDrawQuadInternal& other) const {
  return mask_uv_rect == other.mask_uv_rect && mask_texture_size == other.mask_texture_size &&
         filters_scale == other.filters_scale && filters_origin == other.filters_origin &&
         tex_coord_rect == other.tex_coord_rect &&
         force_anti_aliasing_off == other.force_anti_aliasing_off &&
         backdrop_filter_quality == other.backdrop_filter_quality &&
         intersects_damage_under == other.intersects_damage_under;
}

void RenderPassDrawQuadInternal::SetAll(const SharedQuadState* shared_quad_state,
                                        Material m,
                                        const gfx::Rect& rect,
                                        const gfx::Rect& visible_rect,
                                        bool needs_blending,
                                        ResourceId mask_resource_id,
                                        const gfx::RectF& mask_uv,
                                        const gfx::Size& mask_size,
                                        const gfx::Vector2dF& scale,
                                        const gfx::PointF& origin,
                                        const gfx::RectF& tex_coords,
                                        bool anti_aliasing_off,
                                        float backdrop_quality,
                                        bool damage_under) {
  DrawQuad::SetAll(shared_quad_state, m, rect, visible_rect, needs_blending);
  SetMaskResourceId(mask_resource_id);
  mask_uv_rect = mask_uv;
  mask_texture_size = mask_size;
  filters_scale = scale;
  filters_origin = origin;
  tex_coord_rect = tex_coords;
  force_anti_aliasing_off = anti_aliasing_off;
  backdrop_filter_quality = backdrop_quality;
  intersects_damage_under = damage_under;
}

}  // namespace zell
