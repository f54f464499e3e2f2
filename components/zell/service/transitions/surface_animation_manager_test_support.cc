/*
 * Forwards test completion to the saved frame, or does nothing without one.
 */
#include "components/zell/service/transitions/surface_animation_manager.h"

namespace zell {

void SurfaceAnimationManager::CompleteSaveForTesting() {
  if (saved_frame_)
    saved_frame_->CompleteSavedFrameForTesting();
}

}  // namespace zell
