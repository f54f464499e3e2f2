/*
 * Replaces the shared element quads of a surface's frame with live render passes or saved
 * snapshots. Construction requests the snapshots from the surface, and Animate later imports them
 * into the resource tracker, leaving the result in saved_textures_. ReplaceSharedElementResources
 * rebuilds the active frame around these sources and gives the result to the surface. RefResources
 * and UnrefResources pass the use and return of reserved resource ids on to the same tracker.
 */
#include "components/zell/service/transitions/surface_animation_manager.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/zell/service/frame_sinks/surface_resource_holder.h"
#include "components/zell/service/surfaces/surface.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/shared_element_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/view_transitions/transition_utils.h"

namespace zell {

// static
std::unique_ptr<SurfaceAnimationManager> SurfaceAnimationManager::CreateWithSave(
    const CompositorFrameTransitionDirective& directive,
    Surface* surface,
    SharedBitmapManager* shared_bitmap_manager,
    TransitionDirectiveCompleteCallback sequence_id_finished_callback) {
  return std::unique_ptr<SurfaceAnimationManager>(new SurfaceAnimationManager(
      directive, surface, shared_bitmap_manager, std::move(sequence_id_finished_callback)));
}

SurfaceAnimationManager::SurfaceAnimationManager(
    const CompositorFrameTransitionDirective& directive,
    Surface* surface,
    SharedBitmapManager* shared_bitmap_manager,
    TransitionDirectiveCompleteCallback sequence_id_finished_callback)
    : transferable_resource_tracker_(shared_bitmap_manager),
      saved_frame_(std::make_unique<SurfaceSavedFrame>(directive,
                                                       std::move(sequence_id_finished_callback))) {
  // Requested at construction because Animate does not wait: it imports the copies only if the
  // saved frame is already valid by then.
  saved_frame_->RequestCopyOfOutput(surface);
}

SurfaceAnimationManager::~SurfaceAnimationManager() {
  // Only a successful import leaves something to return. Otherwise saved_textures_ is empty and
  // the saved frame, if still held, is simply dropped.
  if (saved_textures_)
    transferable_resource_tracker_.ReturnFrame(*saved_textures_);
  saved_textures_.reset();
  saved_frame_.reset();
}

void SurfaceAnimationManager::Animate() {
  if (animate_started_)
    return;
  // Set before the outcome is known, so a failed attempt is not repeated by later calls.
  animate_started_ = true;
  if (saved_frame_ && saved_frame_->IsValid()) {
    auto imported = transferable_resource_tracker_.ImportResources(std::move(saved_frame_));
    // Even a valid saved frame can fail to import when no resource id is free; saved_textures_
    // then stays empty and elements without a live pass draw nothing.
    if (imported.has_value()) {
      saved_textures_ = std::move(imported.value());
      return;
    }
    LOG(ERROR) << "Failure in caching shared element snapshots: no free resource id";
    return;
  }
  LOG(ERROR) << "Failure in caching shared element snapshots";
  saved_frame_.reset();
}

void SurfaceAnimationManager::RefResources(const std::vector<TransferableResource>& resources) {
  if (transferable_resource_tracker_.is_empty())
    return;
  for (const TransferableResource& resource : resources) {
    // The list may mix reserved ids with ordinary ones; the tracker is told only about the
    // reserved ones.
    if (IsReservedResourceId(resource.id))
      transferable_resource_tracker_.RefResource(resource.id);
  }
}

void SurfaceAnimationManager::UnrefResources(const std::vector<ReturnedResource>& resources) {
  if (transferable_resource_tracker_.is_empty())
    return;
  for (const ReturnedResource& resource : resources) {
    // One returned entry can stand for several uses, so its count is passed on, whereas
    // RefResources makes one call per list entry.
    if (IsReservedResourceId(resource.id))
      transferable_resource_tracker_.UnrefResource(resource.id, resource.count);
  }
}

void SurfaceAnimationManager::ReplaceSharedElementResources(Surface* surface) {
  const CompositorFrame& active = surface->GetActiveFrame();
  if (!active.metadata.has_shared_element_resources)
    return;
  CompositorFrame frame;
  frame.metadata = active.metadata.Clone();
  frame.resource_list = active.resource_list;
  // Filled while passes are copied in list order, so a quad can resolve only to a pass earlier in
  // the list. The pointers survive growth of the new pass list because the passes are held by
  // unique_ptr.
  base::flat_map<ViewTransitionElementResourceId, const CompositorRenderPass*> element_to_pass;
  for (const auto& pass : active.render_pass_list) {
    // Copy requests have a single owner, so they are moved from the active pass to its copy
    // instead of being duplicated.
    std::vector<std::unique_ptr<CopyOutputRequest>> copy_requests = std::move(pass->copy_requests);
    pass->copy_requests.clear();
    std::unique_ptr<CompositorRenderPass> copy = TransitionUtils::CopyPassWithQuadFiltering(
        *pass, base::BindRepeating(
                   &SurfaceAnimationManager::FilterSharedElementsWithRenderPassOrResource,
                   base::Unretained(this), &frame.resource_list, &element_to_pass));
    copy->copy_requests = std::move(copy_requests);
    // Registered after the pass's own quads were filtered, so a pass never resolves to itself. If
    // two passes carry the same element id, the first one wins.
    if (copy->view_transition_element_resource_id.IsValid() &&
        !element_to_pass.contains(copy->view_transition_element_resource_id)) {
      element_to_pass[copy->view_transition_element_resource_id] = copy.get();
    }
    frame.render_pass_list.push_back(std::move(copy));
  }
  surface->SetInterpolatedFrame(std::move(frame));
}

// Returns false for a quad to be copied unchanged and true for one that is replaced or dropped. A
// live pass takes precedence over a saved texture.
bool SurfaceAnimationManager::FilterSharedElementsWithRenderPassOrResource(
    std::vector<TransferableResource>* resource_list,
    const base::flat_map<ViewTransitionElementResourceId, const CompositorRenderPass*>*
        element_id_to_pass,
    const DrawQuad& quad,
    CompositorRenderPass& copy_pass) {
  if (quad.material != DrawQuad::Material::kSharedElement)
    return false;
  const SharedElementDrawQuad& element = *SharedElementDrawQuad::MaterialCast(&quad);

  auto pass_it = element_id_to_pass->find(element.element_resource_id);
  if (pass_it != element_id_to_pass->end()) {
    const CompositorRenderPass& live = *pass_it->second;
    const gfx::Rect& output = live.output_rect;
    gfx::Transform transform;
    // The translation applies to points first, then the scale. For an output of 100x50 at (10, 20)
    // and an element of 200x100, the scale is 2, so (10, 20) maps to (0, 0) and (110, 70) to (200,
    // 100).
    transform.Scale(static_cast<float>(element.rect.width()) / output.width(),
                    static_cast<float>(element.rect.height()) / output.height());
    transform.Translate(-output.x(), -output.y());
    SharedQuadState* state = copy_pass.CopyAndAppendSharedQuadState(element.shared_quad_state);
    // PreConcat makes this mapping run before the element's own transform to the target. It
    // changes the copied state, not the source quad's.
    state->quad_to_target_transform.PreConcat(transform);
    auto* pass_quad = copy_pass.CreateAndAppendDrawQuad<CompositorRenderPassDrawQuad>();
    gfx::RectF tex_coord_rect(0, 0, std::max(0, element.rect.width()),
                              std::max(0, element.rect.height()));
    tex_coord_rect.Offset(-output.x(), -output.y());
    pass_quad->SetNew(state, element.rect, output, live.id, kInvalidResourceId, gfx::RectF(),
                      gfx::Size(), gfx::Vector2dF(), gfx::PointF(), tex_coord_rect,
                      /*force_anti_aliasing_off=*/false, /*backdrop_filter_quality=*/1.0f);
    return true;
  }

  if (saved_textures_) {
    auto resource_it = saved_textures_->element_id_to_resource.find(element.element_resource_id);
    // An entry with a zero mailbox counts as having no snapshot and falls through to the final
    // return.
    if (resource_it != saved_textures_->element_id_to_resource.end() &&
        !resource_it->second.mailbox_holder.mailbox.IsZero()) {
      const TransferableResource& resource = resource_it->second;
      // The new quad refers to this resource by id, so the rebuilt frame must list it alongside
      // the client's resources.
      resource_list->push_back(resource);
      SharedQuadState* state = copy_pass.CopyAndAppendSharedQuadState(element.shared_quad_state);
      auto* texture = copy_pass.CreateAndAppendDrawQuad<TextureDrawQuad>();
      texture->SetNew(state, element.rect, element.visible_rect, element.needs_blending,
                      resource.id, /*premultiplied=*/true, gfx::PointF(0, 0), gfx::PointF(1, 1),
                      KvColors::kTransparent, {1.0f, 1.0f, 1.0f, 1.0f},
                      /*flipped=*/!resource.is_software, /*nearest=*/false,
                      /*secure_output=*/false, gfx::ProtectedVideoType::kClear);
      return true;
    }
  }
  // With neither a live pass nor a snapshot, true still removes the quad, so the element is left
  // out of the frame.
  return true;
}

}  // namespace zell
