#ifndef ZELL_COMMON_QUADS_SHARED_ELEMENT_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_SHARED_ELEMENT_DRAW_QUAD_H_

#include "zell_common/quads/draw_quad.h"
#include "zell_common/view_transitions/view_transition_element_resource_id.h"

namespace zell {

// A placeholder for the content of a view-transition element, which the
// service fills in from a live render pass or a saved copy.
class SharedElementDrawQuad : public DrawQuad {
 public:
  static constexpr Material kMaterial = Material::kSharedElement;

  SharedElementDrawQuad();
  SharedElementDrawQuad(const SharedElementDrawQuad&);
  SharedElementDrawQuad& operator=(const SharedElementDrawQuad&);
  ~SharedElementDrawQuad() override;

  // Blends: the element's content may be translucent.
  void SetNew(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              const ViewTransitionElementResourceId& id);
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              const ViewTransitionElementResourceId& id);

  static const SharedElementDrawQuad* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const SharedElementDrawQuad>(quad);
  }
  static SharedElementDrawQuad* MaterialCast(DrawQuad* quad) {
    return CastByMaterial<SharedElementDrawQuad>(quad);
  }

  ViewTransitionElementResourceId element_resource_id;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_SHARED_ELEMENT_DRAW_QUAD_H_
