/*
 * Converts RGBA pixels to Y plus quarter-size chroma, and places a scaled image into the two
 * planes of a video-style surface pair. BlitRGBAToYUVA checks the layout, copies both planes out
 * of their surfaces, scales the source to the region as RGBA, and lets ConvertRGBAToYUV420 write
 * into the copies. The copies go back to the surfaces last, after every step that can return
 * false, so a refused call changes no surface.
 */
#include "kelvar/ext/rgba_to_yuva.h"

#include <cstring>

#include "base/numerics/safe_conversions.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image_info.h"

namespace kelvar {
namespace {

// Y, U and V coefficients of a YUV colour space: luma weights of red and
// blue, and whether the range is limited. False for the spaces not read.
bool YUVCoefficients(KvYUVColorSpace space, float* kr, float* kb, bool* limited) {
  switch (space) {
    // Full-range JPEG and limited Rec. 601 share their luma weights and differ only in range.
    case kJPEG_Full_KvYUVColorSpace:
    case kRec601_Limited_KvYUVColorSpace:
      *kr = 0.299f;
      *kb = 0.114f;
      *limited = space == kRec601_Limited_KvYUVColorSpace;
      return true;
    case kRec709_Full_KvYUVColorSpace:
    case kRec709_Limited_KvYUVColorSpace:
      *kr = 0.2126f;
      *kb = 0.0722f;
      *limited = space == kRec709_Limited_KvYUVColorSpace;
      return true;
    case kBT2020_8bit_Full_KvYUVColorSpace:
    case kBT2020_8bit_Limited_KvYUVColorSpace:
      *kr = 0.2627f;
      *kb = 0.0593f;
      *limited = space == kBT2020_8bit_Limited_KvYUVColorSpace;
      return true;
    default:
      return false;
  }
}

// Rounds and saturates: a full-range chroma peak of 128 + 127.5 = 255.5 becomes 255 and does not
// wrap to 0.
uint8_t ToByte(float v) {
  return base::ClampRound<uint8_t>(v);
}
}  // namespace

bool ConvertRGBAToYUV420(const KvPixmap& rgba,
                         KvYUVColorSpace space,
                         uint8_t* y_plane,
                         size_t y_stride,
                         uint8_t* u_plane,
                         uint8_t* v_plane,
                         size_t uv_stride,
                         int chroma_step) {
  float kr, kb;
  bool limited;
  // The coefficients are set only when YUVCoefficients succeeds, so nothing may read them before
  // this check.
  if (rgba.colorType() != kRGBA_8888_KvColorType || !YUVCoefficients(space, &kr, &kb, &limited))
    return false;
  const int w = rgba.width(), h = rgba.height();
  // Rounded up so an odd last column or row keeps a chroma sample: width 5 gives 3.
  const int cw = (w + 1) / 2, ch = (h + 1) / 2;
  const float kg = 1.0f - kr - kb;
  // Limited range maps luma 0..1 to 16..235 and chroma, centred on 128, to 16..240.
  const float y_scale = limited ? 219.0f : 255.0f, y_offset = limited ? 16.0f : 0.0f;
  const float c_scale = limited ? 224.0f : 255.0f;
  // Alpha is skipped, so the colour is used as stored.
  auto rgb = [&](int x, int y, float out[3]) {
    const auto* px = static_cast<const uint8_t*>(rgba.addr(x, y));
    for (int i = 0; i < 3; ++i)
      out[i] = px[i] / 255.0f;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float c[3];
      rgb(x, y, c);
      const float luma = kr * c[0] + kg * c[1] + kb * c[2];
      y_plane[static_cast<size_t>(y) * y_stride + static_cast<size_t>(x)] =
          ToByte(y_offset + y_scale * luma);
    }
  }
  for (int cy = 0; cy < ch; ++cy) {
    for (int cx = 0; cx < cw; ++cx) {
      float u = 0, v = 0;
      int n = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int x = cx * 2 + dx, y = cy * 2 + dy;
          // At width 5 the last block covers x = 4 and 5 and drops 5. The block's first pixel is
          // inside the image, so n is at least 1 and the division below is defined.
          if (x >= w || y >= h)
            continue;
          float c[3];
          rgb(x, y, c);
          const float luma = kr * c[0] + kg * c[1] + kb * c[2];
          // The divisor brings chroma to -0.5..0.5: pure blue has luma kb, giving (1 - kb) / (2 *
          // (1 - kb)) = 0.5.
          u += (c[2] - luma) / (2.0f * (1.0f - kb));
          v += (c[0] - luma) / (2.0f * (1.0f - kr));
          ++n;
        }
      }
      const size_t at = static_cast<size_t>(cy) * uv_stride +
                        static_cast<size_t>(cx) * static_cast<size_t>(chroma_step);
      u_plane[at] = ToByte(128.0f + c_scale * u / static_cast<float>(n));
      v_plane[at] = ToByte(128.0f + c_scale * v / static_cast<float>(n));
    }
  }
  return true;
}

bool BlitRGBAToYUVA(KvImage* src_image,
                    KvSurface* dst_surfaces[KvYUVAInfo::kMaxPlanes],
                    const KvYUVAInfo& dst_yuva_info,
                    const KvRect& dst_region,
                    bool clear_destination) {
  if (!src_image || !dst_yuva_info.isValid() ||
      dst_yuva_info.planeConfig() != KvYUVAInfo::PlaneConfig::kY_UV ||
      dst_yuva_info.subsampling() != KvYUVAInfo::Subsampling::k420) {
    return false;
  }
  KvISize plane_sizes[KvYUVAInfo::kMaxPlanes];
  if (KvYUVAInfo::PlaneDimensions(dst_yuva_info.dimensions(), dst_yuva_info.planeConfig(),
                                  dst_yuva_info.subsampling(), dst_yuva_info.origin(),
                                  plane_sizes) != 2) {
    return false;
  }
  if (!dst_surfaces[0] || !dst_surfaces[1])
    return false;
  // The planes are changed in copies and written back through their
  // surfaces, so that drawing on the surfaces sees the new pixels.
  KvBitmap planes[2];
  const KvColorType types[2] = {kAlpha_8_KvColorType, kR8G8_unorm_KvColorType};
  for (int i = 0; i < 2; ++i) {
    KvPixmap current;
    // Peeking supplies the type and size to check; readPixels then fills a private copy. A surface
    // whose pixels cannot be peeked is refused.
    if (!dst_surfaces[i]->peekPixels(&current) || current.colorType() != types[i] ||
        current.dimensions() != plane_sizes[i] || !planes[i].tryAllocPixels(current.info()) ||
        !dst_surfaces[i]->readPixels(planes[i].pixmap(), 0, 0)) {
      return false;
    }
  }
  const KvIRect area = KvIRect::MakeSize(dst_yuva_info.dimensions());
  const KvIRect region = dst_region.isEmpty() ? area : dst_region.round();
  if (region.isEmpty() || !area.contains(region))
    return false;

  // The image at the region's size, as RGBA.
  KvBitmap rgba;
  // Unpremultiplied because the converter ignores alpha and would otherwise darken translucent
  // pixels.
  if (!rgba.tryAllocPixels(KvImageInfo::Make(region.width(), region.height(),
                                             kRGBA_8888_KvColorType, kUnpremul_KvAlphaType))) {
    return false;
  }
  KvPixmap source;
  KvBitmap source_copy;
  if (!src_image->peekPixels(&source)) {
    if (!source_copy.tryAllocPixels(src_image->imageInfo()) ||
        !src_image->readPixels(source_copy.pixmap(), 0, 0)) {
      return false;
    }
    source = source_copy.pixmap();
  }
  if (!source.scalePixels(rgba.pixmap(), KvSamplingOptions(KvFilterMode::kLinear)))
    return false;

  const KvPixmap y_plane = planes[0].pixmap(), uv_plane = planes[1].pixmap();
  if (clear_destination) {
    // Cleared row by row, since rows may be longer than their pixels.
    for (int y = 0; y < y_plane.height(); ++y)
      memset(y_plane.writable_addr(0, y), 0, static_cast<size_t>(y_plane.width()));
    for (int y = 0; y < uv_plane.height(); ++y)
      memset(uv_plane.writable_addr(0, y), 128, 2 * static_cast<size_t>(uv_plane.width()));
  }
  // Luma at the region; chroma from the block that holds its origin (an
  // odd origin shifts the chroma by one luma sample).
  auto* y_out = static_cast<uint8_t*>(y_plane.writable_addr(region.x(), region.y()));
  // An origin of x = 3 starts at chroma column 1. The start rounds down and the chroma width up,
  // which still ends inside the plane when the region lies in the image area.
  auto* uv_out = static_cast<uint8_t*>(uv_plane.writable_addr(region.x() / 2, region.y() / 2));
  if (!ConvertRGBAToYUV420(rgba.pixmap(), dst_yuva_info.yuvColorSpace(), y_out,
                           y_plane.rowBytes(), uv_out, uv_out + 1, uv_plane.rowBytes(),
                           /*chroma_step=*/2)) {
    return false;
  }
  dst_surfaces[0]->writePixels(y_plane, 0, 0);
  dst_surfaces[1]->writePixels(uv_plane, 0, 0);
  return true;
}

}  // namespace kelvar
