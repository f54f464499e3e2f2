/*
 * Fills in a placeholder quad that names a view-transition element: SetNew chooses the blending
 * flag and forwards to SetAll, which writes the base fields and then the element's id.
 */
#include "zell_common/quads/shared_element_draw_quad.h"

namespace zell {

SharedElementDrawQuad::SharedElementDrawQuad() = default;
SharedElementDrawQuad::SharedElementDrawQuad(const SharedElementDrawQuad&) = default;
SharedElementDrawQuad& SharedElementDrawQuad::operator=(const SharedElementDrawQuad&) = default;
SharedElementDrawQuad::~SharedElementDrawQuad() = default;

void SharedElementDrawQuad::SetNew(const SharedQuadState* shared_quad_state,
                                   const gfx::Rect& rect,
                                   const gfx::Rect& visible_rect,
                                   const ViewTransitionElementResourceId& id) {
  SetAll(shared_quad_state, rect, visible_rect, /*needs_blending=*/true, id);
}

// Takes the blending flag as given, for callers that already know it, such as when rebuilding a
// quad from stored fields.
void SharedElementDrawQuad::SetAll(const SharedQuadState* shared_quad_state,
                                   const gfx::Rect& rect,
                                   const gfx::Rect& visible_rect,
                                   bool needs_blending,
                                   const ViewTransitionElementResourceId& id) {
  // The material comes from the class and not from the caller, so the tag matches the type.
  DrawQuad::SetAll(shared_quad_state, kMaterial, rect, visible_rect, needs_blending);
  element_resource_id = id;
}

}  // namespace zell
