/*
 * Ties one view's saved frame to the process-wide manager: embedding registers it, visibility
 * changes lock or unlock it, and an eviction request is passed on to the client, which is expected
 * to answer with OnSurfaceDiscarded.
 */
#include "components/zell/client/frame_evictor.h"

namespace zell {

FrameEvictor::FrameEvictor(FrameEvictorClient* client) : client_(client) {}

FrameEvictor::~FrameEvictor() {
  FrameEvictionManager::GetInstance()->RemoveFrame(this);
  surface_embedded_ = false;
}

void FrameEvictor::OnNewSurfaceEmbedded() {
  surface_embedded_ = true;
  FrameEvictionManager::GetInstance()->AddFrame(this, is_visible_);
}

void FrameEvictor::OnSurfaceDiscarded() {
  FrameEvictionManager::GetInstance()->RemoveFrame(this);
  surface_embedded_ = false;
}

void FrameEvictor::SetVisible(bool visible) {
  // Manager locks nest, so a repeated call must not add a second lock that one hide would not
  // undo.
  if (is_visible_ == visible)
    return;
  is_visible_ = visible;
  if (!surface_embedded_)
    return;
  if (visible)
    FrameEvictionManager::GetInstance()->LockFrame(this);
  else
    FrameEvictionManager::GetInstance()->UnlockFrame(this);
}

void FrameEvictor::EvictCurrentFrame() {
  client_->EvictSavedFrame();
}

}  // namespace zell
