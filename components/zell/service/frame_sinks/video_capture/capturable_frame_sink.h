#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_CAPTURABLE_FRAME_SINK_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_CAPTURABLE_FRAME_SINK_H_

#include "base/time/time.h"
#include "components/zell/service/surfaces/pending_copy_output_request.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/video_capture/video_capture_target.h"
#include "zell_common_frame/compositor_frame_metadata.h"

namespace zell {

// What a video capturer attaches to: a frame sink whose aggregated damage
// it learns and whose output it may copy.
class CapturableFrameSink {
 public:
  class Client {
   public:
    virtual ~Client() = default;
    // After each aggregation of the sink's surface.
    virtual void OnFrameDamaged(const gfx::Size& frame_size,
                                const gfx::Rect& damage_rect,
                                base::TimeTicks expected_display_time,
                                const CompositorFrameMetadata& frame_metadata) = 0;
    virtual bool IsVideoCaptureStarted() = 0;
  };

  virtual ~CapturableFrameSink() = default;
  virtual const FrameSinkId& GetFrameSinkId() const = 0;
  virtual void AttachCaptureClient(Client* client) = 0;
  virtual void DetachCaptureClient(Client* client) = 0;
  // The capturable area for |sub_target|; empty when there is none.
  virtual gfx::Rect GetCopyOutputRequestRegion(const VideoCaptureSubTarget& sub_target) const = 0;
  virtual void OnClientCaptureStarted() = 0;
  virtual void OnClientCaptureStopped() = 0;
  virtual void RequestCopyOfOutput(PendingCopyOutputRequest request) = 0;
  // Null without an activated surface.
  virtual const CompositorFrameMetadata* GetLastActivatedFrameMetadata() = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_CAPTURABLE_FRAME_SINK_H_
