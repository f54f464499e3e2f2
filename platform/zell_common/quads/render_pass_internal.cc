/*
 * Builds and copies render passes together with their quads and the shared quad states these point
 * at. A state is appended to the pass first, and quads then point at it. Copy duplicates the
 * fields with empty lists, and DeepCopy fills those lists, translating each old state pointer to
 * its copy. RenderPassInternal holds the work that does not depend on the id type;
 * RenderPassWithId adds the id and calls into the concrete pass class.
 */
#include "zell_common/quads/render_pass_internal.h"

#include <unordered_map>

#include "base/check.h"
#include "base/strings/stringprintf.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/solid_color_draw_quad.h"

namespace zell {

RenderPassInternal::RenderPassInternal() = default;

// The state count comes first, although |quad_list| is the first member initialised. Both are
// size_t, so swapped arguments would compile.
RenderPassInternal::RenderPassInternal(size_t shared_quad_state_list_size, size_t quad_list_size)
    : quad_list(quad_list_size), shared_quad_state_list(shared_quad_state_list_size) {}

RenderPassInternal::~RenderPassInternal() = default;

SharedQuadState* RenderPassInternal::CreateAndAppendSharedQuadState() {
  return shared_quad_state_list.AllocateAndConstruct<SharedQuadState>();
}

SharedQuadState* RenderPassInternal::CopyAndAppendSharedQuadState(const SharedQuadState* state) {
  return shared_quad_state_list.AllocateAndCopyFrom(state);
}

QuadList::Iterator RenderPassInternal::ReplaceExistingQuadWithSolidColor(QuadList::Iterator at,
                                                                         KvColor4f color,
                                                                         KvBlendMode blend_mode) {
  CHECK(at != quad_list.end());
  const DrawQuad* old_quad = *at;
  const SharedQuadState* state = old_quad->shared_quad_state;
  CHECK(state);
  // Other quads may share the state, so it is copied rather than edited: with three quads on one
  // state, replacing the second leaves the first and third with their blend mode. The copy becomes
  // the last state, the one CopyFromAndAppendDrawQuad attaches later quads to.
  if (state->blend_mode != blend_mode) {
    SharedQuadState* copy = shared_quad_state_list.AllocateAndCopyFrom(state);
    copy->blend_mode = blend_mode;
    state = copy;
  }
  // Both rects are taken by value because |old_quad| must not be read once its element has been
  // replaced.
  const gfx::Rect rect = old_quad->rect;
  const gfx::Rect visible_rect = old_quad->visible_rect;
  auto* replacement = quad_list.ReplaceExistingElement<SolidColorDrawQuad>(at);
  replacement->SetAll(state, rect, visible_rect, /*needs_blending=*/false, color,
                      /*anti_aliasing_off=*/true);
  return at;
}

// A new field of RenderPassInternal has to be added both here and in SetSharedFields. The copy
// requests are held by unique_ptr and so cannot be copied by assignment.
void RenderPassInternal::CopyAllFieldsButQuadsFrom(const RenderPassInternal& source) {
  output_rect = source.output_rect;
  damage_rect = source.damage_rect;
  transform_to_root_target = source.transform_to_root_target;
  filters = source.filters;
  backdrop_filters = source.backdrop_filters;
  backdrop_filter_bounds = source.backdrop_filter_bounds;
  has_transparent_background = source.has_transparent_background;
  cache_render_pass = source.cache_render_pass;
  has_damage_from_contributing_content = source.has_damage_from_contributing_content;
  generate_mipmap = source.generate_mipmap;
}

void RenderPassInternal::CopyQuadsAndStatesFrom(const RenderPassInternal& source) {
  // With elements already present, the result would no longer mirror |source|.
  CHECK(quad_list.empty());
  CHECK(shared_quad_state_list.empty());
  // States are copied in list order, so a state no quad uses is kept too and
  // the state order survives.
  std::unordered_map<const SharedQuadState*, const SharedQuadState*> copies;
  copies.reserve(source.shared_quad_state_list.size());
  // Maps each source state to its copy: quads on states A, B, A end up on A', B', A'. The map
  // keeps addresses, so the new states must stay in place while more are appended.
  for (const SharedQuadState* state : source.shared_quad_state_list)
    copies.emplace(state, shared_quad_state_list.AllocateAndCopyFrom(state));
  for (const DrawQuad* quad : source.quad_list) {
    auto copy = copies.find(quad->shared_quad_state);
    // A quad with a null state also fails here, since the map has no null key.
    CHECK(copy != copies.end()) << "quad points at a shared quad state of another pass";
    quad_list.AppendCopyOf(*quad, copy->second);
  }
}

template <typename PassType, typename IdType>
RenderPassWithId<PassType, IdType>::RenderPassWithId() = default;

template <typename PassType, typename IdType>
RenderPassWithId<PassType, IdType>::RenderPassWithId(size_t shared_quad_state_list_size,
                                                     size_t quad_list_size)
    : RenderPassInternal(shared_quad_state_list_size, quad_list_size) {}

template <typename PassType, typename IdType>
RenderPassWithId<PassType, IdType>::~RenderPassWithId() = default;

template <typename PassType, typename IdType>
void RenderPassWithId<PassType, IdType>::SetNew(IdType pass_id,
                                                const gfx::Rect& output,
                                                const gfx::Rect& damage,
                                                const gfx::Transform& transform_to_root) {
  CHECK(pass_id);
  // Checked just in builds with DCHECKs on. Empty damage passes wherever it lies; for an output of
  // 100x100 at the origin, damage of 20x20 at (10, 10) passes and at (90, 90) fails, as it reaches
  // 110.
  DCHECK(damage.IsEmpty() || output.Contains(damage))
      << output.ToString() << " " << damage.ToString();
  id = pass_id;
  output_rect = output;
  damage_rect = damage;
  transform_to_root_target = transform_to_root;
}

template <typename PassType, typename IdType>
void RenderPassWithId<PassType, IdType>::SetSharedFields(
    IdType pass_id,
    const gfx::Rect& output,
    const gfx::Rect& damage,
    const gfx::Transform& transform_to_root,
    const lamc::FilterOperations& pass_filters,
    const lamc::FilterOperations& pass_backdrop_filters,
    const std::optional<gfx::RRectF>& pass_backdrop_filter_bounds,
    bool transparent_background,
    bool cache,
    bool damage_from_contributing_content,
    bool mipmap) {
  // |has_per_quad_damage| and the kind's own fields are not touched below; the caller has to set
  // them.
  CHECK(pass_id);
  id = pass_id;
  output_rect = output;
  damage_rect = damage;
  transform_to_root_target = transform_to_root;
  filters = pass_filters;
  backdrop_filters = pass_backdrop_filters;
  backdrop_filter_bounds = pass_backdrop_filter_bounds;
  has_transparent_background = transparent_background;
  cache_render_pass = cache;
  has_damage_from_contributing_content = damage_from_contributing_content;
  generate_mipmap = mipmap;
}

template <typename PassType, typename IdType>
std::unique_ptr<PassType> RenderPassWithId<PassType, IdType>::Copy(IdType new_id) const {
  // Reserves as much room as the source uses, though the lists start empty. Plain new is used
  // because the friendship PassType grants to this class does not extend to make_unique.
  std::unique_ptr<PassType> copy(new PassType(shared_quad_state_list.size(), quad_list.size()));
  copy->CopyAllFieldsButQuadsFrom(*this);
  copy->id = new_id;
  // Declared in this template rather than in RenderPassInternal, so the call above does not cover
  // it.
  copy->has_per_quad_damage = has_per_quad_damage;
  // The cast holds because PassType derives from this template and the protected constructors keep
  // the template from being created on its own.
  copy->CopyKindFieldsFrom(static_cast<const PassType&>(*this));
  return copy;
}

template <typename PassType, typename IdType>
std::unique_ptr<PassType> RenderPassWithId<PassType, IdType>::DeepCopy() const {
  // The copy keeps the source's id, and its lists are still empty, as CopyQuadsAndStatesFrom
  // requires.
  auto copy = Copy(id);
  copy->CopyQuadsAndStatesFrom(*this);
  return copy;
}

template <typename PassType, typename IdType>
DrawQuad* RenderPassWithId<PassType, IdType>::CopyFromAndAppendDrawQuad(const DrawQuad* quad) {
  CHECK(quad);
  CHECK(!shared_quad_state_list.empty()) << "no shared quad state to attach the quad to";
  // The state the original used is ignored: with states S1 and S2 in the list, the copy points at
  // S2. Callers must append the wanted state before the quad.
  return quad_list.AppendCopyOf(*quad, shared_quad_state_list.back());
}

template <typename PassType, typename IdType>
std::string RenderPassWithId<PassType, IdType>::ToString() const {
  // The cast matches %llu whatever the width of the id's value. The temporary strings behind
  // c_str() live until the end of the full expression, so the pointers stay valid during the call.
  return base::StringPrintf("%s(id: %llu, output: %s, damage: %s, quads: %zu)",
                            PassType::kTypeName,
                            static_cast<unsigned long long>(id.GetUnsafeValue()),
                            output_rect.ToString().c_str(), damage_rect.ToString().c_str(),
                            quad_list.size());
}

// Instantiates the members whose bodies are visible at this point; AsValueInto has none here and
// needs its own instantiation where it is defined.
template class RenderPassWithId<CompositorRenderPass, CompositorRenderPassId>;
template class RenderPassWithId<AggregatedRenderPass, AggregatedRenderPassId>;

}  // namespace zell
