/*
 * Holds two one-shot callbacks for a delivered frame and passes the consumer's calls on to them.
 * Feedback from the wire is dropped if null, and is otherwise converted by FeedbackFromWire before
 * it reaches the callback.
 */
#include "components/zell/service/frame_sinks/video_capture/in_flight_frame_delivery.h"

#include <utility>

namespace zell {

InFlightFrameDelivery::InFlightFrameDelivery(
    base::OnceClosure done_callback,
    base::OnceCallback<void(const media::VideoCaptureFeedback&)> feedback_callback)
    : done_callback_(std::move(done_callback)), feedback_callback_(std::move(feedback_callback)) {}

InFlightFrameDelivery::~InFlightFrameDelivery() {
  Done();
}

void InFlightFrameDelivery::Done() {
  // Running a OnceClosure through std::move leaves it null, so a second Done, or the destructor
  // after Done, finds nothing to run.
  if (done_callback_)
    std::move(done_callback_).Run();
}

void InFlightFrameDelivery::ProvideFeedback(media::wirram::VideoCaptureFeedbackPtr feedback) {
  if (feedback)
    ProvideFeedback(FeedbackFromWire(*feedback));
}

void InFlightFrameDelivery::ProvideFeedback(const media::VideoCaptureFeedback& feedback) {
  if (feedback_callback_)
    std::move(feedback_callback_).Run(feedback);
}

media::VideoCaptureFeedback FeedbackFromWire(const media::wirram::VideoCaptureFeedback& feedback) {
  media::VideoCaptureFeedback result(feedback.resource_utilization, feedback.max_framerate_fps,
                                     feedback.max_pixels);
  result.require_mapped_frame = feedback.require_mapped_frame;
  // An absent size list or id leaves the default in `result`.
  if (feedback.mapped_sizes)
    result.mapped_sizes = *feedback.mapped_sizes;
  if (feedback.has_frame_id)
    result.frame_id = feedback.frame_id;
  return result;
}

}  // namespace zell
