#ifndef MEDIA_GPU_IPC_SERVICE_VDA_VIDEO_DECODER_H_
#define MEDIA_GPU_IPC_SERVICE_VDA_VIDEO_DECODER_H_

#include <stdint.h>

#include <deque>
#include <map>
#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "gfx/color_space.h"
#include "media/base/media_log.h"
#include "media/base/video_decode_accelerator.h"
#include "media/base/video_decoder.h"
#include "media/base/video_decoder_config.h"
#include "media/gpu/command_buffer_helper.h"
#include "media/gpu/ipc/service/picture_buffer_manager.h"

namespace media {

// A media::VideoDecoder over a video decode accelerator: user calls and
// callbacks on the parent thread, the accelerator, its command buffer
// helper and the picture buffer manager on the GPU thread; every hop is a
// task bound to a weak pointer of the side it targets. Destroyed only
// through DestroyAsync (the holder that Create returns does that).
class VdaVideoDecoder : public VideoDecoder, public VideoDecodeAccelerator::Client {
 public:
  using CreateCommandBufferHelperCB = base::OnceCallback<scoped_refptr<CommandBufferHelper>()>;
  using CreateVdaCB = base::RepeatingCallback<std::unique_ptr<VideoDecodeAccelerator>(
      scoped_refptr<CommandBufferHelper>,
      VideoDecodeAccelerator::Client*,
      MediaLog*,
      const VideoDecodeAccelerator::Config&)>;

  // Bitstream ids take the low 30 bits and wrap to 0.
  static constexpr int32_t kIdMask = 0x3fffffff;
  // Bitstream ids whose timestamps are kept.
  static constexpr size_t kTimestampCacheSize = 128;

  // The decoder, owned by a holder that destroys it through DestroyAsync.
  // `create_command_buffer_helper_cb` is used in allocate mode only.
  static std::unique_ptr<VideoDecoder> Create(
      scoped_refptr<base::SequencedTaskRunner> parent_task_runner,
      scoped_refptr<base::SequencedTaskRunner> gpu_task_runner,
      std::unique_ptr<MediaLog> media_log,
      const gfx::ColorSpace& target_color_space,
      VideoDecodeAccelerator::OutputMode output_mode,
      const VideoDecodeAccelerator::Capabilities& capabilities,
      CreateCommandBufferHelperCB create_command_buffer_helper_cb,
      CreateVdaCB create_vda_cb);

  static void DestroyAsync(std::unique_ptr<VdaVideoDecoder> decoder);

  // VideoDecoder:
  void Initialize(const VideoDecoderConfig& config,
                  bool low_delay,
                  InitCB init_cb,
                  const OutputCB& output_cb,
                  const WaitingCB& waiting_cb) override;
  void Decode(scoped_refptr<DecoderBuffer> buffer, DecodeCB decode_cb) override;
  void Reset(base::OnceClosure reset_cb) override;
  bool NeedsBitstreamConversion() const override;
  bool CanReadWithoutStalling() const override;
  int GetMaxDecodeRequests() const override;
  bool FramesHoldExternalResources() const override;
  VideoDecoderType GetDecoderType() const override;

  // VideoDecodeAccelerator::Client:
  MEDIA_VIDEO_DECODE_ACCELERATOR_CLIENT_OVERRIDES;

  void SetNextBitstreamIdForTesting(int32_t id) { next_bitstream_buffer_id_ = id & kIdMask; }

 private:
  friend struct std::default_delete<VdaVideoDecoder>;

  VdaVideoDecoder(scoped_refptr<base::SequencedTaskRunner> parent_task_runner,
                  scoped_refptr<base::SequencedTaskRunner> gpu_task_runner,
                  std::unique_ptr<MediaLog> media_log,
                  const gfx::ColorSpace& target_color_space,
                  VideoDecodeAccelerator::OutputMode output_mode,
                  const VideoDecodeAccelerator::Capabilities& capabilities,
                  CreateCommandBufferHelperCB create_command_buffer_helper_cb,
                  CreateVdaCB create_vda_cb);
  ~VdaVideoDecoder() override;

  // GPU thread.
  void InitializeOnGpuThread();
  void ReinitializeOnGpuThread();
  void DestroyOnGpuThread();
  void DecodeOnGpuThread(scoped_refptr<DecoderBuffer> buffer, int32_t id);
  void ProvidePictureBuffersOnGpuThread(uint32_t count,
                                        VideoPixelFormat format,
                                        uint32_t textures_per_buffer,
                                        const gfx::Size& dimensions,
                                        uint32_t texture_target);
  void ReusePictureBufferOnGpuThread(int32_t picture_buffer_id);

  // Parent thread.
  void InitializeDone(DecoderStatus status);
  void PictureReadyOnParentThread(Picture picture);
  void NotifyEndOfBitstreamBufferOnParentThread(int32_t id);
  void NotifyFlushDoneOnParentThread();
  void NotifyResetDoneOnParentThread();
  void NotifyErrorOnParentThread(VideoDecodeAccelerator::Error error);
  void DismissPictureBufferOnParentThread(int32_t id);
  void EnterErrorState();

  const scoped_refptr<base::SequencedTaskRunner> parent_task_runner_;
  const scoped_refptr<base::SequencedTaskRunner> gpu_task_runner_;
  std::unique_ptr<MediaLog> media_log_;
  const gfx::ColorSpace target_color_space_;
  scoped_refptr<PictureBufferManager> picture_buffer_manager_;
  CreateCommandBufferHelperCB create_command_buffer_helper_cb_;
  const CreateVdaCB create_vda_cb_;
  const VideoDecodeAccelerator::Capabilities vda_capabilities_;
  const VideoDecodeAccelerator::OutputMode output_mode_;

  // Parent thread.
  bool has_error_ = false;
  InitCB init_cb_;
  OutputCB output_cb_;
  // One per end-of-stream buffer, answered in order: a second end of stream
  // while a flush is pending waits its turn instead of replacing the first.
  std::deque<DecodeCB> flush_cbs_;
  base::OnceClosure reset_cb_;
  int32_t next_bitstream_buffer_id_ = 0;
  std::map<int32_t, DecodeCB> decode_cbs_;
  std::map<int32_t, base::TimeDelta> timestamps_;
  std::deque<int32_t> timestamp_order_;
  VideoDecoderConfig config_;

  // GPU thread.
  std::unique_ptr<VideoDecodeAccelerator> vda_;
  scoped_refptr<CommandBufferHelper> command_buffer_helper_;
  bool vda_initialized_ = false;
  bool decode_on_parent_thread_ = false;
  bool reinitializing_ = false;
  base::WeakPtr<VideoDecodeAccelerator> vda_weak_;
  std::unique_ptr<base::WeakPtrFactory<VideoDecodeAccelerator>> vda_weak_factory_;

  base::WeakPtr<VdaVideoDecoder> gpu_weak_this_;
  base::WeakPtr<VdaVideoDecoder> parent_weak_this_;
  base::WeakPtrFactory<VdaVideoDecoder> parent_weak_this_factory_{this};
  base::WeakPtrFactory<VdaVideoDecoder> gpu_weak_this_factory_{this};
};

// The VideoDecoder that Create hands out: forwards everything and destroys
// the decoder through DestroyAsync.
class VdaVideoDecoderHolder : public VideoDecoder {
 public:
  explicit VdaVideoDecoderHolder(std::unique_ptr<VdaVideoDecoder> decoder)
      : decoder_(std::move(decoder)) {}
  ~VdaVideoDecoderHolder() override { VdaVideoDecoder::DestroyAsync(std::move(decoder_)); }

  void Initialize(const VideoDecoderConfig& config,
                  bool low_delay,
                  InitCB init_cb,
                  const OutputCB& output_cb,
                  const WaitingCB& waiting_cb) override {
    decoder_->Initialize(config, low_delay, std::move(init_cb), output_cb, waiting_cb);
  }
  void Decode(scoped_refptr<DecoderBuffer> buffer, DecodeCB decode_cb) override {
    decoder_->Decode(std::move(buffer), std::move(decode_cb));
  }
  void Reset(base::OnceClosure reset_cb) override { decoder_->Reset(std::move(reset_cb)); }
  bool NeedsBitstreamConversion() const override { return decoder_->NeedsBitstreamConversion(); }
  bool CanReadWithoutStalling() const override { return decoder_->CanReadWithoutStalling(); }
  int GetMaxDecodeRequests() const override { return decoder_->GetMaxDecodeRequests(); }
  bool FramesHoldExternalResources() const override {
    return decoder_->FramesHoldExternalResources();
  }
  VideoDecoderType GetDecoderType() const override { return decoder_->GetDecoderType(); }

  VdaVideoDecoder* decoder() const { return decoder_.get(); }

 private:
  std::unique_ptr<VdaVideoDecoder> decoder_;
};

}  // namespace media

#endif  // MEDIA_GPU_IPC_SERVICE_VDA_VIDEO_DECODER_H_
