#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_KELVAR_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_KELVAR_H_

#include <utility>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/display/external_use_client.h"
#include "components/zell/service/display/resource_fence.h"
#include "components/zell/service/service_export.h"
#include "gpu/sync_token.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_ref_cnt.h"

namespace zell {

// The resource provider of the GPU renderer on the 2D library. Its
// resources are shared images; the renderer locks them in lock sets for
// external use, each locked resource getting an image context from the
// output surface (the external use client).
class ZELL_SERVICE_EXPORT DisplayResourceProviderKelvar : public DisplayResourceProvider {
 public:
  DisplayResourceProviderKelvar();
  ~DisplayResourceProviderKelvar() override;

  // The resources locked for one frame's drawing. Unlock before
  // destruction: the destructor frees the list without unlocking.
  class ZELL_SERVICE_EXPORT LockSetForExternalUse {
   public:
    LockSetForExternalUse(DisplayResourceProviderKelvar* resource_provider,
                          ExternalUseClient* client);
    LockSetForExternalUse(const LockSetForExternalUse&) = delete;
    LockSetForExternalUse& operator=(const LockSetForExternalUse&) = delete;
    ~LockSetForExternalUse();

    // Locks `id` once per set and returns its image context (owned by the
    // resource, created on first use). `maybe_concurrent_reads` and
    // `raw_draw_is_possible` pass through to the image context's creation; a
    // video plane gets no colour space, else `override_color_space` when
    // given, else the resource's own.
    ExternalUseClient::ImageContext* LockResource(
        ResourceId id,
        bool maybe_concurrent_reads,
        bool is_video_plane,
        kv_sp<KvColorSpace> override_color_space = nullptr,
        bool raw_draw_is_possible = false);
    // Gives every locked resource `sync_token`, releases them and empties the
    // set.
    void UnlockResources(const gpu::SyncToken& sync_token);

   private:
    DisplayResourceProviderKelvar* const resource_provider_;
    std::vector<std::pair<ResourceId, ChildResource*>> resources_;
  };

  // A shared-image read lock with no GPU-side image context alive: an
  // existing context is released first. Movable.
  class ZELL_SERVICE_EXPORT ScopedExclusiveReadLockSharedImage {
   public:
    ScopedExclusiveReadLockSharedImage(DisplayResourceProviderKelvar* resource_provider,
                                       ResourceId resource_id);
    ScopedExclusiveReadLockSharedImage(ScopedExclusiveReadLockSharedImage&& other);
    ScopedExclusiveReadLockSharedImage& operator=(ScopedExclusiveReadLockSharedImage&& other);
    ~ScopedExclusiveReadLockSharedImage();

    const ScopedReadLockSharedImage& read_lock() const { return read_lock_; }

   private:
    ScopedReadLockSharedImage read_lock_;
  };

  // The fences the renderer installs; resources locked while one is set and
  // asking for that kind of synchronization wait for it.
  void set_current_gpu_commands_completed_fence(scoped_refptr<ResourceFence> fence) {
    current_gpu_commands_completed_fence_ = std::move(fence);
  }
  void set_current_release_fence(scoped_refptr<ResourceFence> fence) {
    current_release_fence_ = std::move(fence);
  }
  ResourceFence* current_gpu_commands_completed_fence() const {
    return current_gpu_commands_completed_fence_.get();
  }
  ResourceFence* current_release_fence() const { return current_release_fence_.get(); }

 private:
  // DisplayResourceProvider:
  std::vector<ReturnedResource> DeleteAndReturnUnusedResourcesToChildImpl(
      Child& child_info,
      DeleteStyle style,
      const std::vector<ResourceId>& unused) override;

  ExternalUseClient* external_use_client_ = nullptr;
  scoped_refptr<ResourceFence> current_gpu_commands_completed_fence_;
  scoped_refptr<ResourceFence> current_release_fence_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_KELVAR_H_
