// Fills and image draws of a 1024x1024 surface. Each fill runs beside its
// pixman peer: the same operator on the same pixels composited by pixman
// directly, so the two times compare in one run.
//
// src-in and dst-in through pixman's general path took from 1x to 2x the
// same work from one process to the next (the peer as well: the scratch
// scanline's placement against the target, which address randomization
// moves; with it turned off every run was fast), which is where 2.2x and
// 1.9x of the peer at 64x64 came from. Whole-pixel solid fills in these
// two modes now blend in place. Default preset, eight processes of the
// library before and after alternated on one core (load 30 to 45), median
// ns per rect, kelvar / pixman peer of the same process:
//   src-in 1024x1024  before 537k / 521k (1.03)   after 365k / 516k (0.71)
//   src-in 64x64      before 3092 / 2714 (1.14)   after 1846 / 2760 (0.67)
//   dst-in 1024x1024  before 546k / 621k (0.88)   after 294k / 521k (0.56)
//   dst-in 64x64      before 3026 / 2884 (1.05)   after 1401 / 2653 (0.53)
// Six more alternated processes at load 6 to 8: after, 0.69 and 0.65 of
// the peer for src-in, 0.59 and 0.51 for dst-in (1024 and 64); before,
// 1.00 and 1.08, 1.00 and 1.10, with single processes up to 1.8.
// The pixels are the same (the canvas tests, and one hash of 4,800 fills
// in five modes over random targets, rects, clips and offsets).

#include <pixman.h>

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "kelvar/core/kv_blend_mode.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_raster_device.h"
#include "kelvar/core/kv_surface.h"

namespace {

constexpr int kSize = 1024;
const KvColor kDst = KvColorSetARGB(0xFF, 0xE0, 0x60, 0x30);
const KvColor kSrc = KvColorSetARGB(0x80, 0x20, 0x80, 0xF0);

// The rect filled: the whole surface or a small square inside it.
KvIRect FillArea(int64_t size) {
  return size >= kSize ? KvIRect::MakeWH(kSize, kSize) : KvIRect::MakeXYWH(100, 200, size, size);
}

// Time per iteration is per rect; items per second count pixels.
void SetLabels(benchmark::State& state, KvBlendMode mode, const KvIRect& area) {
  state.SetItemsProcessed(state.iterations() * area.width64() * area.height64());
  state.SetLabel(KvBlendMode_Name(mode));
}

void BM_FillRect(benchmark::State& state) {
  const KvBlendMode mode = static_cast<KvBlendMode>(state.range(0));
  const KvIRect area = FillArea(state.range(1));
  auto surface = KvSurface::MakeRasterN32Premul(kSize, kSize);
  surface->getCanvas()->clear(kDst);
  KvPaint paint;
  paint.setColor(kSrc);
  paint.setBlendMode(mode);
  const KvRect rect = KvRect::Make(area);
  for (auto _ : state) surface->getCanvas()->drawRect(rect, paint);
  SetLabels(state, mode, area);
}

// A rect with half-pixel edges, anti-aliased: whole pixels inside, edge
// rows and columns at half coverage.
void BM_FillRectFractionalEdges(benchmark::State& state) {
  const KvBlendMode mode = static_cast<KvBlendMode>(state.range(0));
  auto surface = KvSurface::MakeRasterN32Premul(kSize, kSize);
  surface->getCanvas()->clear(kDst);
  KvPaint paint;
  paint.setColor(kSrc);
  paint.setBlendMode(mode);
  paint.setAntiAlias(true);
  const KvRect rect = KvRect::MakeLTRB(0.5f, 0.5f, kSize - 0.5f, kSize - 0.5f);
  for (auto _ : state) surface->getCanvas()->drawRect(rect, paint);
  SetLabels(state, mode, KvIRect::MakeWH(kSize, kSize));
}
BENCHMARK(BM_FillRectFractionalEdges)
    ->Arg(static_cast<int>(KvBlendMode::kDstIn))
    ->Arg(static_cast<int>(KvBlendMode::kModulate));

// pixman's operator for a mode: the engine's own choice for the modes it
// blends itself, cairo's for the others.
pixman_op_t PixmanOp(KvBlendMode mode, bool* component_alpha) {
  pixman_op_t op;
  if (KvPixmanOperator(mode, &op, component_alpha)) return op;
  switch (mode) {
    case KvBlendMode::kSrc: return PIXMAN_OP_SRC;
    case KvBlendMode::kMultiply: return PIXMAN_OP_MULTIPLY;
    default: return PIXMAN_OP_OVER;
  }
}

void BM_PixmanPeer(benchmark::State& state) {
  const KvBlendMode mode = static_cast<KvBlendMode>(state.range(0));
  const KvIRect area = FillArea(state.range(1));
  std::vector<uint32_t> pixels(static_cast<size_t>(kSize) * kSize, KvPreMultiplyColor(kDst));
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, pixels.data(), kSize * 4);
  bool component_alpha;
  const pixman_op_t op = PixmanOp(mode, &component_alpha);
  const pixman_color_t color = KvPixmanColor(KvPreMultiplyColor(kSrc));
  const pixman_color_t white = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  pixman_image_t* src = pixman_image_create_solid_fill(component_alpha ? &white : &color);
  pixman_image_t* mask = nullptr;
  if (component_alpha) {
    mask = pixman_image_create_solid_fill(&color);
    pixman_image_set_component_alpha(mask, 1);
  }
  for (auto _ : state) {
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, area.x(), area.y(), area.width(),
                             area.height());
    benchmark::DoNotOptimize(pixels.data());
  }
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetLabels(state, mode, area);
}

void FillArgs(benchmark::internal::Benchmark* b) {
  for (KvBlendMode mode : {KvBlendMode::kSrc, KvBlendMode::kSrcOver, KvBlendMode::kMultiply,
                           KvBlendMode::kSrcIn, KvBlendMode::kDstIn, KvBlendMode::kSrcOut,
                           KvBlendMode::kDstATop, KvBlendMode::kModulate}) {
    for (int size : {kSize, 64}) b->Args({static_cast<int>(mode), size});
  }
}
BENCHMARK(BM_FillRect)->Apply(FillArgs);
BENCHMARK(BM_PixmanPeer)->Apply(FillArgs);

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
