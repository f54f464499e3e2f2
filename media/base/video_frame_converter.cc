#include "media/base/video_frame_converter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/functional/bind.h"
#include "base/trace_event/trace_event.h"
#include "kelvar/core/kv_pixmap.h"
#include "libyuv.h"
#include "media/base/video_frame.h"

#if defined(__x86_64__) || defined(_M_X64)
#define MEDIA_SCALE_X86 1
#include <immintrin.h>
#endif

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
// sample's area, divided by that area. Every destination sample gets the
// same number of taps (unused ones weigh 0 and may lie past the source's
// end), so the loops do not branch on the count.
struct AxisTaps {
  AxisTaps(int src, int dst) {
    const double scale = static_cast<double>(src) / dst;
    auto span = [&](int i, double* begin, double* end, int* lo, int* hi) {
      *begin = i * scale;
      *end = std::min<double>((i + 1) * scale, src);
      *lo = static_cast<int>(*begin);
      *hi = std::min(src, static_cast<int>(std::ceil(*end)));
    };
    for (int i = 0; i < dst; ++i) {
      double begin, end;
      int lo, hi;
      span(i, &begin, &end, &lo, &hi);
      taps = std::max(taps, hi - lo);
    }
    first.resize(static_cast<size_t>(dst));
    weights.assign(static_cast<size_t>(dst) * static_cast<size_t>(taps), 0.0f);

    for (int i = 0; i < dst; ++i) {
      double begin, end;
      int lo, hi;
      span(i, &begin, &end, &lo, &hi);
      first[static_cast<size_t>(i)] = lo;
      for (int k = 0; k < taps; ++k) {
        const size_t j = static_cast<size_t>(i) * static_cast<size_t>(taps) + static_cast<size_t>(k);
        const int s = lo + k;
        if (s < hi) {
          const double overlap = std::min<double>(s + 1, end) - std::max<double>(s, begin);
          weights[j] = static_cast<float>(overlap / (end - begin));
        }
      }
    }
  }
  int taps = 1;
  std::vector<int> first;
  std::vector<float> weights;
  // For at most two taps, groups of four samples whose taps lie within
  // eight source samples from the group's first, `fits` when all do: per
  // group, eight lanes picking tap 0 of each sample then tap 1 from those
  // eight, and the lanes' weights (0 for a missing tap).
  bool fits = false;
  std::vector<int32_t> group_lanes;
  std::vector<float> group_weights;

  void PlanGroups() {
    const size_t dst = first.size();
    if (taps > 2)
      return;
    fits = true;
    for (size_t g = 0; g + 4 <= dst && fits; g += 4) {
      for (size_t i = 0; i < 4; ++i) {
        const int lane = first[g + i] - first[g];
        fits = fits && lane + 1 < 8;
        group_lanes.push_back(lane);
        group_weights.push_back(weights[(g + i) * static_cast<size_t>(taps)]);
      }
      for (size_t i = 0; i < 4; ++i) {
        group_lanes.push_back(first[g + i] - first[g] + 1);
        group_weights.push_back(taps == 2 ? weights[(g + i) * 2 + 1] : 0.0f);
      }
    }
  }
};

// Samples `begin` to `width` of one destination row from the column sums
// of its source rows; `in` has `columns.taps` readable (zero) entries past
// its end.
template <int kTaps>
void ScaleRow(const float* __restrict in,
              const AxisTaps& columns,
              float* __restrict row,
              size_t begin,
              size_t width) {
  const int taps = kTaps > 0 ? kTaps : columns.taps;
  const int* first = columns.first.data();
  const float* w = columns.weights.data() + begin * static_cast<size_t>(taps);
  for (size_t x = begin; x < width; ++x, w += taps) {
    const float* p = in + first[x];
    float acc = 0;
    for (int k = 0; k < taps; ++k)
      acc += w[k] * p[k];
    row[x] = acc;
  }
}

// Adds `weight` times a row of samples `step` bytes apart to `sums`
// (replacing them when `first`). Runs of 8 with a fixed count let the
// compiler vectorise at its cheapest setting.
template <int kStep>
void AddRow(const uint8_t* __restrict in,
            int step,
            float weight,
            bool first,
            float* __restrict sums,
            size_t width) {
  const size_t s = static_cast<size_t>(kStep > 0 ? kStep : step);
  constexpr size_t kRun = 8;
  const size_t whole = width - width % kRun;
  if (first) {
    for (size_t x = 0; x < whole; x += kRun) {
      for (size_t i = 0; i < kRun; ++i)
        sums[x + i] = weight * static_cast<float>(in[(x + i) * s]);
    }
    for (size_t x = whole; x < width; ++x)
      sums[x] = weight * static_cast<float>(in[x * s]);
  } else {
    for (size_t x = 0; x < whole; x += kRun) {
      for (size_t i = 0; i < kRun; ++i)
        sums[x + i] += weight * static_cast<float>(in[(x + i) * s]);
    }
    for (size_t x = whole; x < width; ++x)
      sums[x] += weight * static_cast<float>(in[x * s]);
  }
}

#if defined(MEDIA_SCALE_X86)
// AVX2 forms of AddRow and of ScaleRow with the rounding store, eight
// samples at a time with the same float operations in the same order (no
// fused multiply-add), so the bytes are those of the plain loops. They
// return how many samples they did; the plain loops do the rest.
__attribute__((target("avx2"))) size_t AddRow_AVX2(const uint8_t* __restrict in,
                                                   int step,
                                                   float weight,
                                                   bool first,
                                                   float* __restrict sums,
                                                   size_t width) {
  if (step != 1 && step != 2)
    return 0;
  const __m256 w = _mm256_set1_ps(weight);
  // Every other byte of sixteen; the loads stay within the row.
  const __m128i evens = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1);
  const size_t reach = step == 1 ? 8 : 9;
  size_t x = 0;
  for (; x + reach <= width; x += 8) {
    const __m128i bytes =
        step == 1 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x))
                  : _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * x)),
                                     evens);
    const __m256 v = _mm256_mul_ps(w, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes)));
    _mm256_storeu_ps(sums + x, first ? v : _mm256_add_ps(_mm256_loadu_ps(sums + x), v));
  }
  return x;
}

__attribute__((target("avx2"))) size_t ScaleAndStoreRow_AVX2(const float* __restrict in,
                                                             const AxisTaps& columns,
                                                             uint8_t* __restrict out,
                                                             int step,
                                                             size_t width) {
  if ((step != 1 && step != 2) || !columns.fits)
    return 0;
  const size_t reach = step == 1 ? 8 : 9;
  const __m128i even_bytes = _mm_set1_epi16(0x00ff);
  // A group's four sums: (0 + w0 p0) + w1 p1 as ScaleRow adds them, the
  // first addition exact for non-negative products.
  auto group = [&](size_t g) __attribute__((target("avx2"))) {
    const __m256 p = _mm256_permutevar8x32_ps(
        _mm256_loadu_ps(in + columns.first[g]),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns.group_lanes.data() + 2 * g)));
    const __m256 products = _mm256_mul_ps(p, _mm256_loadu_ps(columns.group_weights.data() + 2 * g));
    return _mm_add_ps(_mm256_castps256_ps128(products), _mm256_extractf128_ps(products, 1));
  };
  size_t x = 0;
  for (; x + reach <= width; x += 8) {
    const __m256 acc = _mm256_set_m128(group(x + 4), group(x));
    // Weights and samples are non-negative, so adding a half rounds.
    const __m256i v = _mm256_cvttps_epi32(
        _mm256_min_ps(_mm256_add_ps(acc, _mm256_set1_ps(0.5f)), _mm256_set1_ps(255.0f)));
    const __m128i words =
        _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    if (step == 1) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(words, words));
    } else {
      // Into every other byte, keeping the bytes between.
      __m128i* const at = reinterpret_cast<__m128i*>(out + 2 * x);
      _mm_storeu_si128(at, _mm_blendv_epi8(_mm_loadu_si128(at), words, even_bytes));
    }
  }
  return x;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Exact area average of a `sw` x `sh` channel onto `dw` x `dh`: every
// destination sample is the mean of the source area it covers, at any
// ratio (a fixed-point box sum loses small destinations). The rows of each
// destination row are summed first, then the columns.
void AreaAverage(Channel src, int sw, int sh, uint8_t* dst, int dst_stride, int dst_step, int dw,
                 int dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
    return;
  AxisTaps columns(sw, dw);
  const AxisTaps rows(sh, dh);
  const size_t width = static_cast<size_t>(dw);
  // Eight readable entries past the end for the groups' loads.
  std::vector<float> sums(static_cast<size_t>(sw) + static_cast<size_t>(columns.taps) + 8),
      row(width);
#if defined(MEDIA_SCALE_X86)
  const bool avx2 = HasAvx2();
  if (avx2)
    columns.PlanGroups();
#endif
  void (*scale_row)(const float*, const AxisTaps&, float*, size_t, size_t) =
      columns.taps == 1   ? ScaleRow<1>
      : columns.taps == 2 ? ScaleRow<2>
      : columns.taps == 3 ? ScaleRow<3>
      : columns.taps == 4 ? ScaleRow<4>
                          : ScaleRow<0>;
  void (*add_row)(const uint8_t*, int, float, bool, float*, size_t) =
      src.step == 1 ? AddRow<1> : src.step == 2 ? AddRow<2> : src.step == 4 ? AddRow<4> : AddRow<0>;
  for (int y = 0; y < dh; ++y) {
    const size_t base = static_cast<size_t>(y) * static_cast<size_t>(rows.taps);
    for (int k = 0; k < rows.taps; ++k) {
      const float weight = rows.weights[base + static_cast<size_t>(k)];
      if (k > 0 && weight == 0)
        continue;
      const int sy = rows.first[static_cast<size_t>(y)] + k;
      const uint8_t* in = src.data + static_cast<ptrdiff_t>(sy) * src.stride;
      size_t done = 0;
#if defined(MEDIA_SCALE_X86)
      if (avx2)
        done = AddRow_AVX2(in, src.step, weight, k == 0, sums.data(), static_cast<size_t>(sw));
#endif
      add_row(in + done * static_cast<size_t>(src.step), src.step, weight, k == 0,
              sums.data() + done, static_cast<size_t>(sw) - done);
    }
    uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dst_stride;
    size_t done = 0;
#if defined(MEDIA_SCALE_X86)
    if (avx2)
      done = ScaleAndStoreRow_AVX2(sums.data(), columns, out, dst_step, width);
#endif
    if (done == width)
      continue;
    scale_row(sums.data(), columns, row.data(), done, width);
    // Weights and samples are non-negative, so adding a half rounds.
    for (size_t x = done; x < width; ++x)
      out[static_cast<ptrdiff_t>(x) * dst_step] =
          static_cast<uint8_t>(static_cast<int>(std::min(row[x] + 0.5f, 255.0f)));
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
  const int stride = src.stride(0);
  const bool abgr = src.format() == PIXEL_FORMAT_ABGR || src.format() == PIXEL_FORMAT_XBGR;
  if (src.visible_rect().size() != dst.visible_rect().size()) {
    // Converted at the source size, then each plane area-averaged: the
    // chroma is the average of the source's chroma, rounded once at the end.
    const int sw = src.visible_rect().width(), sh = src.visible_rect().height();
    const int scw = (sw + 1) / 2, sch = (sh + 1) / 2;
    const size_t luma = static_cast<size_t>(sw) * static_cast<size_t>(sh);
    const size_t chroma = static_cast<size_t>(scw) * static_cast<size_t>(sch);
    const bool alpha = !IsOpaque(dst.format());
    Grow(tmp, std::max(VideoFrame::AllocationSize(src.format(), dst.coded_size()),
                       luma * (alpha ? 2 : 1) + 2 * chroma));
    uint8_t* y = tmp.data();
    uint8_t* u = y + luma;
    uint8_t* v = u + chroma;
    if ((abgr ? libyuv::ABGRToI420 : libyuv::ARGBToI420)(pixels, stride, y, sw, u, scw, v, scw, sw,
                                                          sh) != 0) {
      return EncoderStatus::Codes::kFormatConversionError;
    }
    ScalePlane(y, sw, sw, sh, dst.GetWritableVisibleData(0), dst.stride(0), dw, dh);
    const bool nv12 = IsNV12Family(dst.format());
    uint8_t* dst_u = dst.GetWritableVisibleData(1);
    uint8_t* dst_v = nv12 ? dst_u + 1 : dst.GetWritableVisibleData(2);
    ScaleChroma({u, scw, 1}, {v, scw, 1}, sw, sh, dst_u, dst_v, dst.stride(1),
                nv12 ? dst.stride(1) : dst.stride(2), nv12 ? 2 : 1, dw, dh);
    if (alpha) {
      uint8_t* a = v + chroma;
      const size_t plane = nv12 ? 2 : 3;
      if (libyuv::ARGBExtractAlpha(pixels, stride, a, sw, sw, sh) != 0)
        return EncoderStatus::Codes::kFormatConversionError;
      ScalePlane(a, sw, sw, sh, dst.GetWritableVisibleData(plane), dst.stride(plane), dw, dh);
    }
    return OkStatus();
  }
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
