// The GPU renderer on 10k tile quads (100 x 100 tiles of 10 x 10 pixels of
// one resource), recording and replaying through the fake output surface,
// beside the 2D library drawing the same entries with one image-set call on
// a raster canvas. Counters: quads per second and image-set calls per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/test/fake_kelvar_output_surface.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "gfx/display_color_spaces.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_image.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {
namespace {

// Times two ways of drawing the same grid, both sized by these constants, so that their rates can
// be compared. The renderer's run ties a bitmap to a mailbox, passes a resource with that mailbox
// through the provider, and draws quads that name the id the provider mapped it to. Each iteration
// builds a new pass list with the timer paused, then times DrawFrame followed by SwapBuffers. The
// direct run prepares its entries and matrices once and times nothing but the image-set call.
constexpr int kGrid = 100;
constexpr int kTile = 10;
constexpr int kQuads = kGrid * kGrid;

KvBitmap TilePixels() {
  KvBitmap bitmap;
  bitmap.allocPixels(KvImageInfo::MakeN32Premul(kTile, kTile));
  bitmap.eraseColor(KV_ColorGREEN);
  bitmap.setImmutable();
  return bitmap;
}

void BM_KelvarRendererTileQuads(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  RendererSettings settings;
  DebugRendererSettings debug_settings;
  FakeKelvarOutputSurface surface;
  DisplayResourceProviderKelvar provider;
  int child =
      provider.CreateChild(base::BindRepeating([](std::vector<ReturnedResource>) {}), SurfaceId());
  // The mailbox is the link between the two sides: the surface has the pixels registered under it,
  // and the resource received by the provider names the same one.
  gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  surface.RegisterResourcePixels(mailbox, TilePixels());
  TransferableResource resource =
      TransferableResource::MakeGpu(mailbox, 0x0DE1, gpu::SyncToken(), gfx::Size(kTile, kTile),
                                    SharedImageFormat::SinglePlane(RGBA_8888), false);
  resource.id = ResourceId::FromUnsafeValue(1);
  provider.ReceiveFromChild(child, {resource});
  // Quads must carry the id on the provider's side, which need not be the child's id 1, so it is
  // looked up in the child-to-parent map.
  const ResourceId id = provider.GetChildToParentMap(child).at(resource.id);
  {
    // The enclosing block destroys the renderer before DestroyChild runs, and while the provider
    // and surface it points to are still alive.
    KelvarRenderer renderer(&settings, &debug_settings, &surface, &provider, nullptr, &surface);
    renderer.Initialize();
    renderer.SetVisible(true);
    const gfx::Size viewport(kGrid * kTile, kGrid * kTile);
    int image_set_calls = 0;
    for (auto _ : state) {
      state.PauseTiming();
      AggregatedRenderPassList passes;
      AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(viewport));
      for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
          gfx::Rect rect(x * kTile, y * kTile, kTile, kTile);
          // Each tile gets a shared quad state of its own, so a frame brings 10,000 states, not
          // one shared by the grid.
          SharedQuadState* sqs = AddState(root, rect);
          root->CreateAndAppendDrawQuad<TileDrawQuad>()->SetNew(
              sqs, rect, rect, false, id, gfx::RectF(0, 0, kTile, kTile), gfx::Size(kTile, kTile),
              true, false, false);
        }
      }
      // The renderer's counter runs on across frames, so the difference gives the calls of this
      // frame; the value reported is that of the last iteration.
      const int before = renderer.image_set_draw_count_for_testing();
      state.ResumeTiming();
      renderer.DrawFrame(&passes, 1.f, viewport, gfx::DisplayColorSpaces(), {});
      renderer.SwapBuffers(DirectRenderer::SwapFrameData());
      image_set_calls = renderer.image_set_draw_count_for_testing() - before;
    }
    // The rate flag multiplies the value by the iteration count and divides by the time: 100
    // iterations in one second report 1,000,000 quads per second.
    state.counters["quads_per_second"] = benchmark::Counter(
        static_cast<double>(kQuads), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["image_set_calls_per_frame"] = image_set_calls;
  }
  provider.DestroyChild(child);
}
BENCHMARK(BM_KelvarRendererTileQuads)->Unit(benchmark::kMillisecond);

// The same entries drawn by the library directly: the floor of the
// renderer's cost.
void BM_KelvarImageSetDirect(benchmark::State& state) {
  kv_sp<KvImage> image = KvImage::MakeFromBitmap(TilePixels());
  KvBitmap target;
  target.allocPixels(KvImageInfo::MakeN32Premul(kGrid * kTile, kGrid * kTile));
  KvCanvas canvas(target);
  std::vector<KvCanvas::ImageSetEntry> entries;
  std::vector<KvMatrix> matrices;
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      matrices.push_back(
          KvMatrix::Translate(static_cast<float>(x * kTile), static_cast<float>(y * kTile)));
      // Source and destination are both the tile at the origin; the matrix just pushed, at index
      // size minus one, moves it to its cell. No entry has a clip, which is why the draw below
      // passes null clip points.
      entries.emplace_back(image, KvRect::MakeWH(kTile, kTile), KvRect::MakeWH(kTile, kTile),
                           static_cast<int>(matrices.size()) - 1, 1.0f, KvCanvas::kAll_QuadAAFlags,
                           false);
    }
  }
  KvPaint paint;
  paint.setBlendMode(KvBlendMode::kSrc);
  for (auto _ : state) {
    canvas.experimental_DrawEdgeAAImageSet(entries.data(), kQuads, nullptr, matrices.data(),
                                           KvSamplingOptions(KvFilterMode::kLinear), &paint,
                                           KvCanvas::kFast_SrcRectConstraint);
    benchmark::DoNotOptimize(target.getPixels());
  }
  state.counters["quads_per_second"] = benchmark::Counter(
      static_cast<double>(kQuads), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_KelvarImageSetDirect)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zell
