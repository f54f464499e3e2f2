#ifndef ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_H_
#define ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_H_

#include <stddef.h>

#include <memory>
#include <optional>
#include <vector>

#include "gfx/geometry/size.h"
#include "zell_common/quads/compositor_render_pass_id.h"
#include "zell_common/quads/render_pass_internal.h"
#include "zell_common/surfaces/subtree_capture_id.h"
#include "zell_common/view_transitions/view_transition_element_resource_id.h"

namespace base::trace_event {
class TracedValue;
}  // namespace base::trace_event

namespace zell {

class CompositorRenderPass;
using CompositorRenderPassList = std::vector<std::unique_ptr<CompositorRenderPass>>;
extern template class RenderPassWithId<CompositorRenderPass, CompositorRenderPassId>;

// A render pass of a client's compositor frame.
class CompositorRenderPass
    : public RenderPassWithId<CompositorRenderPass, CompositorRenderPassId> {
 public:
  ~CompositorRenderPass();

  static std::unique_ptr<CompositorRenderPass> Create();
  // With room for that many states and quads before the lists grow.
  static std::unique_ptr<CompositorRenderPass> Create(size_t shared_quad_state_list_size,
                                                      size_t quad_list_size);

  // CHECKs a valid id.
  void SetAll(CompositorRenderPassId pass_id,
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
              bool per_quad_damage);

  // Names the layer subtree whose content this pass holds, for capture.
  SubtreeCaptureId subtree_capture_id;
  // The size of that subtree's content within |output_rect|; empty for the
  // whole output.
  gfx::Size subtree_size;
  // The view-transition element whose content this pass holds, if any.
  ViewTransitionElementResourceId view_transition_element_resource_id;

 private:
  friend class RenderPassWithId<CompositorRenderPass, CompositorRenderPassId>;

  static constexpr char kTypeName[] = "CompositorRenderPass";

  CompositorRenderPass();
  CompositorRenderPass(size_t shared_quad_state_list_size, size_t quad_list_size);

  void CopyKindFieldsFrom(const CompositorRenderPass& source);
  void KindFieldsAsValueInto(base::trace_event::TracedValue* value) const;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_H_
