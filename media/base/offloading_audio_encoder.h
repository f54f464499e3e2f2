#ifndef MEDIA_BASE_OFFLOADING_AUDIO_ENCODER_H_
#define MEDIA_BASE_OFFLOADING_AUDIO_ENCODER_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "media/base/audio_encoder.h"
#include "media/base/encoder_offloader.h"
#include "media/base/media_export.h"

namespace media {

// Runs a wrapped encoder on its own sequence; results come back to the
// callback sequence.
class MEDIA_EXPORT OffloadingAudioEncoder final : public AudioEncoder {
 public:
  OffloadingAudioEncoder(std::unique_ptr<AudioEncoder> wrapped_encoder,
                         scoped_refptr<base::SequencedTaskRunner> work_runner,
                         scoped_refptr<base::SequencedTaskRunner> callback_runner);
  // Work on a new user-blocking thread-pool sequence, results on the
  // current one.
  explicit OffloadingAudioEncoder(std::unique_ptr<AudioEncoder> wrapped_encoder);
  ~OffloadingAudioEncoder() override;

  void Initialize(const Options& options, OutputCB output_cb, EncoderStatusCB done_cb) override;
  void Encode(std::unique_ptr<AudioBus> audio_bus,
              base::TimeTicks capture_time,
              EncoderStatusCB done_cb) override;
  void Flush(EncoderStatusCB done_cb) override;

 private:
  EncoderOffloader<AudioEncoder> offloader_;
};

}  // namespace media

#endif  // MEDIA_BASE_OFFLOADING_AUDIO_ENCODER_H_
