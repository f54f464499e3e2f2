// A 1080p frame on the Vulkan output device (paint, upload into the
// swap-chain image under its semaphores, present, wait for the feedback)
// beside the same paint on the offscreen device, which presents nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display_embedder/kelvar_output_device_offscreen.h"
#include "components/zell/service/display_embedder/kelvar_output_device_vulkan.h"
#include "gpu/memory_tracking.h"
#include "gpu/shared_context_state.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_implementation.h"
#include "gpu/vulkan/vulkan_in_process_context_provider.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_surface_props.h"

namespace zell {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The colour type is a parameter because the two benchmarks ask for different ones: BGRA for the
// Vulkan device, RGBA for the offscreen one. Size, premultiplied alpha and sRGB are shared, so
// both draw the same frame.
KvSurfaceCharacterization Characterization(KvColorType color_type) {
  return KvSurfaceCharacterization(
      KvImageInfo::Make(kWidth, kHeight, color_type, kPremul_KvAlphaType, KvColorSpace::MakeSRGB()),
      KvSurfaceProps(0, kUnknown_KvPixelGeometry));
}

// One frame: a full clear and a few rectangles, flushed and submitted,
// then swapped; returns once the swap's feedback arrived.
void DrawFrame(KelvarOutputDevice* device, int frame) {
  std::unique_ptr<KelvarOutputDevice::ScopedPaint> paint = device->BeginScopedPaint();
  // No paint means nothing to swap, so the frame ends here rather than entering the loop below,
  // which waits for a swap's feedback.
  if (!paint)
    return;
  KvCanvas* canvas = paint->GetCanvas();
  // The cast keeps the low eight bits of the counter, so blue changes with every frame and frame
  // 256 starts at 0 again.
  canvas->clear(KvColorSetARGB(255, 20, 40, static_cast<uint8_t>(frame)));
  KvPaint fill;
  fill.setColor(KvColorSetARGB(200, 250, 120, 10));
  // The last rectangle spans x 1500 to 1650 and y 200 to 800, so all eight lie inside the frame;
  // alpha 200 makes each one blend with the clear colour.
  for (int i = 0; i < 8; ++i)
    canvas->drawRect(KvRect::MakeXYWH(100.f + 200.f * i, 200.f, 150.f, 600.f), fill);
  paint->Flush(paint->TakeEndPaintSemaphores(), base::OnceClosure());
  // Comes after the flush and before the paint ends: on the Vulkan device the submit copies the
  // drawing into the image whose write the paint holds open.
  device->Submit(/*sync_cpu=*/false, base::DoNothing());
  paint.reset();
  // If the feedback arrives while SwapBuffers is still running, it is not missed: a quit closure
  // that ran before Run makes Run return at once.
  base::RunLoop loop;
  device->SwapBuffers(base::BindOnce([](base::OnceClosure quit,
                                        const gfx::PresentationFeedback&) { std::move(quit).Run(); },
                                     loop.QuitClosure()),
                      OutputSurfaceFrame());
  loop.Run();
}

void BM_VulkanDeviceFrame1080p(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  gpu::VulkanImplementation implementation;
  if (!implementation.InitializeVulkanInstance()) {
    state.SkipWithError("no Vulkan");
    return;
  }
  scoped_refptr<VulkanInProcessContextProvider> provider =
      VulkanInProcessContextProvider::Create(&implementation, 0, 0, nullptr, base::Seconds(15));
  auto tracker = base::MakeRefCounted<gpu::MemoryTracker>();
  std::unique_ptr<KelvarOutputDeviceVulkan> device = KelvarOutputDeviceVulkan::Create(
      provider.get(), /*surface_handle=*/1, tracker.get(), base::DoNothing());
  if (!device || !device->Reshape(Characterization(kBGRA_8888_KvColorType), gfx::ColorSpace(), 1.f,
                                  gfx::OVERLAY_TRANSFORM_NONE)) {
    state.SkipWithError("no Vulkan device");
    return;
  }
  int frame = 0;
  for (auto _ : state)
    DrawFrame(device.get(), frame++);
  // The device goes first and the queue is then drained, so none of its GPU work is pending when
  // the provider is released at the end of the function.
  device.reset();
  provider->GetDeviceQueue()->WaitIdle();
}
BENCHMARK(BM_VulkanDeviceFrame1080p)->Unit(benchmark::kMillisecond);

void BM_OffscreenDeviceFrame1080p(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  auto context_state = base::MakeRefCounted<gpu::SharedContextState>();
  context_state->InitializeZkxContext();
  auto tracker = base::MakeRefCounted<gpu::MemoryTracker>();
  // Declared after the context state and the tracker, so it is destroyed before them.
  KelvarOutputDeviceOffscreen device(context_state, gpu::SurfaceOrigin::kTopLeft,
                                     /*has_alpha=*/true, tracker.get(), base::DoNothing());
  device.Reshape(Characterization(kRGBA_8888_KvColorType), gfx::ColorSpace(), 1.f,
                 gfx::OVERLAY_TRANSFORM_NONE);
  int frame = 0;
  for (auto _ : state)
    DrawFrame(&device, frame++);
}
BENCHMARK(BM_OffscreenDeviceFrame1080p)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zell
