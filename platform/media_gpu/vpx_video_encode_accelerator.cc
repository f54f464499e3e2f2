/*
 * Encodes I420 frames with libvpx on the CPU and hands the results to the client in shared memory.
 * Initialize must succeed first; it starts the codec and asks the client for output buffers. From
 * then on encoded frames and client buffers arrive independently, each in its own queue, and
 * Deliver pairs them whenever either side or a flush may have made progress. The first error is
 * final: it drops what is queued, and later calls do nothing, except that a flush is answered with
 * false.
 */
#include "media_gpu/vpx_video_encode_accelerator.h"

#include <string.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include "media/base/bitstream_buffer.h"
#include "media/base/video_encoder_info.h"
#include "media/base/video_frame.h"

namespace media {
namespace {

constexpr int kMinSide = 2;
constexpr int kMaxSide = 4096;
// libvpx keeps the target in kbit/s in an unsigned int.
constexpr uint32_t kMinBitrate = 1000;

// libvpx's time stamps are in microseconds; a frame lasts one frame
// interval at the current rate.
constexpr int kTimebase = 1000000;

bool IsSupportedProfile(VideoCodecProfile profile) {
  return profile == VP8PROFILE_ANY || profile == VP9PROFILE_PROFILE0;
}

}  // namespace

// Owns the codec together with its configuration, which is kept so that a rate change can edit and
// resubmit it. Only a codec that was started is destroyed, which lets Initialize drop a half-built
// Context on any failure.
struct VpxVideoEncodeAccelerator::Context {
  ~Context() {
    if (initialized)
      vpx_codec_destroy(&codec);
  }
  vpx_codec_ctx_t codec = {};
  vpx_codec_enc_cfg_t config = {};
  bool initialized = false;
};

// Uses the same size limits and profiles that Initialize checks, so a change to either belongs in
// both places.
VideoEncodeAccelerator::SupportedProfiles VpxVideoEncodeAccelerator::GetSupportedProfilesStatic() {
  SupportedProfiles profiles;
  for (VideoCodecProfile profile : {VP8PROFILE_ANY, VP9PROFILE_PROFILE0}) {
    SupportedProfile supported;
    supported.profile = profile;
    supported.min_resolution = gfx::Size(kMinSide, kMinSide);
    supported.max_resolution = gfx::Size(kMaxSide, kMaxSide);
    supported.max_framerate_numerator = kMaxFramerate;
    supported.max_framerate_denominator = 1;
    supported.rate_control_modes = kConstantMode | kVariableMode;
    profiles.push_back(std::move(supported));
  }
  return profiles;
}

VpxVideoEncodeAccelerator::VpxVideoEncodeAccelerator() = default;

VpxVideoEncodeAccelerator::~VpxVideoEncodeAccelerator() {
  // A flush still waiting is answered; the client hears nothing more.
  if (flush_callback_)
    std::move(flush_callback_).Run(false);
}

VideoEncodeAccelerator::SupportedProfiles VpxVideoEncodeAccelerator::GetSupportedProfiles() {
  return GetSupportedProfilesStatic();
}

// Refusals are logged and returned as false, without a call to the client. vpx_ is set only after
// libvpx has started, so a refused first attempt leaves the encoder uninitialized.
bool VpxVideoEncodeAccelerator::Initialize(const Config& config,
                                           Client* client,
                                           std::unique_ptr<MediaLog> media_log) {
  media_log_ = std::move(media_log);
  auto refuse = [&](const std::string& why) {
    if (media_log_)
      media_log_->AddMessage(MediaLogMessageLevel::kERROR, "Encoder not initialized: " + why);
    return false;
  };
  if (vpx_ || !client)
    return refuse("initialized twice or without a client");
  if (config.input_format != PIXEL_FORMAT_I420)
    return refuse("input format is not I420");
  if (!IsSupportedProfile(config.output_profile))
    return refuse("unsupported profile " + GetProfileName(config.output_profile));
  const gfx::Size& size = config.input_visible_size;
  if (size.width() < kMinSide || size.height() < kMinSide || size.width() > kMaxSide ||
      size.height() > kMaxSide) {
    return refuse("unsupported size " + size.ToString());
  }
  // A single spatial layer is accepted when it covers the whole frame and has at most one temporal
  // layer, because that equals having no layers.
  if (config.spatial_layers.size() > 1 ||
      (config.spatial_layers.size() == 1 &&
       (config.spatial_layers[0].num_of_temporal_layers > 1 ||
        gfx::Size(config.spatial_layers[0].width, config.spatial_layers[0].height) != size))) {
    return refuse("layers are not supported");
  }
  if (config.storage_type == Config::StorageType::kGpuMemoryBuffer)
    return refuse("GPU memory buffer input is not supported");
  if (config.required_encoder_type == Config::EncoderType::kHardware)
    return refuse("a hardware encoder was required");
  const uint32_t framerate = config.initial_framerate.value_or(kDefaultFramerate);
  if (framerate == 0 || framerate > kMaxFramerate)
    return refuse("unsupported frame rate " + std::to_string(framerate));
  if (config.bitrate.target_bps() < kMinBitrate)
    return refuse("bitrate below " + std::to_string(kMinBitrate) + " bps");

  auto vpx = std::make_unique<Context>();
  vp9_ = config.output_profile == VP9PROFILE_PROFILE0;
  vpx_codec_iface_t* iface = vp9_ ? vpx_codec_vp9_cx() : vpx_codec_vp8_cx();
  if (vpx_codec_enc_config_default(iface, &vpx->config, 0) != VPX_CODEC_OK)
    return refuse("libvpx has no default configuration");
  vpx_codec_enc_cfg_t& cfg = vpx->config;
  cfg.g_w = static_cast<unsigned int>(size.width());
  cfg.g_h = static_cast<unsigned int>(size.height());
  cfg.g_threads = 1;
  // No look-ahead: a frame's output is available right after its encode call. Flush relies on
  // this, since it does not drain the codec.
  cfg.g_lag_in_frames = 0;
  cfg.g_error_resilient = 0;
  cfg.g_pass = VPX_RC_ONE_PASS;
  // Dropping and resizing are both off, so rate control has to work through the quantizer alone.
  cfg.rc_dropframe_thresh = 0;
  cfg.rc_resize_allowed = 0;
  cfg.rc_end_usage = config.bitrate.mode() == Bitrate::Mode::kVariable ? VPX_VBR : VPX_CBR;
  cfg.rc_min_quantizer = 2;
  cfg.rc_max_quantizer = 56;
  cfg.kf_mode = VPX_KF_AUTO;
  cfg.kf_min_dist = 0;
  cfg.kf_max_dist = config.gop_length.value_or(3000);
  cfg.g_timebase.num = 1;
  cfg.g_timebase.den = kTimebase;
  mode_ = config.bitrate.mode();
  size_ = size;
  // The codec has not started yet, so this only fills in the configuration. It must come before
  // vpx_codec_enc_init, which reads it.
  if (!ApplyRates(*vpx, config.bitrate, framerate))
    return refuse("bitrate out of range");
  if (vpx_codec_enc_init(&vpx->codec, iface, &cfg, 0) != VPX_CODEC_OK)
    return refuse("libvpx did not start");
  vpx->initialized = true;
  // Higher values trade quality for speed, as suits real-time encoding.
  vpx_codec_control(&vpx->codec, VP8E_SET_CPUUSED, vp9_ ? 7 : 8);
  // Both members are set before the client is first called, so a buffer supplied from within those
  // calls finds an initialized encoder.
  vpx_ = std::move(vpx);
  client_ = client;

  // An encoded frame fits the raw frame's size with room to spare.
  output_buffer_size_ =
      std::max<size_t>(VideoFrame::AllocationSize(PIXEL_FORMAT_I420, size) + 4096, 16384);
  // The size announced here is the minimum that UseOutputBitstreamBuffer accepts. For 64x64 the
  // raw frame is 6144 bytes; with 4096 added that is 10240, so the floor of 16384 applies.
  client_->RequireBitstreamBuffers(kInputFrameCount, size_, output_buffer_size_);

  VideoEncoderInfo info;
  info.implementation_name = vp9_ ? "VpxVideoEncodeAccelerator VP9" : "VpxVideoEncodeAccelerator VP8";
  info.supports_native_handle = false;
  info.is_hardware_accelerated = false;
  info.reports_average_qp = false;
  info.fps_allocation[0] = {255};
  client_->NotifyEncoderInfoChange(info);
  return true;
}

// Stores the rates and, once the codec runs, passes them on to it. The division rounds down (1999
// bps becomes 1 kbit/s), and a target that rounds to 0 is rejected. The frame rate takes effect
// through the duration of the next frame.
bool VpxVideoEncodeAccelerator::ApplyRates(Context& vpx,
                                           const Bitrate& bitrate,
                                           uint32_t framerate) {
  const uint32_t kbps = bitrate.target_bps() / 1000;
  if (kbps == 0)
    return false;
  framerate_ = framerate;
  vpx.config.rc_target_bitrate = kbps;
  if (vpx.initialized)
    return vpx_codec_enc_config_set(&vpx.codec, &vpx.config) == VPX_CODEC_OK;
  return true;
}

void VpxVideoEncodeAccelerator::NotifyError(Error error, const char* why) {
  if (failed_)
    return;
  // Set before any callback runs, so a call made from inside one of them returns early and the
  // client hears of one error only.
  failed_ = true;
  if (media_log_)
    media_log_->AddMessage(MediaLogMessageLevel::kERROR, std::string("Encoder error: ") + why);
  // The flush is answered before the error is reported, and with false, because its frames are
  // discarded here.
  outputs_.clear();
  if (flush_callback_)
    std::move(flush_callback_).Run(false);
  if (client_)
    client_->NotifyError(error);
}

void VpxVideoEncodeAccelerator::Encode(scoped_refptr<VideoFrame> frame, bool force_keyframe) {
  if (failed_)
    return;
  if (!vpx_)
    return NotifyError(kIllegalStateError, "a frame before initialization");
  // The visible size has to match exactly, since the image below is described to libvpx with size_
  // and not with the frame's own size.
  if (!frame || !frame->IsMappable() || frame->format() != PIXEL_FORMAT_I420 ||
      frame->visible_rect().size() != size_) {
    return NotifyError(kInvalidArgumentError, "a frame that is not mappable I420 of the size");
  }
  vpx_image_t image;
  vpx_img_wrap(&image, VPX_IMG_FMT_I420, static_cast<unsigned int>(size_.width()),
               static_cast<unsigned int>(size_.height()), 1,
               const_cast<uint8_t*>(frame->visible_data(VideoFrame::kYPlane)));
  // vpx_img_wrap assumes the planes lie one after another in memory. The frame's real plane
  // pointers and strides replace that guess. No pixels are copied, so the frame must stay alive
  // through the encode call.
  for (size_t plane = 0; plane < 3; ++plane) {
    image.planes[plane] = const_cast<uint8_t*>(frame->visible_data(plane));
    image.stride[plane] = frame->stride(plane);
  }
  // Time stamps are counted up from the frame rate, not taken from the frame, so repeated or
  // uneven capture times do not disturb libvpx. At 30 fps each frame advances by 1000000 / 30 =
  // 33333. The frame's own time stamp travels in the metadata instead.
  const unsigned long duration = kTimebase / framerate_;
  const vpx_codec_pts_t pts = next_pts_;
  next_pts_ += static_cast<vpx_codec_pts_t>(duration);
  if (vpx_codec_encode(&vpx_->codec, &image, pts, duration, force_keyframe ? VPX_EFLAG_FORCE_KF : 0,
                       VPX_DL_REALTIME) != VPX_CODEC_OK) {
    return NotifyError(kPlatformFailureError, vpx_codec_error(&vpx_->codec));
  }
  // Stays -1 if libvpx does not report a quantizer.
  int quantizer = -1;
  vpx_codec_control(&vpx_->codec, VP8E_GET_LAST_QUANTIZER_64, &quantizer);
  vpx_codec_iter_t iter = nullptr;
  // The iterator must start as null and walks all packets of this call. Their memory belongs to
  // the codec and may be reused by the next encode, so the bytes are copied into the Output.
  while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&vpx_->codec, &iter)) {
    // Other kinds, such as statistics, carry no frame data.
    if (packet->kind != VPX_CODEC_CX_FRAME_PKT)
      continue;
    Output output;
    const auto* bytes = static_cast<const uint8_t*>(packet->data.frame.buf);
    output.data.assign(bytes, bytes + packet->data.frame.sz);
    output.metadata.payload_size_bytes = packet->data.frame.sz;
    output.metadata.key_frame = (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
    output.metadata.timestamp = frame->timestamp();
    output.metadata.qp = quantizer;
    outputs_.push_back(std::move(output));
  }
  Deliver();
}

void VpxVideoEncodeAccelerator::UseOutputBitstreamBuffer(BitstreamBuffer buffer) {
  if (failed_)
    return;
  if (!vpx_)
    return NotifyError(kIllegalStateError, "an output buffer before initialization");
  // Requiring the announced size up front means that Deliver rarely meets a frame that does not
  // fit. The region must also really be as large as the buffer claims, since the whole of it gets
  // mapped.
  if (buffer.id() < 0 || !buffer.region().IsValid() || buffer.offset() != 0 ||
      buffer.size() < output_buffer_size_ || buffer.region().GetSize() < buffer.size()) {
    return NotifyError(kInvalidArgumentError, "an output buffer that is too small");
  }
  base::WritableSharedMemoryMapping mapping = buffer.region().MapAt(0, buffer.size());
  if (!mapping.IsValid())
    return NotifyError(kPlatformFailureError, "an output buffer that cannot be mapped");
  // The mapping moves into the queue, which keeps the memory mapped until a frame has been copied
  // into it.
  buffers_.push_back({buffer.id(), std::move(mapping)});
  Deliver();
}

void VpxVideoEncodeAccelerator::RequestEncodingParametersChange(const Bitrate& bitrate,
                                                                uint32_t framerate) {
  if (failed_)
    return;
  if (!vpx_)
    return NotifyError(kIllegalStateError, "a rate change before initialization");
  // The rate control mode is fixed at initialization; only the target and the frame rate may
  // change. The lower limit guarantees at least 1 kbit/s, so a failure of ApplyRates below comes
  // from libvpx and its error text applies.
  if (framerate == 0 || framerate > kMaxFramerate || bitrate.mode() != mode_ ||
      bitrate.target_bps() < kMinBitrate) {
    return NotifyError(kInvalidArgumentError, "an unsupported rate change");
  }
  if (!ApplyRates(*vpx_, bitrate, framerate))
    NotifyError(kPlatformFailureError, vpx_codec_error(&vpx_->codec));
}

void VpxVideoEncodeAccelerator::RequestEncodingParametersChange(
    const VideoBitrateAllocation& allocation,
    uint32_t framerate) {
  // One layer: the allocation's sum is the bitrate.
  RequestEncodingParametersChange(allocation.GetSumBitrate(), framerate);
}

bool VpxVideoEncodeAccelerator::IsFlushSupported() {
  return true;
}

void VpxVideoEncodeAccelerator::Flush(FlushCallback flush_callback) {
  // Only one flush can wait at a time. A second one is answered with false and leaves the first
  // pending.
  if (failed_ || !vpx_ || flush_callback_) {
    std::move(flush_callback).Run(false);
    return;
  }
  // Without look-ahead every frame given has been encoded; what is left
  // waits for output buffers.
  flush_callback_ = std::move(flush_callback);
  // With no output waiting, this answers the flush before returning.
  Deliver();
}

// Pairs the oldest output with the oldest buffer until one queue runs out. With three frames and
// one buffer, the first frame goes out and the other two wait for UseOutputBitstreamBuffer.
void VpxVideoEncodeAccelerator::Deliver() {
  while (!failed_ && !outputs_.empty() && !buffers_.empty()) {
    // Both entries leave their queues before the client is called, so a client that calls back in
    // from BitstreamBufferReady finds the queues consistent. For the same reason the loop tests
    // its conditions afresh each round.
    Output output = std::move(outputs_.front());
    outputs_.pop_front();
    OutputBuffer buffer = std::move(buffers_.front());
    buffers_.pop_front();
    if (output.data.size() > buffer.mapping.size())
      return NotifyError(kPlatformFailureError, "an encoded frame larger than its buffer");
    memcpy(buffer.mapping.memory(), output.data.data(), output.data.size());
    client_->BitstreamBufferReady(buffer.id, output.metadata);
  }
  // A flush succeeds only when no output is left. Moving the callback out empties the member, so
  // it runs once and a later Flush is accepted.
  if (!failed_ && outputs_.empty() && flush_callback_)
    std::move(flush_callback_).Run(true);
}

}  // namespace media
