/*
 * Sets and compares the fields of quads that draw the output of another render pass, for two kinds
 * that differ in class and in pass id type. The base class handles the mask resource and the
 * comparison; the template on top adds the pass id with SetNew and SetAll. SetNew forwards to
 * SetAll, which sets the DrawQuad fields, then the mask resource, then the rest. The template
 * bodies are instantiated at the end for both kinds, so code that sees just the header links
 * against those instances.
 */
#include "zell_common/quads/render_pass_draw_quad_internal.h"

#include "base/check.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"

namespace zell {

RenderPassDrawQuadInternal::RenderPassDrawQuadInternal() = default;
RenderPassDrawQuadInternal::RenderPassDrawQuadInternal(const RenderPassDrawQuadInternal&) = default;
RenderPassDrawQuadInternal& RenderPassDrawQuadInternal::operator=(
    const RenderPassDrawQuadInternal&) = default;
RenderPassDrawQuadInternal::~RenderPassDrawQuadInternal() = default;

void RenderPassDrawQuadInternal::SetMaskResourceId(ResourceId mask_resource_id) {
  // The count must agree with the id, because mask_resource_id() looks at the count first. Id 7
  // gives count 1 and reads back as 7; id 0 gives count 0 and reads back as kInvalidResourceId.
  resources = Resources(mask_resource_id ? 1 : 0);
  // Has to follow the assignment above, which replaces the whole resource set. Without a mask the
  // slot is written too, but the count of 0 keeps the getter from reading it.
  resources.ids[kMaskResourceIdIndex] = mask_resource_id;
}

bool RenderPassDrawQuadInternal::RenderPassFieldsEqual(
    const RenderPassDrawQuadInternal& other) const {
  // The mask's resource id is kept in the DrawQuad resources and the pass id in the derived
  // template, so neither is compared: quads with masks 7 and 9 can still be equal here. A field
  // added to the class must be added to this chain by hand. The quality is a float compared
  // exactly.
  return mask_uv_rect == other.mask_uv_rect && mask_texture_size == other.mask_texture_size &&
         filters_scale == other.filters_scale && filters_origin == other.filters_origin &&
         tex_coord_rect == other.tex_coord_rect &&
         force_anti_aliasing_off == other.force_anti_aliasing_off &&
         backdrop_filter_quality == other.backdrop_filter_quality &&
         intersects_damage_under == other.intersects_damage_under;
}

template <typename QuadType, typename IdType>
RenderPassDrawQuadWithId<QuadType, IdType>::RenderPassDrawQuadWithId() = default;
template <typename QuadType, typename IdType>
RenderPassDrawQuadWithId<QuadType, IdType>::RenderPassDrawQuadWithId(
    const RenderPassDrawQuadWithId&) = default;
template <typename QuadType, typename IdType>
RenderPassDrawQuadWithId<QuadType, IdType>& RenderPassDrawQuadWithId<QuadType, IdType>::operator=(
    const RenderPassDrawQuadWithId&) = default;
template <typename QuadType, typename IdType>
RenderPassDrawQuadWithId<QuadType, IdType>::~RenderPassDrawQuadWithId() = default;

template <typename QuadType, typename IdType>
void RenderPassDrawQuadWithId<QuadType, IdType>::SetNew(const SharedQuadState* shared_quad_state,
                                                        const gfx::Rect& rect,
                                                        const gfx::Rect& visible_rect,
                                                        IdType id,
                                                        ResourceId mask_resource_id,
                                                        const gfx::RectF& mask_uv_rect,
                                                        const gfx::Size& mask_texture_size,
                                                        const gfx::Vector2dF& filters_scale,
                                                        const gfx::PointF& filters_origin,
                                                        const gfx::RectF& tex_coord_rect,
                                                        bool force_anti_aliasing_off,
                                                        float backdrop_filter_quality) {
  // Callers that need a quad without blending, or one known not to intersect damage under it, have
  // to use SetAll.
  SetAll(shared_quad_state, rect, visible_rect, /*needs_blending=*/true, id, mask_resource_id,
         mask_uv_rect, mask_texture_size, filters_scale, filters_origin, tex_coord_rect,
         force_anti_aliasing_off, backdrop_filter_quality, /*intersects_damage_under=*/true);
}

template <typename QuadType, typename IdType>
void RenderPassDrawQuadWithId<QuadType, IdType>::SetAll(const SharedQuadState* shared_quad_state,
                                                        const gfx::Rect& rect,
                                                        const gfx::Rect& visible_rect,
                                                        bool needs_blending,
                                                        IdType id,
                                                        ResourceId mask_resource_id,
                                                        const gfx::RectF& mask_uv,
                                                        const gfx::Size& mask_size,
                                                        const gfx::Vector2dF& scale,
                                                        const gfx::PointF& origin,
                                                        const gfx::RectF& tex_coords,
                                                        bool anti_aliasing_off,
                                                        float backdrop_quality,
                                                        bool damage_under) {
  // A null id stops here, before any field is changed.
  CHECK(id);
  // The material comes from the concrete class, and later casts and copies choose the class by it,
  // so the two must match.
  DrawQuad::SetAll(shared_quad_state, QuadType::kMaterial, rect, visible_rect, needs_blending);
  // Uses the setter so that the resource count follows the id: setting a masked quad again without
  // a mask brings the count back to 0.
  SetMaskResourceId(mask_resource_id);
  // The parameters from here on have shorter names than in the header, so that they do not hide
  // the fields. The fields need no this-> because the base class does not depend on the template
  // parameters.
  mask_uv_rect = mask_uv;
  mask_texture_size = mask_size;
  filters_scale = scale;
  filters_origin = origin;
  tex_coord_rect = tex_coords;
  force_anti_aliasing_off = anti_aliasing_off;
  backdrop_filter_quality = backdrop_quality;
  intersects_damage_under = damage_under;
  render_pass_id = id;
}

// Both quad classes must be complete here, as SetAll reads their kMaterial. Another kind needs its
// own line, or its users will fail to link.
template class RenderPassDrawQuadWithId<CompositorRenderPassDrawQuad, CompositorRenderPassId>;
template class RenderPassDrawQuadWithId<AggregatedRenderPassDrawQuad, AggregatedRenderPassId>;

}  // namespace zell
