#include "components/zell/service/display/resolved_frame_data.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_client.h"
#include "zell_common/quads/compositor_frame.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"
#include "zell_common/resources/returned_resource.h"

namespace zell {

namespace {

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
  *this = AggregationPassData();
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

void ResolvedFrameData::ForceReleaseResource() {
  resource_provider_->DestroyChild(child_id_);
  RegisterWithResourceProvider();
}

void ResolvedFrameData::SetFullDamageForNextAggregation() {
  previous_frame_index_ = 0;
}

void ResolvedFrameData::UpdateForActiveFrame(AggregatedRenderPassId::Generator& id_generator) {
  const CompositorFrame& frame = surface_->GetActiveOrInterpolatedFrame();
  resource_provider_->ReceiveFromChild(child_id_, frame.resource_list);
  if (frame.render_pass_list.empty()) {
    // Nothing to draw; a valid frame has a root pass.
    SetInvalid();
    return;
  }

  std::vector<ResourceId> referenced;
  referenced.reserve(frame.resource_list.size());

  render_pass_map_.clear();
  resolved_passes_.clear();
  resolved_passes_.reserve(frame.render_pass_list.size());
  const auto& child_to_parent = resource_provider_->GetChildToParentMap(child_id_);

  const size_t pass_count = frame.render_pass_list.size();
  for (size_t i = 0; i < pass_count; ++i) {
    const CompositorRenderPass* pass = frame.render_pass_list[i].get();
    AggregatedRenderPassId& remapped_id = aggregated_id_map_[pass->id];
    if (remapped_id.is_null())
      remapped_id = id_generator.GenerateNextId();

    FixedPassData fixed;
    fixed.render_pass = pass;
    fixed.remapped_id = remapped_id;
    fixed.is_root = i + 1 == pass_count;
    fixed.draw_quads.reserve(pass->quad_list.size());

    for (const DrawQuad* quad : pass->quad_list) {
      if (pass->has_per_quad_damage && GetQuadDamageRect(quad).has_value()) {
        fixed.prewalk_quads.push_back(quad);
      } else if (quad->material == DrawQuad::Material::kSurfaceContent) {
        fixed.prewalk_quads.push_back(quad);
      } else if (const auto* rpdq = QuadAs<CompositorRenderPassDrawQuad>(quad)) {
        // Only passes earlier in the list may be drawn: this rejects a pass
        // that draws itself and every cycle.
        if (!render_pass_map_.contains(rpdq->render_pass_id)) {
          SetInvalid();
          return;
        }
        fixed.prewalk_quads.push_back(quad);
      }

      ResolvedQuadData& resolved = fixed.draw_quads.emplace_back(*quad);
      for (ResourceId& id : resolved.remapped_resources) {
        auto it = child_to_parent.find(id);
        if (it == child_to_parent.end()) {
          SetInvalid();
          return;
        }
        referenced.push_back(id);
        id = it->second;
      }
    }

    resolved_passes_.emplace_back(std::move(fixed));
    if (!render_pass_map_.emplace(pass->id, resolved_passes_.size() - 1).second) {
      SetInvalid();
      return;
    }
  }

  frame_index_ = surface_->HasActiveFrame() ? surface_->GetActiveFrameIndex() : 0;
  base::EraseIf(aggregated_id_map_,
                [this](const auto& entry) { return !render_pass_map_.contains(entry.first); });
  valid_ = true;
  resource_provider_->DeclareUsedResourcesFromChild(
      child_id_, base::flat_set<ResourceId>(std::move(referenced)));
}

void ResolvedFrameData::SetInvalid() {
  frame_index_ = surface_->HasActiveFrame() ? surface_->GetActiveFrameIndex() : 0;
  render_pass_map_.clear();
  resolved_passes_.clear();
  valid_ = false;
}

void ResolvedFrameData::ResetAfterAggregation() {
  for (ResolvedPassData& pass : resolved_passes_)
    pass.aggregation().Reset();
  previous_frame_index_ = frame_index_;
  used_in_aggregation_ = false;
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
  return it == render_pass_map_.end() ? nullptr : &resolved_passes_[it->second];
}

const ResolvedPassData* ResolvedFrameData::GetRenderPassDataById(CompositorRenderPassId id) const {
  auto it = render_pass_map_.find(id);
  return it == render_pass_map_.end() ? nullptr : &resolved_passes_[it->second];
}

gfx::Rect ResolvedFrameData::GetSurfaceDamage() const {
  const CompositorRenderPass& root = GetRootRenderPassData().render_pass();
  if (surface_->HasSurfaceAnimationDamage())
    return root.output_rect;
  if (frame_index_ == previous_frame_index_)
    return gfx::Rect();
  if (IsNextFrameSinceLastAggregation())
    return root.damage_rect;
  return root.output_rect;
}

const gfx::Rect& ResolvedFrameData::GetOutputRect() const {
  return GetRootRenderPassData().render_pass().output_rect;
}

}  // namespace zell
