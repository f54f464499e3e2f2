/*
 * Creates compositor render passes and fills in the fields they add to the shared render pass
 * base. A pass is made on the heap by Create, empty or with list capacity reserved, and then given
 * its values by SetAll, which hands the common ones to the base and stores the rest itself.
 */
#include "zell_common/quads/compositor_render_pass.h"

namespace zell {

CompositorRenderPass::CompositorRenderPass() = default;

CompositorRenderPass::CompositorRenderPass(size_t shared_quad_state_list_size,
                                           size_t quad_list_size)
    : RenderPassWithId(shared_quad_state_list_size, quad_list_size) {}

CompositorRenderPass::~CompositorRenderPass() = default;

std::unique_ptr<CompositorRenderPass> CompositorRenderPass::Create() {
  // The constructors are private, so std::make_unique could not reach them; the new expression
  // runs inside a member, which can.
  return std::unique_ptr<CompositorRenderPass>(new CompositorRenderPass());
}

std::unique_ptr<CompositorRenderPass> CompositorRenderPass::Create(
    size_t shared_quad_state_list_size,
    size_t quad_list_size) {
  return std::unique_ptr<CompositorRenderPass>(
      new CompositorRenderPass(shared_quad_state_list_size, quad_list_size));
}

void CompositorRenderPass::SetAll(CompositorRenderPassId pass_id,
                                  const gfx::Rect& output,
                                  const gfx::Rect& damage,
                                  const gfx::Transform& transform_to_root,
                                  const lamc::FilterOperations& pass_filters,
                                  const lamc::FilterOperations& pass_backdrop_filters,
                                  const std::optional<gfx::RRectF>& pass_backdrop_filter_bounds,
                                  SubtreeCaptureId capture_id,
                                  const gfx::Size& subtree_capture_size,
                                  ViewTransitionElementResourceId element_resource_id,
                                  bool transparent_background,
                                  bool cache,
                                  bool damage_from_contributing_content,
                                  bool mipmap,
                                  bool per_quad_damage) {
  // Goes first: an invalid id stops here, before any of the capture or transition fields change.
  SetSharedFields(pass_id, output, damage, transform_to_root, pass_filters, pass_backdrop_filters,
                  pass_backdrop_filter_bounds, transparent_background, cache,
                  damage_from_contributing_content, mipmap);
  subtree_capture_id = capture_id;
  subtree_size = subtree_capture_size;
  view_transition_element_resource_id = element_resource_id;
  // An inherited field that SetSharedFields does not take, so it is assigned here separately.
  has_per_quad_damage = per_quad_damage;
}

// Covers just the fields this class declares and leaves the inherited ones untouched. A field
// added to the class needs a line here as well, or copies would keep its default.
void CompositorRenderPass::CopyKindFieldsFrom(const CompositorRenderPass& source) {
  subtree_capture_id = source.subtree_capture_id;
  subtree_size = source.subtree_size;
  view_transition_element_resource_id = source.view_transition_element_resource_id;
}

}  // namespace zell
