/*
 * Forwards each call of the encoder interface to a wrapped encoder on another sequence. Every
 * method posts the matching VideoEncoder method through the one offloader, so the calls reach the
 * wrapped encoder in the order they were made. Callbacks are wrapped before they are posted, which
 * brings their runs back to the callback sequence. Nothing is returned directly: results and
 * errors arrive through the callbacks.
 */
#include "media/base/offloading_video_encoder.h"

#include <utility>

#include "base/task/thread_pool.h"
#include "base/trace_event/trace_event.h"
#include "media/base/video_frame.h"

namespace media {

OffloadingVideoEncoder::OffloadingVideoEncoder(
    std::unique_ptr<VideoEncoder> wrapped_encoder,
    scoped_refptr<base::SequencedTaskRunner> work_runner,
    scoped_refptr<base::SequencedTaskRunner> callback_runner)
    : offloader_(std::move(wrapped_encoder), std::move(work_runner), std::move(callback_runner)) {}

// The work sequence allows waiting on base synchronization primitives, which a wrapped encoder may
// need. Must be built on a sequence that has a current default task runner, since that one gets
// the callbacks.
OffloadingVideoEncoder::OffloadingVideoEncoder(std::unique_ptr<VideoEncoder> wrapped_encoder)
    : OffloadingVideoEncoder(
          std::move(wrapped_encoder),
          base::ThreadPool::CreateSequencedTaskRunner(
              {base::TaskPriority::USER_BLOCKING, base::WithBaseSyncPrimitives()}),
          base::SequencedTaskRunner::GetCurrentDefault()) {}

OffloadingVideoEncoder::~OffloadingVideoEncoder() = default;

void OffloadingVideoEncoder::Initialize(VideoCodecProfile profile,
                                        const Options& options,
                                        OutputCB output_cb,
                                        EncoderStatusCB done_cb) {
  // profile and options travel with the task, because the call returns before the encoder sees
  // them.
  offloader_.Post(&VideoEncoder::Initialize, profile, options,
                  offloader_.Wrap(std::move(output_cb)), offloader_.Wrap(std::move(done_cb)));
}

void OffloadingVideoEncoder::Encode(scoped_refptr<VideoFrame> frame,
                                    bool key_frame,
                                    EncoderStatusCB done_cb) {
  TRACE_EVENT0("media", "OffloadingVideoEncoder::Encode");
  offloader_.Post(&VideoEncoder::Encode, std::move(frame), key_frame,
                  offloader_.Wrap(std::move(done_cb)));
}

void OffloadingVideoEncoder::ChangeOptions(const Options& options,
                                           OutputCB output_cb,
                                           EncoderStatusCB done_cb) {
  offloader_.Post(&VideoEncoder::ChangeOptions, options, offloader_.Wrap(std::move(output_cb)),
                  offloader_.Wrap(std::move(done_cb)));
}

void OffloadingVideoEncoder::Flush(EncoderStatusCB done_cb) {
  offloader_.Post(&VideoEncoder::Flush, offloader_.Wrap(std::move(done_cb)));
}

}  // namespace media
