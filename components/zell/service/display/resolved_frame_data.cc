/*
 * Turns a surface's current frame into checked, id-translated data for aggregation.
 * UpdateForActiveFrame imports the frame's resources under the child id, then walks the passes in
 * list order, mapping pass and resource ids, and stops at the first inconsistency with no passes
 * left. The resolved passes point into the surface's frame, so another update is needed once that
 * frame is replaced. The damage query compares two frame indices, and ResetAfterAggregation ends a
 * round by making the current index the previous one.
 */
#include "components/zell/service/display/resolved_frame_data.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_client.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"
#include "zell_common/resources/returned_resource.h"
#include "zell_common_frame/compositor_frame.h"

namespace zell {

namespace {

// The weak pointer lets resources come back after the client is gone; they are then dropped
// without a call.
void ReturnToClient(base::WeakPtr<SurfaceClient> client, std::vector<ReturnedResource> resources) {
  if (client)
    client->UnrefResources(std::move(resources));
}

}  // namespace

std::optional<gfx::Rect> GetQuadDamageRect(const DrawQuad* quad) {
  if (const auto* texture = QuadAs<TextureDrawQuad>(quad))
    return texture->damage_rect;
  if (const auto* video = QuadAs<YUVVideoDrawQuad>(quad))
    return video->damage_rect;
  return std::nullopt;
}

// Starts with the client's ids; UpdateForActiveFrame overwrites them in place with the display's.
ResolvedQuadData::ResolvedQuadData(const DrawQuad& quad) : remapped_resources(quad.resources) {}

FixedPassData::FixedPassData() = default;
FixedPassData::FixedPassData(FixedPassData&&) = default;
FixedPassData& FixedPassData::operator=(FixedPassData&&) = default;
FixedPassData::~FixedPassData() = default;

AggregationPassData::AggregationPassData() = default;
AggregationPassData::AggregationPassData(AggregationPassData&&) = default;
AggregationPassData& AggregationPassData::operator=(AggregationPassData&&) = default;
AggregationPassData::~AggregationPassData() = default;

void AggregationPassData::Reset() {
  // The set keeps its storage: an unchanged frame meets the same passes in
  // the next aggregation.
  base::flat_set<ResolvedPassData*> passes = std::move(embedded_passes);
  passes.clear();
  *this = AggregationPassData();
  embedded_passes = std::move(passes);
}

ResolvedPassData::ResolvedPassData(FixedPassData fixed_data) : fixed_(std::move(fixed_data)) {}
ResolvedPassData::ResolvedPassData(ResolvedPassData&&) = default;
ResolvedPassData& ResolvedPassData::operator=(ResolvedPassData&&) = default;
ResolvedPassData::~ResolvedPassData() = default;

ResolvedFrameData::ResolvedFrameData(DisplayResourceProvider* resource_provider,
                                     Surface* surface,
                                     uint64_t previous_frame_index)
    : resource_provider_(resource_provider),
      surface_id_(surface->surface_id()),
      surface_(surface),
      previous_frame_index_(previous_frame_index) {
  RegisterWithResourceProvider();
}

ResolvedFrameData::~ResolvedFrameData() {
  resource_provider_->DestroyChild(child_id_);
}

void ResolvedFrameData::RegisterWithResourceProvider() {
  child_id_ = resource_provider_->CreateChild(
      base::BindRepeating(&ReturnToClient, surface_->client()), surface_id_);
}

// The child id changes here. Passes already resolved keep resource ids obtained through the
// destroyed child until UpdateForActiveFrame runs again.
void ResolvedFrameData::ForceReleaseResource() {
  resource_provider_->DestroyChild(child_id_);
  RegisterWithResourceProvider();
}

void ResolvedFrameData::SetFullDamageForNextAggregation() {
  // Index 0 rules out the "next frame" case, so any frame with a nonzero index reports its whole
  // output rect as damage.
  previous_frame_index_ = 0;
}

void ResolvedFrameData::UpdateForActiveFrame(AggregatedRenderPassId::Generator& id_generator) {
  const CompositorFrame& frame = surface_->GetActiveOrInterpolatedFrame();
  // Must come before the map lookup below, which has to know the resources this frame brings.
  resource_provider_->ReceiveFromChild(child_id_, frame.resource_list);

  render_pass_map_.clear();
  resolved_passes_.clear();
  if (frame.render_pass_list.empty()) {
    // Nothing to draw; a valid frame has a root pass.
    SetInvalid();
    return;
  }

  std::vector<ResourceId> referenced;
  referenced.reserve(frame.resource_list.size());
  const size_t pass_count = frame.render_pass_list.size();
  resolved_passes_.reserve(pass_count);
  const auto& child_to_parent = resource_provider_->GetChildToParentMap(child_id_);

  // Built in bulk at the end: frames may hold many passes, and sorted
  // insertion one at a time would cost time quadratic in their number.
  std::unordered_map<CompositorRenderPassId, size_t, CompositorRenderPassIdHasher> index_by_id;
  index_by_id.reserve(pass_count);
  std::vector<std::pair<CompositorRenderPassId, AggregatedRenderPassId>> new_ids;
  auto fail = [&] {
    // Ids handed out for this frame are kept.
    aggregated_id_map_.insert(new_ids.begin(), new_ids.end());
    SetInvalid();
  };

  for (size_t i = 0; i < pass_count; ++i) {
    const CompositorRenderPass* pass = frame.render_pass_list[i].get();
    AggregatedRenderPassId remapped_id;
    auto known = aggregated_id_map_.find(pass->id);
    if (known != aggregated_id_map_.end())
      remapped_id = known->second;
    // A null id means the pass is new to the map, since a default-constructed id is null.
    if (remapped_id.is_null()) {
      remapped_id = id_generator.GenerateNextId();
      new_ids.emplace_back(pass->id, remapped_id);
    }

    FixedPassData fixed;
    fixed.render_pass = pass;
    fixed.remapped_id = remapped_id;
    // The last pass in the list is the root, which GetRootRenderPassData relies on when it takes
    // the back of the vector.
    fixed.is_root = i + 1 == pass_count;
    fixed.draw_quads.reserve(pass->quad_list.size());
    fixed.quad_bytes = pass->quad_list.BytesInUse();

    for (const DrawQuad* quad : pass->quad_list) {
      // A texture or video quad without a damage rect matches none of these branches and stays out
      // of the prewalk, though it is still resolved below.
      if (pass->has_per_quad_damage && GetQuadDamageRect(quad).has_value()) {
        fixed.prewalk_quads.push_back(quad);
      } else if (quad->material == DrawQuad::Material::kSurfaceContent) {
        fixed.prewalk_quads.push_back(quad);
      } else if (const auto* rpdq = QuadAs<CompositorRenderPassDrawQuad>(quad)) {
        // Only passes earlier in the list may be drawn: this rejects a pass
        // that draws itself and every cycle.
        if (!index_by_id.contains(rpdq->render_pass_id)) {
          fail();
          return;
        }
        fixed.prewalk_quads.push_back(quad);
      }

      ResolvedQuadData& resolved = fixed.draw_quads.emplace_back(*quad);
      for (ResourceId& id : resolved.remapped_resources) {
        auto it = child_to_parent.find(id);
        if (it == child_to_parent.end()) {
          fail();
          return;
        }
        // Recorded before the overwrite, because the declaration at the end takes the client's
        // ids.
        referenced.push_back(id);
        id = it->second;
      }
    }

    resolved_passes_.emplace_back(std::move(fixed));
    // Adding the id after the pass's quads were checked is what catches self-drawing: while pass 2
    // is scanned, the index holds just the passes before it. A failed insertion means that an
    // earlier pass has the same id.
    if (!index_by_id.emplace(pass->id, i).second) {
      fail();
      return;
    }
  }

  // The ids are unique (checked above): both maps are sorted in their own
  // storage.
  auto by_id = [](const auto& a, const auto& b) { return a.first < b.first; };
  auto map_entries = std::move(render_pass_map_).extract();
  map_entries.assign(index_by_id.begin(), index_by_id.end());
  std::sort(map_entries.begin(), map_entries.end(), by_id);
  render_pass_map_.replace(std::move(map_entries));
  // Only the ids of this frame's passes are kept.
  auto ids = std::move(aggregated_id_map_).extract();
  ids.clear();
  ids.reserve(pass_count);
  // Rebuilding from the resolved passes drops absent ones: after passes 1 and 2, a frame with 1
  // and 5 keeps the entry for 1, adds 5 and forgets 2.
  for (const ResolvedPassData& resolved_pass : resolved_passes_)
    ids.emplace_back(resolved_pass.render_pass().id, resolved_pass.remapped_id());
  std::sort(ids.begin(), ids.end(), by_id);
  aggregated_id_map_.replace(std::move(ids));

  // Index 0 stands for a surface without an active frame.
  frame_index_ = surface_->HasActiveFrame() ? surface_->GetActiveFrameIndex() : 0;
  valid_ = true;
  // The set removes duplicates, so a resource named by several quads is declared once; one that no
  // quad names is not declared as used.
  resource_provider_->DeclareUsedResourcesFromChild(
      child_id_, base::flat_set<ResourceId>(std::move(referenced)));
}

// Records the frame index even for a bad frame, so that after the aggregation it counts as already
// seen. The aggregated ids stay for later frames.
void ResolvedFrameData::SetInvalid() {
  frame_index_ = surface_->HasActiveFrame() ? surface_->GetActiveFrameIndex() : 0;
  render_pass_map_.clear();
  resolved_passes_.clear();
  valid_ = false;
}

void ResolvedFrameData::ResetAfterAggregation() {
  for (ResolvedPassData& pass : resolved_passes_)
    pass.aggregation().Reset();
  // From here until the next update the frame counts as unchanged, so its damage is empty unless
  // the surface has animation damage.
  previous_frame_index_ = frame_index_;
  used_in_aggregation_ = false;
  in_walk_ = false;
  frame_sink_changed_.reset();
  pass_walks_ = 0;
}

bool ResolvedFrameData::WillDraw() const {
  return GetRootRenderPassData().aggregation().will_draw;
}

ResolvedPassData& ResolvedFrameData::GetRootRenderPassData() {
  CHECK(valid_ && !resolved_passes_.empty());
  return resolved_passes_.back();
}

const ResolvedPassData& ResolvedFrameData::GetRootRenderPassData() const {
  CHECK(valid_ && !resolved_passes_.empty());
  return resolved_passes_.back();
}

ResolvedPassData* ResolvedFrameData::GetRenderPassDataById(CompositorRenderPassId id) {
  auto it = render_pass_map_.find(id);
  // The map stores positions, not pointers. The returned pointer lasts until the passes are
  // cleared by the next update or SetInvalid.
  return it == render_pass_map_.end() ? nullptr : &resolved_passes_[it->second];
}

const ResolvedPassData* ResolvedFrameData::GetRenderPassDataById(CompositorRenderPassId id) const {
  auto it = render_pass_map_.find(id);
  return it == render_pass_map_.end() ? nullptr : &resolved_passes_[it->second];
}

gfx::Rect ResolvedFrameData::GetSurfaceDamage() const {
  const CompositorRenderPass& root = GetRootRenderPassData().render_pass();
  // Tested first because an animation can change the picture while the frame index stays the same.
  if (surface_->HasSurfaceAnimationDamage())
    return root.output_rect;
  if (frame_index_ == previous_frame_index_)
    return gfx::Rect();
  // With previous index 5, frame 5 gives no damage, frame 6 gives the root's own damage rect, and
  // frame 7 gives the full output rect, because the damage of the skipped frame 6 is not known
  // here.
  if (IsNextFrameSinceLastAggregation())
    return root.damage_rect;
  return root.output_rect;
}

const gfx::Rect& ResolvedFrameData::GetOutputRect() const {
  return GetRootRenderPassData().render_pass().output_rect;
}

}  // namespace zell
