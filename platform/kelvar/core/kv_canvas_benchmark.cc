#include <benchmark/benchmark.h>

#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_surface.h"

namespace {

constexpr int kSize = 1024;

void BM_FillRect(benchmark::State& state) {
  auto surface = KvSurface::MakeRasterN32Premul(kSize, kSize);
  KvPaint paint;
  paint.setColor(KvColorSetARGB(0x80, 0x20, 0x80, 0xF0));
  paint.setBlendMode(static_cast<KvBlendMode>(state.range(0)));
  for (auto _ : state) {
    surface->getCanvas()->drawRect(KvRect::MakeWH(kSize, kSize), paint);
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
  state.SetLabel(KvBlendMode_Name(paint.getBlendMode_or(KvBlendMode::kSrcOver)));
}
BENCHMARK(BM_FillRect)
    ->Arg(static_cast<int>(KvBlendMode::kSrc))
    ->Arg(static_cast<int>(KvBlendMode::kSrcOver))
    ->Arg(static_cast<int>(KvBlendMode::kMultiply))
    ->Arg(static_cast<int>(KvBlendMode::kDstIn));

void BM_DrawImageScaled(benchmark::State& state) {
  auto surface = KvSurface::MakeRasterN32Premul(kSize, kSize);
  KvBitmap bm;
  bm.allocN32Pixels(kSize / 2, kSize / 2);
  bm.eraseColor(KvColorSetARGB(0xFF, 0x10, 0x90, 0x40));
  bm.setImmutable();
  auto image = KvImage::MakeFromBitmap(bm);
  const KvSamplingOptions sampling(static_cast<KvFilterMode>(state.range(0)));
  for (auto _ : state) {
    surface->getCanvas()->drawImageRect(image, KvRect::MakeWH(kSize, kSize), sampling);
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
  state.SetLabel(state.range(0) ? "linear" : "nearest");
}
BENCHMARK(BM_DrawImageScaled)->Arg(0)->Arg(1);

}  // namespace
