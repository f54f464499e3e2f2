// RemoveOverdrawQuads over a pass of 1,000 overlapping tile quads, across
// occluder complexity limits.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "components/zell/service/display/overdraw_removal.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/tile_draw_quad.h"

namespace zell {
namespace {

// The fixed seed gives the same scene on every call, so runs with different limits trim identical
// input. Rects are 64 to 263 pixels a side and may reach past the output rect.
AggregatedRenderPassList MakeFrame(int quads) {
  AggregatedRenderPassList passes;
  auto pass = std::make_unique<AggregatedRenderPass>();
  pass->SetNew(AggregatedRenderPassId::FromUnsafeValue(1), gfx::Rect(0, 0, 1920, 1080),
               gfx::Rect(0, 0, 1920, 1080), gfx::Transform());
  uint32_t seed = 7;
  for (int i = 0; i < quads; ++i) {
    seed = seed * 1103515245u + 12345u;
    const gfx::Rect rect(static_cast<int>((seed >> 8) % 1800), static_cast<int>((seed >> 16) % 1000),
                         64 + static_cast<int>(seed % 200), 64 + static_cast<int>((seed >> 4) % 200));
    // Each quad gets its own state, because quads that share one do not occlude each other.
    SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
    // The generator's two low bits run through a cycle of four, so exactly one quad in four is not
    // opaque.
    state->SetAll(gfx::Transform(), rect, rect, gfx::MaskFilterInfo(), std::nullopt,
                  (seed & 3) != 0, 1.0f, KvBlendMode::kSrcOver, 0, false);
    pass->CreateAndAppendDrawQuad<TileDrawQuad>()->SetNew(
        state, rect, rect, false, ResourceId::FromUnsafeValue(1), gfx::RectF(rect), rect.size(),
        true, false, false);
  }
  passes.push_back(std::move(pass));
  return passes;
}

void BM_RemoveOverdrawQuads(benchmark::State& state) {
  OverdrawRemovalParams params;
  params.occluder_complexity_limit = static_cast<int32_t>(state.range(0));
  std::vector<gfx::Rect> scratch;
  for (auto _ : state) {
    state.PauseTiming();
    // The call under test shrinks and splits quads in place, so each iteration needs a fresh
    // frame, built while the clock is paused.
    AggregatedRenderPassList passes = MakeFrame(1000);
    state.ResumeTiming();
    RemoveOverdrawQuads(&passes, params, &scratch);
    benchmark::DoNotOptimize(passes.back()->quad_list.size());
  }
  // Counts the 1000 input quads, without any fragments added by splits.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RemoveOverdrawQuads)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
}  // namespace zell
