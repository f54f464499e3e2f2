#ifndef MEDIA_BASE_VIDEO_DECODE_ACCELERATOR_H_
#define MEDIA_BASE_VIDEO_DECODE_ACCELERATOR_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "media/base/decoder_buffer.h"
#include "media/base/picture.h"
#include "media/base/status.h"

#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gfx/hdr_metadata.h"
#include "media/base/overlay_info.h"
#include "media/base/video_codecs.h"
#include "media/base/video_color_space.h"
#include "media/base/video_types.h"

namespace media {

// A hardware video decoder: encoded buffers in, pictures out in picture
// buffers that its client provides.
class VideoDecodeAccelerator {
 public:
  // Where pictures go: into buffers the client allocates (textures), or
  // into buffers the client imports.
  enum class OutputMode : int32_t { kAllocate = 0, kImport = 1 };

  enum Error : int32_t {
    ILLEGAL_STATE = 1,
    INVALID_ARGUMENT = 2,
    UNREADABLE_INPUT = 3,
    PLATFORM_FAILURE = 4,
  };

  // Who makes the textures of picture buffers: the client (0) or the
  // picture buffer manager (1); otherwise the accelerator delivers shared
  // images with its pictures.
  enum class TextureAllocationMode : uint32_t {
    kDoNotAllocateGLTextures = 0,
    kAllocateGLTextures = 1,
  };

  struct SupportedProfile {
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    gfx::Size max_resolution;
    gfx::Size min_resolution;
  };
  struct Capabilities {
    std::vector<SupportedProfile> supported_profiles;
  };

  struct Config {
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    // Initialization may finish after the call returns.
    bool is_deferred_initialization_allowed = false;
    OverlayInfo overlay_info;
    gfx::Size initial_expected_coded_size;
    // The formats the client can take, in order of preference.
    std::vector<VideoPixelFormat> output_formats;
    // Parameter sets given out of band, before the first buffer.
    std::vector<uint8_t> sps;
    std::vector<uint8_t> pps;
    VideoColorSpace container_color_space;
    gfx::ColorSpace target_color_space;
    std::optional<gfx::HDRMetadata> hdr_metadata;
    // Not carried by the legacy pickle: a received configuration allocates.
    OutputMode output_mode = OutputMode::kAllocate;
  };

  // What the accelerator reports, on the thread it was created on or, after
  // TryToSetupDecodeOnSeparateSequence accepted, possibly on that sequence.
  class Client {
   public:
    virtual void NotifyInitializationStatus(const DecoderStatus& status) {}
    virtual void ProvidePictureBuffers(uint32_t requested_num_of_buffers,
                                       VideoPixelFormat format,
                                       uint32_t textures_per_buffer,
                                       const gfx::Size& dimensions,
                                       uint32_t texture_target) = 0;
    virtual void DismissPictureBuffer(int32_t picture_buffer_id) = 0;
    virtual void PictureReady(const Picture& picture) = 0;
    virtual void NotifyEndOfBitstreamBuffer(int32_t bitstream_buffer_id) = 0;
    virtual void NotifyFlushDone() = 0;
    virtual void NotifyResetDone() = 0;
    virtual void NotifyError(Error error) = 0;

   protected:
    virtual ~Client() = default;
  };

  virtual ~VideoDecodeAccelerator() = default;

  virtual void Decode(scoped_refptr<DecoderBuffer> buffer, int32_t bitstream_id) = 0;
  virtual void AssignPictureBuffers(const std::vector<PictureBuffer>& buffers) = 0;
  virtual void ReusePictureBuffer(int32_t picture_buffer_id) = 0;
  virtual void Flush() = 0;
  virtual void Reset() = 0;
  virtual void SetOverlayInfo(const OverlayInfo& overlay_info) {}
  // Whether decoding may also be called on `task_runner`, reporting to
  // `decode_client` there.
  virtual bool TryToSetupDecodeOnSeparateSequence(
      const base::WeakPtr<Client>& decode_client,
      const scoped_refptr<base::SequencedTaskRunner>& task_runner) {
    return false;
  }
  virtual uint32_t GetSurfaceInternalFormat() const { return 0x1908; }
  virtual TextureAllocationMode GetSharedImageTextureAllocationMode() const {
    return TextureAllocationMode::kAllocateGLTextures;
  }
};

// Declares the overrides of VideoDecodeAccelerator::Client's pure methods,
// for the classes that implement them all (the decoder's service end and the
// decoder over an accelerator), so that the list is written once.
#define MEDIA_VIDEO_DECODE_ACCELERATOR_CLIENT_OVERRIDES                                  \
  void ProvidePictureBuffers(uint32_t requested_num_of_buffers, VideoPixelFormat format, \
                             uint32_t textures_per_buffer, const gfx::Size& dimensions,  \
                             uint32_t texture_target) override;                          \
  void DismissPictureBuffer(int32_t picture_buffer_id) override;                         \
  void PictureReady(const Picture& picture) override;                                    \
  void NotifyEndOfBitstreamBuffer(int32_t bitstream_buffer_id) override;                 \
  void NotifyFlushDone() override;                                                       \
  void NotifyResetDone() override;                                                       \
  void NotifyError(VideoDecodeAccelerator::Error error) override

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_DECODE_ACCELERATOR_H_
