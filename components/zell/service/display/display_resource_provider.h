#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_H_

#include <stdint.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/containers/flat_set.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/trace_event/memory_dump_provider.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/external_use_client.h"
#include "components/zell/service/display/resource_fence.h"
#include "components/zell/service/service_export.h"
#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_fence_handle.h"
#include "gfx/hdr_metadata.h"
#include "gpu/mailbox.h"
#include "gpu/sync_token.h"
#include "zell_common/resources/resource_format.h"
#include "zell_common/resources/resource_id.h"
#include "zell_common/resources/returned_resource.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"
#include "zell_common/surfaces/surface_id.h"

namespace zell {

// The display's registry of the resources that clients lend it with their
// frames. Each client surface drawn by the display is a child: it registers a
// return callback, hands over the resources of each frame and declares which
// of them its current frame uses. The provider gives every resource a
// display-wide id, lets renderers look it up and lock it, and returns it to
// its child (with the sync token and release fence that order the child's
// next write) as soon as nothing holds it. During a batch (a draw), returns
// are collected and sent afterwards in one call per child.
//
// Abstract: the variants (GPU on the 2D library, software, null) differ in
// the resources they accept and in the final return step. Display
// compositor thread only.
//
// Decisions beyond the basic contract:
// - After the id generator wraps it skips ids that are still live, so a new
//   resource never takes the id of one in use.
// - A resource that its child sends again while a return of it is batched or
//   deferred is taken out of the batch: the flush never returns a resource
//   that the current frame uses.
class ZELL_SERVICE_EXPORT DisplayResourceProvider : public base::trace_event::MemoryDumpProvider {
 protected:
  struct ChildResource;

 public:
  enum Mode {
    kGpuResources = 0,
    kSoftwareResources = 1,
  };

  // Display resource ids wrap before the range the service reserves for
  // its own copied textures.
  static constexpr uint32_t kStartResourceId = 2;
  static constexpr uint32_t kFirstReservedResourceId = 0xFFFFFFFFu - 3000u;

  using ReturnCallback = base::RepeatingCallback<void(std::vector<ReturnedResource>)>;
  using ResourceIdMap = std::unordered_map<ResourceId, ResourceId, ResourceIdHasher>;
  using ResourceIdSet = base::flat_set<ResourceId>;

  // Holds back returns while it lives; the display keeps one around each
  // draw and swap.
  class ZELL_SERVICE_EXPORT ScopedBatchReturnResources {
   public:
    explicit ScopedBatchReturnResources(DisplayResourceProvider* resource_provider,
                                        bool allow_access_to_gpu_thread = false);
    ScopedBatchReturnResources(const ScopedBatchReturnResources&) = delete;
    ScopedBatchReturnResources& operator=(const ScopedBatchReturnResources&) = delete;
    ~ScopedBatchReturnResources();

   private:
    DisplayResourceProvider* const resource_provider_;
    const bool was_access_to_gpu_thread_allowed_;
  };

  // A read lock of a shared-image resource. Movable, not copyable.
  class ZELL_SERVICE_EXPORT ScopedReadLockSharedImage {
   public:
    ScopedReadLockSharedImage(DisplayResourceProvider* resource_provider, ResourceId resource_id);
    ScopedReadLockSharedImage(ScopedReadLockSharedImage&& other);
    ScopedReadLockSharedImage& operator=(ScopedReadLockSharedImage&& other);
    ScopedReadLockSharedImage(const ScopedReadLockSharedImage&) = delete;
    ScopedReadLockSharedImage& operator=(const ScopedReadLockSharedImage&) = delete;
    ~ScopedReadLockSharedImage();

    const gpu::Mailbox& mailbox() const;
    const gpu::SyncToken& sync_token() const;
    // Sets the fence that travels back with the resource.
    void SetReleaseFence(gfx::GpuFenceHandle release_fence);
    // The resource asked for a read-lock fence (GPU commands completed).
    bool HasReadLockFence() const;

   private:
    void Reset();

    DisplayResourceProvider* resource_provider_ = nullptr;
    ResourceId resource_id_;
    ChildResource* resource_ = nullptr;
  };

  DisplayResourceProvider(const DisplayResourceProvider&) = delete;
  DisplayResourceProvider& operator=(const DisplayResourceProvider&) = delete;
  ~DisplayResourceProvider() override;

  Mode mode() const { return mode_; }

  // base::trace_event::MemoryDumpProvider:
  bool OnMemoryDump(const base::trace_event::MemoryDumpArgs& args,
                    base::trace_event::ProcessMemoryDump* pmd) override;

  // Registration and import.
  int CreateChild(ReturnCallback return_callback, const SurfaceId& surface_id);
  void DestroyChild(int child_id);
  void ReceiveFromChild(int child_id, const std::vector<TransferableResource>& resources);
  // `resources_from_child` holds the child's own ids of the resources its
  // current frame uses; the others are returned as soon as they are free.
  void DeclareUsedResourcesFromChild(int child_id, const ResourceIdSet& resources_from_child);
  // From the child's ids to the display's.
  const ResourceIdMap& GetChildToParentMap(int child_id) const;

  // Lookups that answer false, a zero mailbox or null for id 0 and unknown
  // ids.
  bool IsOverlayCandidate(ResourceId id) const;
  bool DoesResourceWantPromotionHint(ResourceId id) const;
  gpu::Mailbox GetMailbox(ResourceId id) const;
  const TransferableResource* TryGetResource(ResourceId id) const;

  // Lookups of a resource that must exist (CHECKed).
  const TransferableResource& GetResource(ResourceId id) const;
  int GetChildId(ResourceId id) const;
  bool IsResourceSoftwareBacked(ResourceId id) const;
  const gfx::Size GetResourceBackedSize(ResourceId id) const;
  ResourceFormat GetResourceFormat(ResourceId id) const;
  gfx::BufferFormat GetBufferFormat(ResourceId id) const;
  const gfx::ColorSpace& GetOverlayColorSpace(ResourceId id) const;
  gfx::ColorSpace GetSamplerColorSpace(ResourceId id) const;
  const std::optional<gfx::HDRMetadata>& GetHDRMetadata(ResourceId id) const;
  const SurfaceId& GetSurfaceId(ResourceId id) const;
  // Locked by a software read lock, an external-use lock set or a
  // shared-image read lock.
  bool InUse(ResourceId id) const;

  // Sets whether returns may reach the GPU thread; allowing it flushes.
  void SetAllowAccessToGPUThread(bool allow);

  // Releases every id of `resources` that still waits on `fence`.
  void OnResourceFencePassed(ResourceFence* fence, ResourceIdSet resources);

  base::WeakPtr<DisplayResourceProvider> GetWeakPtr();

  size_t num_resources_for_testing() const { return resources_.size(); }
  // The next display id to try (the generator still skips live ids).
  void SetNextResourceIdForTesting(uint32_t next_id) { next_id_ = next_id; }
  size_t num_children_for_testing() const { return children_.size(); }

 protected:
  enum DeleteStyle {
    kNormalDelete = 0,
    kShutdownDelete = 1,
  };

  enum CanDeleteNowResult {
    kDeleteNow = 0,
    kDeleteAsLost = 1,
    kKeep = 2,
  };

  struct ZELL_SERVICE_EXPORT Child {
    Child();
    Child(Child&&);
    Child& operator=(Child&&);
    ~Child();

    int id = 0;
    ResourceIdMap child_to_parent_map;
    ReturnCallback return_callback;
    SurfaceId surface_id;
    bool marked_for_deletion = false;
  };

  struct ZELL_SERVICE_EXPORT ChildResource {
    ChildResource(int child_id, const TransferableResource& transferable);
    ChildResource(ChildResource&&);
    ChildResource& operator=(ChildResource&&);
    ~ChildResource();

    bool InUse() const {
      return lock_for_read_count > 0 || locked_for_external_use || lock_for_overlay_count > 0;
    }
    const gpu::SyncToken& sync_token() const { return sync_token_; }
    void UpdateSyncToken(const gpu::SyncToken& sync_token) { sync_token_ = sync_token; }

    int child_id;
    TransferableResource transferable;
    int imported_count = 1;
    // Software read locks.
    int lock_for_read_count = 0;
    bool locked_for_external_use = false;
    // Shared-image read locks.
    int lock_for_overlay_count = 0;
    bool marked_for_deletion = false;
    std::unique_ptr<SharedBitmap> shared_bitmap;
    base::UnguessableToken shared_bitmap_tracing_guid;
    scoped_refptr<ResourceFence> read_lock_fence;
    std::unique_ptr<ExternalUseClient::ImageContext> image_context;
    gfx::GpuFenceHandle release_fence;

   private:
    gpu::SyncToken sync_token_;
  };

  using ChildMap = std::unordered_map<int, Child>;
  using ResourceMap = std::unordered_map<ResourceId, ChildResource, ResourceIdHasher>;

  explicit DisplayResourceProvider(Mode mode);

  // The variant's final return step: the records of the ids of `unused`
  // that can go back now; the others are kept (marked) or deferred.
  virtual std::vector<ReturnedResource> DeleteAndReturnUnusedResourcesToChildImpl(
      Child& child_info,
      DeleteStyle style,
      const std::vector<ResourceId>& unused) = 0;

  ChildResource* GetResource(ResourceId id);
  const ChildResource* LockForExternalUse(ResourceId id);

  // +1 or -1 on the batch count; the step to 0 flushes.
  void SetBatchReturnResources(bool aggregate);
  void TryReleaseResource(ResourceId id, ChildResource* resource);
  CanDeleteNowResult CanDeleteNow(const Child& child_info,
                                  const ChildResource& resource,
                                  DeleteStyle style);
  bool ResourceFenceHasPassed(const ChildResource& resource) const;
  void DeleteAndReturnUnusedResourcesToChild(ChildMap::iterator child_it,
                                             DeleteStyle style,
                                             const std::vector<ResourceId>& unused);
  void TryFlushBatchedResources();
  void DestroyChildInternal(ChildMap::iterator child_it, DeleteStyle style);
  // Returns every resource (lost when still held) and erases every child;
  // each variant's destructor calls it first.
  void Destroy();
  // The return record of the resource at `it` (its count, sync token and
  // release fence), after which the resource is erased from the resource map
  // and from its child's map.
  ReturnedResource TakeReturnedResource(Child& child_info, ResourceMap::iterator it, bool lost);
  // Appends `ids` to the batched returns of `child_id`.
  void AddToBatchedReturns(int child_id, const std::vector<ResourceId>& ids);

  bool can_access_gpu_thread() const { return can_access_gpu_thread_; }

  const Mode mode_;
  ResourceMap resources_;
  ChildMap children_;
  // Returns held back while batching, by ascending child id.
  std::vector<std::pair<int, std::vector<ResourceId>>> batched_returning_resources_;
  int batch_return_resources_lock_count_ = 0;
  uint32_t next_id_ = kStartResourceId;
  int next_child_ = 1;
  int tracing_id_;
  bool can_access_gpu_thread_ = true;

 private:
  friend class ScopedReadLockSharedImage;

  ResourceId AllocateResourceId();
  void RemoveFromBatchedReturns(int child_id, ResourceId id);

  base::WeakPtrFactory<DisplayResourceProvider> weak_ptr_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_H_
