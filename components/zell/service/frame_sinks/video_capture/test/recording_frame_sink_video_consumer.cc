/*
 * Turns the consumer calls into data that a test can inspect afterwards. Events are appended in
 * order of arrival, and a captured frame is also stored whole.
 */
#include "components/zell/service/frame_sinks/video_capture/test/recording_frame_sink_video_consumer.h"

#include <algorithm>
#include <utility>

namespace zell {

RecordingFrameSinkVideoConsumer::RecordingFrameSinkVideoConsumer() = default;
RecordingFrameSinkVideoConsumer::~RecordingFrameSinkVideoConsumer() = default;

void RecordingFrameSinkVideoConsumer::OnFrameCaptured(
    media::wirram::VideoBufferHandlePtr data,
    media::wirram::VideoFrameInfoPtr info,
    gfx::Rect content_rect,
    wirra::PendingRemote<wirram::FrameSinkVideoConsumerFrameCallbacks> callbacks) {
  // Binding and keeping the remote holds the callback pipe open, so the frame is not released
  // before the test calls Done or drops the entry.
  frames.push_back({std::move(data), std::move(info), content_rect,
                    wirra::Remote<wirram::FrameSinkVideoConsumerFrameCallbacks>(
                        std::move(callbacks))});
  events.push_back("frame");
}

void RecordingFrameSinkVideoConsumer::OnNewCropVersion(uint32_t crop_version) {
  events.push_back("crop " + std::to_string(crop_version));
}

void RecordingFrameSinkVideoConsumer::OnFrameWithEmptyRegionCapture() {
  events.push_back("empty");
}

void RecordingFrameSinkVideoConsumer::OnStopped() {
  events.push_back("stopped");
}

int RecordingFrameSinkVideoConsumer::Count(const std::string& event) const {
  // Whole strings are compared, so a crop event is found only with its version, as in "crop 3".
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

}  // namespace zell
