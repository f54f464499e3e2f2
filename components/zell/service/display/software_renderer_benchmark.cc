// The software renderer drawing a 1920x1080 frame of solid colour quads,
// with full damage and with 10% damage, beside cairo drawing the same quads
// directly into a surface of the same size.

#include <stdint.h>

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_resource_provider_software.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display/software_renderer.h"
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "gfx/display_color_spaces.h"

namespace zell {
namespace {

// Times the CPU renderer and cairo over one list of quads, so the numbers compare like with like.
// MakeQuads gives both sides the same list, BuildFrame turns it into a root pass, and RenderFrames
// draws one untimed frame before it times DrawFrame alone. The cairo benchmark skips passes and
// damage and repaints its whole surface in each iteration.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kQuads = 200;

struct Quad {
  gfx::Rect rect;
  KvColor color;
  float opacity;
};

std::vector<Quad> MakeQuads() {
  // The seed is fixed, so repeated calls within one build return identical quads.
  std::mt19937 random(7);
  std::vector<Quad> quads;
  for (int i = 0; i < kQuads; ++i) {
    const int w = 64 + static_cast<int>(random() % 400);
    const int h = 64 + static_cast<int>(random() % 300);
    // Widths run from 64 to 463 and heights from 64 to 363, so the divisors here stay positive and
    // a quad cannot reach past the frame's edges.
    const int x = static_cast<int>(random() % (kWidth - w));
    const int y = static_cast<int>(random() % (kHeight - h));
    quads.push_back({gfx::Rect(x, y, w, h),
                     KvColorSetARGB(255, random() % 256, random() % 256, random() % 256),
                     i % 3 == 0 ? 0.5f : 1.f});
  }
  return quads;
}

// Quads go in reversed because a pass lists them front to back: the last of `quads`, which cairo
// paints on top, has to be appended first.
void BuildFrame(const std::vector<Quad>& quads,
                const gfx::Rect& damage,
                AggregatedRenderPassList* passes) {
  AggregatedRenderPass* root =
      AddRenderPassWithDamage(passes, 1, gfx::Rect(kWidth, kHeight), damage);
  root->has_transparent_background = false;
  for (auto it = quads.rbegin(); it != quads.rend(); ++it)
    AddSolidColorQuad(root, it->rect, it->color, gfx::Transform(), it->opacity);
}

void RenderFrames(benchmark::State& state, bool full_damage) {
  base::test::TaskEnvironment task_environment;
  RendererSettings settings;
  settings.partial_swap_enabled = true;
  DebugRendererSettings debug_settings;
  ServerSharedBitmapManager bitmap_manager;
  FakeOutputSurface output_surface(std::make_unique<SoftwareOutputDevice>());
  DisplayResourceProviderSoftware resource_provider(&bitmap_manager);
  // The renderer is given plain pointers to the objects above, so they are declared before it and
  // destroyed after it.
  SoftwareRenderer renderer(&settings, &debug_settings, &output_surface, &resource_provider,
                            nullptr);
  renderer.Initialize();
  renderer.SetVisible(true);
  const std::vector<Quad> quads = MakeQuads();
  // 10% of the area: a 576x360 rect.
  const gfx::Rect damage = full_damage ? gfx::Rect(kWidth, kHeight) : gfx::Rect(600, 300, 576, 360);
  {
    // Drawn outside the timed loop, so first-frame costs are not measured and the small-damage run
    // starts from a fully painted frame.
    AggregatedRenderPassList first;
    BuildFrame(quads, gfx::Rect(kWidth, kHeight), &first);
    renderer.DrawFrame(&first, 1.f, gfx::Size(kWidth, kHeight), gfx::DisplayColorSpaces(), {});
  }
  for (auto _ : state) {
    // DrawFrame takes the list by mutable pointer, so each iteration builds a new one with the
    // clock stopped. The list is destroyed at the end of the loop body, with the clock running.
    state.PauseTiming();
    AggregatedRenderPassList passes;
    BuildFrame(quads, damage, &passes);
    state.ResumeTiming();
    renderer.DrawFrame(&passes, 1.f, gfx::Size(kWidth, kHeight), gfx::DisplayColorSpaces(), {});
  }
  // Counts the quads submitted, whatever the damage, so the item rate with small damage is not a
  // rate of quads painted.
  state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_SoftwareRendererFullDamage(benchmark::State& state) {
  RenderFrames(state, true);
}
BENCHMARK(BM_SoftwareRendererFullDamage)->Unit(benchmark::kMillisecond);

void BM_SoftwareRendererTenPercentDamage(benchmark::State& state) {
  RenderFrames(state, false);
}
BENCHMARK(BM_SoftwareRendererTenPercentDamage)->Unit(benchmark::kMillisecond);

// The peer: cairo drawing the same quads, back to front, into an opaque
// surface of the same size.
void BM_CairoDirectFullFrame(benchmark::State& state) {
  const std::vector<Quad> quads = MakeQuads();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    // The operator left by the previous iteration still applies here. Opaque black covers the
    // surface under either OVER or SOURCE, so it needs no reset.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (const Quad& quad : quads) {
      cairo_set_source_rgba(cr, KvColorGetR(quad.color) / 255.0, KvColorGetG(quad.color) / 255.0,
                            KvColorGetB(quad.color) / 255.0, quad.opacity);
      // For an opaque colour SOURCE gives the same pixels as OVER without reading the destination.
      // Only the quads at half opacity need blending.
      cairo_set_operator(cr, quad.opacity < 1.f ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
      cairo_rectangle(cr, quad.rect.x(), quad.rect.y(), quad.rect.width(), quad.rect.height());
      cairo_fill(cr);
    }
    // Finishes any pending drawing before the pixels are read, so its cost falls inside the
    // iteration.
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_CairoDirectFullFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zell
