/*
 * Relays between a client's pipe and one platform accelerator. Initialize binds the client and
 * creates the accelerator; later calls are checked for an existing encoder and then forwarded.
 * Results travel the other way through the accelerator's client callbacks, which become messages
 * on the associated pipe. Both directions share the bound client and the encoder pointer, and a
 * null encoder marks the state before, or after a failed, Initialize.
 */
#include "media_gpu/wirra_video_encode_accelerator_service.h"

#include <limits>
#include <utility>

#include "media/base/bitstream_buffer.h"
#include "media/base/video_encoder_info.h"
#include "media/base/video_frame.h"
#include "media/wirra/wirram/media_log.wirram.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace media {
namespace {

using VeaError = ::media::VideoEncodeAccelerator::Error;

// Hands the accelerator's log records to the client's media log.
class RemoteMediaLog : public MediaLog {
 public:
  // Binds the pipe at construction, which happens inside Initialize. Ownership of the log then
  // passes to the creation callback.
  explicit RemoteMediaLog(wirra::PendingRemote<wirram::MediaLog> remote)
      : remote_(std::move(remote)) {}

 protected:
  void AddLogRecordLocked(std::unique_ptr<MediaLogRecord> record) override {
    remote_->AddLogRecord(std::move(record));
  }

 private:
  wirra::Remote<wirram::MediaLog> remote_;
};

}  // namespace

WirraVideoEncodeAcceleratorService::WirraVideoEncodeAcceleratorService(
    const GpuSettings& settings,
    gpu::ChannelBudget::Ticket ticket)
    : settings_(settings), ticket_(std::move(ticket)) {}

// Members go in reverse order of declaration: the encoder first, then the client, and the ticket
// after both. The place in the budget is thus held until the platform encoder is gone.
WirraVideoEncodeAcceleratorService::~WirraVideoEncodeAcceleratorService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void WirraVideoEncodeAcceleratorService::Initialize(
    const ::media::VideoEncodeAccelerator::Config& config,
    wirra::PendingAssociatedRemote<wirram::VideoEncodeAcceleratorClient> client,
    wirra::PendingRemote<wirram::MediaLog> media_log,
    InitializeCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A call refused for an invalid handle leaves the flag unset, so a later valid call can still
  // succeed. Once creation has been tried, even without success, every further call gets false.
  if (initialize_called_ || !client.is_valid() || !media_log.is_valid()) {
    std::move(callback).Run(false);
    return;
  }
  initialize_called_ = true;
  // Bound before the accelerator is made, because creation receives `this` and may call back right
  // away, for example with its buffer requirements. Unbound, those notifications would be dropped.
  client_.Bind(std::move(client));
  encoder_ = settings_.create_vea.Run(config, this, settings_.gpu_preferences,
                                      settings_.gpu_workarounds, settings_.gpu_device,
                                      std::make_unique<RemoteMediaLog>(std::move(media_log)));
  if (!encoder_) {
    // Sent before the reply, on the same pipe: the client hears it first.
    ReportError(VeaError::kInvalidArgumentError);
    std::move(callback).Run(false);
    return;
  }
  std::move(callback).Run(true);
}

void WirraVideoEncodeAcceleratorService::Encode(const scoped_refptr<VideoFrame>& frame,
                                                bool force_keyframe,
                                                EncodeCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // After a failed Initialize the client is still bound and hears this error; before any
  // Initialize there is no one to tell and only the reply goes out.
  if (!encoder_)
    ReportError(VeaError::kIllegalStateError);
  else
    encoder_->Encode(frame, force_keyframe);
  // Replies once the frame has been handed over, not when it is encoded; the output is announced
  // through BitstreamBufferReady. Running it on the error path too keeps the caller from waiting
  // forever.
  std::move(callback).Run();
}

void WirraVideoEncodeAcceleratorService::ProvideOutputBitstreamBuffer(
    int32_t bitstream_buffer_id,
    base::UnsafeSharedMemoryRegion buffer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!encoder_)
    return ReportError(VeaError::kIllegalStateError);
  // Checked after the encoder, so a bad buffer sent too early is reported as an illegal state. Id
  // 0 is accepted.
  if (bitstream_buffer_id < 0 || !buffer.IsValid())
    return ReportError(VeaError::kInvalidArgumentError);
  // Read before the move: within one argument list the order of evaluation is not fixed, and a
  // moved-from region no longer has its size.
  const size_t size = buffer.GetSize();
  encoder_->UseOutputBitstreamBuffer(BitstreamBuffer(bitstream_buffer_id, std::move(buffer), size));
}

void WirraVideoEncodeAcceleratorService::SetBitrateAllocationAndFramerate(
    const VideoBitrateAllocation& bitrate_allocation,
    uint32_t framerate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!encoder_)
    return ReportError(VeaError::kIllegalStateError);
  // The type of the first argument picks the overload, here the per-layer one. The framerate is
  // passed on as received, zero included.
  encoder_->RequestEncodingParametersChange(bitrate_allocation, framerate);
}

void WirraVideoEncodeAcceleratorService::SetBitrateAndFramerate(Bitrate bitrate,
                                                                uint32_t framerate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!encoder_)
    return ReportError(VeaError::kIllegalStateError);
  encoder_->RequestEncodingParametersChange(bitrate, framerate);
}

void WirraVideoEncodeAcceleratorService::IsFlushSupported(IsFlushSupportedCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The null test comes first, so asking before Initialize gives false and reports no error.
  std::move(callback).Run(encoder_ && encoder_->IsFlushSupported());
}

void WirraVideoEncodeAcceleratorService::Flush(FlushCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!encoder_) {
    std::move(callback).Run(false);
    return;
  }
  // The reply now belongs to the accelerator, which runs it with its own result; nothing here
  // waits for it.
  encoder_->Flush(std::move(callback));
}

void WirraVideoEncodeAcceleratorService::RequireBitstreamBuffers(unsigned int input_count,
                                                                 const gfx::Size& input_coded_size,
                                                                 size_t output_buffer_size) {
  // The message carries 32 bits. With a 64-bit size_t, 4294967295 passes, while 4294967296 would
  // be cast to 0, so it becomes an error and no requirements are sent.
  if (output_buffer_size > std::numeric_limits<uint32_t>::max())
    return ReportError(VeaError::kPlatformFailureError);
  if (client_) {
    client_->NotifyBufferRequirements(input_count, input_coded_size,
                                      static_cast<uint32_t>(output_buffer_size));
  }
}

void WirraVideoEncodeAcceleratorService::BitstreamBufferReady(
    int32_t bitstream_buffer_id,
    const BitstreamBufferMetadata& metadata) {
  if (client_)
    client_->NotifyOutputBufferReady(bitstream_buffer_id, metadata);
}

void WirraVideoEncodeAcceleratorService::NotifyError(VeaError error) {
  ReportError(error);
}

void WirraVideoEncodeAcceleratorService::NotifyEncoderInfoChange(const VideoEncoderInfo& info) {
  if (client_)
    client_->ReportEncoderInfo(info);
}

void WirraVideoEncodeAcceleratorService::ReportError(VeaError error) {
  // The client is unbound until Initialize gets valid handles; errors raised before that are
  // dropped, not queued.
  if (client_)
    client_->ReportError(error);
}

}  // namespace media
