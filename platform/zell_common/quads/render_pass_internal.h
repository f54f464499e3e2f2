#ifndef ZELL_COMMON_QUADS_RENDER_PASS_INTERNAL_H_
#define ZELL_COMMON_QUADS_RENDER_PASS_INTERNAL_H_

#include <stddef.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/geometry/rect.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/transform.h"
#include "kelvar/core/kv_blend_mode.h"
#include "kelvar/core/kv_color.h"
#include "lamc/paint/filter_operations.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/quads/quad_list.h"

namespace base::trace_event {
class TracedValue;
}  // namespace base::trace_event

namespace zell {

// What client and aggregated render passes share: the pass's target
// geometry, its filters, its copy requests, and its quads with the shared
// quad states they point at. A pass owns its quads and states; quads point
// only at states of their own pass.
class RenderPassInternal {
 public:
  RenderPassInternal(const RenderPassInternal&) = delete;
  RenderPassInternal& operator=(const RenderPassInternal&) = delete;

  // Appends a default shared quad state; returns it.
  SharedQuadState* CreateAndAppendSharedQuadState();
  // Appends a copy of |state|.
  SharedQuadState* CopyAndAppendSharedQuadState(const SharedQuadState* state);

  // Replaces the quad at |at| by a solid colour quad of |color| over the
  // same rect and visible rect, without blending of its own and with
  // anti-aliasing off. When |blend_mode| differs from that of the quad's
  // shared quad state, the new quad gets a copy of that state, appended to
  // the list, with |blend_mode|. Returns |at|.
  QuadList::Iterator ReplaceExistingQuadWithSolidColor(QuadList::Iterator at,
                                                       KvColor4f color,
                                                       KvBlendMode blend_mode);

  // The pass's output, in the pass's own pixels.
  gfx::Rect output_rect;
  // The part of |output_rect| that changed since the last frame.
  gfx::Rect damage_rect;
  // Maps the pass's pixels to those of the root pass.
  gfx::Transform transform_to_root_target;
  // Applied to the pass's output when it is drawn.
  lamc::FilterOperations filters;
  // Applied to what lies behind the pass, within |backdrop_filter_bounds|
  // when set.
  lamc::FilterOperations backdrop_filters;
  std::optional<gfx::RRectF> backdrop_filter_bounds;

  bool has_transparent_background = true;
  // The display may keep the pass's output and reuse it while it is not
  // damaged.
  bool cache_render_pass = false;
  // Something drawn into the pass changed since the last frame.
  bool has_damage_from_contributing_content = false;
  bool generate_mipmap = false;

  std::vector<std::unique_ptr<CopyOutputRequest>> copy_requests;

  QuadList quad_list;
  SharedQuadStateList shared_quad_state_list;

 protected:
  RenderPassInternal();
  RenderPassInternal(size_t shared_quad_state_list_size, size_t quad_list_size);
  ~RenderPassInternal();

  // The fields common to both pass kinds, with every shared quad state and
  // quad (as arrays "shared_quad_state_list" and "quad_list").
  void AsValueInto(base::trace_event::TracedValue* value) const;

  // Copies every shared quad state and quad of |source| into this pass (which
  // holds none yet), the copies pointing at the copied states in the same
  // pattern.
  void CopyQuadsAndStatesFrom(const RenderPassInternal& source);

  // Copies the fields of this class but the copy requests, the quads and the
  // shared quad states.
  void CopyAllFieldsButQuadsFrom(const RenderPassInternal& source);
};

// What a pass kind adds to RenderPassInternal with its own id type. PassType
// is the kind's class, which befriends this one and gives it
//   kTypeName                   its name in ToString;
//   PassType(size_t, size_t)    a pass with room for that many states and
//                               quads;
//   CopyKindFieldsFrom(source)  copies the kind's own fields;
//   KindFieldsAsValueInto(v)    writes them to a trace.
// Defined, and instantiated for the compositor and aggregated kinds, in the
// .cc (the trace form in draw_quad_trace.cc).
template <typename PassType, typename IdType>
class RenderPassWithId : public RenderPassInternal {
 public:
  // Sets the id and the geometry; the other fields keep their values (for a
  // new pass: no filters, a transparent background, no flags). CHECKs a
  // valid id; DCHECKs that the damage lies within the output.
  void SetNew(IdType pass_id,
              const gfx::Rect& output,
              const gfx::Rect& damage,
              const gfx::Transform& transform_to_root);

  // A copy of everything but the copy requests, the quads and the states.
  std::unique_ptr<PassType> Copy(IdType new_id) const;
  // A copy of everything but the copy requests; the copied quads point at
  // the copied states in the same pattern.
  std::unique_ptr<PassType> DeepCopy() const;

  // Appends a quad of class T; returns it for its SetNew/SetAll.
  template <typename T>
  T* CreateAndAppendDrawQuad() {
    return quad_list.AllocateAndConstruct<T>();
  }

  // Appends a copy of |quad| (of its class) pointing at the pass's last
  // shared quad state, which must exist.
  DrawQuad* CopyFromAndAppendDrawQuad(const DrawQuad* quad);

  bool HasCopyOutputRequests() const { return !copy_requests.empty(); }

  // "<kTypeName>(id: ..., output: ..., damage: ..., quads: N)".
  std::string ToString() const;
  // The trace form: the id, the fields of the pass with every shared quad
  // state and quad, the kind's own fields, then |has_per_quad_damage|.
  void AsValueInto(base::trace_event::TracedValue* value) const;

  IdType id;
  // Texture and video quads carry their own damage rects.
  bool has_per_quad_damage = false;

 protected:
  RenderPassWithId();
  RenderPassWithId(size_t shared_quad_state_list_size, size_t quad_list_size);
  ~RenderPassWithId();

  // The part of SetAll both kinds share: sets the id and the fields of
  // RenderPassInternal but the copy requests, the quads and the states.
  // CHECKs a valid id.
  void SetSharedFields(IdType pass_id,
                       const gfx::Rect& output,
                       const gfx::Rect& damage,
                       const gfx::Transform& transform_to_root,
                       const lamc::FilterOperations& pass_filters,
                       const lamc::FilterOperations& pass_backdrop_filters,
                       const std::optional<gfx::RRectF>& pass_backdrop_filter_bounds,
                       bool transparent_background,
                       bool cache,
                       bool damage_from_contributing_content,
                       bool mipmap);
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_RENDER_PASS_INTERNAL_H_
