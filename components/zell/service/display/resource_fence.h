#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_RESOURCE_FENCE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_RESOURCE_FENCE_H_

#include "base/containers/flat_set.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "components/zell/service/service_export.h"
#include "gfx/gpu_fence_handle.h"
#include "zell_common/resources/resource_id.h"

namespace zell {

class DisplayResourceProvider;

// A fence with which a renderer tells the display resource provider that the
// GPU no longer reads a set of resources, so they may go back to their
// clients. Shared by reference (the count is atomic); everything else runs on
// the display compositor thread.
class ZELL_SERVICE_EXPORT ResourceFence : public base::RefCountedThreadSafe<ResourceFence> {
 public:
  explicit ResourceFence(DisplayResourceProvider* resource_provider);
  ResourceFence(const ResourceFence&) = delete;
  ResourceFence& operator=(const ResourceFence&) = delete;

  // True once the GPU work the fence watches has finished.
  virtual bool IsSignaled() = 0;
  // The handle to send back with returned resources.
  virtual gfx::GpuFenceHandle GetReleaseFenceHandle() const = 0;

  // Adds `id` to the resources that wait for this fence (once).
  void TrackDeferredResource(ResourceId id);

  // Marks the fence as used by the frame being drawn; the renderer clears
  // it when it installs a fresh fence.
  void set() { set_ = true; }
  void reset_set() { set_ = false; }
  bool is_set() const { return set_; }

  const base::flat_set<ResourceId>& deferred_resources() const { return deferred_resources_; }

 protected:
  friend class base::RefCountedThreadSafe<ResourceFence>;
  virtual ~ResourceFence();

  // For the derived fences once they pass: hands every tracked id to the
  // provider (which releases those still waiting on this fence) and empties
  // the set. Without a provider nothing happens and the set is kept.
  void FencePassed();

 private:
  base::flat_set<ResourceId> deferred_resources_;
  base::WeakPtr<DisplayResourceProvider> resource_provider_;
  bool set_ = false;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_RESOURCE_FENCE_H_
