/*
 * Gives the encoder types their out-of-line special members and wraps callbacks so that they are
 * posted, or passes them on unchanged, according to post_callbacks_.
 */
#include "media/base/video_encoder.h"

#include "base/task/bind_post_task.h"

namespace media {

VideoEncoderOutput::VideoEncoderOutput() = default;
VideoEncoderOutput::VideoEncoderOutput(VideoEncoderOutput&&) = default;
VideoEncoderOutput& VideoEncoderOutput::operator=(VideoEncoderOutput&&) = default;
VideoEncoderOutput::~VideoEncoderOutput() = default;

VideoEncoder::Options::Options() = default;
VideoEncoder::Options::Options(const Options&) = default;
VideoEncoder::Options::~Options() = default;

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::DisablePostedCallbacks() {
  post_callbacks_ = false;
}

// The flag is read when the callback is bound, so a callback bound earlier stays posted after
// DisablePostedCallbacks. Posting needs a current default task runner at this point.
VideoEncoder::OutputCB VideoEncoder::BindCallbackToCurrentLoopIfNeeded(OutputCB callback) {
  return post_callbacks_ ? base::BindPostTaskToCurrentDefault(std::move(callback))
                         : std::move(callback);
}

VideoEncoder::EncoderStatusCB VideoEncoder::BindCallbackToCurrentLoopIfNeeded(
    EncoderStatusCB callback) {
  return post_callbacks_ ? base::BindPostTaskToCurrentDefault(std::move(callback))
                         : std::move(callback);
}

}  // namespace media
