#ifndef COMPONENTS_ZELL_CLIENT_FRAME_EVICTOR_H_
#define COMPONENTS_ZELL_CLIENT_FRAME_EVICTOR_H_

#include "components/zell/client/client_export.h"
#include "components/zell/client/frame_eviction_manager.h"

namespace zell {

// Implemented by a view that keeps a saved frame.
class CLIENT_EXPORT FrameEvictorClient {
 public:
  virtual ~FrameEvictorClient() = default;
  // Drops the saved frame; the view is expected to call
  // FrameEvictor::OnSurfaceDiscarded.
  virtual void EvictSavedFrame() = 0;
};

// Registers one view's saved frame with the FrameEvictionManager and turns
// the view's visibility into locking: the frame of a visible view is locked,
// that of a hidden view may be evicted. Every call that reaches the manager
// goes through FrameEvictionManager::GetInstance(). Used on the manager's
// thread.
class CLIENT_EXPORT FrameEvictor : public FrameEvictionManagerClient {
 public:
  // `client` is not owned and must outlive the evictor.
  explicit FrameEvictor(FrameEvictorClient* client);
  FrameEvictor(const FrameEvictor&) = delete;
  FrameEvictor& operator=(const FrameEvictor&) = delete;
  // Asks the manager to forget this evictor, embedded or not.
  ~FrameEvictor() override;

  // A new frame is shown: registered afresh, locked when visible.
  void OnNewSurfaceEmbedded();
  void OnSurfaceDiscarded();
  // Locks or unlocks an embedded frame; a frame embedded later is
  // registered with the last visibility given.
  void SetVisible(bool visible);

 private:
  void EvictCurrentFrame() override;

  FrameEvictorClient* const client_;
  bool surface_embedded_ = false;
  bool is_visible_ = false;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_CLIENT_FRAME_EVICTOR_H_
