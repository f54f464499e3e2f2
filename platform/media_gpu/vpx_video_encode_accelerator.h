#ifndef MEDIA_GPU_VPX_VIDEO_ENCODE_ACCELERATOR_H_
#define MEDIA_GPU_VPX_VIDEO_ENCODE_ACCELERATOR_H_

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <memory>
#include <vector>

#include "base/memory/unsafe_shared_memory_region.h"
#include "base/memory/shared_memory_mapping.h"
#include "gfx/geometry/size.h"
#include "media/base/media_log.h"
#include "media/base/video_encode_accelerator.h"

namespace media {

// A video encode accelerator that encodes I420 frames to VP8 or VP9
// profile 0 with libvpx (one thread, real-time, no look-ahead: every frame
// gives one output buffer, in order). Frames must have the configured
// visible size; output buffers at least the size it asks for. One spatial
// and one temporal layer only. Everything runs on the caller's sequence.
//
// Errors: a call before Initialize succeeded is kIllegalStateError; a frame
// or buffer that does not fit, a zero frame rate or a change of bitrate
// mode is kInvalidArgumentError; a libvpx failure or an encoded frame
// larger than its buffer is kPlatformFailureError. After an error every
// call is ignored and a flush answers false.
class VpxVideoEncodeAccelerator : public VideoEncodeAccelerator {
 public:
  static constexpr unsigned int kInputFrameCount = 1;
  static constexpr uint32_t kMaxFramerate = 120;
  static constexpr uint32_t kDefaultFramerate = 30;

  // VP8 and VP9 profile 0 from 2x2 to 4096x4096, constant and variable
  // bitrate, no scalability modes.
  static SupportedProfiles GetSupportedProfilesStatic();

  VpxVideoEncodeAccelerator();
  VpxVideoEncodeAccelerator(const VpxVideoEncodeAccelerator&) = delete;
  VpxVideoEncodeAccelerator& operator=(const VpxVideoEncodeAccelerator&) = delete;
  ~VpxVideoEncodeAccelerator() override;

  SupportedProfiles GetSupportedProfiles() override;
  // False (logging why) for another pixel format or profile, a size out of
  // range, a zero bitrate or one out of 32 bits of kbit/s, a frame rate
  // above kMaxFramerate, layers, GPU memory buffer input, a required
  // hardware encoder, or a second call.
  bool Initialize(const Config& config,
                  Client* client,
                  std::unique_ptr<MediaLog> media_log) override;
  void Encode(scoped_refptr<VideoFrame> frame, bool force_keyframe) override;
  void UseOutputBitstreamBuffer(BitstreamBuffer buffer) override;
  void RequestEncodingParametersChange(const Bitrate& bitrate, uint32_t framerate) override;
  void RequestEncodingParametersChange(const VideoBitrateAllocation& allocation,
                                       uint32_t framerate) override;
  bool IsFlushSupported() override;
  void Flush(FlushCallback flush_callback) override;

  size_t output_buffer_size() const { return output_buffer_size_; }

 private:
  struct Context;
  struct Output {
    std::vector<uint8_t> data;
    BitstreamBufferMetadata metadata;
  };
  struct OutputBuffer {
    int32_t id;
    base::WritableSharedMemoryMapping mapping;
  };

  void NotifyError(Error error, const char* why);
  // Sets the target bitrate (kbit/s, at least 1) and the frame interval,
  // reconfiguring a running encoder; false when either is refused.
  bool ApplyRates(Context& vpx, const Bitrate& bitrate, uint32_t framerate);
  // Fills free buffers with waiting outputs, then answers a flush that has
  // nothing left to wait for.
  void Deliver();

  Client* client_ = nullptr;
  std::unique_ptr<MediaLog> media_log_;
  std::unique_ptr<Context> vpx_;
  bool failed_ = false;
  bool vp9_ = false;
  gfx::Size size_;
  Bitrate::Mode mode_ = Bitrate::Mode::kConstant;
  uint32_t framerate_ = kDefaultFramerate;
  size_t output_buffer_size_ = 0;
  int64_t next_pts_ = 0;
  std::deque<Output> outputs_;
  std::deque<OutputBuffer> buffers_;
  FlushCallback flush_callback_;
};

}  // namespace media

#endif  // MEDIA_GPU_VPX_VIDEO_ENCODE_ACCELERATOR_H_
