#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_TEST_FAKE_CAPTURABLE_FRAME_SINK_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_TEST_FAKE_CAPTURABLE_FRAME_SINK_H_

#include <memory>
#include <vector>

#include "components/zell/service/frame_sinks/video_capture/capturable_frame_sink.h"
#include "components/zell/service/frame_sinks/video_capture/video_capturer.h"
#include "zell_common/frame_sinks/copy_output_request.h"

namespace zell {

// A frame sink whose capture regions are set by the test and whose copy
// requests wait until the test answers them.
class FakeCapturableFrameSink : public CapturableFrameSink {
 public:
  explicit FakeCapturableFrameSink(const FrameSinkId& id, const gfx::Size& size);
  ~FakeCapturableFrameSink() override;

  const FrameSinkId& GetFrameSinkId() const override { return id_; }
  void AttachCaptureClient(Client* client) override;
  void DetachCaptureClient(Client* client) override;
  // The frame region for no sub-target, `sub_target_region` otherwise.
  gfx::Rect GetCopyOutputRequestRegion(const VideoCaptureSubTarget& sub_target) const override;
  void OnClientCaptureStarted() override { ++capturing; }
  void OnClientCaptureStopped() override { --capturing; }
  void RequestCopyOfOutput(PendingCopyOutputRequest request) override;
  const CompositorFrameMetadata* GetLastActivatedFrameMetadata() override { return &metadata; }

  // Answers request `index` (if still waiting) with a green bitmap of the
  // requested selection, or with an empty result.
  void Answer(size_t index, bool succeed = true);

  FrameSinkId id_;
  gfx::Rect frame_region;
  gfx::Rect sub_target_region;
  CompositorFrameMetadata metadata;
  std::vector<Client*> clients;
  int capturing = 0;
  std::vector<std::unique_ptr<CopyOutputRequest>> requests;
};

// Finds the one fake sink by its id and counts lost capturers.
class FakeFrameSinkVideoCapturerManager : public FrameSinkVideoCapturerManager {
 public:
  CapturableFrameSink* FindCapturableFrameSink(const VideoCaptureTarget& target) override;
  void OnCapturerConnectionLost(VideoCapturer* capturer) override { ++lost; }

  CapturableFrameSink* sink = nullptr;
  int lost = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_TEST_FAKE_CAPTURABLE_FRAME_SINK_H_
