#include "zell_common/quads/compositor_render_pass.h"

#include "base/check.h"
#include "base/strings/stringprintf.h"

namespace zell {

CompositorRenderPass::CompositorRenderPass() = default;

CompositorRenderPass::CompositorRenderPass(size_t shared_quad_state_list_size,
                                           size_t quad_list_size)
    : RenderPassInternal(shared_quad_state_list_size, quad_list_size) {}

CompositorRenderPass::~CompositorRenderPass() = default;

std::unique_ptr<CompositorRenderPass> CompositorRenderPass::Create() {
  return std::unique_ptr<CompositorRenderPass>(new CompositorRenderPass());
}

std::unique_ptr<CompositorRenderPass> CompositorRenderPass::Create(
    size_t shared_quad_state_list_size,
    size_t quad_list_size) {
  return std::unique_ptr<CompositorRenderPass>(
      new CompositorRenderPass(shared_quad_state_list_size, quad_list_size));
}

void CompositorRenderPass::SetNew(CompositorRenderPassId pass_id,
                                  const gfx::Rect& output,
                                  const gfx::Rect& damage,
                                  const gfx::Transform& transform_to_root) {
  CHECK(pass_id);
  DCHECK(damage.IsEmpty() || output.Contains(damage))
      << output.ToString() << " " << damage.ToString();
  id = pass_id;
  output_rect = output;
  damage_rect = damage;
  transform_to_root_target = transform_to_root;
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
  CHECK(pass_id);
  id = pass_id;
  output_rect = output;
  damage_rect = damage;
  transform_to_root_target = transform_to_root;
  filters = pass_filters;
  backdrop_filters = pass_backdrop_filters;
  backdrop_filter_bounds = pass_backdrop_filter_bounds;
  subtree_capture_id = capture_id;
  subtree_size = subtree_capture_size;
  view_transition_element_resource_id = element_resource_id;
  has_transparent_background = transparent_background;
  cache_render_pass = cache;
  has_damage_from_contributing_content = damage_from_contributing_content;
  generate_mipmap = mipmap;
  has_per_quad_damage = per_quad_damage;
}

std::unique_ptr<CompositorRenderPass> CompositorRenderPass::Copy(
    CompositorRenderPassId new_id) const {
  auto copy = Create(shared_quad_state_list.size(), quad_list.size());
  copy->CopyAllFieldsButQuadsFrom(*this);
  copy->id = new_id;
  copy->subtree_capture_id = subtree_capture_id;
  copy->subtree_size = subtree_size;
  copy->view_transition_element_resource_id = view_transition_element_resource_id;
  copy->has_per_quad_damage = has_per_quad_damage;
  return copy;
}

std::unique_ptr<CompositorRenderPass> CompositorRenderPass::DeepCopy() const {
  auto copy = Copy(id);
  copy->CopyQuadsAndStatesFrom(*this);
  return copy;
}

DrawQuad* CompositorRenderPass::CopyFromAndAppendDrawQuad(const DrawQuad* quad) {
  CHECK(quad);
  CHECK(!shared_quad_state_list.empty()) << "no shared quad state to attach the quad to";
  return quad_list.AppendCopyOf(*quad, shared_quad_state_list.back());
}

std::string CompositorRenderPass::ToString() const {
  return base::StringPrintf("CompositorRenderPass(id: %llu, output: %s, damage: %s, quads: %zu)",
                            static_cast<unsigned long long>(id.GetUnsafeValue()),
                            output_rect.ToString().c_str(), damage_rect.ToString().c_str(),
                            quad_list.size());
}

}  // namespace zell
