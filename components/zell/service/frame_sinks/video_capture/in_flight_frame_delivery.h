#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_IN_FLIGHT_FRAME_DELIVERY_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_IN_FLIGHT_FRAME_DELIVERY_H_

#include "base/functional/callback.h"
#include "components/zell/service/service_export.h"
#include "media/capture/video_capture_feedback.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_video_capture.wirram.h"

namespace zell {

// The consumer's handle on one delivered frame: Done releases the frame,
// ProvideFeedback reports on it. Each runs at most once; closing the pipe
// without Done releases the frame too.
class ZELL_SERVICE_EXPORT InFlightFrameDelivery : public wirram::FrameSinkVideoConsumerFrameCallbacks {
 public:
  InFlightFrameDelivery(base::OnceClosure done_callback,
                        base::OnceCallback<void(const media::VideoCaptureFeedback&)> feedback_callback);
  InFlightFrameDelivery(const InFlightFrameDelivery&) = delete;
  InFlightFrameDelivery& operator=(const InFlightFrameDelivery&) = delete;
  ~InFlightFrameDelivery() override;

  // wirram::FrameSinkVideoConsumerFrameCallbacks:
  void Done() override;
  void ProvideFeedback(media::wirram::VideoCaptureFeedbackPtr feedback) override;

  void ProvideFeedback(const media::VideoCaptureFeedback& feedback);

 private:
  base::OnceClosure done_callback_;
  base::OnceCallback<void(const media::VideoCaptureFeedback&)> feedback_callback_;
};

// The record sent on the wire, as the oracle reads it.
ZELL_SERVICE_EXPORT media::VideoCaptureFeedback FeedbackFromWire(
    const media::wirram::VideoCaptureFeedback& feedback);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_IN_FLIGHT_FRAME_DELIVERY_H_
