/*
 * Passes each encoder call to the offloader, which holds the wrapped encoder, and wraps the
 * callbacks first so that they answer on the callback sequence. The three calls share one
 * sequenced work runner, so Initialize, Encode and Flush keep the order in which they were posted.
 * Since the methods return nothing, a failure reaches the caller through the status callback.
 */
#include "media/base/offloading_audio_encoder.h"

#include <utility>

#include "base/task/thread_pool.h"
#include "media/base/audio_bus.h"

namespace media {

OffloadingAudioEncoder::OffloadingAudioEncoder(
    std::unique_ptr<AudioEncoder> wrapped_encoder,
    scoped_refptr<base::SequencedTaskRunner> work_runner,
    scoped_refptr<base::SequencedTaskRunner> callback_runner)
    : offloader_(std::move(wrapped_encoder), std::move(work_runner), std::move(callback_runner)) {}

// Takes the current sequence as the callback sequence, so construct it where the results are
// wanted and where a default task runner exists.
OffloadingAudioEncoder::OffloadingAudioEncoder(std::unique_ptr<AudioEncoder> wrapped_encoder)
    : OffloadingAudioEncoder(std::move(wrapped_encoder),
                             base::ThreadPool::CreateSequencedTaskRunner(
                                 {base::TaskPriority::USER_BLOCKING}),
                             base::SequencedTaskRunner::GetCurrentDefault()) {}

OffloadingAudioEncoder::~OffloadingAudioEncoder() = default;

void OffloadingAudioEncoder::Initialize(const Options& options,
                                        OutputCB output_cb,
                                        EncoderStatusCB done_cb) {
  // The packet callback is wrapped as well as the completion callback, since both are run by the
  // encoder on the work sequence.
  offloader_.Post(&AudioEncoder::Initialize, options, offloader_.Wrap(std::move(output_cb)),
                  offloader_.Wrap(std::move(done_cb)));
}

void OffloadingAudioEncoder::Encode(std::unique_ptr<AudioBus> audio_bus,
                                    base::TimeTicks capture_time,
                                    EncoderStatusCB done_cb) {
  // The bus is moved into the task: the caller gives it up and nothing is copied for the hop.
  offloader_.Post(&AudioEncoder::Encode, std::move(audio_bus), capture_time,
                  offloader_.Wrap(std::move(done_cb)));
}

void OffloadingAudioEncoder::Flush(EncoderStatusCB done_cb) {
  offloader_.Post(&AudioEncoder::Flush, offloader_.Wrap(std::move(done_cb)));
}

}  // namespace media
