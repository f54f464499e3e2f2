#ifndef ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_H_
#define ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_H_

#include <stddef.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "gfx/content_color_usage.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/aggregated_render_pass_id.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/render_pass_internal.h"

namespace base::trace_event {
class TracedValue;
}  // namespace base::trace_event

namespace zell {

class AggregatedRenderPass;
using AggregatedRenderPassList = std::vector<std::unique_ptr<AggregatedRenderPass>>;

// A render pass of a frame the display aggregated from its surfaces. Its
// render pass quads are AggregatedRenderPassDrawQuads; it holds no
// compositor render pass quads.
class AggregatedRenderPass : public RenderPassInternal {
 public:
  AggregatedRenderPass();
  // With room for that many states and quads before the lists grow.
  AggregatedRenderPass(size_t shared_quad_state_list_size, size_t quad_list_size);
  ~AggregatedRenderPass();

  // Sets the id and the geometry; the other fields keep their values. CHECKs
  // a valid id; DCHECKs that the damage lies within the output.
  void SetNew(AggregatedRenderPassId pass_id,
              const gfx::Rect& output,
              const gfx::Rect& damage,
              const gfx::Transform& transform_to_root);

  // CHECKs a valid id.
  void SetAll(AggregatedRenderPassId pass_id,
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
              bool mipmap);

  // A copy of everything but the copy requests, the quads and the states.
  std::unique_ptr<AggregatedRenderPass> Copy(AggregatedRenderPassId new_id) const;
  // A copy of everything but the copy requests; the copied quads point at
  // the copied states in the same pattern.
  std::unique_ptr<AggregatedRenderPass> DeepCopy() const;

  // Appends a quad of class T; returns it for its SetNew/SetAll.
  template <typename T>
  T* CreateAndAppendDrawQuad() {
    static_assert(!std::is_same_v<T, CompositorRenderPassDrawQuad>,
                  "aggregated passes draw passes with AggregatedRenderPassDrawQuad");
    return quad_list.AllocateAndConstruct<T>();
  }

  // Appends a copy of |quad| (of its class) pointing at the pass's last
  // shared quad state, which must exist. CHECKs that |quad| is not a
  // compositor render pass quad: those are copied by
  // CopyFromAndAppendRenderPassDrawQuad.
  DrawQuad* CopyFromAndAppendDrawQuad(const DrawQuad* quad);
  // Appends an aggregated render pass quad with the content of |quad|,
  // drawing the pass |render_pass_id| and pointing at the pass's last shared
  // quad state.
  AggregatedRenderPassDrawQuad* CopyFromAndAppendRenderPassDrawQuad(
      const CompositorRenderPassDrawQuad* quad,
      AggregatedRenderPassId render_pass_id);

  bool HasCopyOutputRequests() const { return !copy_requests.empty(); }

  // "AggregatedRenderPass(id: ..., output: ..., damage: ..., quads: N)".
  std::string ToString() const;
  // The trace form, as CompositorRenderPass::AsValueInto.
  void AsValueInto(base::trace_event::TracedValue* value) const;

  AggregatedRenderPassId id;
  // The widest colour any quad of the pass uses.
  gfx::ContentColorUsage content_color_usage = gfx::ContentColorUsage::kSRGB;
  // The pass converts its input to the display's colour space (the pass the
  // display adds on top of the root for that).
  bool performs_color_conversion = false;
  // Texture and video quads carry their own damage rects.
  bool has_per_quad_damage = false;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_H_
