// ConvertAndScaleFrame beside libswscale on the same frames (with the PSNR
// of each against a float area-average reference), container sniffing
// throughput, and the frame pool's reserve/release cycle with its heap
// allocations counted.
//
// Default preset, AVX2 row and column passes; medians of three runs of
// the two binaries interleaved, three cores pinned on a machine loaded
// about 20 on 15, per frame against SWS_AREA in the same run (PSNR equal
// or better in every case):
//   1080p to 720p: I420 to I420 0.87, I420 to NV12 0.72, NV12 to NV12 0.74,
//   NV12 to I420 0.82;
//   3:1, 1080p to 640x360: I420 to I420 0.80 (507 against 633 us), NV12 to
//   NV12 0.74; 4:1, 720p to 320x180: I420 to I420 0.85 (186 against 218);
//   ARGB to I420 1080p to 720p 0.48 with chroma of 58.9 dB against
//   SWS_AREA's 58.7 (it was 52.5, at 0.26), 3:1 0.46.
// Three and more taps a sample took the scalar column pass before (3:1
// 1.9 to 2.5 times SWS_AREA, 4:1 1.7 to 1.9); rows of one weight (the
// integer ratios) are summed as integers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/test/allocation_counter.h"
#include "media/base/container_names.h"
#include "media/base/test/frame_quality.h"
#include "media/base/video_frame.h"
#include "media/base/video_frame_converter.h"
#include "media/base/video_frame_pool.h"

#if defined(MEDIA_HAVE_SWSCALE)
extern "C" {
#include <libswscale/swscale.h>
}
#endif

namespace media {
namespace {

scoped_refptr<VideoFrame> Frame(VideoPixelFormat format, gfx::Size size) {
  return VideoFrame::CreateZeroInitializedFrame(format, size, gfx::Rect(size), size,
                                                base::TimeDelta());
}

// Source frames filled with the shared pattern; `ref` holds the
// double-precision area-average references of the destination's Y, U and V
// (for ARGB, of the BT.601 matrix applied to the averaged RGB).
struct Case {
  scoped_refptr<VideoFrame> src, dst;
  std::vector<double> ref[3];
};

Case MakeCase(VideoPixelFormat src_format,
              gfx::Size src_size,
              VideoPixelFormat dst_format,
              gfx::Size dst_size) {
  Case c{Frame(src_format, src_size), Frame(dst_format, dst_size), {}};
  const int sw = src_size.width(), sh = src_size.height();
  const int dw = dst_size.width(), dh = dst_size.height();
  const int cw = (dw + 1) / 2, ch = (dh + 1) / 2;
  if (src_format == PIXEL_FORMAT_ARGB) {
    std::vector<double> rgb[3], full[3], half[3];
    for (int k = 0; k < 3; ++k) {
      rgb[k] = test::PlaneOfPattern(sw, sh, k);
      test::WritePlane(rgb[k], c.src->writable_data(0) + (2 - k), c.src->stride(0), sw, sh, 4);
      full[k] = test::AreaAverage(rgb[k], sw, sh, dw, dh);
      half[k] = test::AreaAverage(rgb[k], sw, sh, cw, ch);
    }
    for (size_t i = 0; i < full[0].size(); ++i) {
      c.ref[0].push_back(16 + (65.481 * full[0][i] + 128.553 * full[1][i] + 24.966 * full[2][i]) /
                                  255);
    }
    for (size_t i = 0; i < half[0].size(); ++i) {
      c.ref[1].push_back(128 +
                         (-37.797 * half[0][i] - 74.203 * half[1][i] + 112.0 * half[2][i]) / 255);
      c.ref[2].push_back(128 +
                         (112.0 * half[0][i] - 93.786 * half[1][i] - 18.214 * half[2][i]) / 255);
    }
    return c;
  }
  const int scw = (sw + 1) / 2, sch = (sh + 1) / 2;
  const auto y = test::PlaneOfPattern(sw, sh, 0);
  test::WritePlane(y, c.src->writable_data(0), c.src->stride(0), sw, sh);
  const auto u = test::PlaneOfPattern(scw, sch, 1), v = test::PlaneOfPattern(scw, sch, 2);
  if (src_format == PIXEL_FORMAT_NV12) {
    test::WritePlane(u, c.src->writable_data(1), c.src->stride(1), scw, sch, 2);
    test::WritePlane(v, c.src->writable_data(1) + 1, c.src->stride(1), scw, sch, 2);
  } else {
    test::WritePlane(u, c.src->writable_data(1), c.src->stride(1), scw, sch);
    test::WritePlane(v, c.src->writable_data(2), c.src->stride(2), scw, sch);
  }
  c.ref[0] = test::AreaAverage(y, sw, sh, dw, dh);
  c.ref[1] = test::AreaAverage(u, scw, sch, cw, ch);
  c.ref[2] = test::AreaAverage(v, scw, sch, cw, ch);
  return c;
}

// PSNR of each plane of the destination against the references.
void ReportPsnr(benchmark::State& state, const Case& c) {
  const VideoFrame& dst = *c.dst;
  const int dw = dst.visible_rect().width(), dh = dst.visible_rect().height();
  const int cw = (dw + 1) / 2, ch = (dh + 1) / 2;
  const bool nv12 = dst.format() == PIXEL_FORMAT_NV12;
  state.counters["psnr_y"] = test::Psnr(c.ref[0], dst.data(0), dst.stride(0), dw, dh);
  state.counters["psnr_u"] = test::Psnr(c.ref[1], dst.data(1), dst.stride(1), cw, ch, nv12 ? 2 : 1);
  state.counters["psnr_v"] = nv12 ? test::Psnr(c.ref[2], dst.data(1) + 1, dst.stride(1), cw, ch, 2)
                                  : test::Psnr(c.ref[2], dst.data(2), dst.stride(2), cw, ch);
}

struct Pair {
  VideoPixelFormat src, dst;
  gfx::Size src_size, dst_size;
};

constexpr Pair kPairs[] = {
    {PIXEL_FORMAT_ARGB, PIXEL_FORMAT_I420, {1920, 1080}, {1280, 720}},
    {PIXEL_FORMAT_NV12, PIXEL_FORMAT_I420, {1920, 1080}, {1280, 720}},
    {PIXEL_FORMAT_I420, PIXEL_FORMAT_NV12, {1920, 1080}, {1920, 1080}},
    {PIXEL_FORMAT_I420, PIXEL_FORMAT_I420, {1920, 1080}, {1280, 720}},
    {PIXEL_FORMAT_I420, PIXEL_FORMAT_NV12, {1920, 1080}, {1280, 720}},
    {PIXEL_FORMAT_NV12, PIXEL_FORMAT_NV12, {1920, 1080}, {1280, 720}},
    // Downscales of 3:1 and 4:1, three and four taps a sample.
    {PIXEL_FORMAT_I420, PIXEL_FORMAT_I420, {1920, 1080}, {640, 360}},
    {PIXEL_FORMAT_I420, PIXEL_FORMAT_I420, {1280, 720}, {320, 180}},
    {PIXEL_FORMAT_NV12, PIXEL_FORMAT_NV12, {1920, 1080}, {640, 360}},
    {PIXEL_FORMAT_ARGB, PIXEL_FORMAT_I420, {1920, 1080}, {640, 360}},
    // Extreme ratios: a few pixels in one or both dimensions.
    {PIXEL_FORMAT_I420, PIXEL_FORMAT_I420, {1920, 1080}, {7, 7}},
    {PIXEL_FORMAT_NV12, PIXEL_FORMAT_NV12, {1920, 1080}, {1920, 3}},
    {PIXEL_FORMAT_ARGB, PIXEL_FORMAT_I420, {1920, 1080}, {2, 2}},
};
constexpr int kLastPair = static_cast<int>(std::size(kPairs)) - 1;

void SetPixels(benchmark::State& state, const Pair& p) {
  state.SetItemsProcessed(state.iterations() * int64_t{p.dst_size.width()} * p.dst_size.height());
}

void BM_ConvertAndScaleFrame(benchmark::State& state) {
  const Pair& p = kPairs[state.range(0)];
  Case c = MakeCase(p.src, p.src_size, p.dst, p.dst_size);
  std::vector<uint8_t> tmp;
  for (auto _ : state) {
    auto status = ConvertAndScaleFrame(*c.src, *c.dst, tmp);
    benchmark::DoNotOptimize(status);
  }
  ReportPsnr(state, c);
  SetPixels(state, p);
  state.SetLabel(VideoPixelFormatToString(p.src) + "->" + VideoPixelFormatToString(p.dst));
}
BENCHMARK(BM_ConvertAndScaleFrame)->DenseRange(0, kLastPair)->Unit(benchmark::kMicrosecond);

#if defined(MEDIA_HAVE_SWSCALE)
AVPixelFormat ToAv(VideoPixelFormat f) {
  switch (f) {
    case PIXEL_FORMAT_ARGB:
      return AV_PIX_FMT_BGRA;  // B, G, R, A in memory
    case PIXEL_FORMAT_NV12:
      return AV_PIX_FMT_NV12;
    case PIXEL_FORMAT_I420:
      return AV_PIX_FMT_YUV420P;
    default:
      return AV_PIX_FMT_NONE;
  }
}

void PlanesOf(VideoFrame& frame, uint8_t* data[4], int stride[4]) {
  for (size_t i = 0; i < 4; ++i) {
    const bool valid = i < VideoFrame::NumPlanes(frame.format());
    data[i] = valid ? frame.writable_data(i) : nullptr;
    stride[i] = valid ? frame.stride(i) : 0;
  }
}

// libswscale with `flags` choosing its scaler.
void RunSwscale(benchmark::State& state, int flags) {
  const Pair& p = kPairs[state.range(0)];
  Case c = MakeCase(p.src, p.src_size, p.dst, p.dst_size);
  SwsContext* sws =
      sws_getContext(p.src_size.width(), p.src_size.height(), ToAv(p.src), p.dst_size.width(),
                     p.dst_size.height(), ToAv(p.dst), flags, nullptr, nullptr, nullptr);
  uint8_t* src_data[4];
  int src_stride[4];
  uint8_t* dst_data[4];
  int dst_stride[4];
  PlanesOf(*c.src, src_data, src_stride);
  PlanesOf(*c.dst, dst_data, dst_stride);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        sws_scale(sws, src_data, src_stride, 0, p.src_size.height(), dst_data, dst_stride));
  }
  sws_freeContext(sws);
  ReportPsnr(state, c);
  SetPixels(state, p);
  state.SetLabel(VideoPixelFormatToString(p.src) + "->" + VideoPixelFormatToString(p.dst));
}
void BM_Swscale(benchmark::State& state) {
  RunSwscale(state, SWS_AREA);
}
BENCHMARK(BM_Swscale)->DenseRange(0, kLastPair)->Unit(benchmark::kMicrosecond);

void BM_SwscaleBilinear(benchmark::State& state) {
  RunSwscale(state, SWS_BILINEAR);
}
BENCHMARK(BM_SwscaleBilinear)->DenseRange(0, kLastPair)->Unit(benchmark::kMicrosecond);
#endif

void BM_DetermineContainer(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> files;
  for (const auto& entry : std::filesystem::directory_iterator(MEDIA_SNIFF_CORPUS_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A megabyte of start-code-like bytes: the worst case of the scanners.
  std::vector<uint8_t> adversarial;
  while (adversarial.size() < (1 << 20))
    adversarial.insert(adversarial.end(), {0x00, 0x00, 0x01, 0x00, 0x01, 0x00});
  const bool worst = state.range(0) == 1;
  int64_t bytes = 0;
  for (auto _ : state) {
    if (worst) {
      benchmark::DoNotOptimize(container_names::DetermineContainer(
          adversarial.data(), static_cast<int>(adversarial.size())));
      bytes += static_cast<int64_t>(adversarial.size());
      continue;
    }
    for (const auto& file : files) {
      benchmark::DoNotOptimize(
          container_names::DetermineContainer(file.data(), static_cast<int>(file.size())));
      bytes += static_cast<int64_t>(file.size());
    }
  }
  state.SetBytesProcessed(bytes);
  state.SetLabel(worst ? "adversarial 1 MiB" : "tool-written corpus");
}
BENCHMARK(BM_DetermineContainer)->Arg(0)->Arg(1);

void BM_FramePoolCycle(benchmark::State& state) {
  VideoFramePool pool;
  const gfx::Size size(1280, 720);
  // Warm up: one frame in the free list.
  pool.CreateFrame(PIXEL_FORMAT_I420, size, gfx::Rect(size), size, base::TimeDelta());
  int64_t allocations = 0;
  for (auto _ : state) {
    base::test::ScopedAllocationCounter counter;
    auto frame =
        pool.CreateFrame(PIXEL_FORMAT_I420, size, gfx::Rect(size), size, base::TimeDelta());
    benchmark::DoNotOptimize(frame->data(0));
    frame.reset();
    allocations += counter.count();
  }
  state.counters["allocations_per_cycle"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramePoolCycle);

}  // namespace
}  // namespace media
