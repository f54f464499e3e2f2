#ifndef MEDIA_BASE_VIDEO_THUMBNAIL_DECODER_H_
#define MEDIA_BASE_VIDEO_THUMBNAIL_DECODER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "media/base/media_export.h"
#include "media/base/status.h"
#include "media/base/video_decoder_config.h"

namespace media {

class VideoDecoder;
class VideoFrame;

// Decodes one encoded frame for a thumbnail: initialise, decode the frame,
// decode an end-of-stream buffer. The callback runs exactly once with the
// first decoded frame, or with null when a step fails or the decoder
// finishes the end of stream without having output a frame. Callbacks that
// arrive after destruction are dropped.
class MEDIA_EXPORT VideoThumbnailDecoder {
 public:
  using VideoFrameCallback = base::OnceCallback<void(scoped_refptr<VideoFrame>)>;

  VideoThumbnailDecoder(std::unique_ptr<VideoDecoder> decoder,
                        const VideoDecoderConfig& config,
                        std::vector<uint8_t> encoded_data);
  VideoThumbnailDecoder(const VideoThumbnailDecoder&) = delete;
  VideoThumbnailDecoder& operator=(const VideoThumbnailDecoder&) = delete;
  ~VideoThumbnailDecoder();

  void Start(VideoFrameCallback video_frame_callback);

 private:
  void OnVideoDecoderInitialized(DecoderStatus status);
  void OnVideoBufferDecoded(DecoderStatus status);
  void OnEosBufferDecoded(DecoderStatus status);
  void OnVideoFrameDecoded(scoped_refptr<VideoFrame> frame);
  void NotifyComplete(scoped_refptr<VideoFrame> frame);

  std::unique_ptr<VideoDecoder> decoder_;
  VideoDecoderConfig config_;
  std::vector<uint8_t> encoded_data_;
  VideoFrameCallback video_frame_callback_;
  base::WeakPtrFactory<VideoThumbnailDecoder> weak_factory_{this};
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_THUMBNAIL_DECODER_H_
