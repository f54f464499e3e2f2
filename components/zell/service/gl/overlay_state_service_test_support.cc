/*
 * Lets tests return the process-wide instance to its uninitialized state.
 */
#include "components/zell/service/gl/overlay_state_service.h"

namespace zell {

void OverlayStateService::ResetForTesting() {
  base::AutoLock lock(lock_);
  task_runner_ = nullptr;
  entries_.clear();
}

}  // namespace zell
