#include "components/zell/service/display/kelvar_renderer_overlay_locks.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/check.h"
#include "base/check_op.h"

namespace zell {

KelvarRendererOverlayLocks::KelvarRendererOverlayLocks(DisplayResourceProvider* resource_provider)
    : resource_provider_(resource_provider) {}

KelvarRendererOverlayLocks::~KelvarRendererOverlayLocks() = default;

void KelvarRendererOverlayLocks::BeginFrame() {
  per_swap_.emplace_back();
}

KelvarRendererOverlayLocks::LockedResource KelvarRendererOverlayLocks::Lock(ResourceId id) {
  CHECK(!per_swap_.empty());
  CHECK_NE(id, kInvalidResourceId);
  Lock_& lock = per_swap_.back().emplace_back(std::in_place, resource_provider_, id);
  return {lock->mailbox(), lock->sync_token()};
}

void KelvarRendererOverlayLocks::SwapCompleted(const gfx::GpuFenceHandle& release_fence) {
  std::vector<Lock_>& awaiting = awaiting_presentation_.emplace_back();
  if (!release_fence.is_null()) {
    for (Lock_& lock : displayed_) {
      if (lock)
        lock->SetReleaseFence(release_fence.Clone());
    }
  }
  // Resources that asked for a read-lock fence stay locked until the next
  // presentation, also when the swap brought no fence: without one, that
  // notice is the only sign that the system compositor stopped reading.
  auto wants_fence = std::partition(displayed_.begin(), displayed_.end(), [](const Lock_& lock) {
    return !lock || !lock->HasReadLockFence();
  });
  awaiting.insert(awaiting.end(), std::make_move_iterator(wants_fence),
                  std::make_move_iterator(displayed_.end()));
  displayed_.clear();
  if (!per_swap_.empty()) {
    displayed_ = std::move(per_swap_.front());
    per_swap_.pop_front();
  }
}

bool KelvarRendererOverlayLocks::Presented() {
  if (awaiting_presentation_.empty())
    return false;
  awaiting_presentation_.pop_front();
  return true;
}

void KelvarRendererOverlayLocks::SwapSkipped() {
  if (!per_swap_.empty())
    per_swap_.pop_back();
}

}  // namespace zell
