/*
 * Defines the asynchronous contract between a video decoder and its caller. The caller hands over
 * the output callback in Initialize, then passes buffers to Decode, and results come back through
 * callbacks rather than return values. Status callbacks are of the run-once kind, while the frame
 * callback is repeating.
 */
#ifndef MEDIA_BASE_VIDEO_DECODER_H_
#define MEDIA_BASE_VIDEO_DECODER_H_

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "media/base/decoder.h"
#include "media/base/media_export.h"
#include "media/base/status.h"

namespace media {

class DecoderBuffer;
class VideoDecoderConfig;
class VideoFrame;

// The base of video decoders.
class MEDIA_EXPORT VideoDecoder : public Decoder {
 public:
  using InitCB = base::OnceCallback<void(DecoderStatus)>;
  using OutputCB = base::RepeatingCallback<void(scoped_refptr<VideoFrame>)>;
  using DecodeCB = base::OnceCallback<void(DecoderStatus)>;
  using WaitingCB = base::RepeatingClosure;

  VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;
  ~VideoDecoder() override;

  // `output_cb` and `waiting_cb` come by reference, so an implementation that needs them after
  // this call must keep copies.
  virtual void Initialize(const VideoDecoderConfig& config,
                          bool low_delay,
                          InitCB init_cb,
                          const OutputCB& output_cb,
                          const WaitingCB& waiting_cb) = 0;
  // `decode_cb` carries only a status. Frames go through the output callback, so a decode can
  // succeed without yielding one.
  virtual void Decode(scoped_refptr<DecoderBuffer> buffer, DecodeCB decode_cb) = 0;
  virtual void Reset(base::OnceClosure reset_cb) = 0;
  virtual bool NeedsBitstreamConversion() const;
  virtual bool CanReadWithoutStalling() const;
  virtual int GetMaxDecodeRequests() const;
  virtual bool FramesHoldExternalResources() const;
  virtual VideoDecoderType GetDecoderType() const = 0;

  // The "video-threads" switch when it holds a positive integer; otherwise
  // min(processors, desired) clamped to 2..16.
  static int GetRecommendedThreadCount(int desired_threads);
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_DECODER_H_
