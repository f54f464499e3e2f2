#ifndef MEDIA_BASE_OFFLOADING_VIDEO_ENCODER_H_
#define MEDIA_BASE_OFFLOADING_VIDEO_ENCODER_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "media/base/encoder_offloader.h"
#include "media/base/media_export.h"
#include "media/base/video_encoder.h"

namespace media {

// Runs a wrapped encoder on a work sequence and its callbacks on the
// creating (or given) sequence. The wrapped encoder is deleted on the work
// sequence after every task posted to it.
class MEDIA_EXPORT OffloadingVideoEncoder final : public VideoEncoder {
 public:
  OffloadingVideoEncoder(std::unique_ptr<VideoEncoder> wrapped_encoder,
                         scoped_refptr<base::SequencedTaskRunner> work_runner,
                         scoped_refptr<base::SequencedTaskRunner> callback_runner);
  // A user-blocking thread-pool sequence for the work, the current sequence
  // for the callbacks.
  explicit OffloadingVideoEncoder(std::unique_ptr<VideoEncoder> wrapped_encoder);
  ~OffloadingVideoEncoder() override;

  void Initialize(VideoCodecProfile profile,
                  const Options& options,
                  OutputCB output_cb,
                  EncoderStatusCB done_cb) override;
  void Encode(scoped_refptr<VideoFrame> frame, bool key_frame, EncoderStatusCB done_cb) override;
  void ChangeOptions(const Options& options, OutputCB output_cb, EncoderStatusCB done_cb) override;
  void Flush(EncoderStatusCB done_cb) override;

 private:
  EncoderOffloader<VideoEncoder> offloader_;
};

}  // namespace media

#endif  // MEDIA_BASE_OFFLOADING_VIDEO_ENCODER_H_
