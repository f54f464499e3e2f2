/*
 * A capture consumer for tests, which read its public `frames` and `events` directly. A captured
 * frame appears in both: `events` shows its place among the other calls, and `frames` holds its
 * contents.
 */
#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_TEST_RECORDING_FRAME_SINK_VIDEO_CONSUMER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_TEST_RECORDING_FRAME_SINK_VIDEO_CONSUMER_H_

#include <string>
#include <vector>

#include "services/zell/privileged/wirram/compositing/frame_sink_video_capture.wirram.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace zell {

// Keeps every captured frame with its callbacks and records the other
// calls as "frame", "crop <version>", "empty" and "stopped".
class RecordingFrameSinkVideoConsumer : public wirram::FrameSinkVideoConsumer {
 public:
  // Owns what one delivery handed over. The remote makes it movable but not copyable, and erasing
  // an entry closes that frame's callback pipe.
  struct Frame {
    media::wirram::VideoBufferHandlePtr data;
    media::wirram::VideoFrameInfoPtr info;
    gfx::Rect content_rect;
    wirra::Remote<wirram::FrameSinkVideoConsumerFrameCallbacks> callbacks;
  };

  RecordingFrameSinkVideoConsumer();
  ~RecordingFrameSinkVideoConsumer() override;

  void OnFrameCaptured(media::wirram::VideoBufferHandlePtr data,
                       media::wirram::VideoFrameInfoPtr info,
                       gfx::Rect content_rect,
                       wirra::PendingRemote<wirram::FrameSinkVideoConsumerFrameCallbacks>
                           callbacks) override;
  void OnNewCropVersion(uint32_t crop_version) override;
  void OnFrameWithEmptyRegionCapture() override;
  void OnStopped() override;
  // Log messages leave no event, so they can't disturb an expected sequence.
  void OnLog(const std::string& message) override {}

  // Returns how many recorded events equal `event`, or 0 if there are none.
  int Count(const std::string& event) const;

  std::vector<Frame> frames;
  std::vector<std::string> events;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_TEST_RECORDING_FRAME_SINK_VIDEO_CONSUMER_H_
