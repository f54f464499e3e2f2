#ifndef MEDIA_GPU_VPX_VIDEO_ENCODE_ACCELERATOR_H_
#define MEDIA_GPU_VPX_VIDEO_ENCODE_ACCELERATOR_H_

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/unsafe_shared_memory_region.h"
#include "base/memory/shared_memory_mapping.h"
#include "gfx/geometry/size.h"
#include "media/base/media_log.h"
#include "media/base/video_encode_accelerator.h"

struct vpx_image;
typedef struct vpx_image vpx_image_t;

namespace media {

// A video encode accelerator that encodes to VP8 or VP9 profile 0 with
// libvpx (one thread, real-time, no look-ahead), everything on the caller's
// sequence. Input frames are I420 or NV12 of the configured visible size,
// in memory the encoder can read: mappable frames, or GPU memory buffers
// read through their mapping.
//
// Layers: VP9 takes up to kMaxSpatialLayers spatial layers (each a
// downscale of the input with the input's aspect ratio, the top one the
// input's size, sizes rising), VP8 one; both up to kMaxTemporalLayers
// temporal layers, the same number in every spatial layer (VP8 in the
// 0-2-1-2 pattern of three layers or 0-1 of two, VP9 in libvpx's own).
// Every spatial layer of a picture gives one output buffer, lowest first,
// the last one ending the picture; buffers of a layered stream carry the
// codec's layer metadata. Each layer's bitrate comes from its spatial
// layer's bitrate, split over its temporal layers, and later from the
// allocations given, which must name only the configured layers and give
// every spatial layer at least 1 kbit/s.
//
// Errors: a call before Initialize succeeded is kIllegalStateError; a frame
// or buffer that does not fit (a GPU memory buffer that cannot be mapped or
// is smaller than the frame says), a zero frame rate, a change of bitrate
// mode or an allocation that does not fit the layers is
// kInvalidArgumentError; a libvpx failure or an encoded frame larger than
// its buffer is kPlatformFailureError. After an error every call is ignored
// and a flush answers false.
class VpxVideoEncodeAccelerator : public VideoEncodeAccelerator {
 public:
  static constexpr unsigned int kInputFrameCount = 1;
  static constexpr uint32_t kMaxFramerate = 120;
  static constexpr uint32_t kDefaultFramerate = 30;
  static constexpr size_t kMaxSpatialLayers = 3;
  static constexpr size_t kMaxTemporalLayers = 3;

  // VP8 and VP9 profile 0 from 2x2 to 4096x4096, constant and variable
  // bitrate; temporal scalability for both, spatial (k-SVC) for VP9.
  static SupportedProfiles GetSupportedProfilesStatic();

  VpxVideoEncodeAccelerator();
  VpxVideoEncodeAccelerator(const VpxVideoEncodeAccelerator&) = delete;
  VpxVideoEncodeAccelerator& operator=(const VpxVideoEncodeAccelerator&) = delete;
  ~VpxVideoEncodeAccelerator() override;

  SupportedProfiles GetSupportedProfiles() override;
  // False (logging why) for another pixel format or profile, a size out of
  // range, a zero bitrate or one out of 32 bits of kbit/s, a frame rate
  // above kMaxFramerate, layers the encoder cannot make (see above), a
  // required hardware encoder, or a second call.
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
  // Bits per second of each layer, not counting the layers below it.
  using LayerBitrates = uint32_t[kMaxSpatialLayers][kMaxTemporalLayers];
  struct OutputBuffer {
    int32_t id;
    base::WritableSharedMemoryMapping mapping;
  };

  // The layers a configuration asks for: their sizes (lowest first), the
  // temporal layers of each, and every layer's bitrate.
  struct LayerPlan {
    std::vector<gfx::Size> sizes;
    size_t temporal_layers = 1;
    LayerBitrates bitrates = {};
  };

  // The steps of Initialize. Each refusal is said as the log's reason;
  // empty when the step went through.
  static std::string CheckConfig(const Config& config);
  static std::string PlanLayers(const Config& config, LayerPlan* plan);
  // Takes the plan as the encoder's and starts libvpx on it in `vpx`.
  std::string StartCodec(const Config& config, const LayerPlan& plan, Context& vpx);
  // VP9's spatial layers, on a started codec.
  std::string StartSpatialLayers(const Config& config, Context& vpx);
  // Tells the client the buffers it needs and what encoder it has.
  void AnnounceEncoder();

  void NotifyError(Error error, const char* why);
  // Sets the target bitrate (kbit/s, at least 1) and the frame interval,
  // reconfiguring a running encoder; false when either is refused.
  bool ApplyRates(Context& vpx, const Bitrate& bitrate, uint32_t framerate);
  // The same for a layered stream: every layer's rate from `bitrates`.
  bool ApplyLayerRates(Context& vpx, const LayerBitrates& bitrates, uint32_t framerate);
  bool layered() const { return spatial_layers_.size() > 1 || temporal_layers_ > 1; }
  // Points `image` at I420 planes of `frame`, converting NV12 (and reading
  // GPU memory buffers) into `scratch_`; false when the frame cannot be read.
  bool ReadFrame(const VideoFrame& frame, vpx_image_t* image);
  // Queues the outputs of one encoded picture.
  void TakeOutputs(base::TimeDelta timestamp, int temporal_index, unsigned int vp8_flags);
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
  // Sizes of the spatial layers, lowest first (one: the input's size).
  std::vector<gfx::Size> spatial_layers_;
  size_t temporal_layers_ = 1;
  Config::InterLayerPredMode inter_layer_pred_ = Config::InterLayerPredMode::kOnKeyPic;
  LayerBitrates layer_bitrates_ = {};
  // Pictures since the last key picture, for the VP8 layer pattern.
  uint64_t pattern_index_ = 0;
  std::vector<uint8_t> scratch_;
  std::deque<Output> outputs_;
  std::deque<OutputBuffer> buffers_;
  FlushCallback flush_callback_;
};

}  // namespace media

#endif  // MEDIA_GPU_VPX_VIDEO_ENCODE_ACCELERATOR_H_
