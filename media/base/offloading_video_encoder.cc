#include "media/base/offloading_video_encoder.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/bind_post_task.h"
#include "base/task/thread_pool.h"
#include "base/trace_event/trace_event.h"
#include "media/base/video_frame.h"

namespace media {

OffloadingVideoEncoder::OffloadingVideoEncoder(
    std::unique_ptr<VideoEncoder> wrapped_encoder,
    scoped_refptr<base::SequencedTaskRunner> work_runner,
    scoped_refptr<base::SequencedTaskRunner> callback_runner)
    : wrapped_encoder_(std::move(wrapped_encoder)),
      work_runner_(std::move(work_runner)),
      callback_runner_(std::move(callback_runner)) {
  wrapped_encoder_->DisablePostedCallbacks();
}

OffloadingVideoEncoder::OffloadingVideoEncoder(std::unique_ptr<VideoEncoder> wrapped_encoder)
    : OffloadingVideoEncoder(
          std::move(wrapped_encoder),
          base::ThreadPool::CreateSequencedTaskRunner(
              {base::TaskPriority::USER_BLOCKING, base::WithBaseSyncPrimitives()}),
          base::SequencedTaskRunner::GetCurrentDefault()) {}

OffloadingVideoEncoder::~OffloadingVideoEncoder() {
  work_runner_->DeleteSoon(FROM_HERE, std::move(wrapped_encoder_));
}

template <typename T>
T OffloadingVideoEncoder::WrapCallback(T callback) {
  return base::BindPostTask(callback_runner_, std::move(callback));
}

void OffloadingVideoEncoder::Initialize(VideoCodecProfile profile,
                                        const Options& options,
                                        OutputCB output_cb,
                                        EncoderStatusCB done_cb) {
  work_runner_->PostTask(
      FROM_HERE, base::BindOnce(&VideoEncoder::Initialize, base::Unretained(wrapped_encoder_.get()),
                                profile, options, WrapCallback(std::move(output_cb)),
                                WrapCallback(std::move(done_cb))));
}

void OffloadingVideoEncoder::Encode(scoped_refptr<VideoFrame> frame,
                                    bool key_frame,
                                    EncoderStatusCB done_cb) {
  TRACE_EVENT0("media", "OffloadingVideoEncoder::Encode");
  work_runner_->PostTask(
      FROM_HERE, base::BindOnce(&VideoEncoder::Encode, base::Unretained(wrapped_encoder_.get()),
                                std::move(frame), key_frame, WrapCallback(std::move(done_cb))));
}

void OffloadingVideoEncoder::ChangeOptions(const Options& options,
                                           OutputCB output_cb,
                                           EncoderStatusCB done_cb) {
  work_runner_->PostTask(FROM_HERE, base::BindOnce(&VideoEncoder::ChangeOptions,
                                                   base::Unretained(wrapped_encoder_.get()),
                                                   options, WrapCallback(std::move(output_cb)),
                                                   WrapCallback(std::move(done_cb))));
}

void OffloadingVideoEncoder::Flush(EncoderStatusCB done_cb) {
  work_runner_->PostTask(
      FROM_HERE, base::BindOnce(&VideoEncoder::Flush, base::Unretained(wrapped_encoder_.get()),
                                WrapCallback(std::move(done_cb))));
}

}  // namespace media
