#ifndef MEDIA_BASE_VIDEO_ENCODE_ACCELERATOR_H_
#define MEDIA_BASE_VIDEO_ENCODE_ACCELERATOR_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "gfx/geometry/size.h"
#include "media/base/bitrate.h"
#include "media/base/video_codecs.h"
#include "media/base/video_types.h"

namespace media {

class BitstreamBuffer;
class MediaLog;
class VideoFrame;
struct VideoEncoderInfo;

// Layer information of one encoded frame, per codec.
struct H264Metadata {
  uint8_t temporal_idx = 0;
  bool layer_sync = false;
  friend bool operator==(const H264Metadata&, const H264Metadata&) = default;
};

struct H265Metadata {
  uint8_t temporal_idx = 0;
  uint8_t spatial_idx = 0;
  bool layer_sync = false;
  friend bool operator==(const H265Metadata&, const H265Metadata&) = default;
};

struct Vp8Metadata {
  bool non_reference = false;
  uint8_t temporal_idx = 0;
  bool layer_sync = false;
  friend bool operator==(const Vp8Metadata&, const Vp8Metadata&) = default;
};

struct Vp9Metadata {
  bool inter_pic_predicted = false;
  bool temporal_up_switch = false;
  bool referenced_by_upper_spatial_layers = false;
  bool reference_lower_spatial_layers = false;
  bool end_of_picture = true;
  uint8_t temporal_idx = 0;
  uint8_t spatial_idx = 0;
  std::vector<gfx::Size> spatial_layer_resolutions;
  std::vector<uint8_t> p_diffs;
  friend bool operator==(const Vp9Metadata&, const Vp9Metadata&) = default;
};

struct Av1Metadata {
  bool inter_pic_predicted = false;
  bool switch_frame = false;
  bool end_of_picture = true;
  uint8_t temporal_idx = 0;
  uint8_t spatial_idx = 0;
  std::vector<gfx::Size> spatial_layer_resolutions;
  std::vector<uint8_t> f_diffs;
  friend bool operator==(const Av1Metadata&, const Av1Metadata&) = default;
};

// What an encoder's output buffer holds.
struct BitstreamBufferMetadata {
  size_t payload_size_bytes = 0;
  bool key_frame = false;
  base::TimeDelta timestamp;
  int32_t qp = -1;
  std::optional<H264Metadata> h264;
  std::optional<Vp8Metadata> vp8;
  std::optional<Vp9Metadata> vp9;
  std::optional<Av1Metadata> av1;
  std::optional<H265Metadata> h265;
  friend bool operator==(const BitstreamBufferMetadata&, const BitstreamBufferMetadata&) = default;
};

// A hardware video encoder as its clients configure and drive it: it is
// initialised once, given output buffers in shared memory and frames, and
// reports each filled buffer to its client. Every call and every report is
// on the sequence the encoder was initialised on.
class VideoEncodeAccelerator {
 public:
  enum Error {
    kIllegalStateError = 0,
    kInvalidArgumentError = 1,
    kPlatformFailureError = 2,
  };

  // Bits of SupportedProfile::rate_control_modes.
  enum SupportedRateControlMode : uint8_t {
    kNoMode = 0,
    kConstantMode = 1,
    kVariableMode = 2,
  };

  struct SupportedProfile {
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    gfx::Size min_resolution;
    gfx::Size max_resolution;
    uint32_t max_framerate_numerator = 0;
    uint32_t max_framerate_denominator = 0;
    uint8_t rate_control_modes = kNoMode;
    std::vector<SVCScalabilityMode> scalability_modes;
    friend bool operator==(const SupportedProfile&, const SupportedProfile&) = default;
  };

  struct Config {
    enum class StorageType { kShmem = 0, kGpuMemoryBuffer = 1 };
    enum class ContentType { kCamera = 0, kDisplay = 1 };
    enum class InterLayerPredMode { kOff = 0, kOn = 1, kOnKeyPic = 2 };
    enum class EncoderType { kHardware = 0, kSoftware = 1, kNoPreference = 2 };

    struct SpatialLayer {
      int32_t width = 0;
      int32_t height = 0;
      uint32_t bitrate_bps = 0;
      uint32_t framerate = 0;
      uint8_t max_qp = 0;
      uint8_t num_of_temporal_layers = 0;
      friend bool operator==(const SpatialLayer&, const SpatialLayer&) = default;
    };

    Config() = default;
    Config(VideoPixelFormat input_format,
           const gfx::Size& input_visible_size,
           VideoCodecProfile output_profile,
           const Bitrate& bitrate,
           std::optional<uint32_t> initial_framerate = std::nullopt,
           std::optional<uint32_t> gop_length = std::nullopt,
           std::optional<uint8_t> h264_output_level = std::nullopt,
           bool is_constrained_h264 = false,
           std::optional<StorageType> storage_type = std::nullopt,
           ContentType content_type = ContentType::kCamera,
           const std::vector<SpatialLayer>& spatial_layers = {},
           InterLayerPredMode inter_layer_pred = InterLayerPredMode::kOnKeyPic)
        : input_format(input_format),
          input_visible_size(input_visible_size),
          output_profile(output_profile),
          bitrate(bitrate),
          initial_framerate(initial_framerate),
          gop_length(gop_length),
          h264_output_level(h264_output_level),
          is_constrained_h264(is_constrained_h264),
          storage_type(storage_type),
          content_type(content_type),
          spatial_layers(spatial_layers),
          inter_layer_pred(inter_layer_pred) {}

    friend bool operator==(const Config&, const Config&) = default;

    VideoPixelFormat input_format = PIXEL_FORMAT_UNKNOWN;
    gfx::Size input_visible_size;
    VideoCodecProfile output_profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    Bitrate bitrate;
    std::optional<uint32_t> initial_framerate;
    std::optional<uint32_t> gop_length;
    std::optional<uint8_t> h264_output_level;
    bool is_constrained_h264 = false;
    std::optional<StorageType> storage_type;
    ContentType content_type = ContentType::kCamera;
    std::vector<SpatialLayer> spatial_layers;
    InterLayerPredMode inter_layer_pred = InterLayerPredMode::kOnKeyPic;
    bool require_low_delay = true;
    EncoderType required_encoder_type = EncoderType::kNoPreference;
  };

  using SupportedProfiles = std::vector<SupportedProfile>;
  using FlushCallback = base::OnceCallback<void(bool)>;

  // What the encoder reports. After NotifyError the encoder does nothing
  // more.
  class Client {
   public:
    // Sent once by a successful Initialize, before any frame: how many
    // input frames the encoder holds at most, their coded size, and the
    // size each output buffer must have.
    virtual void RequireBitstreamBuffers(unsigned int input_count,
                                         const gfx::Size& input_coded_size,
                                         size_t output_buffer_size) = 0;
    // The output buffer `bitstream_buffer_id` now holds an encoded frame.
    virtual void BitstreamBufferReady(int32_t bitstream_buffer_id,
                                      const BitstreamBufferMetadata& metadata) = 0;
    virtual void NotifyError(Error error) = 0;
    virtual void NotifyEncoderInfoChange(const VideoEncoderInfo& info) {}

   protected:
    virtual ~Client() = default;
  };

  virtual ~VideoEncodeAccelerator() = default;

  virtual SupportedProfiles GetSupportedProfiles() = 0;
  // False, reporting nothing, for a configuration the encoder cannot take.
  virtual bool Initialize(const Config& config,
                          Client* client,
                          std::unique_ptr<MediaLog> media_log) = 0;
  virtual void Encode(scoped_refptr<VideoFrame> frame, bool force_keyframe) = 0;
  virtual void UseOutputBitstreamBuffer(BitstreamBuffer buffer) = 0;
  virtual void RequestEncodingParametersChange(const Bitrate& bitrate, uint32_t framerate) = 0;
  virtual void RequestEncodingParametersChange(const VideoBitrateAllocation& allocation,
                                               uint32_t framerate) = 0;
  virtual bool IsFlushSupported() { return false; }
  // Runs `flush_callback` with true once every frame given before it has
  // reached an output buffer; false when the encoder cannot flush.
  virtual void Flush(FlushCallback flush_callback) { std::move(flush_callback).Run(false); }
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_ENCODE_ACCELERATOR_H_
