// Blur and drop shadow filters, time per output pixel. The blurs run beside
// a pixman peer: a separable Gaussian convolution of about the same reach
// over the same source, composited by pixman directly.

#include <pixman.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image_filter.h"

namespace {

// A w x h source: a solid square inside transparency (flat content, as
// compositor layers mostly are) or a pattern that differs in every row and
// column.
KvBitmap Source(int w, int h, bool textured) {
  KvBitmap bitmap;
  bitmap.allocPixels(KvImageInfo::MakeN32Premul(w, h));
  for (int y = 0; y < h; ++y) {
    uint32_t* row = bitmap.getAddr32(0, y);
    for (int x = 0; x < w; ++x) {
      if (textured) {
        const unsigned a = 128 + (x * 7 + y * 13) % 128;
        row[x] = KvColorSetARGB(a, (x * 5) % a, (y * 3) % a, ((x + y) * 11) % a);
      } else {
        const bool inside = x >= w / 4 && x < 3 * w / 4 && y >= h / 4 && y < 3 * h / 4;
        row[x] = inside ? KvColorSetARGB(0xFF, 0x20, 0x80, 0xF0) : 0;
      }
    }
  }
  return bitmap;
}

// Args: device sigma, source side, clip side (0: the whole output), textured.
void BM_Blur(benchmark::State& state) {
  const float sigma = static_cast<float>(state.range(0));
  const int side = static_cast<int>(state.range(1));
  const int clip_side = static_cast<int>(state.range(2));
  const KvBitmap src = Source(side, side, state.range(3) != 0);
  kv_sp<KvImageFilter> filter = KvImageFilters::Blur(sigma, sigma, nullptr);
  const KvIRect clip = KvIRect::MakeXYWH(0, 0, clip_side, clip_side);
  int64_t pixels = 0;
  for (auto _ : state) {
    KvBitmap dst;
    KvIPoint origin;
    filter->filterImage(src, {0, 0}, KvMatrix::I(), &dst, &origin, clip_side ? &clip : nullptr);
    pixels += int64_t{dst.width()} * dst.height();
    benchmark::DoNotOptimize(dst.getPixels());
  }
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_Blur)
    ->Args({8, 256, 0, 0})
    ->Args({8, 256, 0, 1})
    ->Args({64, 256, 0, 1})
    ->Args({256, 128, 64, 0});

// Two blurs at the sigma cap in a chain, for a 64-pixel clip: the first
// gives the second its reach of 768 pixels on each side.
void BM_BlurChainAtCap(benchmark::State& state) {
  const KvBitmap src = Source(128, 128, state.range(0) != 0);
  kv_sp<KvImageFilter> filter =
      KvImageFilters::Blur(256, 256, KvImageFilters::Blur(256, 256, nullptr));
  const KvIRect clip = KvIRect::MakeXYWH(0, 0, 64, 64);
  int64_t pixels = 0;
  for (auto _ : state) {
    KvBitmap dst;
    KvIPoint origin;
    filter->filterImage(src, {0, 0}, KvMatrix::I(), &dst, &origin, &clip);
    pixels += int64_t{dst.width()} * dst.height();
    benchmark::DoNotOptimize(dst.getPixels());
  }
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_BlurChainAtCap)->Arg(0)->Arg(1);

void BM_DropShadow(benchmark::State& state) {
  const KvBitmap src = Source(256, 256, state.range(0) != 0);
  kv_sp<KvImageFilter> filter =
      KvImageFilters::DropShadow(6, 6, 8, 8, KvColor4f{0, 0, 0, 0.5f}, nullptr);
  int64_t pixels = 0;
  for (auto _ : state) {
    KvBitmap dst;
    KvIPoint origin;
    filter->filterImage(src, {0, 0}, KvMatrix::I(), &dst, &origin);
    pixels += int64_t{dst.width()} * dst.height();
    benchmark::DoNotOptimize(dst.getPixels());
  }
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_DropShadow)->Arg(0)->Arg(1);

// Peer: pixman's separable Gaussian convolution of a sigma-sized sample
// kernel over the same source, into a destination grown by 3 sigma.
void BM_PixmanGaussianPeer(benchmark::State& state) {
  const int sigma = static_cast<int>(state.range(0));
  const int side = static_cast<int>(state.range(1));
  KvBitmap src = Source(side, side, state.range(3) != 0);
  const int reach = 3 * sigma, out_side = side + 2 * reach;
  std::vector<uint32_t> out(static_cast<size_t>(out_side) * out_side);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side,
                                               src.getAddr32(0, 0), static_cast<int>(src.rowBytes()));
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, out_side, out_side, out.data(),
                                               out_side * 4);
  int n_params = 0;
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &n_params, pixman_double_to_fixed(1.0 / sigma), pixman_double_to_fixed(1.0 / sigma),
      PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_GAUSSIAN, PIXMAN_KERNEL_GAUSSIAN,
      0, 0);
  pixman_image_set_filter(s, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n_params);
  free(params);
  int64_t pixels = 0;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, -reach, -reach, 0, 0, 0, 0, out_side,
                             out_side);
    pixels += int64_t{out_side} * out_side;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(pixels);
  pixman_image_unref(s);
  pixman_image_unref(d);
}
BENCHMARK(BM_PixmanGaussianPeer)->Args({8, 256, 0, 0})->Args({8, 256, 0, 1});

}  // namespace
