/*
 * Fills aggregated render passes and copies quads into them. Ordinary quads go through the base
 * class, while compositor render pass quads take a separate path that gives them an aggregated
 * pass id. Both copy methods CHECK their input, so misuse stops the process.
 */
#include "zell_common/quads/aggregated_render_pass.h"

#include "base/check.h"

namespace zell {

AggregatedRenderPass::AggregatedRenderPass() = default;

AggregatedRenderPass::AggregatedRenderPass(size_t shared_quad_state_list_size,
                                           size_t quad_list_size)
    : RenderPassWithId(shared_quad_state_list_size, quad_list_size) {}

AggregatedRenderPass::~AggregatedRenderPass() = default;

// Hands the fields shared with other pass kinds to SetSharedFields and stores the colour usage
// itself. performs_color_conversion is not a parameter and is not assigned here.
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
  SetSharedFields(pass_id, output, damage, transform_to_root, pass_filters, pass_backdrop_filters,
                  pass_backdrop_filter_bounds, transparent_background, cache,
                  damage_from_contributing_content, mipmap);
  content_color_usage = color_usage;
}

DrawQuad* AggregatedRenderPass::CopyFromAndAppendDrawQuad(const DrawQuad* quad) {
  CHECK(quad);
  // A plain copy would have no aggregated id to refer to; such quads must go through
  // CopyFromAndAppendRenderPassDrawQuad.
  CHECK(quad->material != DrawQuad::Material::kCompositorRenderPass)
      << "compositor render pass quads are copied with their aggregated pass id";
  return RenderPassWithId::CopyFromAndAppendDrawQuad(quad);
}

AggregatedRenderPassDrawQuad* AggregatedRenderPass::CopyFromAndAppendRenderPassDrawQuad(
    const CompositorRenderPassDrawQuad* quad,
    AggregatedRenderPassId render_pass_id) {
  CHECK(quad);
  // The new quad is tied to the last shared quad state, so the caller has to append the matching
  // state before the quad. On an empty list back() would be undefined.
  CHECK(!shared_quad_state_list.empty()) << "no shared quad state to attach the quad to";
  auto* copy = quad_list.AllocateAndConstruct<AggregatedRenderPassDrawQuad>();
  // Uses this pass's own state and the given id; the source quad is only read.
  copy->SetFromCompositorQuad(*quad, shared_quad_state_list.back(), render_pass_id);
  return copy;
}

// Copies the two fields this class handles itself; id, rectangles, filters and quads of this pass
// stay as they are.
void AggregatedRenderPass::CopyKindFieldsFrom(const AggregatedRenderPass& source) {
  content_color_usage = source.content_color_usage;
  performs_color_conversion = source.performs_color_conversion;
}

}  // namespace zell
