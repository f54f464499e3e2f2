#ifndef ZELL_COMMON_QUADS_RENDER_PASS_DRAW_QUAD_INTERNAL_H_
#define ZELL_COMMON_QUADS_RENDER_PASS_DRAW_QUAD_INTERNAL_H_

#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/vector2d_f.h"
#include "zell_common/quads/draw_quad.h"

namespace zell {

// What the quads that draw another render pass's output share: the mask,
// the filter geometry and the part of the pass's texture that is drawn. The
// mask's resource id is resource 0, when there is one.
class RenderPassDrawQuadInternal : public DrawQuad {
 public:
  static constexpr size_t kMaskResourceIdIndex = 0;

  ~RenderPassDrawQuadInternal() override;

  // kInvalidResourceId without a mask.
  ResourceId mask_resource_id() const {
    return resources.count > kMaskResourceIdIndex ? resources.ids[kMaskResourceIdIndex]
                                                  : kInvalidResourceId;
  }
  // One resource with a mask id other than 0, none otherwise.
  void SetMaskResourceId(ResourceId mask_resource_id);

  // The fields of this class compare equal (not the base fields).
  bool RenderPassFieldsEqual(const RenderPassDrawQuadInternal& other) const;

  // Where the mask texture maps onto the quad, in mask texels normalised to
  // [0, 1], and the mask texture's size.
  gfx::RectF mask_uv_rect;
  gfx::Size mask_texture_size;
  // Scale and origin of the pass's filters relative to the quad.
  gfx::Vector2dF filters_scale;
  gfx::PointF filters_origin;
  // The part of the pass's output that the quad draws, in pass pixels.
  gfx::RectF tex_coord_rect;
  bool force_anti_aliasing_off = false;
  // Below 1, backdrop filters may run at a lower resolution.
  float backdrop_filter_quality = 1.0f;
  // Whether the quad may cover damage of what lies under it; set by the
  // display when it finds such damage.
  bool intersects_damage_under = true;

 protected:
  RenderPassDrawQuadInternal();
  RenderPassDrawQuadInternal(const RenderPassDrawQuadInternal&);
  RenderPassDrawQuadInternal& operator=(const RenderPassDrawQuadInternal&);
};

// What a render pass quad kind adds to RenderPassDrawQuadInternal: the id of
// the pass it draws, of the kind's own id type. QuadType is the kind's class,
// which names its material as kMaterial. Defined, and instantiated for the
// compositor and aggregated kinds, in the .cc.
template <typename QuadType, typename IdType>
class RenderPassDrawQuadWithId : public RenderPassDrawQuadInternal {
 public:
  ~RenderPassDrawQuadWithId() override;

  // Blends; may intersect damage under it. CHECKs a valid pass id.
  void SetNew(const SharedQuadState* shared_quad_state,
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
              float backdrop_filter_quality);
  // CHECKs a valid pass id.
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              IdType id,
              ResourceId mask_resource_id,
              const gfx::RectF& mask_uv_rect,
              const gfx::Size& mask_texture_size,
              const gfx::Vector2dF& filters_scale,
              const gfx::PointF& filters_origin,
              const gfx::RectF& tex_coord_rect,
              bool force_anti_aliasing_off,
              float backdrop_filter_quality,
              bool intersects_damage_under);

  static const QuadType* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const QuadType>(quad);
  }
  static QuadType* MaterialCast(DrawQuad* quad) { return CastByMaterial<QuadType>(quad); }

  IdType render_pass_id;

 protected:
  RenderPassDrawQuadWithId();
  RenderPassDrawQuadWithId(const RenderPassDrawQuadWithId&);
  RenderPassDrawQuadWithId& operator=(const RenderPassDrawQuadWithId&);
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_RENDER_PASS_DRAW_QUAD_INTERNAL_H_
