#ifndef MEDIA_GPU_TEST_DECODED_PLANES_H_
#define MEDIA_GPU_TEST_DECODED_PLANES_H_

// The I420 planes of a decoded picture as libvpx gives them when called
// directly and as they are read back from a texture-backed frame, so that
// tests and benchmarks compare the two.

#include <stdint.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"
#include "media/base/decoder_buffer.h"
#include "media/base/video_frame.h"
#include "media/packet_file/libvpx_decode.h"
#include "media_gpu/cpu_texture_command_buffer_helper.h"

namespace media::test {

using media::DecodedPlanes;
using media::PlaneSize;

// Decodes `packets` in order with libvpx, one picture per packet. With
// `error`, decoding stops at the first packet libvpx refuses (*error 3)
// or the first picture that is not 8-bit I420 (*error 4), and *error is 0
// when there was none; without, either is fatal.
inline std::vector<DecodedPlanes> DecodeWithLibvpx(
    const std::vector<scoped_refptr<DecoderBuffer>>& packets,
    bool vp9,
    int* error = nullptr) {
  LibvpxPictures decoded = LibvpxDecode(packets, vp9);
  if (error)
    *error = decoded.error;
  else
    CHECK_EQ(decoded.error, 0);
  return std::move(decoded.pictures);
}

// The visible part of a picture's three plane textures (each plane in the
// top left of its texture); empty when a texture is missing.
inline DecodedPlanes CropPlanes(const std::optional<gpu::TextureStore::Texture> (&textures)[3],
                                const gfx::Size& visible) {
  DecodedPlanes d;
  d.size = visible;
  for (int p = 0; p < 3; ++p) {
    if (!textures[p])
      return DecodedPlanes();
    const gpu::TextureStore::Texture& t = *textures[p];
    const gfx::Size s = PlaneSize(p, visible);
    for (int y = 0; y < s.height() && y < t.size.height(); ++y) {
      const uint8_t* row = t.texels.data() + static_cast<size_t>(y) * t.size.width();
      d.planes[p].insert(d.planes[p].end(), row, row + std::min(s.width(), t.size.width()));
    }
  }
  return d;
}

// The visible planes of a picture whose plane textures are `service_ids`
// of `store`; empty when a texture is missing.
inline DecodedPlanes ReadPlanes(const gpu::TextureStore& store,
                                const uint32_t (&service_ids)[3],
                                const gfx::Size& visible) {
  DecodedPlanes d;
  d.size = visible;
  for (int p = 0; p < 3; ++p) {
    auto plane = store.ReadRegion(service_ids[p], PlaneSize(p, visible));
    if (!plane)
      return DecodedPlanes();
    d.planes[p] = std::move(*plane);
  }
  return d;
}

// The visible planes of a frame whose textures live in `textures`.
inline DecodedPlanes ReadPlanes(const CpuTextureCommandBufferHelper& textures,
                                const VideoFrame& frame) {
  std::optional<gpu::TextureStore::Texture> planes[3];
  for (int p = 0; p < 3; ++p)
    planes[p] = textures.ReadTexture(frame.mailbox_holder(p).mailbox);
  return CropPlanes(planes, frame.visible_rect().size());
}

}  // namespace media::test

#endif  // MEDIA_GPU_TEST_DECODED_PLANES_H_
