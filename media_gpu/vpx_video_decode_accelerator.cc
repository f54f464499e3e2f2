/*
 * Decodes packets synchronously with libvpx and delivers the pictures through textures the client
 * assigns. A picture goes straight into a free buffer when it can; otherwise it is copied into a
 * queue that OutputPending drains, in decode order, once buffers are assigned or come back. The
 * same function then lets a held-back error and waiting flushes go out, in that order. The client
 * may call back from within a notification, so state is updated before the client is told.
 */
#include "media_gpu/vpx_video_decode_accelerator.h"

#include <string.h>

#include <set>
#include <utility>

#include "base/logging.h"
#include "base/memory/ptr_util.h"

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

namespace media {

struct VpxVideoDecodeAccelerator::Context {
  vpx_codec_ctx_t codec;
  // Set once libvpx has started, so that a failed start does not destroy a codec that was never
  // set up.
  bool initialized = false;
  ~Context() {
    if (initialized)
      vpx_codec_destroy(&codec);
  }
};

// static
std::unique_ptr<VideoDecodeAccelerator> VpxVideoDecodeAccelerator::Create(
    const Config& config,
    Client* client,
    scoped_refptr<gpu::TextureStore> textures) {
  vpx_codec_iface_t* iface = nullptr;
  if (config.profile == VP8PROFILE_ANY)
    iface = vpx_codec_vp8_dx();
  else if (config.profile == VP9PROFILE_PROFILE0)
    iface = vpx_codec_vp9_dx();
  // An unsupported profile has left iface null, so this one test covers it too.
  if (!iface || !textures || config.output_mode != OutputMode::kAllocate)
    return nullptr;
  auto vda = base::WrapUnique(new VpxVideoDecodeAccelerator(client, std::move(textures)));
  vpx_codec_dec_cfg_t cfg = {};
  cfg.threads = 1;
  if (vpx_codec_dec_init(&vda->vpx_->codec, iface, &cfg, 0) != VPX_CODEC_OK)
    return nullptr;
  vda->vpx_->initialized = true;
  return vda;
}

// static
VideoDecodeAccelerator::Capabilities VpxVideoDecodeAccelerator::GetCapabilities() {
  Capabilities caps;
  for (VideoCodecProfile profile : {VP8PROFILE_ANY, VP9PROFILE_PROFILE0})
    caps.supported_profiles.push_back({profile, gfx::Size(4096, 4096), gfx::Size(2, 2)});
  return caps;
}

VpxVideoDecodeAccelerator::VpxVideoDecodeAccelerator(
    Client* client,
    scoped_refptr<gpu::TextureStore> textures)
    : client_(client), textures_(std::move(textures)), vpx_(std::make_unique<Context>()) {}

VpxVideoDecodeAccelerator::~VpxVideoDecodeAccelerator() = default;

void VpxVideoDecodeAccelerator::Decode(scoped_refptr<DecoderBuffer> buffer, int32_t bitstream_id) {
  if (error_ || !buffer)
    return;
  if (buffer->data_size() == 0) {
    // No frame in it: libvpx would take an empty packet for a flush.
    client_->NotifyEndOfBitstreamBuffer(bitstream_id);
    return;
  }
  if (vpx_codec_decode(&vpx_->codec, buffer->data(), static_cast<unsigned int>(buffer->data_size()),
                       nullptr, 0) != VPX_CODEC_OK) {
    Fail(UNREADABLE_INPUT, /*drop_pending=*/false);
    return;
  }
  // A null iterator starts a new walk; one packet may give no picture, one or several.
  vpx_codec_iter_t iter = nullptr;
  while (vpx_image_t* img = vpx_codec_get_frame(&vpx_->codec, &iter)) {
    if (img->fmt != VPX_IMG_FMT_I420) {
      Fail(PLATFORM_FAILURE, /*drop_pending=*/false);
      return;
    }
    const gfx::Size size(static_cast<int>(img->d_w), static_cast<int>(img->d_h));
    // The queue must be empty for the direct path, or this picture would overtake one decoded
    // earlier.
    if (Fits(size) && pending_.empty() && !free_buffers_.empty()) {
      // A free buffer: straight from the decoder into its textures.
      const int32_t id = free_buffers_.front();
      free_buffers_.pop_front();
      const uint8_t* planes[3] = {img->planes[0], img->planes[1], img->planes[2]};
      const int strides[3] = {img->stride[0], img->stride[1], img->stride[2]};
      Output(id, bitstream_id, size, planes, strides);
      continue;
    }
    // The image belongs to libvpx and its memory may be reused by the next decode, so a picture
    // that has to wait is copied, without row padding.
    DecodedFrame frame;
    frame.bitstream_id = bitstream_id;
    frame.size = size;
    for (int p = 0; p < 3; ++p) {
      // Chroma sides round up: a picture 5 wide has chroma rows of 3.
      const int w = p == 0 ? frame.size.width() : (frame.size.width() + 1) / 2;
      const int h = p == 0 ? frame.size.height() : (frame.size.height() + 1) / 2;
      frame.strides[p] = w;
      frame.planes[p].resize(static_cast<size_t>(w) * h);
      for (int y = 0; y < h; ++y) {
        memcpy(frame.planes[p].data() + static_cast<size_t>(y) * w,
               img->planes[p] + static_cast<ptrdiff_t>(y) * img->stride[p], w);
      }
    }
    pending_.push_back(std::move(frame));
  }
  // The packet is finished with even if its pictures still wait, since those hold copies.
  client_->NotifyEndOfBitstreamBuffer(bitstream_id);
  OutputPending();
}

bool VpxVideoDecodeAccelerator::Fits(const gfx::Size& size) const {
  // Larger buffers are good enough: a 640x480 picture goes into 1280x720 buffers without a new
  // request. While a request is open nothing fits.
  return !awaiting_buffers_ && size.width() <= buffer_size_.width() &&
         size.height() <= buffer_size_.height();
}

void VpxVideoDecodeAccelerator::RequestBuffers(const gfx::Size& size) {
  for (const auto& [id, b] : buffers_)
    client_->DismissPictureBuffer(id);
  buffers_.clear();
  free_buffers_.clear();
  buffer_size_ = size;
  // Set before the client is asked, as an assignment made from inside that call would otherwise be
  // dropped as stale.
  awaiting_buffers_ = true;
  client_->ProvidePictureBuffers(kPictureBufferCount, PIXEL_FORMAT_I420, 3, buffer_size_,
                                 kTextureTarget);
}

void VpxVideoDecodeAccelerator::AssignPictureBuffers(const std::vector<PictureBuffer>& buffers) {
  // Buffers still matter while the pictures before an error go out.
  if (error_ && error_reported_)
    return;
  if (!awaiting_buffers_) {
    VLOG(1) << "Dropped an assignment of picture buffers no request asked for";
    return;
  }
  // The whole assignment is checked before any buffer is stored, so a refused one leaves nothing
  // half taken.
  std::set<int32_t> ids;
  for (const PictureBuffer& b : buffers) {
    if (b.service_texture_ids().size() != 3 || !ids.insert(b.id()).second ||
        buffers_.count(b.id())) {
      Fail(INVALID_ARGUMENT, /*drop_pending=*/true);
      return;
    }
    // The request stays open here, so an assignment of the right size can still follow.
    if (b.size() != buffer_size_) {
      VLOG(1) << "Dropped picture buffers of " << b.size().ToString() << " for a request of "
              << buffer_size_.ToString();
      return;
    }
  }
  if (buffers.empty()) {
    Fail(INVALID_ARGUMENT, /*drop_pending=*/true);
    return;
  }
  for (const PictureBuffer& b : buffers) {
    buffers_[b.id()] = Buffer{b, false};
    free_buffers_.push_back(b.id());
  }
  awaiting_buffers_ = false;
  OutputPending();
}

void VpxVideoDecodeAccelerator::ReusePictureBuffer(int32_t picture_buffer_id) {
  if (error_ && error_reported_)
    return;
  auto it = buffers_.find(picture_buffer_id);
  if (it == buffers_.end())
    return;  // Dismissed: a buffer of an earlier size.
  if (!it->second.at_client) {
    // The decoder has it already: taking it twice would write a picture
    // the client is shown into a buffer it holds.
    Fail(INVALID_ARGUMENT, /*drop_pending=*/true);
    return;
  }
  it->second.at_client = false;
  free_buffers_.push_back(picture_buffer_id);
  OutputPending();
}

void VpxVideoDecodeAccelerator::OutputPending() {
  while (!pending_.empty()) {
    // A copy, because the queue's front may be gone if the client assigns buffers from inside
    // RequestBuffers.
    const gfx::Size size = pending_.front().size;
    if (!Fits(size)) {
      if (!awaiting_buffers_)
        RequestBuffers(size);
      break;
    }
    if (free_buffers_.empty())
      break;
    // Frame and buffer leave their queues before the client hears of the picture, so a nested call
    // cannot deliver either twice.
    DecodedFrame frame = std::move(pending_.front());
    pending_.pop_front();
    const int32_t id = free_buffers_.front();
    free_buffers_.pop_front();
    const uint8_t* planes[3] = {frame.planes[0].data(), frame.planes[1].data(),
                                frame.planes[2].data()};
    Output(id, frame.bitstream_id, frame.size, planes, frame.strides);
  }
  // The error comes first, because a flush is held back while an error is unreported.
  MaybeReportError();
  MaybeFinishFlush();
}

void VpxVideoDecodeAccelerator::Output(int32_t picture_buffer_id,
                                       int32_t bitstream_id,
                                       const gfx::Size& size,
                                       const uint8_t* const (&planes)[3],
                                       const int (&strides)[3]) {
  Buffer& buffer = buffers_.at(picture_buffer_id);
  for (int p = 0; p < 3; ++p) {
    const int width = p == 0 ? size.width() : (size.width() + 1) / 2;
    const int rows = p == 0 ? size.height() : (size.height() + 1) / 2;
    textures_->Write(buffer.picture_buffer.service_texture_ids()[p], planes[p], strides[p], width,
                     rows);
  }
  // Marked before the notification, so that the client may return the buffer from inside it.
  buffer.at_client = true;
  client_->PictureReady(
      Picture(picture_buffer_id, bitstream_id, gfx::Rect(size), gfx::ColorSpace::CreateREC601(), false));
}

void VpxVideoDecodeAccelerator::Fail(Error error, bool drop_pending) {
  // The first error stands; later ones are ignored.
  if (error_)
    return;
  error_ = error;
  if (drop_pending)
    pending_.clear();
  MaybeReportError();
  MaybeFinishFlush();
}

void VpxVideoDecodeAccelerator::MaybeReportError() {
  if (!error_ || error_reported_ || !pending_.empty())
    return;
  error_reported_ = true;
  client_->NotifyError(*error_);
}

void VpxVideoDecodeAccelerator::Flush() {
  ++flushes_;
  MaybeFinishFlush();
}

void VpxVideoDecodeAccelerator::MaybeFinishFlush() {
  // After an error the flushes are answered once the error went out. A
  // flush asked while another waits is answered too, after it.
  if (!pending_.empty() || (error_ && !error_reported_))
    return;
  while (flushes_ > 0) {
    // Counted down before the call, so that a nested call does not answer the same flush again.
    --flushes_;
    client_->NotifyFlushDone();
  }
}

void VpxVideoDecodeAccelerator::Reset() {
  // Queued pictures and unanswered flushes are forgotten. An error that was waiting for those
  // pictures can now go out, ahead of the reset's own answer. Buffers at the client stay there
  // until reused.
  pending_.clear();
  flushes_ = 0;
  MaybeReportError();
  client_->NotifyResetDone();
}

}  // namespace media
