/*
 * Turns the copies of a saved frame into resources with reserved ids and keeps them alive by
 * reference count. ImportResources() takes the copies and gives each an id and a holder with one
 * reference, which belongs to the returned frame. Surfaces that draw a resource add and drop
 * references of their own, and ReturnFrame() drops the frame's. Whoever drops the last one erases
 * the holder, and the holder's destructor hands the texture or bitmap back.
 */
#include "components/zell/service/transitions/transferable_resource_tracker.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "zell_common/resources/shared_bitmap_manager.h"
#include "zell_common/resources/shared_bitmap.h"

namespace zell {
namespace {
constexpr uint32_t kGlTexture2d = 0x0DE1;
constexpr uint32_t kGlLinear = 0x2601;
}  // namespace

TransferableResourceTracker::ResourceFrame::ResourceFrame() = default;
TransferableResourceTracker::ResourceFrame::ResourceFrame(ResourceFrame&& other) = default;
TransferableResourceTracker::ResourceFrame&
TransferableResourceTracker::ResourceFrame::operator=(ResourceFrame&& other) = default;
TransferableResourceTracker::ResourceFrame::~ResourceFrame() = default;

TransferableResourceTracker::TransferableResourceHolder::TransferableResourceHolder() = default;
TransferableResourceTracker::TransferableResourceHolder::TransferableResourceHolder(
    const TransferableResource& resource,
    ResourceReleaseCallback release_callback)
    : resource(resource), release_callback(std::move(release_callback)), ref_count(1) {}
TransferableResourceTracker::TransferableResourceHolder::TransferableResourceHolder(
    TransferableResourceHolder&& other) = default;
TransferableResourceTracker::TransferableResourceHolder&
TransferableResourceTracker::TransferableResourceHolder::operator=(
    TransferableResourceHolder&& other) = default;
TransferableResourceTracker::TransferableResourceHolder::~TransferableResourceHolder() {
  // Erasing a map entry is thus all it takes to release a resource. Holders that were moved from
  // have a null callback and release nothing.
  if (release_callback)
    std::move(release_callback).Run(resource);
}

TransferableResourceTracker::TransferableResourceTracker(
    SharedBitmapManager* shared_bitmap_manager)
    : shared_bitmap_manager_(shared_bitmap_manager) {}

TransferableResourceTracker::~TransferableResourceTracker() = default;

base::expected<TransferableResourceTracker::ResourceFrame,
               TransferableResourceTracker::ImportError>
TransferableResourceTracker::ImportResources(std::unique_ptr<SurfaceSavedFrame> saved_frame) {
  // An incomplete save must be filtered out by the caller; here it ends the process.
  CHECK(saved_frame->IsValid());
  std::optional<SurfaceSavedFrame::FrameResult> result = saved_frame->TakeResult();
  CHECK(result);

  std::vector<ResourceId> imported;
  // Undoes a partial import: erasing the ids imported so far releases their copies. Copies not yet
  // imported are released by the destructor of `result`.
  auto fail = [&]() {
    for (ResourceId id : imported)
      managed_resources_.erase(id);
    return base::unexpected(ImportError::kIdsExhausted);
  };

  ResourceFrame frame;
  // The root is imported even if no copy filled it, so each frame takes at least one id.
  std::optional<PositionedResource> root = ImportResource(std::move(result->root_result));
  if (!root)
    return fail();
  imported.push_back(root->resource.id);
  frame.root = std::move(*root);

  const auto& elements = saved_frame->directive().shared_elements();
  // Keeps the indexes of the saved results, so an element without a copy leaves a nullopt here and
  // uses no id.
  frame.shared.resize(result->shared_results.size());
  for (size_t i = 0; i < result->shared_results.size(); ++i) {
    if (!result->shared_results[i])
      continue;
    std::optional<PositionedResource> shared = ImportResource(std::move(*result->shared_results[i]));
    if (!shared)
      return fail();
    imported.push_back(shared->resource.id);
    frame.shared[i] = std::move(*shared);
    if (i < elements.size() && elements[i].view_transition_element_resource_id.IsValid()) {
      frame.element_id_to_resource[elements[i].view_transition_element_resource_id] =
          frame.shared[i]->resource;
    }
  }
  // Maps elements without a pass to an empty resource, so a lookup can tell "nothing to draw" from
  // an unknown element. These entries have no id and are not counted.
  for (const ViewTransitionElementResourceId& id : result->empty_resource_ids)
    frame.element_id_to_resource[id] = TransferableResource();
  saved_frame.reset();
  return frame;
}

std::optional<TransferableResourceTracker::PositionedResource>
TransferableResourceTracker::ImportResource(SurfaceSavedFrame::OutputCopyResult output_copy) {
  // The id is taken before anything is registered. If none is left, `output_copy` dies here and
  // releases its texture.
  std::optional<ResourceId> id = GetNextAvailableResourceId();
  if (!id)
    return std::nullopt;

  TransferableResource resource;
  TransferableResourceHolder::ResourceReleaseCallback release_callback;
  if (output_copy.is_software) {
    SharedBitmapId bitmap_id = SharedBitmap::GenerateId();
    if (shared_bitmap_manager_)
      shared_bitmap_manager_->LocalAllocatedSharedBitmap(std::move(output_copy.bitmap), bitmap_id);
    resource = TransferableResource::MakeSoftware(bitmap_id, output_copy.draw_data.size,
                                                  SharedImageFormat::SinglePlane(RGBA_8888));
    SharedBitmapManager* manager = shared_bitmap_manager_;
    // Unregisters the bitmap under the id it was registered with. The manager is held as a raw
    // pointer, so it must outlive the tracker's resources.
    release_callback = base::BindOnce(
        [](SharedBitmapManager* manager, const TransferableResource& resource) {
          if (manager)
            manager->ChildDeletedSharedBitmap(resource.mailbox_holder.mailbox);
        },
        manager);
  } else {
    resource = TransferableResource::MakeGpu(output_copy.mailbox, kGlTexture2d,
                                             output_copy.sync_token, output_copy.draw_data.size,
                                             SharedImageFormat::SinglePlane(RGBA_8888),
                                             /*is_overlay_candidate=*/false);
    resource.filter = kGlLinear;
    resource.color_space = output_copy.color_space;
    if (output_copy.release_callback) {
      // Adapts the copy's callback to the holder's signature; the release waits on the sync token
      // stored at import.
      release_callback = base::BindOnce(
          [](CopyOutputResult::ReleaseCallback callback, const TransferableResource& resource) {
            std::move(callback).Run(resource.mailbox_holder.sync_token, /*is_lost=*/false);
          },
          std::move(output_copy.release_callback));
      output_copy.release_callback.Reset();
    }
  }
  // Set before the holder copies the resource, so that the managed copy and the returned one carry
  // the same id.
  resource.id = *id;
  managed_resources_.emplace(*id, TransferableResourceHolder(resource, std::move(release_callback)));
  return PositionedResource{resource, output_copy.draw_data};
}

std::optional<ResourceId> TransferableResourceTracker::GetNextAvailableResourceId() {
  // Every id of the range is managed: nothing can be handed out.
  if (managed_resources_.size() >= static_cast<size_t>(kLastId - starting_id_) + 1)
    return std::nullopt;
  // The last id is the largest uint32_t, so a plain increment would wrap to 0 and leave the
  // reserved range.
  auto advance = [this](uint32_t id) { return id == kLastId ? starting_id_ : id + 1; };
  uint32_t candidate = next_id_;
  // Ends because the check above guarantees a free id. With 4294964295 and 4294964296 managed and
  // the search starting at the first, it yields 4294964297 and next_id_ becomes 4294964298.
  while (managed_resources_.contains(ResourceId::FromUnsafeValue(candidate)))
    candidate = advance(candidate);
  next_id_ = advance(candidate);
  return ResourceId::FromUnsafeValue(candidate);
}

// Drops the frame's own references; resources that a surface still uses stay managed. Calling it
// twice for one frame would take references that belong to others.
void TransferableResourceTracker::ReturnFrame(const ResourceFrame& frame) {
  UnrefResource(frame.root.resource.id, 1);
  for (const auto& shared : frame.shared) {
    if (shared)
      UnrefResource(shared->resource.id, 1);
  }
}

void TransferableResourceTracker::RefResource(ResourceId id) {
  auto it = managed_resources_.find(id);
  if (it != managed_resources_.end())
    ++it->second.ref_count;
}

void TransferableResourceTracker::UnrefResource(ResourceId id, int32_t count) {
  auto it = managed_resources_.find(id);
  if (it == managed_resources_.end())
    return;
  it->second.ref_count -= count;
  // A count below zero is treated like zero. Erasing runs the release callback, so `it` must not
  // be used afterwards.
  if (it->second.ref_count <= 0)
    managed_resources_.erase(it);
}

}  // namespace zell
