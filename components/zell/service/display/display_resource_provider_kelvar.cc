/*
 * Lends the clients' shared images to a GPU renderer and hands them back once nothing holds them.
 * A lock set gives each resource an image context and, if the resource asks for one, the fence
 * installed at that moment, so fences have to be set before locking. Unlocking puts the renderer's
 * sync token on the resources and tries to release them. The return step then releases their
 * contexts through the client that the latest lock set stored in the provider.
 */
#include "components/zell/service/display/display_resource_provider_kelvar.h"

#include <memory>

#include "base/check.h"
#include "gpu/gpu_task_scheduler_helper.h"

namespace zell {

DisplayResourceProviderKelvar::DisplayResourceProviderKelvar()
    : DisplayResourceProvider(kGpuResources) {}

DisplayResourceProviderKelvar::~DisplayResourceProviderKelvar() {
  // Has to run here rather than in the base destructor, because it needs this class's override of
  // the return step and its client pointer.
  Destroy();
  current_release_fence_ = nullptr;
  current_gpu_commands_completed_fence_ = nullptr;
}

std::vector<ReturnedResource>
DisplayResourceProviderKelvar::DeleteAndReturnUnusedResourcesToChildImpl(
    Child& child_info,
    DeleteStyle style,
    const std::vector<ResourceId>& unused) {
  std::vector<ReturnedResource> to_return;
  to_return.reserve(unused.size());
  std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> image_contexts_to_release;
  std::vector<size_t> records_waiting_for_release;

  for (ResourceId local_id : unused) {
    auto it = resources_.find(local_id);
    CHECK(it != resources_.end());
    ChildResource& resource = it->second;

    // Releasing an image context needs the GPU thread, so without access the id goes back into the
    // batch, unmarked, for a later flush.
    if (!can_access_gpu_thread() && resource.image_context) {
      AddToBatchedReturns(child_info.id, {local_id});
      continue;
    }

    const CanDeleteNowResult can_delete = CanDeleteNow(child_info, resource, style);
    if (can_delete == kKeep) {
      resource.marked_for_deletion = true;
      continue;
    }

    if (resource.transferable.synchronization_type ==
            TransferableResource::SynchronizationType::kReleaseFence &&
        resource.read_lock_fence) {
      // Stored before TakeReturnedResource, which puts the release fence in the record and erases
      // the resource.
      resource.release_fence = resource.read_lock_fence->GetReleaseFenceHandle();
    }

    if (resource.image_context) {
      // The context is moved out before the resource is erased, and the index is the place its
      // record is about to take. With unused ids 5, 6 and 7, where 6 is kept and only 7 has a
      // context, the index for 7 is 1.
      image_contexts_to_release.push_back(std::move(resource.image_context));
      records_waiting_for_release.push_back(to_return.size());
    }
    to_return.push_back(TakeReturnedResource(child_info, it, can_delete == kDeleteAsLost));
  }

  if (!image_contexts_to_release.empty()) {
    CHECK(external_use_client_);
    gpu::SyncToken sync_token;
    {
      [[maybe_unused]] gpu::ScopedAllowScheduleGpuTask allow_schedule_gpu_task;
      sync_token = external_use_client_->ReleaseImageContexts(std::move(image_contexts_to_release));
    }
    // One call released all the contexts, so their records share its token in place of the
    // resource's own; the other records keep theirs.
    for (size_t index : records_waiting_for_release)
      to_return[index].sync_token = sync_token;
  }
  return to_return;
}

DisplayResourceProviderKelvar::LockSetForExternalUse::LockSetForExternalUse(
    DisplayResourceProviderKelvar* resource_provider,
    ExternalUseClient* client)
    : resource_provider_(resource_provider) {
  // Stays set after the lock set is gone, as later returns release contexts through it; the client
  // must outlive every resource that still has a context.
  resource_provider_->external_use_client_ = client;
}

DisplayResourceProviderKelvar::LockSetForExternalUse::~LockSetForExternalUse() {
  DCHECK(resources_.empty());
}

ExternalUseClient::ImageContext* DisplayResourceProviderKelvar::LockSetForExternalUse::LockResource(
    ResourceId id,
    bool maybe_concurrent_reads,
    bool is_video_plane,
    kv_sp<KvColorSpace> override_color_space,
    bool raw_draw_is_possible) {
  ChildResource* resource = resource_provider_->GetResource(id);
  // A resource that is already locked is not listed again, so only the set that locked it first
  // unlocks it.
  if (resource->locked_for_external_use)
    return resource->image_context.get();

  // The pointer survives later insertions into the provider's map, since unordered_map does not
  // move its elements, and the lock set below marks the resource as in use.
  resources_.emplace_back(id, resource);
  if (!resource->image_context) {
    kv_sp<KvColorSpace> image_color_space;
    if (!is_video_plane) {
      image_color_space =
          override_color_space
              ? std::move(override_color_space)
              : resource->transferable.color_space.GetAsFullRangeRGB().ToKvColorSpace();
    }
    const TransferableResource& transferable = resource->transferable;
    resource->image_context = resource_provider_->external_use_client_->CreateImageContext(
        transferable.mailbox_holder, transferable.size, transferable.format, maybe_concurrent_reads,
        transferable.ycbcr_info, std::move(image_color_space), raw_draw_is_possible);
    auto child = resource_provider_->children_.find(resource->child_id);
    if (child != resource_provider_->children_.end() && child->second.surface_id.is_valid())
      resource->image_context->set_client_id(child->second.surface_id.frame_sink_id().client_id());
  }
  resource->locked_for_external_use = true;

  switch (resource->transferable.synchronization_type) {
    case TransferableResource::SynchronizationType::kGpuCommandsCompleted:
      resource->read_lock_fence = resource_provider_->current_gpu_commands_completed_fence_;
      break;
    case TransferableResource::SynchronizationType::kReleaseFence:
      resource->read_lock_fence = resource_provider_->current_release_fence_;
      break;
    case TransferableResource::SynchronizationType::kSyncToken:
      break;
  }
  if (resource->read_lock_fence) {
    resource->read_lock_fence->set();
    resource->read_lock_fence->TrackDeferredResource(id);
  }
  return resource->image_context.get();
}

void DisplayResourceProviderKelvar::LockSetForExternalUse::UnlockResources(
    const gpu::SyncToken& sync_token) {
  for (auto& [id, resource] : resources_) {
    // Token and flag change before the release attempt, because a flagged resource counts as in
    // use and the return record carries the resource's token. The attempt may erase the resource,
    // so the pointer is not used after it.
    resource->UpdateSyncToken(sync_token);
    resource->locked_for_external_use = false;
    resource_provider_->TryReleaseResource(id, resource);
  }
  resources_.clear();
}

DisplayResourceProviderKelvar::ScopedExclusiveReadLockSharedImage::
    ScopedExclusiveReadLockSharedImage(DisplayResourceProviderKelvar* resource_provider,
                                       ResourceId resource_id)
    : read_lock_(resource_provider, resource_id) {
  // The initializer has already taken the read lock, so the resource is held while its context is
  // released.
  ChildResource* resource = resource_provider->GetResource(resource_id);
  if (resource->image_context) {
    CHECK(resource_provider->external_use_client_);
    std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> contexts;
    contexts.push_back(std::move(resource->image_context));
    resource->UpdateSyncToken(
        resource_provider->external_use_client_->ReleaseImageContexts(std::move(contexts)));
  }
}

DisplayResourceProviderKelvar::ScopedExclusiveReadLockSharedImage::
    ScopedExclusiveReadLockSharedImage(ScopedExclusiveReadLockSharedImage&& other) = default;
DisplayResourceProviderKelvar::ScopedExclusiveReadLockSharedImage&
DisplayResourceProviderKelvar::ScopedExclusiveReadLockSharedImage::operator=(
    ScopedExclusiveReadLockSharedImage&& other) = default;
DisplayResourceProviderKelvar::ScopedExclusiveReadLockSharedImage::
    ~ScopedExclusiveReadLockSharedImage() = default;

}  // namespace zell
