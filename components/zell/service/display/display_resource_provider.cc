/*
 * Takes in the resources that child clients send, gives each an id of its own, and hands them back
 * through the child's return callback once they are unused. ReceiveFromChild() fills resources_
 * and the child's child_to_parent_map, which have to stay in step; DeclareUsedResourcesFromChild()
 * picks out what the child no longer needs. Returns go through
 * DeleteAndReturnUnusedResourcesToChild(), which runs them at once or, while a batch is open,
 * notes the ids for TryFlushBatchedResources(). Resources that are locked or fenced are kept, and
 * a later unlock or passed fence tries the return again. A destroyed child stays in children_
 * until its last resource has left.
 */
#include "components/zell/service/display/display_resource_provider.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "base/check.h"
#include "base/check_op.h"
#include "base/containers/contains.h"
#include "base/strings/stringprintf.h"
#include "base/task/single_thread_task_runner.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/memory_dump_manager.h"
#include "base/trace_event/process_memory_dump.h"
#include "base/trace_event/trace_event.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

namespace {

// Atomic because providers may be constructed on different threads. The number goes into the dump
// names, so resource 5 of two providers gives two separate entries.
std::atomic<int> g_next_display_resource_provider_tracing_id{0};

}  // namespace

DisplayResourceProvider::Child::Child() = default;
DisplayResourceProvider::Child::Child(Child&&) = default;
DisplayResourceProvider::Child& DisplayResourceProvider::Child::operator=(Child&&) = default;
DisplayResourceProvider::Child::~Child() = default;

DisplayResourceProvider::ChildResource::ChildResource(int child_id,
                                                      const TransferableResource& transferable)
    : child_id(child_id), transferable(transferable) {
  // A software resource keeps the default sync token, as there is no GPU work to wait for.
  if (!transferable.is_software)
    sync_token_ = transferable.sync_token();
}
DisplayResourceProvider::ChildResource::ChildResource(ChildResource&&) = default;
DisplayResourceProvider::ChildResource& DisplayResourceProvider::ChildResource::operator=(
    ChildResource&&) = default;
DisplayResourceProvider::ChildResource::~ChildResource() = default;

DisplayResourceProvider::DisplayResourceProvider(Mode mode)
    : mode_(mode), tracing_id_(g_next_display_resource_provider_tracing_id.fetch_add(1)) {
  // Dumps are delivered on the registered task runner, so a thread without one goes unregistered.
  if (base::SingleThreadTaskRunner::HasCurrentDefault()) {
    base::trace_event::MemoryDumpManager::GetInstance()->RegisterDumpProvider(
        this, "lamc::ResourceProvider", base::SingleThreadTaskRunner::GetCurrentDefault());
  }
}

DisplayResourceProvider::~DisplayResourceProvider() {
  // Unregistering comes first so that no dump walks resources_ while it is being emptied. The
  // clearing below runs no return callbacks: children get their resources back from Destroy(),
  // which has to run before this.
  base::trace_event::MemoryDumpManager::GetInstance()->UnregisterDumpProvider(this);
  batched_returning_resources_.clear();
  children_.clear();
  resources_.clear();
}

base::WeakPtr<DisplayResourceProvider> DisplayResourceProvider::GetWeakPtr() {
  return weak_ptr_factory_.GetWeakPtr();
}

bool DisplayResourceProvider::OnMemoryDump(const base::trace_event::MemoryDumpArgs& args,
                                           base::trace_event::ProcessMemoryDump* pmd) {
  for (const auto& [id, resource] : resources_) {
    // A resource that was received but has no bitmap or image context attached yet holds no memory
    // here and is left out of the dump.
    const bool backing_memory_allocated =
        resource.transferable.is_software ? !!resource.shared_bitmap : !!resource.image_context;
    if (!backing_memory_allocated)
      continue;
    std::string dump_name = base::StringPrintf("lamc/resource_memory/provider_%d/resource_%u",
                                               tracing_id_, id.GetUnsafeValue());
    base::trace_event::MemoryAllocatorDump* dump = pmd->CreateAllocatorDump(dump_name);
    if (!dump)
      continue;
    const gfx::Size& size = resource.transferable.size;
    if (size.width() > 0 && size.height() > 0) {
      const uint64_t bits =
          static_cast<uint64_t>(BitsPerPixel(resource.transferable.format.resource_format()));
      // Rounds bits up to whole bytes, then the row up to a multiple of 4. A row 3 pixels wide at
      // 16 bits is 48 bits, so 6 bytes, padded to 8; with a height of 10 the dump reports 80. The
      // 64-bit arithmetic keeps large sizes from overflowing an int.
      uint64_t row_bytes = (static_cast<uint64_t>(size.width()) * bits + 7) / 8;
      row_bytes = (row_bytes + 3) / 4 * 4;
      dump->AddScalar(base::trace_event::MemoryAllocatorDump::kNameSize,
                      base::trace_event::MemoryAllocatorDump::kUnitsBytes,
                      row_bytes * static_cast<uint64_t>(size.height()));
    }
    if (resource.transferable.is_software) {
      // Ties the dump to the shared memory segment itself, so that memory seen by several
      // processes is not counted once for each.
      pmd->CreateSharedMemoryOwnershipEdge(dump->guid(), resource.shared_bitmap_tracing_guid, 1);
    }
  }
  return true;
}

int DisplayResourceProvider::CreateChild(ReturnCallback return_callback,
                                         const SurfaceId& surface_id) {
  // Ids count up and are not handed out again after a child goes, so an old id left in the batch
  // list finds no child instead of a wrong one.
  const int child = next_child_++;
  Child& child_info = children_[child];
  child_info.id = child;
  child_info.return_callback = std::move(return_callback);
  child_info.surface_id = surface_id;
  return child;
}

// An unknown id is fatal. Resources still in use are not taken away: they and the child entry
// remain until the last use ends.
void DisplayResourceProvider::DestroyChild(int child_id) {
  auto it = children_.find(child_id);
  CHECK(it != children_.end());
  DestroyChildInternal(it, kNormalDelete);
}

void DisplayResourceProvider::DestroyChildInternal(ChildMap::iterator child_it, DeleteStyle style) {
  Child& child = child_it->second;
  // The ids are copied out because returning a resource erases its entry from child_to_parent_map,
  // which must not happen while that map is being iterated.
  std::vector<ResourceId> resources_for_child;
  resources_for_child.reserve(child.child_to_parent_map.size());
  for (const auto& [child_side_id, parent_id] : child.child_to_parent_map)
    resources_for_child.push_back(parent_id);
  // Has to be set before the call: it lets a child with an empty resource list past the early
  // return there, so that its entry is erased.
  child.marked_for_deletion = true;
  DeleteAndReturnUnusedResourcesToChild(child_it, style, resources_for_child);
}

// The loop relies on each pass erasing the first child. Shutdown style makes that possible by
// giving up even resources in use, as lost. No batch may be open, since batching only notes the
// ids and keeps the child.
void DisplayResourceProvider::Destroy() {
  while (!children_.empty())
    DestroyChildInternal(children_.begin(), kShutdownDelete);
}

ResourceId DisplayResourceProvider::AllocateResourceId() {
  // Wraps before the reserved range and skips ids still in use.
  for (;;) {
    uint32_t candidate = next_id_;
    if (candidate >= kFirstReservedResourceId || candidate < kStartResourceId)
      candidate = kStartResourceId;
    // Stays within range because candidate is below the reserved bound here. After the last
    // ordinary id, next_id_ equals that bound and the next call starts over at kStartResourceId.
    next_id_ = candidate + 1;
    const ResourceId id = ResourceId::FromUnsafeValue(candidate);
    if (!resources_.contains(id))
      return id;
  }
}

void DisplayResourceProvider::ReceiveFromChild(int child_id,
                                               const std::vector<TransferableResource>& resources) {
  auto child_it = children_.find(child_id);
  CHECK(child_it != children_.end());
  Child& child_info = child_it->second;
  for (const TransferableResource& resource : resources) {
    auto resource_in_map_it = child_info.child_to_parent_map.find(resource.id);
    if (resource_in_map_it != child_info.child_to_parent_map.end()) {
      ChildResource& existing = resources_.at(resource_in_map_it->second);
      existing.marked_for_deletion = false;
      // Each repeated send adds one, and the total travels back with the return, so the child can
      // balance its sends against a single return. The stored transferable stays as first
      // received. A duplicate within one call also lands here, as the map is filled as the loop
      // goes.
      existing.imported_count++;
      // A batched or deferred return of it is void now: the child uses it
      // again.
      RemoveFromBatchedReturns(child_id, resource_in_map_it->second);
      continue;
    }

    // A resource of the wrong kind for this provider's mode, or an empty one, goes straight back
    // to the child. It gets no local id, so later lookups through the child's map do not find it.
    if (resource.is_software != (mode_ == kSoftwareResources) || resource.is_empty()) {
      TRACE_EVENT0("zell", "DisplayResourceProvider::ReceiveFromChild dropping invalid");
      std::vector<ReturnedResource> to_return;
      to_return.push_back(resource.ToReturnedResource());
      child_info.return_callback.Run(std::move(to_return));
      continue;
    }

    const ResourceId local_id = AllocateResourceId();
    resources_.emplace(local_id, ChildResource(child_id, resource));
    child_info.child_to_parent_map[resource.id] = local_id;
  }
}

// Compares by the child's ids but collects the local ones: with the map 1→10, 2→11, 3→12 and a
// declared set of 1 and 3, only 11 is up for return. Declared ids that the child never sent are
// ignored.
void DisplayResourceProvider::DeclareUsedResourcesFromChild(
    int child_id,
    const ResourceIdSet& resources_from_child) {
  auto child_it = children_.find(child_id);
  CHECK(child_it != children_.end());
  std::vector<ResourceId> unused;
  for (const auto& [child_side_id, parent_id] : child_it->second.child_to_parent_map) {
    if (!resources_from_child.contains(child_side_id))
      unused.push_back(parent_id);
  }
  DeleteAndReturnUnusedResourcesToChild(child_it, kNormalDelete, unused);
}

const DisplayResourceProvider::ResourceIdMap& DisplayResourceProvider::GetChildToParentMap(
    int child_id) const {
  auto it = children_.find(child_id);
  CHECK(it != children_.end());
  return it->second.child_to_parent_map;
}

// The tolerant lookup: a null or unknown id gives null, where GetResource() would crash. The
// pointer leads into resources_, so it must not be kept past the resource's return.
const TransferableResource* DisplayResourceProvider::TryGetResource(ResourceId id) const {
  if (!id)
    return nullptr;
  auto it = resources_.find(id);
  return it == resources_.end() ? nullptr : &it->second.transferable;
}

bool DisplayResourceProvider::IsOverlayCandidate(ResourceId id) const {
  const TransferableResource* resource = TryGetResource(id);
  return resource && resource->is_overlay_candidate;
}

bool DisplayResourceProvider::DoesResourceWantPromotionHint(ResourceId id) const {
  const TransferableResource* resource = TryGetResource(id);
  return resource && resource->wants_promotion_hint;
}

gpu::Mailbox DisplayResourceProvider::GetMailbox(ResourceId id) const {
  const TransferableResource* resource = TryGetResource(id);
  return resource ? resource->mailbox() : gpu::Mailbox();
}

DisplayResourceProvider::ChildResource* DisplayResourceProvider::GetResource(ResourceId id) {
  DCHECK(id);
  auto it = resources_.find(id);
  CHECK(it != resources_.end());
  return &it->second;
}

const TransferableResource& DisplayResourceProvider::GetResource(ResourceId id) const {
  auto it = resources_.find(id);
  CHECK(it != resources_.end());
  return it->second.transferable;
}

int DisplayResourceProvider::GetChildId(ResourceId id) const {
  auto it = resources_.find(id);
  CHECK(it != resources_.end());
  return it->second.child_id;
}

bool DisplayResourceProvider::IsResourceSoftwareBacked(ResourceId id) const {
  return GetResource(id).is_software;
}

const gfx::Size DisplayResourceProvider::GetResourceBackedSize(ResourceId id) const {
  return GetResource(id).size;
}

ResourceFormat DisplayResourceProvider::GetResourceFormat(ResourceId id) const {
  return GetResource(id).format.resource_format();
}

gfx::BufferFormat DisplayResourceProvider::GetBufferFormat(ResourceId id) const {
  return BufferFormat(GetResourceFormat(id));
}

const gfx::ColorSpace& DisplayResourceProvider::GetOverlayColorSpace(ResourceId id) const {
  return GetResource(id).color_space;
}

// The sampling color space wins when the child gave one; otherwise sampling uses the same space as
// overlays do.
gfx::ColorSpace DisplayResourceProvider::GetSamplerColorSpace(ResourceId id) const {
  const TransferableResource& resource = GetResource(id);
  return resource.color_space_when_sampled.value_or(resource.color_space);
}

const std::optional<gfx::HDRMetadata>& DisplayResourceProvider::GetHDRMetadata(
    ResourceId id) const {
  return GetResource(id).hdr_metadata;
}

// A resource does not know its surface; it is the one its child was created for.
const SurfaceId& DisplayResourceProvider::GetSurfaceId(ResourceId id) const {
  auto child_it = children_.find(GetChildId(id));
  CHECK(child_it != children_.end());
  return child_it->second.surface_id;
}

bool DisplayResourceProvider::InUse(ResourceId id) const {
  auto it = resources_.find(id);
  CHECK(it != resources_.end());
  return it->second.InUse();
}

// Turning access on also flushes ids whose batch closed while access was off, as they would
// otherwise keep waiting.
void DisplayResourceProvider::SetAllowAccessToGPUThread(bool allow) {
  can_access_gpu_thread_ = allow;
  if (allow)
    TryFlushBatchedResources();
}

// Calls nest and must be paired. With two batches open, the first end takes the count from 2 to 1
// and flushes nothing; the second reaches 0 and flushes.
void DisplayResourceProvider::SetBatchReturnResources(bool batch) {
  if (batch) {
    DCHECK_GE(batch_return_resources_lock_count_, 0);
    batch_return_resources_lock_count_++;
    return;
  }
  DCHECK_GT(batch_return_resources_lock_count_, 0);
  batch_return_resources_lock_count_--;
  if (batch_return_resources_lock_count_ == 0)
    TryFlushBatchedResources();
}

void DisplayResourceProvider::OnResourceFencePassed(ResourceFence* fence, ResourceIdSet resources) {
  for (ResourceId id : resources) {
    auto it = resources_.find(id);
    // The resource may have been returned already, or read again under a newer fence. In the
    // latter case this older fence says nothing about whether it is free.
    if (it == resources_.end() || it->second.read_lock_fence.get() != fence)
      continue;
    TryReleaseResource(id, &it->second);
  }
}

// Retries a return that had to wait. Without marked_for_deletion the child still wants the
// resource, so the end of a use changes nothing. The resource may be erased by this call, so
// callers must not touch the pointer afterwards.
void DisplayResourceProvider::TryReleaseResource(ResourceId id, ChildResource* resource) {
  if (!resource->marked_for_deletion || resource->InUse())
    return;
  auto child_it = children_.find(resource->child_id);
  CHECK(child_it != children_.end());
  DeleteAndReturnUnusedResourcesToChild(child_it, kNormalDelete, {id});
}

// A use in progress keeps the resource even when its child is being destroyed; only shutdown
// overrides it. An unsignaled fence is weaker: destroying the child is enough to give the resource
// up as lost instead of waiting.
DisplayResourceProvider::CanDeleteNowResult DisplayResourceProvider::CanDeleteNow(
    const Child& child_info,
    const ChildResource& resource,
    DeleteStyle style) {
  if (resource.InUse())
    return style == kShutdownDelete ? kDeleteAsLost : kKeep;
  if (!ResourceFenceHasPassed(resource)) {
    return (style == kShutdownDelete || child_info.marked_for_deletion) ? kDeleteAsLost : kKeep;
  }
  return kDeleteNow;
}

bool DisplayResourceProvider::ResourceFenceHasPassed(const ChildResource& resource) const {
  return !resource.read_lock_fence || resource.read_lock_fence->IsSignaled();
}

void DisplayResourceProvider::DeleteAndReturnUnusedResourcesToChild(
    ChildMap::iterator child_it,
    DeleteStyle style,
    const std::vector<ResourceId>& unused) {
  Child& child_info = child_it->second;
  // A child marked for deletion goes on even with nothing to return, to reach the erase at the
  // end.
  if (unused.empty() && !child_info.marked_for_deletion)
    return;

  if (batch_return_resources_lock_count_ > 0) {
    // An empty list still creates an entry for a child marked for deletion, so that the flush
    // visits the child and can erase it.
    AddToBatchedReturns(child_info.id, unused);
    return;
  }

  std::vector<ReturnedResource> to_return =
      DeleteAndReturnUnusedResourcesToChildImpl(child_info, style, unused);
  if (!to_return.empty())
    child_info.return_callback.Run(std::move(to_return));

  // Resources that were kept are still in the map and hold the child here; the return of the last
  // one ends it. child_it and child_info are invalid after the erase.
  if (child_info.marked_for_deletion && child_info.child_to_parent_map.empty())
    children_.erase(child_it);
}

ReturnedResource DisplayResourceProvider::TakeReturnedResource(Child& child_info,
                                                               ResourceMap::iterator it,
                                                               bool lost) {
  ChildResource& resource = it->second;
  // Copied, since it is still needed as the map key and the resource itself is erased below. The
  // caller's iterator is invalid once this method returns.
  const ResourceId child_id = resource.transferable.id;
  ReturnedResource returned(child_id, resource.sync_token(), std::move(resource.release_fence),
                            resource.imported_count, lost);
  child_info.child_to_parent_map.erase(child_id);
  resource.imported_count = 0;
  resources_.erase(it);
  return returned;
}

// The list is sorted by child id, and inserting at the lower bound keeps it so: with entries for 1
// and 4, child 3 goes in before 4. Ids may repeat here; the flush drops the duplicates.
void DisplayResourceProvider::AddToBatchedReturns(int child_id,
                                                  const std::vector<ResourceId>& ids) {
  auto it =
      std::lower_bound(batched_returning_resources_.begin(), batched_returning_resources_.end(),
                       child_id, [](const std::pair<int, std::vector<ResourceId>>& entry, int id) {
                         return entry.first < id;
                       });
  if (it == batched_returning_resources_.end() || it->first != child_id)
    it = batched_returning_resources_.emplace(it, child_id, std::vector<ResourceId>());
  it->second.insert(it->second.end(), ids.begin(), ids.end());
}

void DisplayResourceProvider::RemoveFromBatchedReturns(int child_id, ResourceId id) {
  auto it =
      std::lower_bound(batched_returning_resources_.begin(), batched_returning_resources_.end(),
                       child_id, [](const std::pair<int, std::vector<ResourceId>>& entry, int id) {
                         return entry.first < id;
                       });
  if (it == batched_returning_resources_.end() || it->first != child_id)
    return;
  std::erase(it->second, id);
}

void DisplayResourceProvider::TryFlushBatchedResources() {
  // Both conditions are needed, so whichever of the two is met last triggers the flush.
  if (batch_return_resources_lock_count_ != 0 || !can_access_gpu_thread_)
    return;
  // Returning may defer ids again (into a fresh batch list), so take the
  // current one out first.
  auto batched = std::move(batched_returning_resources_);
  batched_returning_resources_.clear();
  for (auto& [child_id, ids] : batched) {
    auto child_it = children_.find(child_id);
    if (child_it == children_.end())
      continue;
    // An id declared unused twice during one batch was added twice. Sorting puts equal ids side by
    // side, which std::unique needs: 7, 5, 7 becomes 5, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Ids the child re-sent meanwhile were taken out; ids already returned
    // are skipped.
    const int owner = child_id;
    std::erase_if(ids, [this, owner](ResourceId id) {
      auto it = resources_.find(id);
      return it == resources_.end() || it->second.child_id != owner;
    });
    // Called even if no ids are left, because a child marked for deletion may now be ready to be
    // erased.
    DeleteAndReturnUnusedResourcesToChild(child_it, kNormalDelete, ids);
  }
}

DisplayResourceProvider::ScopedBatchReturnResources::ScopedBatchReturnResources(
    DisplayResourceProvider* resource_provider,
    bool allow_access_to_gpu_thread)
    : resource_provider_(resource_provider),
      was_access_to_gpu_thread_allowed_(resource_provider_->can_access_gpu_thread_) {
  // The batch opens before access is granted; in the other order, granting access could flush ids
  // that were waiting.
  resource_provider_->SetBatchReturnResources(true);
  if (allow_access_to_gpu_thread)
    resource_provider_->SetAllowAccessToGPUThread(true);
}

DisplayResourceProvider::ScopedBatchReturnResources::~ScopedBatchReturnResources() {
  // Closing the batch comes first, while the access granted for this scope still holds. Restoring
  // a denied access before that would leave the collected ids unflushed.
  resource_provider_->SetBatchReturnResources(false);
  resource_provider_->SetAllowAccessToGPUThread(was_access_to_gpu_thread_allowed_);
}

DisplayResourceProvider::ScopedReadLockSharedImage::ScopedReadLockSharedImage(
    DisplayResourceProvider* resource_provider,
    ResourceId resource_id)
    : resource_provider_(resource_provider),
      resource_id_(resource_id),
      resource_(resource_provider_->GetResource(resource_id_)) {
  // Holds one count on the resource until Reset(). An id that is not in resources_ has already
  // crashed in GetResource() above.
  resource_->lock_for_overlay_count++;
}

DisplayResourceProvider::ScopedReadLockSharedImage::ScopedReadLockSharedImage(
    ScopedReadLockSharedImage&& other) {
  *this = std::move(other);
}

DisplayResourceProvider::ScopedReadLockSharedImage&
DisplayResourceProvider::ScopedReadLockSharedImage::operator=(ScopedReadLockSharedImage&& other) {
  // Without this check, a self-move would drop its own lock in Reset().
  if (this == &other)
    return *this;
  Reset();
  // The count moves over with the pointers and is not raised again. The emptied source then
  // releases nothing when it is destroyed.
  resource_provider_ = std::exchange(other.resource_provider_, nullptr);
  resource_id_ = std::exchange(other.resource_id_, ResourceId());
  resource_ = std::exchange(other.resource_, nullptr);
  return *this;
}

DisplayResourceProvider::ScopedReadLockSharedImage::~ScopedReadLockSharedImage() {
  Reset();
}

const gpu::Mailbox& DisplayResourceProvider::ScopedReadLockSharedImage::mailbox() const {
  DCHECK(resource_);
  return resource_->transferable.mailbox();
}

const gpu::SyncToken& DisplayResourceProvider::ScopedReadLockSharedImage::sync_token() const {
  DCHECK(resource_);
  return resource_->sync_token();
}

void DisplayResourceProvider::ScopedReadLockSharedImage::SetReleaseFence(
    gfx::GpuFenceHandle release_fence) {
  DCHECK(resource_);
  // Kept with the resource and moved into the ReturnedResource when it goes back to the child. A
  // later call replaces an earlier fence.
  resource_->release_fence = std::move(release_fence);
}

bool DisplayResourceProvider::ScopedReadLockSharedImage::HasReadLockFence() const {
  DCHECK(resource_);
  // Answers from how the child asked for the resource to be synchronized, not from whether a
  // read_lock_fence is set at the moment.
  return resource_->transferable.synchronization_type ==
         TransferableResource::SynchronizationType::kGpuCommandsCompleted;
}

void DisplayResourceProvider::ScopedReadLockSharedImage::Reset() {
  if (!resource_provider_)
    return;
  DCHECK_GT(resource_->lock_for_overlay_count, 0);
  // The count must drop before the release attempt, or this lock itself could still hold the
  // resource. That attempt may erase the resource, so resource_ is only cleared afterwards, not
  // read. A second Reset() does nothing.
  resource_->lock_for_overlay_count--;
  resource_provider_->TryReleaseResource(resource_id_, resource_);
  resource_provider_ = nullptr;
  resource_id_ = ResourceId();
  resource_ = nullptr;
}

}  // namespace zell
