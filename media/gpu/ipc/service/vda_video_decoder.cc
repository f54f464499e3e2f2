/*
 * Lets a client on the parent sequence use a decode accelerator that lives on the GPU thread.
 * Requests are posted to the GPU side, and the accelerator's reports come back to the parent side,
 * where the callbacks, timestamps and error flag are kept. Decoded pictures become frames through
 * the picture buffer manager, which also tells the accelerator when a buffer may be reused. The
 * first failure puts the decoder into a lasting error state that answers whatever is pending.
 * Destruction starts on the parent, which cuts off replies, and ends on the GPU thread, where the
 * accelerator is destroyed.
 */
#include "media/gpu/ipc/service/vda_video_decoder.h"

#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ptr_util.h"
#include "media/base/video_codecs.h"

namespace media {

namespace {

DecoderStatus Failed() {
  return DecoderStatus(DecoderStatus::Codes::kFailed);
}
DecoderStatus Aborted() {
  return DecoderStatus(DecoderStatus::Codes::kAborted);
}

}  // namespace

// static
std::unique_ptr<VideoDecoder> VdaVideoDecoder::Create(
    scoped_refptr<base::SequencedTaskRunner> parent_task_runner,
    scoped_refptr<base::SequencedTaskRunner> gpu_task_runner,
    std::unique_ptr<MediaLog> media_log,
    const gfx::ColorSpace& target_color_space,
    VideoDecodeAccelerator::OutputMode output_mode,
    const VideoDecodeAccelerator::Capabilities& capabilities,
    CreateCommandBufferHelperCB create_command_buffer_helper_cb,
    CreateVdaCB create_vda_cb) {
  // The helper callback is kept only in allocate mode. In import mode an empty one is passed, and
  // the picture buffer manager is later initialised with a null helper.
  return std::make_unique<VdaVideoDecoderHolder>(base::WrapUnique(new VdaVideoDecoder(
      std::move(parent_task_runner), std::move(gpu_task_runner), std::move(media_log),
      target_color_space, output_mode, capabilities,
      output_mode == VideoDecodeAccelerator::OutputMode::kAllocate
          ? std::move(create_command_buffer_helper_cb)
          : CreateCommandBufferHelperCB(),
      std::move(create_vda_cb))));
}

VdaVideoDecoder::VdaVideoDecoder(scoped_refptr<base::SequencedTaskRunner> parent_task_runner,
                                 scoped_refptr<base::SequencedTaskRunner> gpu_task_runner,
                                 std::unique_ptr<MediaLog> media_log,
                                 const gfx::ColorSpace& target_color_space,
                                 VideoDecodeAccelerator::OutputMode output_mode,
                                 const VideoDecodeAccelerator::Capabilities& capabilities,
                                 CreateCommandBufferHelperCB create_command_buffer_helper_cb,
                                 CreateVdaCB create_vda_cb)
    : parent_task_runner_(std::move(parent_task_runner)),
      gpu_task_runner_(std::move(gpu_task_runner)),
      media_log_(std::move(media_log)),
      target_color_space_(target_color_space),
      create_command_buffer_helper_cb_(std::move(create_command_buffer_helper_cb)),
      create_vda_cb_(std::move(create_vda_cb)),
      vda_capabilities_(capabilities),
      output_mode_(output_mode) {
  // Each sequence has its own weak pointer and factory, because a weak pointer must be tested and
  // invalidated on the same sequence. Tasks for the GPU thread bind the first, tasks for the
  // parent the second.
  gpu_weak_this_ = gpu_weak_this_factory_.GetWeakPtr();
  parent_weak_this_ = parent_weak_this_factory_.GetWeakPtr();
  // Frames can keep the manager alive longer than this decoder. The weak pointer in the reuse
  // callback turns a late reuse into nothing.
  picture_buffer_manager_ = PictureBufferManager::Create(
      output_mode_ == VideoDecodeAccelerator::OutputMode::kImport,
      base::BindRepeating(&VdaVideoDecoder::ReusePictureBufferOnGpuThread, gpu_weak_this_));
}

VdaVideoDecoder::~VdaVideoDecoder() = default;

// static
void VdaVideoDecoder::DestroyAsync(std::unique_ptr<VdaVideoDecoder> decoder) {
  // Replies already queued for the parent are dropped from here on, so no client callback runs
  // after this call. Callbacks still pending are destroyed with the decoder without being run.
  decoder->parent_weak_this_factory_.InvalidateWeakPtrs();
  VdaVideoDecoder* raw = decoder.release();
  // The unretained pointer is sound because ownership was released to this task, which deletes the
  // object itself.
  raw->gpu_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&VdaVideoDecoder::DestroyOnGpuThread, base::Unretained(raw)));
}

void VdaVideoDecoder::DestroyOnGpuThread() {
  // The order matters. Queued GPU tasks are cut off first, then the weak pointers to the
  // accelerator, then the accelerator itself. The media log goes after it because the accelerator
  // was given a raw pointer to it. Buffers whose frames are still out survive the dismissal inside
  // the manager, which those frames keep alive.
  gpu_weak_this_factory_.InvalidateWeakPtrs();
  vda_weak_factory_.reset();
  vda_.reset();
  media_log_.reset();
  picture_buffer_manager_->DismissAllPictureBuffers();
  delete this;
}

void VdaVideoDecoder::Initialize(const VideoDecoderConfig& config,
                                 bool /*low_delay*/,
                                 InitCB init_cb,
                                 const OutputCB& output_cb,
                                 const WaitingCB& /*waiting_cb*/) {
  if (has_error_) {
    parent_task_runner_->PostTask(FROM_HERE, base::BindOnce(std::move(init_cb), Failed()));
    return;
  }
  // A valid stored configuration means an earlier call got past the checks below. This has to be
  // read before the new configuration replaces the old one.
  const bool reinitializing = config_.IsValidConfig();
  // Stored before the checks, because the error state answers a refused configuration through this
  // member.
  init_cb_ = std::move(init_cb);
  output_cb_ = output_cb;

  if (reinitializing && config.codec() != config_.codec()) {
    media_log_->AddMessage(MediaLogMessageLevel::kERROR, "Codec cannot be changed");
    EnterErrorState();
    return;
  }
  const gfx::Rect coded(config.coded_size());
  bool supported = false;
  for (const auto& p : vda_capabilities_.supported_profiles) {
    // Both rects start at the origin, so this compares width and height separately. With a range
    // of 16x16 to 1920x1088, a size of 1280x720 passes, while 1088x1920 fails on its height.
    if (p.profile == config.profile() && gfx::Rect(p.max_resolution).Contains(coded) &&
        coded.Contains(gfx::Rect(p.min_resolution))) {
      supported = true;
      break;
    }
  }
  if (!supported) {
    media_log_->AddMessage(MediaLogMessageLevel::kINFO, "Unsupported profile");
    EnterErrorState();
    return;
  }
  // Only HEVC may carry an alpha channel past this point.
  if (config.alpha_mode() != VideoDecoderConfig::AlphaMode::kIsOpaque &&
      config.codec() != VideoCodec::kHEVC) {
    media_log_->AddMessage(MediaLogMessageLevel::kINFO, "Alpha formats are not supported");
    EnterErrorState();
    return;
  }
  // Compares with the configuration still stored, so it must come before the assignment below.
  // Only a stream that was already VP9 profile 2 and now has another colour space needs a new
  // accelerator.
  const bool rebuild = config_.profile() == VP9PROFILE_PROFILE2 &&
                       !(config.color_space_info() == config_.color_space_info());
  config_ = config;

  if (!reinitializing) {
    gpu_task_runner_->PostTask(
        FROM_HERE, base::BindOnce(&VdaVideoDecoder::InitializeOnGpuThread, gpu_weak_this_));
  } else if (rebuild) {
    media_log_->AddMessage(MediaLogMessageLevel::kINFO,
                           "Reinitializing video decode accelerator for profile change");
    gpu_task_runner_->PostTask(
        FROM_HERE, base::BindOnce(&VdaVideoDecoder::ReinitializeOnGpuThread, gpu_weak_this_));
  } else {
    // The existing accelerator carries on. Success is posted so that the callback does not run
    // inside this call.
    parent_task_runner_->PostTask(FROM_HERE, base::BindOnce(&VdaVideoDecoder::InitializeDone,
                                                            parent_weak_this_, DecoderStatus(DecoderStatus::Codes::kOk)));
  }
}

// Replaces only the accelerator. The flag makes the shared initialisation skip the helper and the
// picture buffer manager, which stay in use. The weak factory goes first because it points at the
// accelerator.
void VdaVideoDecoder::ReinitializeOnGpuThread() {
  reinitializing_ = true;
  vda_weak_factory_.reset();
  vda_.reset();
  vda_initialized_ = false;
  InitializeOnGpuThread();
}

void VdaVideoDecoder::InitializeOnGpuThread() {
  // Results go to the parent, which owns the init callback and the error flag.
  auto done = [this](DecoderStatus status) {
    parent_task_runner_->PostTask(FROM_HERE, base::BindOnce(&VdaVideoDecoder::InitializeDone,
                                                            parent_weak_this_, std::move(status)));
  };
  if (!reinitializing_) {
    if (output_mode_ == VideoDecodeAccelerator::OutputMode::kAllocate) {
      // The helper callback can be run only once, which is another reason why reinitialising must
      // not come through here. A missing callback and a null helper both count as failure.
      command_buffer_helper_ =
          create_command_buffer_helper_cb_ ? std::move(create_command_buffer_helper_cb_).Run() : nullptr;
      if (!command_buffer_helper_) {
        done(Failed());
        return;
      }
    }
    picture_buffer_manager_->Initialize(gpu_task_runner_, command_buffer_helper_);
  }
  // The configuration is read here on the GPU thread only after the parent
  // stored it and posted this task.
  VideoDecodeAccelerator::Config config;
  config.profile = config_.profile();
  config.initial_expected_coded_size = config_.coded_size();
  config.container_color_space = config_.color_space_info();
  config.target_color_space = target_color_space_;
  config.hdr_metadata = config_.hdr_metadata();
  config.output_mode = output_mode_;
  // The accelerator gets raw pointers to this decoder as its client and to the media log, so both
  // have to outlive it.
  vda_ = create_vda_cb_.Run(command_buffer_helper_, this, media_log_.get(), config);
  if (!vda_) {
    done(DecoderStatus(DecoderStatus::Codes::kFailedToCreateDecoder));
    return;
  }
  // With the factory held outside the accelerator, an error can cut off all further calls to it
  // while the object itself stays alive.
  vda_weak_factory_ = std::make_unique<base::WeakPtrFactory<VideoDecodeAccelerator>>(vda_.get());
  vda_weak_ = vda_weak_factory_->GetWeakPtr();
  vda_initialized_ = true;
  // Offers the parent sequence to the accelerator for decoding. The client calls below that may
  // then arrive on the parent test which sequence they are on.
  decode_on_parent_thread_ = vda_->TryToSetupDecodeOnSeparateSequence(
      base::WeakPtr<VideoDecodeAccelerator::Client>(parent_weak_this_), parent_task_runner_);
  done(DecoderStatus(DecoderStatus::Codes::kOk));
}

// Once an error is set, its posted task answers the init callback, so this must not. A failed
// status is passed on the same way, and the caller then receives kFailed whatever the status was.
void VdaVideoDecoder::InitializeDone(DecoderStatus status) {
  if (has_error_)
    return;
  if (!status.is_ok()) {
    EnterErrorState();
    return;
  }
  reinitializing_ = false;
  if (init_cb_)
    std::move(init_cb_).Run(std::move(status));
}

void VdaVideoDecoder::Decode(scoped_refptr<DecoderBuffer> buffer, DecodeCB decode_cb) {
  if (has_error_) {
    parent_task_runner_->PostTask(FROM_HERE, base::BindOnce(std::move(decode_cb), Failed()));
    return;
  }
  if (buffer->end_of_stream()) {
    // An end-of-stream buffer gets no id. Its callback waits in a queue, and each finished flush
    // answers the oldest one.
    flush_cbs_.push_back(std::move(decode_cb));
    gpu_task_runner_->PostTask(FROM_HERE, base::BindOnce(
                                              [](base::WeakPtr<VideoDecodeAccelerator> vda) {
                                                if (vda)
                                                  vda->Flush();
                                              },
                                              vda_weak_));
    return;
  }
  // The id ties later reports to this buffer: the end-of-buffer notice finds the callback by it,
  // and a picture finds its timestamp.
  const int32_t id = next_bitstream_buffer_id_;
  next_bitstream_buffer_id_ = (next_bitstream_buffer_id_ + 1) & kIdMask;
  if (timestamps_.emplace(id, buffer->timestamp()).second) {
    timestamp_order_.push_back(id);
    // Timestamps are not removed when a buffer ends, since its picture may come later. The cache
    // is bounded by dropping the id that was added first.
    if (timestamp_order_.size() > kTimestampCacheSize) {
      timestamps_.erase(timestamp_order_.front());
      timestamp_order_.pop_front();
    }
  } else {
    // The id has come round again while still cached. Only its timestamp is replaced: a second
    // place in the order queue would let one id be evicted twice.
    timestamps_[id] = buffer->timestamp();
  }
  decode_cbs_[id] = std::move(decode_cb);
  // Decoding always hops to the GPU thread, where the accelerator lives and
  // is destroyed: a decode can never reach one that is being torn down.
  gpu_task_runner_->PostTask(FROM_HERE, base::BindOnce(&VdaVideoDecoder::DecodeOnGpuThread,
                                                       gpu_weak_this_, std::move(buffer), id));
}

// After an accelerator error the weak pointer is null and the buffer is dropped. Its callback is
// still in the pending map, where the error task answers it.
void VdaVideoDecoder::DecodeOnGpuThread(scoped_refptr<DecoderBuffer> buffer, int32_t id) {
  if (vda_weak_)
    vda_weak_->Decode(std::move(buffer), id);
}

void VdaVideoDecoder::Reset(base::OnceClosure reset_cb) {
  if (has_error_) {
    parent_task_runner_->PostTask(FROM_HERE, std::move(reset_cb));
    return;
  }
  // Kept until the accelerator reports the reset done, or until the error task runs it, so the
  // client is answered even when the accelerator is gone.
  reset_cb_ = std::move(reset_cb);
  gpu_task_runner_->PostTask(FROM_HERE, base::BindOnce(
                                            [](base::WeakPtr<VideoDecodeAccelerator> vda) {
                                              if (vda)
                                                vda->Reset();
                                            },
                                            vda_weak_));
}

bool VdaVideoDecoder::NeedsBitstreamConversion() const {
  return config_.codec() == VideoCodec::kH264 || config_.codec() == VideoCodec::kHEVC;
}

bool VdaVideoDecoder::CanReadWithoutStalling() const {
  return picture_buffer_manager_->CanReadWithoutStalling();
}

int VdaVideoDecoder::GetMaxDecodeRequests() const {
  return 4;
}

bool VdaVideoDecoder::FramesHoldExternalResources() const {
  return output_mode_ == VideoDecodeAccelerator::OutputMode::kImport;
}

VideoDecoderType VdaVideoDecoder::GetDecoderType() const {
  return VideoDecoderType::kVda;
}

void VdaVideoDecoder::ProvidePictureBuffers(uint32_t count,
                                            VideoPixelFormat format,
                                            uint32_t textures_per_buffer,
                                            const gfx::Size& dimensions,
                                            uint32_t texture_target) {
  gpu_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&VdaVideoDecoder::ProvidePictureBuffersOnGpuThread, gpu_weak_this_,
                                count, format, textures_per_buffer, dimensions, texture_target));
}

void VdaVideoDecoder::ProvidePictureBuffersOnGpuThread(uint32_t count,
                                                       VideoPixelFormat format,
                                                       uint32_t textures_per_buffer,
                                                       const gfx::Size& dimensions,
                                                       uint32_t texture_target) {
  // After an error the accelerator object still exists but must not be called, so the weak pointer
  // decides and not the owning one.
  if (!vda_weak_)
    return;
  // Only allocate mode asks the accelerator. The 0 used otherwise differs from kAllocateTextures,
  // so the manager creates no textures for it.
  const uint32_t mode = output_mode_ == VideoDecodeAccelerator::OutputMode::kAllocate
                            ? static_cast<uint32_t>(vda_->GetSharedImageTextureAllocationMode())
                            : 0;
  std::vector<PictureBuffer> buffers = picture_buffer_manager_->CreatePictureBuffers(
      count, format == PIXEL_FORMAT_UNKNOWN ? PIXEL_FORMAT_ARGB : format, textures_per_buffer,
      dimensions, texture_target, mode);
  // Empty means failure, which includes a request for zero buffers. The error state belongs to the
  // parent, so it is entered by a posted task.
  if (buffers.empty()) {
    parent_task_runner_->PostTask(
        FROM_HERE, base::BindOnce(&VdaVideoDecoder::EnterErrorState, parent_weak_this_));
    return;
  }
  vda_->AssignPictureBuffers(buffers);
}

// Called by the picture buffer manager once a buffer is free again. After an accelerator error the
// buffer is simply not handed back.
void VdaVideoDecoder::ReusePictureBufferOnGpuThread(int32_t picture_buffer_id) {
  if (vda_weak_)
    vda_weak_->ReusePictureBuffer(picture_buffer_id);
}

// On the parent sequence the call is handled at once; from elsewhere it is posted under the weak
// pointer and vanishes if destruction has begun. Pictures and end-of-buffer notices below follow
// the same pattern.
void VdaVideoDecoder::DismissPictureBuffer(int32_t picture_buffer_id) {
  if (parent_task_runner_->RunsTasksInCurrentSequence()) {
    DismissPictureBufferOnParentThread(picture_buffer_id);
    return;
  }
  parent_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&VdaVideoDecoder::DismissPictureBufferOnParentThread,
                                parent_weak_this_, picture_buffer_id));
}

// The manager refuses an unknown id and a second dismissal; either one from the accelerator is
// treated as an error.
void VdaVideoDecoder::DismissPictureBufferOnParentThread(int32_t id) {
  if (!picture_buffer_manager_->DismissPictureBuffer(id))
    EnterErrorState();
}

void VdaVideoDecoder::PictureReady(const Picture& picture) {
  if (parent_task_runner_->RunsTasksInCurrentSequence()) {
    PictureReadyOnParentThread(picture);
    return;
  }
  parent_task_runner_->PostTask(FROM_HERE, base::BindOnce(&VdaVideoDecoder::PictureReadyOnParentThread,
                                                          parent_weak_this_, picture));
}

void VdaVideoDecoder::PictureReadyOnParentThread(Picture picture) {
  if (has_error_)
    return;
  gfx::Rect visible_rect = picture.visible_rect();
  // A picture that brings no visible rect takes the one from the configuration.
  if (visible_rect.IsEmpty())
    visible_rect = config_.visible_rect();
  auto ts = timestamps_.find(picture.bitstream_buffer_id());
  // A timestamp already evicted from the cache, or an id never seen, gives zero.
  const base::TimeDelta timestamp = ts == timestamps_.end() ? base::TimeDelta() : ts->second;
  // Worked out from the rect before the manager clips it to the texture.
  const gfx::Size natural_size = config_.aspect_ratio().GetNaturalSize(visible_rect);
  // Metadata from the picture wins over the configuration's. It is copied here because the picture
  // is moved into the next call.
  const std::optional<gfx::HDRMetadata> hdr =
      picture.hdr_metadata() ? picture.hdr_metadata() : config_.hdr_metadata();
  scoped_refptr<VideoFrame> frame = picture_buffer_manager_->CreateVideoFrame(
      std::move(picture), timestamp, visible_rect, natural_size);
  // Null means the buffer is unknown or dismissed, or the frame could not be wrapped.
  if (!frame) {
    EnterErrorState();
    return;
  }
  frame->set_hdr_metadata(hdr);
  // This stays the last step, since the client may start the decoder's destruction from the
  // callback.
  output_cb_.Run(std::move(frame));
}

void VdaVideoDecoder::NotifyEndOfBitstreamBuffer(int32_t bitstream_buffer_id) {
  if (parent_task_runner_->RunsTasksInCurrentSequence()) {
    NotifyEndOfBitstreamBufferOnParentThread(bitstream_buffer_id);
    return;
  }
  parent_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&VdaVideoDecoder::NotifyEndOfBitstreamBufferOnParentThread,
                                parent_weak_this_, bitstream_buffer_id));
}

void VdaVideoDecoder::NotifyEndOfBitstreamBufferOnParentThread(int32_t id) {
  if (has_error_)
    return;
  auto it = decode_cbs_.find(id);
  // Each id may end once. A repeated notice, or one that comes after a finished reset has emptied
  // the map, is an error.
  if (it == decode_cbs_.end()) {
    EnterErrorState();
    return;
  }
  // Taken out of the map before it runs, because the callback may call Decode again or begin
  // destruction.
  DecodeCB cb = std::move(it->second);
  decode_cbs_.erase(it);
  std::move(cb).Run(DecoderStatus(DecoderStatus::Codes::kOk));
}

void VdaVideoDecoder::NotifyFlushDone() {
  parent_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&VdaVideoDecoder::NotifyFlushDoneOnParentThread, parent_weak_this_));
}

void VdaVideoDecoder::NotifyFlushDoneOnParentThread() {
  // A finished reset may already have answered the flush, so a notice with an empty queue is
  // ignored and not treated as an error.
  if (has_error_ || flush_cbs_.empty())
    return;
  DecodeCB cb = std::move(flush_cbs_.front());
  flush_cbs_.pop_front();
  std::move(cb).Run(DecoderStatus(DecoderStatus::Codes::kOk));
}

void VdaVideoDecoder::NotifyResetDone() {
  parent_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&VdaVideoDecoder::NotifyResetDoneOnParentThread, parent_weak_this_));
}

// Answers everything still pending before the reset callback. With decodes 3 and 4 and one flush
// waiting, 3 is aborted, then 4, then the flush, and then the reset completes.
void VdaVideoDecoder::NotifyResetDoneOnParentThread() {
  if (has_error_)
    return;
  // A local copy, so it can still be tested after a callback has started destruction, which
  // invalidates it.
  base::WeakPtr<VdaVideoDecoder> alive = parent_weak_this_;
  // Moved to a local first, so a callback that calls Decode adds to an empty map and does not
  // disturb this loop or get aborted by it.
  std::map<int32_t, DecodeCB> pending = std::move(decode_cbs_);
  decode_cbs_.clear();
  for (auto& [id, cb] : pending) {
    std::move(cb).Run(Aborted());
    if (!alive)
      return;
  }
  std::deque<DecodeCB> flushes = std::move(flush_cbs_);
  flush_cbs_.clear();
  for (DecodeCB& cb : flushes) {
    std::move(cb).Run(Aborted());
    if (!alive)
      return;
  }
  if (reset_cb_)
    std::move(reset_cb_).Run();
}

// Only the weak pointers go here. The accelerator is not destroyed, since this call may come from
// inside it.
void VdaVideoDecoder::NotifyError(VideoDecodeAccelerator::Error error) {
  // Called on the GPU thread (or the parent when it decodes there): no
  // task may reach the accelerator from now on.
  if (gpu_task_runner_->RunsTasksInCurrentSequence())
    vda_weak_factory_.reset();
  parent_task_runner_->PostTask(FROM_HERE, base::BindOnce(&VdaVideoDecoder::NotifyErrorOnParentThread,
                                                          parent_weak_this_, error));
}

void VdaVideoDecoder::NotifyErrorOnParentThread(VideoDecodeAccelerator::Error error) {
  media_log_->AddMessage(MediaLogMessageLevel::kERROR,
                         "VDA Error " + std::to_string(static_cast<int>(error)));
  EnterErrorState();
}

// Runs on the parent sequence, and only the first call has an effect. The flag is set at once so
// that new requests fail, while pending callbacks are answered from a posted task and never
// re-enter the caller. They are answered in the order of decodes, flushes, reset and init.
void VdaVideoDecoder::EnterErrorState() {
  if (has_error_)
    return;
  has_error_ = true;
  parent_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<VdaVideoDecoder> self) {
                       // Destruction may have begun between the post and this task.
                       if (!self)
                         return;
                       std::map<int32_t, DecodeCB> pending = std::move(self->decode_cbs_);
                       self->decode_cbs_.clear();
                       for (auto& [id, cb] : pending) {
                         std::move(cb).Run(Failed());
                         // Each callback may start destruction, which nulls this pointer, so it is
                         // tested again before the next member is touched.
                         if (!self)
                           return;
                       }
                       std::deque<DecodeCB> flushes = std::move(self->flush_cbs_);
                       self->flush_cbs_.clear();
                       for (DecodeCB& cb : flushes) {
                         std::move(cb).Run(Failed());
                         if (!self)
                           return;
                       }
                       // The reset callback carries no status, so it is just run; the client
                       // learns of the error from its next request.
                       if (self->reset_cb_) {
                         std::move(self->reset_cb_).Run();
                         if (!self)
                           return;
                       }
                       // This is where a refused configuration or a failed accelerator creation
                       // reaches the caller of Initialize.
                       if (self->init_cb_)
                         std::move(self->init_cb_).Run(Failed());
                     },
                     parent_weak_this_));
}

}  // namespace media
