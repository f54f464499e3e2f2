#include "media/base/video_frame_converter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/functional/bind.h"
#include "base/trace_event/trace_event.h"
#include "kelvar/core/kv_pixmap.h"
#include "libyuv.h"
#include "media/base/video_frame.h"

namespace media {
namespace {

// One 8-bit channel of a plane: `step` bytes between samples (1 planar, 2
// for a channel of interleaved UV, 4 for a channel of ARGB).
struct Channel {
  const uint8_t* data;
  int stride;
  int step;
};

// Source samples and weights of each destination sample along one axis:
// the weights are the overlap of each source sample with the destination
// sample's area, divided by that area.
struct AxisTaps {
  AxisTaps(int src, int dst) : first(static_cast<size_t>(dst)), count(static_cast<size_t>(dst)) {
    const double scale = static_cast<double>(src) / dst;
    for (int i = 0; i < dst; ++i) {
      const double begin = i * scale, end = std::min<double>((i + 1) * scale, src);
      const int lo = static_cast<int>(begin);
      const int hi = std::min(src, static_cast<int>(std::ceil(end)));
      first[static_cast<size_t>(i)] = lo;
      count[static_cast<size_t>(i)] = hi - lo;
      for (int s = lo; s < hi; ++s) {
        const double overlap = std::min<double>(s + 1, end) - std::max<double>(s, begin);
        weights.push_back(static_cast<float>(overlap / (end - begin)));
      }
    }
  }
  std::vector<int> first, count;
  std::vector<float> weights;
};

// Exact area average of a `sw` x `sh` channel onto `dw` x `dh`: every
// destination sample is the mean of the source area it covers, at any
// ratio (a fixed-point box sum loses small destinations).
void AreaAverage(Channel src, int sw, int sh, uint8_t* dst, int dst_stride, int dst_step, int dw,
                 int dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
    return;
  const AxisTaps columns(sw, dw), rows(sh, dh);
  std::vector<float> row(static_cast<size_t>(dw)), sum(static_cast<size_t>(dw));
  int cached_row = -1;
  auto scale_row = [&](int y) {
    if (y == cached_row)
      return;
    cached_row = y;
    const uint8_t* in = src.data + static_cast<ptrdiff_t>(y) * src.stride;
    const float* w = columns.weights.data();
    for (size_t x = 0; x < row.size(); ++x) {
      const uint8_t* p = in + static_cast<ptrdiff_t>(columns.first[x]) * src.step;
      float acc = 0;
      for (int k = 0; k < columns.count[x]; ++k, p += src.step)
        acc += *w++ * *p;
      row[x] = acc;
    }
  };
  const float* wy = rows.weights.data();
  for (int y = 0; y < dh; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (int k = 0; k < rows.count[static_cast<size_t>(y)]; ++k) {
      scale_row(rows.first[static_cast<size_t>(y)] + k);
      const float weight = *wy++;
      for (size_t x = 0; x < sum.size(); ++x)
        sum[x] += weight * row[x];
    }
    uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dst_stride;
    for (size_t x = 0; x < sum.size(); ++x)
      out[static_cast<ptrdiff_t>(x) * dst_step] =
          static_cast<uint8_t>(std::clamp(std::lround(sum[x]), 0L, 255L));
  }
}

// A whole plane of one channel per sample.
void ScalePlane(const uint8_t* src, int src_stride, int sw, int sh, uint8_t* dst, int dst_stride,
                int dw, int dh) {
  AreaAverage({src, src_stride, 1}, sw, sh, dst, dst_stride, 1, dw, dh);
}

bool IsRgb(VideoPixelFormat f) {
  return f == PIXEL_FORMAT_ARGB || f == PIXEL_FORMAT_XRGB || f == PIXEL_FORMAT_ABGR ||
         f == PIXEL_FORMAT_XBGR;
}

bool IsI420Family(VideoPixelFormat f) {
  return f == PIXEL_FORMAT_I420 || f == PIXEL_FORMAT_I420A;
}

bool IsNV12Family(VideoPixelFormat f) {
  return f == PIXEL_FORMAT_NV12 || f == PIXEL_FORMAT_NV12A;
}

EncoderStatus Unsupported(const VideoFrame& src, const VideoFrame& dst) {
  return EncoderStatus(EncoderStatus::Codes::kUnsupportedFrameFormat,
                       "Unsupported frame format conversion")
      .AttachData("src", src.AsHumanReadableString())
      .AttachData("dst", dst.AsHumanReadableString());
}

// Scales a whole alpha plane of the source's visible size over the
// destination's coded area of `dst_plane`.
void ScaleAlpha(const VideoFrame& src, size_t src_plane, VideoFrame& dst, size_t dst_plane) {
  ScalePlane(src.visible_data(src_plane), src.stride(src_plane), src.visible_rect().width(),
             src.visible_rect().height(), dst.writable_data(dst_plane), dst.stride(dst_plane),
             dst.coded_size().width(), dst.coded_size().height());
}

// The chroma planes of a 4:2:0 frame at `sw` x `sh` into one at `dw` x
// `dh`; U and V are `step` bytes apart in interleaved planes (U first).
void ScaleChroma(Channel u, Channel v, int sw, int sh, uint8_t* dst_u, uint8_t* dst_v,
                 int dst_stride_u, int dst_stride_v, int dst_step, int dw, int dh) {
  const int scw = (sw + 1) / 2, sch = (sh + 1) / 2, dcw = (dw + 1) / 2, dch = (dh + 1) / 2;
  AreaAverage(u, scw, sch, dst_u, dst_stride_u, dst_step, dcw, dch);
  AreaAverage(v, scw, sch, dst_v, dst_stride_v, dst_step, dcw, dch);
}

void Grow(std::vector<uint8_t>& buf, size_t size) {
  if (buf.size() < size)
    buf.resize(size);
}

EncoderStatus ConvertRgbToYuv(const VideoFrame& src, VideoFrame& dst, std::vector<uint8_t>& tmp) {
  if (!IsOpaque(dst.format()) && IsOpaque(src.format()))
    return Unsupported(src, dst);
  dst.set_color_space(gfx::ColorSpace::CreateREC601());

  const int dw = dst.visible_rect().width();
  const int dh = dst.visible_rect().height();
  const uint8_t* pixels = src.visible_data(0);
  int stride = src.stride(0);
  if (src.visible_rect().size() != dst.visible_rect().size()) {
    Grow(tmp, VideoFrame::AllocationSize(src.format(), dst.coded_size()));
    const int tmp_stride = static_cast<int>(VideoFrame::RowBytes(0, src.format(), dw));
    for (int c = 0; c < 4; ++c) {
      AreaAverage({pixels + c, stride, 4}, src.visible_rect().width(), src.visible_rect().height(),
                  tmp.data() + c, tmp_stride, 4, dw, dh);
    }
    pixels = tmp.data();
    stride = tmp_stride;
  }
  const bool abgr = src.format() == PIXEL_FORMAT_ABGR || src.format() == PIXEL_FORMAT_XBGR;
  if (IsI420Family(dst.format())) {
    const int result = (abgr ? libyuv::ABGRToI420 : libyuv::ARGBToI420)(
        pixels, stride, dst.GetWritableVisibleData(0), dst.stride(0), dst.GetWritableVisibleData(1),
        dst.stride(1), dst.GetWritableVisibleData(2), dst.stride(2), dw, dh);
    if (result != 0)
      return EncoderStatus::Codes::kFormatConversionError;
    if (dst.format() == PIXEL_FORMAT_I420A &&
        libyuv::ARGBExtractAlpha(pixels, stride, dst.GetWritableVisibleData(3), dst.stride(3), dw,
                                 dh) != 0) {
      return EncoderStatus::Codes::kFormatConversionError;
    }
    return OkStatus();
  }
  const int result = (abgr ? libyuv::ABGRToNV12 : libyuv::ARGBToNV12)(
      pixels, stride, dst.GetWritableVisibleData(0), dst.stride(0), dst.GetWritableVisibleData(1),
      dst.stride(1), dw, dh);
  if (result != 0)
    return EncoderStatus::Codes::kFormatConversionError;
  if (dst.format() == PIXEL_FORMAT_NV12A &&
      libyuv::ARGBExtractAlpha(pixels, stride, dst.GetWritableVisibleData(2), dst.stride(2), dw,
                               dh) != 0) {
    return EncoderStatus::Codes::kFormatConversionError;
  }
  return OkStatus();
}

}  // namespace

EncoderStatus ConvertAndScaleFrame(const VideoFrame& src,
                                   VideoFrame& dst,
                                   std::vector<uint8_t>& tmp_buf) {
  TRACE_EVENT2("media", "ConvertAndScaleFrame", "src_format",
               VideoPixelFormatToString(src.format()), "dst_format",
               VideoPixelFormatToString(dst.format()));
  if (!src.IsMappable() || !dst.IsMappable())
    return EncoderStatus::Codes::kUnsupportedFrameFormat;

  const VideoPixelFormat sf = src.format();
  const VideoPixelFormat df = dst.format();
  if (IsRgb(sf) && (IsI420Family(df) || IsNV12Family(df)))
    return ConvertRgbToYuv(src, dst, tmp_buf);

  // An alpha destination needs a source alpha plane; none would be invented.
  const bool src_alpha = sf == PIXEL_FORMAT_I420A || sf == PIXEL_FORMAT_NV12A;
  const bool dst_alpha = df == PIXEL_FORMAT_I420A || df == PIXEL_FORMAT_NV12A;
  const bool known_pair =
      (IsI420Family(sf) || IsNV12Family(sf)) && (IsI420Family(df) || IsNV12Family(df));
  if (!known_pair)
    return Unsupported(src, dst);
  if (dst_alpha && !src_alpha)
    return EncoderStatus::Codes::kUnsupportedFrameFormat;
  // The NV12 -> I420 and I420 -> NV12 paths pair alpha only with alpha.
  if ((IsNV12Family(sf) && IsI420Family(df)) || (IsI420Family(sf) && IsNV12Family(df))) {
    if (src_alpha != dst_alpha)
      return Unsupported(src, dst);
  }

  dst.set_color_space(src.ColorSpace());
  const int sw = src.visible_rect().width(), sh = src.visible_rect().height();
  const int dw = dst.visible_rect().width(), dh = dst.visible_rect().height();
  const bool same_size = src.visible_rect().size() == dst.visible_rect().size();

  if (IsI420Family(sf) && IsI420Family(df)) {
    if (df == PIXEL_FORMAT_I420A)
      ScaleAlpha(src, 3, dst, 3);
    ScalePlane(src.visible_data(0), src.stride(0), sw, sh, dst.GetWritableVisibleData(0),
               dst.stride(0), dw, dh);
    ScaleChroma({src.visible_data(1), src.stride(1), 1}, {src.visible_data(2), src.stride(2), 1},
                sw, sh, dst.GetWritableVisibleData(1), dst.GetWritableVisibleData(2), dst.stride(1),
                dst.stride(2), 1, dw, dh);
    return OkStatus();
  }

  if (IsNV12Family(sf) && IsI420Family(df)) {
    if (same_size) {
      if (libyuv::NV12ToI420(src.visible_data(0), src.stride(0), src.visible_data(1), src.stride(1),
                             dst.GetWritableVisibleData(0), dst.stride(0),
                             dst.GetWritableVisibleData(1), dst.stride(1),
                             dst.GetWritableVisibleData(2), dst.stride(2), dw, dh) != 0) {
        return EncoderStatus::Codes::kFormatConversionError;
      }
    } else {
      ScalePlane(src.visible_data(0), src.stride(0), sw, sh, dst.GetWritableVisibleData(0),
                 dst.stride(0), dw, dh);
      ScaleChroma({src.visible_data(1), src.stride(1), 2},
                  {src.visible_data(1) + 1, src.stride(1), 2}, sw, sh,
                  dst.GetWritableVisibleData(1), dst.GetWritableVisibleData(2), dst.stride(1),
                  dst.stride(2), 1, dw, dh);
    }
    if (df == PIXEL_FORMAT_I420A)
      ScaleAlpha(src, 2, dst, 3);
    return OkStatus();
  }

  if (IsNV12Family(sf) && IsNV12Family(df)) {
    if (df == PIXEL_FORMAT_NV12A)
      ScaleAlpha(src, 2, dst, 2);
    ScalePlane(src.visible_data(0), src.stride(0), sw, sh, dst.GetWritableVisibleData(0),
               dst.stride(0), dw, dh);
    ScaleChroma({src.visible_data(1), src.stride(1), 2}, {src.visible_data(1) + 1, src.stride(1), 2},
                sw, sh, dst.GetWritableVisibleData(1), dst.GetWritableVisibleData(1) + 1,
                dst.stride(1), dst.stride(1), 2, dw, dh);
    return OkStatus();
  }

  // I420 family into the NV12 family.
  if (same_size) {
    if (libyuv::I420ToNV12(src.visible_data(0), src.stride(0), src.visible_data(1), src.stride(1),
                           src.visible_data(2), src.stride(2), dst.GetWritableVisibleData(0),
                           dst.stride(0), dst.GetWritableVisibleData(1), dst.stride(1), dw,
                           dh) != 0) {
      return EncoderStatus::Codes::kFormatConversionError;
    }
  } else {
    ScalePlane(src.visible_data(0), src.stride(0), sw, sh, dst.GetWritableVisibleData(0),
               dst.stride(0), dw, dh);
    ScaleChroma({src.visible_data(1), src.stride(1), 1}, {src.visible_data(2), src.stride(2), 1},
                sw, sh, dst.GetWritableVisibleData(1), dst.GetWritableVisibleData(1) + 1,
                dst.stride(1), dst.stride(1), 2, dw, dh);
  }
  if (df == PIXEL_FORMAT_NV12A)
    ScaleAlpha(src, 3, dst, 2);
  return OkStatus();
}

scoped_refptr<VideoFrame> ConvertToMemoryMappedFrame(scoped_refptr<VideoFrame> frame) {
  gfx::GpuMemoryBuffer* gmb = frame->GetGpuMemoryBuffer();
  if (!gmb || !gmb->Map())
    return nullptr;
  uint8_t* planes[VideoFrame::kMaxPlanes] = {};
  for (size_t i = 0; i < VideoFrame::NumPlanes(frame->format()); ++i)
    planes[i] = static_cast<uint8_t*>(gmb->memory(i));
  auto mapped = VideoFrame::WrapExternalYuvDataWithLayout(frame->layout(), frame->visible_rect(),
                                                          frame->natural_size(), planes[0],
                                                          planes[1], planes[2], frame->timestamp());
  if (!mapped) {
    gmb->Unmap();
    return nullptr;
  }
  mapped->set_color_space(frame->ColorSpace());
  mapped->metadata().MergeMetadataFrom(frame->metadata());
  mapped->AddDestructionObserver(
      base::BindOnce([](scoped_refptr<VideoFrame> frame) { frame->GetGpuMemoryBuffer()->Unmap(); },
                     std::move(frame)));
  return mapped;
}

scoped_refptr<VideoFrame> CreateFromKvImage(kv_sp<KvImage> image,
                                            const gfx::Rect& visible_rect,
                                            const gfx::Size& natural_size,
                                            base::TimeDelta timestamp,
                                            bool force_opaque) {
  if (!image)
    return nullptr;
  if (image->isLazyGenerated()) {
    image = image->makeRasterImage();
    if (!image)
      return nullptr;
  }
  const VideoPixelFormat format = VideoPixelFormatFromKvColorType(
      image->colorType(), force_opaque || image->alphaType() == kOpaque_KvAlphaType);
  if (VideoFrame::NumPlanes(format) != 1)
    return nullptr;
  KvPixmap pixmap;
  if (!image->peekPixels(&pixmap))
    return nullptr;
  const gfx::Size coded_size(image->width(), image->height());
  auto layout = VideoFrameLayout::CreateWithStrides(format, coded_size,
                                                    {static_cast<int32_t>(pixmap.rowBytes())});
  auto frame = VideoFrame::WrapExternalDataWithLayout(
      *layout, visible_rect, natural_size, static_cast<const uint8_t*>(pixmap.addr()),
      pixmap.info().computeByteSize(pixmap.rowBytes()), timestamp);
  if (!frame)
    return nullptr;
  frame->AddDestructionObserver(base::BindOnce([](kv_sp<KvImage>) {}, std::move(image)));
  return frame;
}

int KvColorTypeForPlane(VideoPixelFormat format, size_t plane) {
  constexpr int kAlpha8 = 1, kRgba8888 = 4, kBgra8888 = 6, kR8G8 = 15, kA16 = 18, kR16G16 = 19;
  switch (format) {
    case PIXEL_FORMAT_I420:
    case PIXEL_FORMAT_I422:
    case PIXEL_FORMAT_I420A:
    case PIXEL_FORMAT_I444:
      return kAlpha8;
    case PIXEL_FORMAT_NV12:
      return plane == 0 ? kAlpha8 : plane == 1 ? kR8G8 : 0;
    case PIXEL_FORMAT_NV12A:
      return plane == 0 || plane == 2 ? kAlpha8 : plane == 1 ? kR8G8 : 0;
    case PIXEL_FORMAT_ARGB:
    case PIXEL_FORMAT_XRGB:
      return plane == 0 ? kBgra8888 : 0;
    case PIXEL_FORMAT_ABGR:
    case PIXEL_FORMAT_XBGR:
      return plane == 0 ? kRgba8888 : 0;
    case PIXEL_FORMAT_P016LE:
      return plane == 0 ? kA16 : plane == 1 ? kR16G16 : 0;
    default:
      return 0;
  }
}

VideoPixelFormat VideoPixelFormatFromKvColorType(int color_type, bool is_opaque) {
  if (color_type == 6)
    return is_opaque ? PIXEL_FORMAT_XRGB : PIXEL_FORMAT_ARGB;
  if (color_type == 4)
    return is_opaque ? PIXEL_FORMAT_XBGR : PIXEL_FORMAT_ABGR;
  return PIXEL_FORMAT_UNKNOWN;
}

}  // namespace media
