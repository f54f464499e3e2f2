#ifndef MEDIA_GPU_WIRRA_VIDEO_ENCODE_ACCELERATOR_SERVICE_H_
#define MEDIA_GPU_WIRRA_VIDEO_ENCODE_ACCELERATOR_SERVICE_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/functional/callback.h"
#include "base/threading/sequence_checker.h"
#include "gpu/channel_budget.h"
#include "gpu/gpu_info.h"
#include "gpu/gpu_preferences.h"
#include "media/base/media_log.h"
#include "media/base/video_encode_accelerator.h"
#include "media/gpu/wirram/video_encode_accelerator.wirram.h"
#include "wirra/public/cpp/bindings/associated_remote.h"

namespace media {

// Serves one encoder of the interface over an accelerator that the factory
// callback makes at Initialize; the accelerator reports through this to
// the associated client. Lives on one sequence.
//
// Initialize answers false for a second call, a client or media log that
// is not valid, or a configuration no accelerator takes; in the last case
// the client first hears kInvalidArgumentError. A call that needs an
// encoder before one was made is answered with kIllegalStateError (Encode
// still replies, Flush answers false); an output buffer with a negative
// id or no region is kInvalidArgumentError. Nothing a client sends ends
// the process.
class WirraVideoEncodeAcceleratorService : public wirram::VideoEncodeAccelerator,
                                           public VideoEncodeAccelerator::Client {
 public:
  using CreateAndInitializeVideoEncodeAcceleratorCallback =
      base::RepeatingCallback<std::unique_ptr<::media::VideoEncodeAccelerator>(
          const ::media::VideoEncodeAccelerator::Config&,
          ::media::VideoEncodeAccelerator::Client*,
          const gpu::GpuPreferences&,
          const gpu::GpuDriverBugWorkarounds&,
          const gpu::GPUInfo::GPUDevice&,
          std::unique_ptr<MediaLog>)>;

  // What every encoder of a provider is made with.
  struct GpuSettings {
    CreateAndInitializeVideoEncodeAcceleratorCallback create_vea;
    gpu::GpuPreferences gpu_preferences;
    gpu::GpuDriverBugWorkarounds gpu_workarounds;
    gpu::GPUInfo::GPUDevice gpu_device;
  };

  // `ticket`: the encoder's place among its provider's, held as long as it
  // lives.
  explicit WirraVideoEncodeAcceleratorService(
      const GpuSettings& settings,
      gpu::ChannelBudget::Ticket ticket = gpu::ChannelBudget::Ticket());
  WirraVideoEncodeAcceleratorService(const WirraVideoEncodeAcceleratorService&) = delete;
  WirraVideoEncodeAcceleratorService& operator=(const WirraVideoEncodeAcceleratorService&) =
      delete;
  ~WirraVideoEncodeAcceleratorService() override;

  // wirram::VideoEncodeAccelerator:
  void Initialize(const ::media::VideoEncodeAccelerator::Config& config,
                  wirra::PendingAssociatedRemote<wirram::VideoEncodeAcceleratorClient> client,
                  wirra::PendingRemote<wirram::MediaLog> media_log,
                  InitializeCallback callback) override;
  void Encode(const scoped_refptr<VideoFrame>& frame,
              bool force_keyframe,
              EncodeCallback callback) override;
  void ProvideOutputBitstreamBuffer(int32_t bitstream_buffer_id,
                                    base::UnsafeSharedMemoryRegion buffer) override;
  void SetBitrateAllocationAndFramerate(const VideoBitrateAllocation& bitrate_allocation,
                                        uint32_t framerate) override;
  void SetBitrateAndFramerate(Bitrate bitrate, uint32_t framerate) override;
  void IsFlushSupported(IsFlushSupportedCallback callback) override;
  void Flush(FlushCallback callback) override;

  // VideoEncodeAccelerator::Client:
  void RequireBitstreamBuffers(unsigned int input_count,
                               const gfx::Size& input_coded_size,
                               size_t output_buffer_size) override;
  void BitstreamBufferReady(int32_t bitstream_buffer_id,
                            const BitstreamBufferMetadata& metadata) override;
  void NotifyError(::media::VideoEncodeAccelerator::Error error) override;
  void NotifyEncoderInfoChange(const VideoEncoderInfo& info) override;

 private:
  // Reports `error` when a client is bound.
  void ReportError(::media::VideoEncodeAccelerator::Error error);

  const GpuSettings settings_;
  const gpu::ChannelBudget::Ticket ticket_;
  bool initialize_called_ = false;
  wirra::AssociatedRemote<wirram::VideoEncodeAcceleratorClient> client_;
  // Declared after the client: destroyed first, so it reports to nothing.
  std::unique_ptr<::media::VideoEncodeAccelerator> encoder_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace media

#endif  // MEDIA_GPU_WIRRA_VIDEO_ENCODE_ACCELERATOR_SERVICE_H_
