#ifndef MEDIA_GPU_TEST_DECODED_PLANES_H_
#define MEDIA_GPU_TEST_DECODED_PLANES_H_

// The I420 planes of a decoded picture, cropped to its visible size, as
// libvpx gives them when called directly and as they are read back from a
// texture-backed frame, so that tests and benchmarks compare the two.

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "base/check.h"
#include "base/check_op.h"
#include "media/base/decoder_buffer.h"
#include "media/base/video_frame.h"
#include "media_gpu/cpu_texture_command_buffer_helper.h"

namespace media::test {

struct DecodedPlanes {
  gfx::Size size;
  std::vector<uint8_t> planes[3];

  friend bool operator==(const DecodedPlanes& a, const DecodedPlanes& b) {
    return a.size == b.size && a.planes[0] == b.planes[0] && a.planes[1] == b.planes[1] &&
           a.planes[2] == b.planes[2];
  }
  friend std::ostream& operator<<(std::ostream& out, const DecodedPlanes& p) {
    return out << p.size.ToString() << " planes of " << p.planes[0].size() << "/"
               << p.planes[1].size() << "/" << p.planes[2].size() << " bytes";
  }
};

inline gfx::Size PlaneSize(int plane, const gfx::Size& size) {
  return plane == 0 ? size : gfx::Size((size.width() + 1) / 2, (size.height() + 1) / 2);
}

// Decodes `packets` in order with libvpx, one picture per packet. With
// `error`, decoding stops at the first packet libvpx refuses (*error 3)
// or the first picture that is not 8-bit I420 (*error 4), and *error is 0
// when there was none; without, either is fatal.
inline std::vector<DecodedPlanes> DecodeWithLibvpx(
    const std::vector<scoped_refptr<DecoderBuffer>>& packets,
    bool vp9,
    int* error = nullptr) {
  if (error)
    *error = 0;
  vpx_codec_ctx_t codec;
  vpx_codec_dec_cfg_t cfg = {};
  cfg.threads = 1;
  CHECK_EQ(vpx_codec_dec_init(&codec, vp9 ? vpx_codec_vp9_dx() : vpx_codec_vp8_dx(), &cfg, 0),
           VPX_CODEC_OK);
  std::vector<DecodedPlanes> out;
  for (const auto& packet : packets) {
    if (packet->data_size() == 0)
      continue;  // No frame in it.
    const vpx_codec_err_t result = vpx_codec_decode(
        &codec, packet->data(), static_cast<unsigned>(packet->data_size()), nullptr, 0);
    if (error && result != VPX_CODEC_OK) {
      *error = 3;
      break;
    }
    CHECK_EQ(result, VPX_CODEC_OK);
    vpx_codec_iter_t iter = nullptr;
    while (vpx_image_t* img = vpx_codec_get_frame(&codec, &iter)) {
      if (error && img->fmt != VPX_IMG_FMT_I420) {
        *error = 4;
        break;
      }
      DecodedPlanes d;
      d.size = gfx::Size(static_cast<int>(img->d_w), static_cast<int>(img->d_h));
      for (int p = 0; p < 3; ++p) {
        const gfx::Size s = PlaneSize(p, d.size);
        d.planes[p].resize(static_cast<size_t>(s.width()) * s.height());
        for (int y = 0; y < s.height(); ++y) {
          memcpy(d.planes[p].data() + static_cast<size_t>(y) * s.width(),
                 img->planes[p] + static_cast<ptrdiff_t>(y) * img->stride[p], s.width());
        }
      }
      out.push_back(std::move(d));
    }
    if (error && *error)
      break;
  }
  vpx_codec_destroy(&codec);
  return out;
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
