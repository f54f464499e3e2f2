/*
 * Stands in for a frame sink and for the manager that looks it up. Copy requests collect in
 * `requests` in order of arrival, and the test completes them through Answer, so it controls both
 * their order and their outcome.
 */
#include "components/zell/service/frame_sinks/video_capture/test/fake_capturable_frame_sink.h"

#include <algorithm>
#include <utility>

#include "kelvar/core/kv_bitmap.h"
#include "zell_common/frame_sinks/copy_output_result.h"

namespace zell {

FakeCapturableFrameSink::FakeCapturableFrameSink(const FrameSinkId& id, const gfx::Size& size)
    : id_(id), frame_region(size), sub_target_region(size) {}

FakeCapturableFrameSink::~FakeCapturableFrameSink() = default;

void FakeCapturableFrameSink::AttachCaptureClient(Client* client) {
  clients.push_back(client);
  // A client that is already capturing when it attaches is counted at once; detaching it while it
  // still captures takes that count back.
  if (client->IsVideoCaptureStarted())
    OnClientCaptureStarted();
}

void FakeCapturableFrameSink::DetachCaptureClient(Client* client) {
  std::erase(clients, client);
  if (client->IsVideoCaptureStarted())
    OnClientCaptureStopped();
}

gfx::Rect FakeCapturableFrameSink::GetCopyOutputRequestRegion(
    const VideoCaptureSubTarget& sub_target) const {
  return IsEntireTabCapture(sub_target) ? frame_region : sub_target_region;
}

void FakeCapturableFrameSink::RequestCopyOfOutput(PendingCopyOutputRequest request) {
  requests.push_back(std::move(request.copy_output_request));
}

void FakeCapturableFrameSink::Answer(size_t index, bool succeed) {
  // Answering moves the request out and leaves a null entry, so later indexes stay valid and a
  // second answer to the same index does nothing.
  if (index >= requests.size() || !requests[index])
    return;
  std::unique_ptr<CopyOutputRequest> request = std::move(requests[index]);
  const gfx::Rect selection = request->result_selection();
  // Stays without pixels if `succeed` is false or the allocation fails, which makes the result
  // empty.
  KvBitmap bitmap;
  if (succeed && bitmap.tryAllocPixels(KvImageInfo::MakeN32Premul(selection.width(),
                                                                   selection.height()))) {
    bitmap.eraseColor(KvColors::kGreen);
  }
  request->SendResult(std::make_unique<CopyOutputKvBitmapResult>(request->result_format(),
                                                                  selection, std::move(bitmap)));
}

CapturableFrameSink* FakeFrameSinkVideoCapturerManager::FindCapturableFrameSink(
    const VideoCaptureTarget& target) {
  return sink && target.frame_sink_id == sink->GetFrameSinkId() ? sink : nullptr;
}

}  // namespace zell
