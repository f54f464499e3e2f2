#ifndef MEDIA_PACKET_FILE_LIBVPX_DECODE_H_
#define MEDIA_PACKET_FILE_LIBVPX_DECODE_H_

// The I420 planes of decoded pictures, cropped to their visible size, as
// libvpx gives them when called directly: what a decode through the system
// is checked against. Inline, as packet_file_buffers.h is; whoever uses it
// links libvpx.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <ostream>
#include <vector>

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "media/base/decoder_buffer.h"
#include "gfx/geometry/size.h"

namespace media {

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

// The size of I420 plane `plane` of a picture of `size`.
inline gfx::Size PlaneSize(int plane, const gfx::Size& size) {
  return plane == 0 ? size : gfx::Size((size.width() + 1) / 2, (size.height() + 1) / 2);
}

struct LibvpxPictures {
  // In order; one per packet that holds a picture.
  std::vector<DecodedPlanes> pictures;
  // 0, or why decoding stopped early: 3 at the first packet libvpx refuses,
  // 4 at the first picture that is not 8-bit I420 (or when libvpx cannot
  // start) - the codes of the decode accelerator's errors.
  int error = 0;
};

// Decodes `packets` in order with libvpx (VP9, or VP8), skipping empty ones.
inline LibvpxPictures LibvpxDecode(const std::vector<scoped_refptr<DecoderBuffer>>& packets,
                                   bool vp9) {
  LibvpxPictures out;
  vpx_codec_ctx_t codec;
  vpx_codec_dec_cfg_t cfg = {};
  cfg.threads = 1;
  if (vpx_codec_dec_init(&codec, vp9 ? vpx_codec_vp9_dx() : vpx_codec_vp8_dx(), &cfg, 0) !=
      VPX_CODEC_OK) {
    out.error = 4;
    return out;
  }
  for (const auto& packet : packets) {
    if (packet->data_size() == 0)
      continue;  // No frame in it.
    if (vpx_codec_decode(&codec, packet->data(), static_cast<unsigned>(packet->data_size()),
                         nullptr, 0) != VPX_CODEC_OK) {
      out.error = 3;
      break;
    }
    vpx_codec_iter_t iter = nullptr;
    while (vpx_image_t* img = vpx_codec_get_frame(&codec, &iter)) {
      if (img->fmt != VPX_IMG_FMT_I420) {
        out.error = 4;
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
      out.pictures.push_back(std::move(d));
    }
    if (out.error)
      break;
  }
  vpx_codec_destroy(&codec);
  return out;
}

}  // namespace media

#endif  // MEDIA_PACKET_FILE_LIBVPX_DECODE_H_
