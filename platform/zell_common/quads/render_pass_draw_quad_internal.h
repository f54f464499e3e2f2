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

  void SetAll(const SharedQuadState* shared_quad_state,
              Material material,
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
              bool damage_under);
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_RENDER_PASS_DRAW_QUAD_INTERNAL_H_
