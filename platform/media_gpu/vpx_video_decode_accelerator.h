#ifndef MEDIA_GPU_VPX_VIDEO_DECODE_ACCELERATOR_H_
#define MEDIA_GPU_VPX_VIDEO_DECODE_ACCELERATOR_H_

#include <stdint.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "gfx/geometry/size.h"
#include "media/base/video_decode_accelerator.h"
#include "gpu/texture_store.h"

namespace media {

// A video decode accelerator that decodes VP8 and VP9 with libvpx into I420
// picture buffers whose three textures (one per plane) live in a
// gpu::TextureStore. It asks for kPictureBufferCount buffers of
// the stream's coded size before its first picture, and again (after
// dismissing the old ones) when the size grows. Everything runs on the
// thread it was created on.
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
  struct DecodedFrame {
    int32_t bitstream_id;
    gfx::Size size;
    std::vector<uint8_t> planes[3];
    int strides[3];
  };
  struct Context;

  VpxVideoDecodeAccelerator(Client* client, scoped_refptr<gpu::TextureStore> textures);
  void OutputPending();
  // Writes a picture into a buffer's textures and reports it.
  void Output(int32_t picture_buffer_id,
              int32_t bitstream_id,
              const gfx::Size& size,
              const uint8_t* const (&planes)[3],
              const int (&strides)[3]);
  void MaybeFinishFlush();

  Client* const client_;
  const scoped_refptr<gpu::TextureStore> textures_;
  std::unique_ptr<Context> vpx_;
  gfx::Size buffer_size_;
  bool awaiting_buffers_ = false;
  std::map<int32_t, PictureBuffer> buffers_;
  std::deque<int32_t> free_buffers_;
  std::deque<DecodedFrame> pending_;
  bool flushing_ = false;
  bool failed_ = false;
};

}  // namespace media

#endif  // MEDIA_GPU_VPX_VIDEO_DECODE_ACCELERATOR_H_
