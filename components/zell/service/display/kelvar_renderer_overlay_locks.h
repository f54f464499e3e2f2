#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_RENDERER_OVERLAY_LOCKS_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_RENDERER_OVERLAY_LOCKS_H_

#include <deque>
#include <optional>
#include <vector>

#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/service_export.h"
#include "gfx/gpu_fence_handle.h"
#include "gpu/mailbox.h"
#include "gpu/sync_token.h"
#include "zell_common/resources/resource_id.h"

namespace zell {

// The read locks of the resources shown on overlays, kept per swap: a
// frame's locks are taken when its overlays are scheduled, become the
// displayed locks when its swap completes, and are released when the next
// swap completes, or, for resources that asked for a read-lock fence and
// when that swap brought a release fence, at the buffers-presented notice
// after it. A skipped swap drops its frame's locks at once.
class ZELL_SERVICE_EXPORT KelvarRendererOverlayLocks {
 public:
  // What one locked resource gives its overlay.
  struct LockedResource {
    gpu::Mailbox mailbox;
    gpu::SyncToken sync_token;
  };

  explicit KelvarRendererOverlayLocks(DisplayResourceProvider* resource_provider);
  KelvarRendererOverlayLocks(const KelvarRendererOverlayLocks&) = delete;
  KelvarRendererOverlayLocks& operator=(const KelvarRendererOverlayLocks&) = delete;
  ~KelvarRendererOverlayLocks();

  // Starts the lock list of a frame whose overlays are scheduled (also a
  // frame without overlays, so the lists stay in step with the swaps).
  void BeginFrame();
  // Locks `id` (not 0) for the frame begun last.
  LockedResource Lock(ResourceId id);
  // The swap of the oldest scheduled frame completed.
  void SwapCompleted(const gfx::GpuFenceHandle& release_fence);
  // False when no swap waits for the notice (nothing is released).
  bool Presented();
  // The frame begun last was not swapped.
  void SwapSkipped();

  size_t pending_swaps() const { return per_swap_.size(); }
  size_t displayed_count() const { return displayed_.size(); }
  size_t awaiting_presentation() const { return awaiting_presentation_.size(); }

 private:
  using Lock_ = std::optional<DisplayResourceProvider::ScopedReadLockSharedImage>;

  DisplayResourceProvider* const resource_provider_;
  std::deque<std::vector<Lock_>> per_swap_;
  std::vector<Lock_> displayed_;
  std::deque<std::vector<Lock_>> awaiting_presentation_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_RENDERER_OVERLAY_LOCKS_H_
