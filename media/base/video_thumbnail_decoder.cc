/*
 * Drives an asynchronous decoder as a chain in which each completion starts the next step, from
 * initialisation through the encoded bytes to the end of stream. Decoded frames arrive on a
 * separate path. Both paths meet in NotifyComplete, where whichever comes first uses up the stored
 * callback.
 */
#include "media/base/video_thumbnail_decoder.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "media/base/decoder_buffer.h"
#include "media/base/video_decoder.h"
#include "media/base/video_frame.h"

namespace media {

VideoThumbnailDecoder::VideoThumbnailDecoder(std::unique_ptr<VideoDecoder> decoder,
                                             const VideoDecoderConfig& config,
                                             std::vector<uint8_t> encoded_data)
    : decoder_(std::move(decoder)), config_(config), encoded_data_(std::move(encoded_data)) {}

VideoThumbnailDecoder::~VideoThumbnailDecoder() = default;

void VideoThumbnailDecoder::Start(VideoFrameCallback video_frame_callback) {
  // Stored before Initialize, because a decoder that answers synchronously would otherwise find no
  // callback to run.
  video_frame_callback_ = std::move(video_frame_callback);
  decoder_->Initialize(
      config_, false,
      base::BindOnce(&VideoThumbnailDecoder::OnVideoDecoderInitialized, weak_factory_.GetWeakPtr()),
      base::BindRepeating(&VideoThumbnailDecoder::OnVideoFrameDecoded, weak_factory_.GetWeakPtr()),
      base::DoNothing());
}

void VideoThumbnailDecoder::OnVideoDecoderInitialized(DecoderStatus status) {
  if (!status.is_ok()) {
    NotifyComplete(nullptr);
    return;
  }
  auto buffer = DecoderBuffer::CopyFrom(encoded_data_.data(), encoded_data_.size());
  // The buffer has its own copy, so the original can go. A second Start would have nothing left to
  // decode.
  encoded_data_.clear();
  decoder_->Decode(std::move(buffer), base::BindOnce(&VideoThumbnailDecoder::OnVideoBufferDecoded,
                                                     weak_factory_.GetWeakPtr()));
}

void VideoThumbnailDecoder::OnVideoBufferDecoded(DecoderStatus status) {
  if (!status.is_ok()) {
    NotifyComplete(nullptr);
    return;
  }
  // Decoders may hold frames back for reordering; the end of stream makes them output what they
  // have.
  decoder_->Decode(
      DecoderBuffer::CreateEOSBuffer(),
      base::BindOnce(&VideoThumbnailDecoder::OnEosBufferDecoded, weak_factory_.GetWeakPtr()));
}

void VideoThumbnailDecoder::OnEosBufferDecoded(DecoderStatus status) {
  // Whatever the decoder held has been output by now: with no frame so far,
  // the caller learns that there will be none.
  NotifyComplete(nullptr);
}

void VideoThumbnailDecoder::OnVideoFrameDecoded(scoped_refptr<VideoFrame> frame) {
  NotifyComplete(std::move(frame));
}

// A frame is normally followed by the end-of-stream completion with null, which then finds the
// callback already moved out.
void VideoThumbnailDecoder::NotifyComplete(scoped_refptr<VideoFrame> frame) {
  // Only the first completion reports.
  if (video_frame_callback_)
    std::move(video_frame_callback_).Run(std::move(frame));
}

}  // namespace media
