/*
 * Defines the interface through which a client initialises an encoder, feeds it frames and gets
 * encoded output. Output comes through the repeating OutputCB, while each request takes a one-shot
 * callback for its status. The protected BindCallbackToCurrentLoopIfNeeded overloads let an
 * implementation have both kinds run as tasks on the sequence where they were bound.
 */
#ifndef MEDIA_BASE_VIDEO_ENCODER_H_
#define MEDIA_BASE_VIDEO_ENCODER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "gfx/geometry/size.h"
#include "media/base/bitrate.h"
#include "media/base/media_export.h"
#include "media/base/status.h"
#include "media/base/video_codecs.h"

namespace media {

class VideoFrame;

// One encoded frame.
struct MEDIA_EXPORT VideoEncoderOutput {
  VideoEncoderOutput();
  VideoEncoderOutput(VideoEncoderOutput&&);
  VideoEncoderOutput& operator=(VideoEncoderOutput&&);
  ~VideoEncoderOutput();

  // The unique_ptr makes this type move-only, and the array does not know its length, so `size`
  // has to travel with it.
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  base::TimeDelta timestamp;
  bool key_frame = false;
  int temporal_id = 0;
  int spatial_idx = 0;
};

// The interface of video encoders. Results are posted to the caller's
// sequence unless DisablePostedCallbacks was called.
class MEDIA_EXPORT VideoEncoder {
 public:
  struct MEDIA_EXPORT Options {
    Options();
    Options(const Options&);
    ~Options();

    std::optional<Bitrate> bitrate;
    std::optional<double> framerate;
    gfx::Size frame_size;
    // Set by default, unlike the other optional fields, which start empty.
    std::optional<int> keyframe_interval = 10000;
    std::optional<SVCScalabilityMode> scalability_mode;
  };

  using OutputCB =
      base::RepeatingCallback<void(VideoEncoderOutput, std::optional<std::vector<uint8_t>>)>;
  using EncoderStatusCB = base::OnceCallback<void(EncoderStatus)>;

  VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;
  virtual ~VideoEncoder();

  virtual void Initialize(VideoCodecProfile profile,
                          const Options& options,
                          OutputCB output_cb,
                          EncoderStatusCB done_cb) = 0;
  // `key_frame` asks for a key frame.
  virtual void Encode(scoped_refptr<VideoFrame> frame, bool key_frame, EncoderStatusCB done_cb) = 0;
  virtual void ChangeOptions(const Options& options,
                             OutputCB output_cb,
                             EncoderStatusCB done_cb) = 0;
  virtual void Flush(EncoderStatusCB done_cb) = 0;
  // Affects only callbacks bound after this call, so it belongs before Initialize. Posting cannot
  // be turned on again.
  void DisablePostedCallbacks();

 protected:
  OutputCB BindCallbackToCurrentLoopIfNeeded(OutputCB callback);
  EncoderStatusCB BindCallbackToCurrentLoopIfNeeded(EncoderStatusCB callback);

 private:
  bool post_callbacks_ = true;
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_ENCODER_H_
