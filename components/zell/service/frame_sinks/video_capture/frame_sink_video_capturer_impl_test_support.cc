/*
 * Looks up an overlay by stacking index for tests; an unused index gives null, and the map keeps
 * ownership.
 */
#include "components/zell/service/frame_sinks/video_capture/frame_sink_video_capturer_impl.h"

namespace zell {

VideoCaptureOverlay* FrameSinkVideoCapturerImpl::overlay_for_testing(int32_t index) const {
  auto it = overlays_.find(index);
  return it == overlays_.end() ? nullptr : it->second.get();
}

}  // namespace zell
