#ifndef ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_H_
#define ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_H_

#include <stddef.h>

#include <memory>
#include <optional>
#include <string>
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

// A render pass of a client's compositor frame.
class CompositorRenderPass : public RenderPassInternal {
 public:
  ~CompositorRenderPass();

  static std::unique_ptr<CompositorRenderPass> Create();
  // With room for that many states and quads before the lists grow.
  static std::unique_ptr<CompositorRenderPass> Create(size_t shared_quad_state_list_size,
                                                      size_t quad_list_size);

  // Sets the id and the geometry; the other fields keep their values (for a
  // new pass: no filters, a transparent background, no flags). CHECKs a
  // valid id; DCHECKs that the damage lies within the output.
  void SetNew(CompositorRenderPassId pass_id,
              const gfx::Rect& output,
              const gfx::Rect& damage,
              const gfx::Transform& transform_to_root);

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

  // A copy of everything but the copy requests, the quads and the states.
  std::unique_ptr<CompositorRenderPass> Copy(CompositorRenderPassId new_id) const;
  // A copy of everything but the copy requests; the copied quads point at
  // the copied states in the same pattern.
  std::unique_ptr<CompositorRenderPass> DeepCopy() const;

  // Appends a quad of class T; returns it for its SetNew/SetAll.
  template <typename T>
  T* CreateAndAppendDrawQuad() {
    return quad_list.AllocateAndConstruct<T>();
  }

  // Appends a copy of |quad| (of its class) pointing at the pass's last
  // shared quad state, which must exist.
  DrawQuad* CopyFromAndAppendDrawQuad(const DrawQuad* quad);

  bool HasCopyOutputRequests() const { return !copy_requests.empty(); }

  // "CompositorRenderPass(id: ..., output: ..., damage: ..., quads: N)".
  std::string ToString() const;
  // The trace form: the id, the fields of the pass with every shared quad
  // state and quad, then the compositor pass's own fields.
  void AsValueInto(base::trace_event::TracedValue* value) const;

  CompositorRenderPassId id;
  // Names the layer subtree whose content this pass holds, for capture.
  SubtreeCaptureId subtree_capture_id;
  // The size of that subtree's content within |output_rect|; empty for the
  // whole output.
  gfx::Size subtree_size;
  // The view-transition element whose content this pass holds, if any.
  ViewTransitionElementResourceId view_transition_element_resource_id;
  // Texture and video quads carry their own damage rects.
  bool has_per_quad_damage = false;

 private:
  CompositorRenderPass();
  CompositorRenderPass(size_t shared_quad_state_list_size, size_t quad_list_size);
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_H_
