/*
 * Writes a computed pattern into multi-plane shared images and works out the pixels that pattern
 * decodes to. RegisterYuvImage and YuvReferencePixels both take their samples from MakeSamples,
 * which depends only on the case's format and the size. The two therefore agree without sharing
 * state, provided the caller passes the same case and size to both.
 */
#include "components/zell/service/display_embedder/test/yuv_test_images.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpu/shared_image_manager.h"
#include "gpu/shared_image_representation_factory.h"
#include "gpu/shared_image_usage.h"

namespace zell {

namespace {

using PlaneConfig = SharedImageFormat::PlaneConfig;
using ChannelFormat = SharedImageFormat::ChannelFormat;

// The samples of one image, at 8 or 10 bits: luma and alpha at the full
// size, chroma at half size rounded up.
struct Samples {
  // Applies to y, u and v, whose values sit in the low bits here; alpha stays on a 0 to 255 scale.
  int bits = 8;
  gfx::Size size;
  gfx::Size chroma;
  // Row by row: y and a are indexed with the full width, u and v with the chroma width.
  std::vector<uint16_t> y, u, v, a;
};

Samples MakeSamples(const YuvImageCase& c, const gfx::Size& size) {
  Samples s;
  s.bits = c.format.channel_format() == ChannelFormat::k10 ? 10 : 8;
  s.size = size;
  // Rounding up gives the last odd column and row a chroma sample: 5x3 has 3x2 chroma, and pixel x
  // = 4 reads column 2.
  s.chroma = gfx::Size((size.width() + 1) / 2, (size.height() + 1) / 2);
  // Scales 8-bit levels to the sample depth: 1 at 8 bits, 4 at 10 bits, where black level 16
  // becomes 64.
  const int unit = 1 << (s.bits - 8);
  // Limited-range values that vary in both directions and by plane.
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      // The base runs from 16 to 234, and odd columns add one code, so the 8-bit maximum is 235.
      // At 10 bits that extra code is finer than an 8-bit step: x = 1, y = 0 gives 23 * 4 + 1 =
      // 93.
      s.y.push_back(static_cast<uint16_t>((16 + (x * 7 + y * 3) % 219) * unit + (x & 1)));
      s.a.push_back(static_cast<uint16_t>(255 - (x * 9 + y * 4) % 200));
    }
  }
  for (int y = 0; y < s.chroma.height(); ++y) {
    for (int x = 0; x < s.chroma.width(); ++x) {
      // U stays within 40 to 219 and V within 41 to 210 before scaling, inside the limited chroma
      // range of 16 to 240.
      s.u.push_back(static_cast<uint16_t>((40 + (x * 13 + y * 5) % 180) * unit));
      s.v.push_back(static_cast<uint16_t>((210 - (x * 11 + y * 9) % 170) * unit));
    }
  }
  return s;
}

// Writes one plane sample: 8-bit planes a byte, 10-bit ones a 16-bit
// word with the value in its high bits.
void Put(KvBitmap* plane, int x, int y, int channel, int bits, uint16_t value) {
  auto* row = static_cast<uint8_t*>(plane->getAddr(0, y));
  // Samples per pixel, not bytes: an interleaved chroma plane has 2 at either depth, from 2 bytes
  // per pixel or from 4.
  const int channels = plane->bytesPerPixel() / (bits == 8 ? 1 : 2);
  if (bits == 8) {
    row[x * channels + channel] = static_cast<uint8_t>(value);
  } else {
    // A 10-bit value moves up by 6 bits, so 93 is stored as 5952.
    reinterpret_cast<uint16_t*>(row)[x * channels + channel] =
        static_cast<uint16_t>(value << (16 - bits));
  }
}

}  // namespace

std::vector<YuvImageCase> YuvImageCases() {
  using Subsampling = SharedImageFormat::Subsampling;
  // The two formats of a case must describe the same planes; if their counts differ,
  // RegisterYuvImage answers false.
  return {
      {"NV12", SharedImageFormat::MultiPlane(PlaneConfig::kY_UV, Subsampling::k420, ChannelFormat::k8),
       gfx::BufferFormat::YUV_420_BIPLANAR},
      {"YV12",
       SharedImageFormat::MultiPlane(PlaneConfig::kY_V_U, Subsampling::k420, ChannelFormat::k8),
       gfx::BufferFormat::YVU_420},
      {"NV12 with alpha",
       SharedImageFormat::MultiPlane(PlaneConfig::kY_UV_A, Subsampling::k420, ChannelFormat::k8),
       gfx::BufferFormat::YUVA_420_TRIPLANAR},
      {"P010",
       SharedImageFormat::MultiPlane(PlaneConfig::kY_UV, Subsampling::k420, ChannelFormat::k10),
       gfx::BufferFormat::P010},
  };
}

gfx::ColorSpace YuvTestColorSpace() {
  return gfx::ColorSpace(gfx::ColorSpace::PrimaryID::BT709, gfx::ColorSpace::TransferID::SRGB,
                         gfx::ColorSpace::MatrixID::BT709, gfx::ColorSpace::RangeID::LIMITED);
}

bool RegisterYuvImage(gpu::SharedImageManager* images,
                      const gpu::Mailbox& mailbox,
                      uint32_t client_id,
                      const YuvImageCase& c,
                      const gfx::Size& size) {
  gpu::SharedImageInfo info;
  info.format = c.buffer_format;
  info.size = size;
  info.usage = gpu::kSharedImageUsageDisplayRead;
  if (!images->Register(mailbox, info, client_id))
    return false;
  std::unique_ptr<gpu::KelvarImageRepresentation> image =
      gpu::SharedImageRepresentationFactory(images, nullptr).ProduceKelvar(mailbox);
  std::unique_ptr<gpu::KelvarImageRepresentation::ScopedWriteAccess> access =
      image ? image->BeginScopedWriteAccess() : nullptr;
  // A null image also leaves `access` null, so one check covers both. The plane count must match
  // before the loops below index planes by the format's configuration.
  if (!access || access->plane_count() != c.format.NumberOfPlanes())
    return false;
  const Samples s = MakeSamples(c, size);
  const PlaneConfig config = c.format.plane_config();
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const size_t i = static_cast<size_t>(y * size.width() + x);
      Put(access->bitmap(0), x, y, 0, s.bits, s.y[i]);
      if (config == PlaneConfig::kY_UV_A)
        Put(access->bitmap(2), x, y, 0, s.bits, s.a[i]);
    }
  }
  for (int y = 0; y < s.chroma.height(); ++y) {
    for (int x = 0; x < s.chroma.width(); ++x) {
      const size_t i = static_cast<size_t>(y * s.chroma.width() + x);
      // With three separate planes V comes before U, each with one channel. The other layouts
      // interleave U and V in plane 1, which leaves plane 2 free for alpha.
      if (config == PlaneConfig::kY_V_U) {
        Put(access->bitmap(1), x, y, 0, s.bits, s.v[i]);
        Put(access->bitmap(2), x, y, 0, s.bits, s.u[i]);
      } else {
        Put(access->bitmap(1), x, y, 0, s.bits, s.u[i]);
        Put(access->bitmap(1), x, y, 1, s.bits, s.v[i]);
      }
    }
  }
  return true;
}

KvBitmap YuvReferencePixels(const YuvImageCase& c, const gfx::Size& size) {
  const Samples s = MakeSamples(c, size);
  KvBitmap out;
  out.allocPixels(
      KvImageInfo::Make(size.width(), size.height(), kBGRA_8888_KvColorType, kPremul_KvAlphaType));
  // Dividing by this brings 10-bit samples back to the 8-bit scale without losing their fraction:
  // 93 becomes 23.25.
  const double unit = 1 << (s.bits - 8);
  auto to_byte = [](double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
  };
  for (int y = 0; y < size.height(); ++y) {
    auto* row = static_cast<uint8_t*>(out.getAddr(0, y));
    for (int x = 0; x < size.width(); ++x) {
      const size_t i = static_cast<size_t>(y * size.width() + x);
      const size_t ci = static_cast<size_t>((y / 2) * s.chroma.width() + x / 2);
      // BT.709 at limited range: Kr 0.2126, Kb 0.0722.
      const double luma = (s.y[i] / unit - 16) / 219;
      // Chroma is centred on 128, and its span of 224 maps to -0.5 to 0.5.
      const double cb = (s.u[ci] / unit - 128) / 224;
      const double cr = (s.v[ci] / unit - 128) / 224;
      // The red and blue factors are 2 * (1 - Kr) and 2 * (1 - Kb). Pixel (0, 0) at 8 bits has Y
      // 16, U 40, V 210, so luma is 0, cb about -0.393 and cr about 0.366. Red comes to 0.576, or
      // byte 147, while green and blue fall below zero and are clamped.
      const double rgb[3] = {luma + 1.5748 * cr, luma - 0.187324 * cb - 0.468124 * cr,
                             luma + 1.8556 * cb};
      const double alpha =
          c.format.plane_config() == PlaneConfig::kY_UV_A ? s.a[i] / 255.0 : 1.0;
      // BGRA bytes, each colour clamped, then premultiplied.
      row[4 * x + 0] = to_byte(std::clamp(rgb[2], 0.0, 1.0) * alpha);
      // Clamping after the multiplication would differ: 1.2 at alpha 0.5 would give 153, above the
      // alpha byte of 128.
      row[4 * x + 1] = to_byte(std::clamp(rgb[1], 0.0, 1.0) * alpha);
      row[4 * x + 2] = to_byte(std::clamp(rgb[0], 0.0, 1.0) * alpha);
      row[4 * x + 3] = to_byte(alpha);
    }
  }
  return out;
}

}  // namespace zell
