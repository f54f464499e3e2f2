#ifndef ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_H_
#define ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_H_

#include <stddef.h>

#include <memory>
#include <optional>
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
extern template class RenderPassWithId<AggregatedRenderPass, AggregatedRenderPassId>;

// A render pass of a frame the display aggregated from its surfaces. Its
// render pass quads are AggregatedRenderPassDrawQuads; it holds no
// compositor render pass quads.
class AggregatedRenderPass
    : public RenderPassWithId<AggregatedRenderPass, AggregatedRenderPassId> {
 public:
  AggregatedRenderPass();
  // With room for that many states and quads before the lists grow.
  AggregatedRenderPass(size_t shared_quad_state_list_size, size_t quad_list_size);
  ~AggregatedRenderPass();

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

  // Appends a quad of class T; returns it for its SetNew/SetAll.
  template <typename T>
  T* CreateAndAppendDrawQuad() {
    static_assert(!std::is_same_v<T, CompositorRenderPassDrawQuad>,
                  "aggregated passes draw passes with AggregatedRenderPassDrawQuad");
    return RenderPassWithId::CreateAndAppendDrawQuad<T>();
  }

  // As RenderPassWithId::CopyFromAndAppendDrawQuad; CHECKs that |quad| is
  // not a compositor render pass quad: those are copied by
  // CopyFromAndAppendRenderPassDrawQuad.
  DrawQuad* CopyFromAndAppendDrawQuad(const DrawQuad* quad);
  // Appends an aggregated render pass quad with the content of |quad|,
  // drawing the pass |render_pass_id| and pointing at the pass's last shared
  // quad state.
  AggregatedRenderPassDrawQuad* CopyFromAndAppendRenderPassDrawQuad(
      const CompositorRenderPassDrawQuad* quad,
      AggregatedRenderPassId render_pass_id);

  // The widest colour any quad of the pass uses.
  gfx::ContentColorUsage content_color_usage = gfx::ContentColorUsage::kSRGB;
  // The pass converts its input to the display's colour space (the pass the
  // display adds on top of the root for that).
  bool performs_color_conversion = false;

 private:
  friend class RenderPassWithId<AggregatedRenderPass, AggregatedRenderPassId>;

  static constexpr char kTypeName[] = "AggregatedRenderPass";

  void CopyKindFieldsFrom(const AggregatedRenderPass& source);
  void KindFieldsAsValueInto(base::trace_event::TracedValue* value) const;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_H_
