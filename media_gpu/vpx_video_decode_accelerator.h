#ifndef MEDIA_GPU_VPX_VIDEO_DECODE_ACCELERATOR_H_
#define MEDIA_GPU_VPX_VIDEO_DECODE_ACCELERATOR_H_

#include <stdint.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "gfx/geometry/size.h"
#include "media/base/video_decode_accelerator.h"
#include "gpu/texture_store.h"

namespace media {

// A video decode accelerator that decodes VP8 and VP9 with libvpx into I420
// picture buffers whose three textures (one per plane) live in a
// gpu::TextureStore. Everything runs on the thread it was created on.
//
// Picture buffers: it asks for kPictureBufferCount buffers of the coded
// size of the first picture that does not fit the buffers it has (after
// dismissing those), one request at a time. Each buffer is free (the
// decoder may write it) or at the client (delivered in a picture, until
// the client reuses it); a picture is written within the call that
// delivers it. An assignment while no request is open, or of another size
// than the open request's, is stale and dropped; a reuse of an id the
// decoder no longer has (dismissed) is dropped. A malformed assignment (a
// texture count other than 3, an id given twice or one the decoder has)
// or a reuse of a buffer that is not at the client is INVALID_ARGUMENT.
//
// Errors: a packet libvpx refuses stops decoding; the pictures decoded
// before it are still delivered as buffers come back, then the error is
// reported once and a pending flush is answered. Later decodes are
// dropped and later flushes answered at once. A zero-length packet holds
// no frame: it is ended without output.
class VpxVideoDecodeAccelerator : public VideoDecodeAccelerator {
 public:
  static constexpr uint32_t kPictureBufferCount = 4;
  static constexpr uint32_t kTextureTarget = 0x0DE1;  // 2D

  // Null for a profile other than VP8 and VP9 profile 0, or when libvpx
  // cannot start.
  static std::unique_ptr<VideoDecodeAccelerator> Create(
      const Config& config,
      Client* client,
      scoped_refptr<gpu::TextureStore> textures);
  static Capabilities GetCapabilities();

  ~VpxVideoDecodeAccelerator() override;

  void Decode(scoped_refptr<DecoderBuffer> buffer, int32_t bitstream_id) override;
  void AssignPictureBuffers(const std::vector<PictureBuffer>& buffers) override;
  void ReusePictureBuffer(int32_t picture_buffer_id) override;
  void Flush() override;
  void Reset() override;

 private:
  struct Buffer {
    PictureBuffer picture_buffer;
    bool at_client = false;
  };
  struct DecodedFrame {
    int32_t bitstream_id;
    gfx::Size size;
    std::vector<uint8_t> planes[3];
    int strides[3];
  };
  struct Context;

  VpxVideoDecodeAccelerator(Client* client, scoped_refptr<gpu::TextureStore> textures);
  bool Fits(const gfx::Size& size) const;
  // Dismisses the buffers and asks for new ones of `size`.
  void RequestBuffers(const gfx::Size& size);
  // Stops decoding with `error`; with `drop_pending` the pictures not yet
  // delivered are dropped (no buffer will come for them).
  void Fail(Error error, bool drop_pending);
  void OutputPending();
  // Writes a picture into a buffer's textures and reports it.
  void Output(int32_t picture_buffer_id,
              int32_t bitstream_id,
              const gfx::Size& size,
              const uint8_t* const (&planes)[3],
              const int (&strides)[3]);
  // Reports a stopping error once nothing decoded before it waits.
  void MaybeReportError();
  void MaybeFinishFlush();

  Client* const client_;
  const scoped_refptr<gpu::TextureStore> textures_;
  std::unique_ptr<Context> vpx_;
  gfx::Size buffer_size_;
  bool awaiting_buffers_ = false;
  std::map<int32_t, Buffer> buffers_;
  std::deque<int32_t> free_buffers_;
  std::deque<DecodedFrame> pending_;
  // Flushes asked for and not yet answered: each is answered once, when
  // every picture before it went out.
  int flushes_ = 0;
  std::optional<Error> error_;
  bool error_reported_ = false;
};

}  // namespace media

#endif  // MEDIA_GPU_VPX_VIDEO_DECODE_ACCELERATOR_H_
