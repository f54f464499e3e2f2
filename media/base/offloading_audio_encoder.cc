#include "media/base/offloading_audio_encoder.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/bind_post_task.h"
#include "base/task/thread_pool.h"
#include "media/base/audio_bus.h"

namespace media {

OffloadingAudioEncoder::OffloadingAudioEncoder(
    std::unique_ptr<AudioEncoder> wrapped_encoder,
    scoped_refptr<base::SequencedTaskRunner> work_runner,
    scoped_refptr<base::SequencedTaskRunner> callback_runner)
    : wrapped_encoder_(std::move(wrapped_encoder)),
      work_runner_(std::move(work_runner)),
      callback_runner_(std::move(callback_runner)) {
  wrapped_encoder_->DisablePostedCallbacks();
}

OffloadingAudioEncoder::OffloadingAudioEncoder(std::unique_ptr<AudioEncoder> wrapped_encoder)
    : OffloadingAudioEncoder(std::move(wrapped_encoder),
                             base::ThreadPool::CreateSequencedTaskRunner(
                                 {base::TaskPriority::USER_BLOCKING}),
                             base::SequencedTaskRunner::GetCurrentDefault()) {}

OffloadingAudioEncoder::~OffloadingAudioEncoder() {
  work_runner_->DeleteSoon(FROM_HERE, std::move(wrapped_encoder_));
}

template <typename T>
T OffloadingAudioEncoder::WrapCallback(T callback) {
  return base::BindPostTask(callback_runner_, std::move(callback));
}

void OffloadingAudioEncoder::Initialize(const Options& options,
                                        OutputCB output_cb,
                                        EncoderStatusCB done_cb) {
  work_runner_->PostTask(
      FROM_HERE, base::BindOnce(&AudioEncoder::Initialize, base::Unretained(wrapped_encoder_.get()),
                                options, WrapCallback(std::move(output_cb)),
                                WrapCallback(std::move(done_cb))));
}

void OffloadingAudioEncoder::Encode(std::unique_ptr<AudioBus> audio_bus,
                                    base::TimeTicks capture_time,
                                    EncoderStatusCB done_cb) {
  work_runner_->PostTask(
      FROM_HERE, base::BindOnce(&AudioEncoder::Encode, base::Unretained(wrapped_encoder_.get()),
                                std::move(audio_bus), capture_time,
                                WrapCallback(std::move(done_cb))));
}

void OffloadingAudioEncoder::Flush(EncoderStatusCB done_cb) {
  work_runner_->PostTask(
      FROM_HERE, base::BindOnce(&AudioEncoder::Flush, base::Unretained(wrapped_encoder_.get()),
                                WrapCallback(std::move(done_cb))));
}

}  // namespace media
