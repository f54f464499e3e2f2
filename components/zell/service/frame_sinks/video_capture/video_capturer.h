#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_VIDEO_CAPTURER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_VIDEO_CAPTURER_H_

#include <optional>

#include "components/zell/service/frame_sinks/video_capture/capturable_frame_sink.h"
#include "zell_common/video_capture/video_capture_target.h"

namespace zell {

// What the frame sink manager needs of a frame sink video capturer: its
// requested target and the resolution of that target to a capturable
// frame sink. The capture subsystem's capturer implements it.
class VideoCapturer {
 public:
  virtual ~VideoCapturer() = default;
  virtual const std::optional<VideoCaptureTarget>& target() const = 0;
  // Null detaches; the same target again does nothing.
  virtual void SetResolvedTarget(CapturableFrameSink* target) = 0;
  virtual void OnTargetWillGoAway() = 0;
  // The sink now captured, or null. A region-capture target may resolve to
  // a sink with another id than the target's.
  virtual CapturableFrameSink* resolved_target() const { return nullptr; }
};

// The capturer's side of the frame sink manager.
class FrameSinkVideoCapturerManager {
 public:
  virtual CapturableFrameSink* FindCapturableFrameSink(const VideoCaptureTarget& target) = 0;
  virtual void OnCapturerConnectionLost(VideoCapturer* capturer) = 0;

 protected:
  virtual ~FrameSinkVideoCapturerManager() = default;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_VIDEO_CAPTURER_H_
