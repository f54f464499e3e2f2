#include "zell_common/quads/aggregated_render_pass.h"

#include "base/check.h"
#include "base/strings/stringprintf.h"

namespace zell {

AggregatedRenderPass::AggregatedRenderPass() = default;

AggregatedRenderPass::AggregatedRenderPass(size_t shared_quad_state_list_size,
                                           size_t quad_list_size)
    : RenderPassInternal(shared_quad_state_list_size, quad_list_size) {}

AggregatedRenderPass::~AggregatedRenderPass() = default;

void AggregatedRenderPass::SetNew(AggregatedRenderPassId pass_id,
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

void AggregatedRenderPass::SetAll(AggregatedRenderPassId pass_id,
                                  const gfx::Rect& output,
                                  const gfx::Rect& damage,
                                  const gfx::Transform& transform_to_root,
                                  const lamc::FilterOperations& pass_filters,
                                  const lamc::FilterOperations& pass_backdrop_filters,
                                  const std::optional<gfx::RRectF>& pass_backdrop_filter_bounds,
                                  gfx::ContentColorUsage color_usage,
                                  bool transparent_background,
                                  bool cache,
                                  bool damage_from_contributing_content,
                                  bool mipmap) {
  CHECK(pass_id);
  id = pass_id;
  output_rect = output;
  damage_rect = damage;
  transform_to_root_target = transform_to_root;
  filters = pass_filters;
  backdrop_filters = pass_backdrop_filters;
  backdrop_filter_bounds = pass_backdrop_filter_bounds;
  content_color_usage = color_usage;
  has_transparent_background = transparent_background;
  cache_render_pass = cache;
  has_damage_from_contributing_content = damage_from_contributing_content;
  generate_mipmap = mipmap;
}

std::unique_ptr<AggregatedRenderPass> AggregatedRenderPass::Copy(
    AggregatedRenderPassId new_id) const {
  auto copy =
      std::make_unique<AggregatedRenderPass>(shared_quad_state_list.size(), quad_list.size());
  copy->CopyAllFieldsButQuadsFrom(*this);
  copy->id = new_id;
  copy->content_color_usage = content_color_usage;
  copy->performs_color_conversion = performs_color_conversion;
  copy->has_per_quad_damage = has_per_quad_damage;
  return copy;
}

std::unique_ptr<AggregatedRenderPass> AggregatedRenderPass::DeepCopy() const {
  auto copy = Copy(id);
  copy->CopyQuadsAndStatesFrom(*this);
  return copy;
}

DrawQuad* AggregatedRenderPass::CopyFromAndAppendDrawQuad(const DrawQuad* quad) {
  CHECK(quad);
  CHECK(quad->material != DrawQuad::Material::kCompositorRenderPass)
      << "compositor render pass quads are copied with their aggregated pass id";
  CHECK(!shared_quad_state_list.empty()) << "no shared quad state to attach the quad to";
  return quad_list.AppendCopyOf(*quad, shared_quad_state_list.back());
}

AggregatedRenderPassDrawQuad* AggregatedRenderPass::CopyFromAndAppendRenderPassDrawQuad(
    const CompositorRenderPassDrawQuad* quad,
    AggregatedRenderPassId render_pass_id) {
  CHECK(quad);
  CHECK(!shared_quad_state_list.empty()) << "no shared quad state to attach the quad to";
  auto* copy = quad_list.AllocateAndConstruct<AggregatedRenderPassDrawQuad>();
  copy->SetFromCompositorQuad(*quad, shared_quad_state_list.back(), render_pass_id);
  return copy;
}

std::string AggregatedRenderPass::ToString() const {
  return base::StringPrintf("AggregatedRenderPass(id: %llu, output: %s, damage: %s, quads: %zu)",
                            static_cast<unsigned long long>(id.GetUnsafeValue()),
                            output_rect.ToString().c_str(), damage_rect.ToString().c_str(),
                            quad_list.size());
}

}  // namespace zell
