// Copy-output readback of a 1080p root through the GPU output surface, in
// RGBA, I420 and NV12, with the planes read out into caller memory as a
// video consumer does; beside the same frame without a copy and libyuv's
// conversion of a 1080p RGBA frame alone. Also a 1080p frame over real GL
// presented through the GL device on a window, beside the offscreen device
// on the same context.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"
#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"
#include "gfx/display_color_spaces.h"
#include "gpu/egl/native_window.h"
#include "libyuv/convert_from_argb.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"

namespace zell {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// I420 and NV12 halve the chroma in both directions. 1920x1080 gives 960x540 with no remainder, so
// no rounding up is needed.
constexpr int kChromaWidth = kWidth / 2;
constexpr int kChromaHeight = kHeight / 2;

// Ignores what the surface reports. The frame loop paces itself with its own GPU task, so it does
// not need the swap acknowledgements.
class NullClient : public OutputSurfaceClient {
 public:
  void DidReceiveSwapBuffersAck(const gpu::SwapBuffersCompleteParams&,
                                gfx::GpuFenceHandle) override {}
  void DidReceiveCALayerParams(const gfx::CALayerParams&) override {}
  void DidSwapWithSize(const gfx::Size&) override {}
  void DidReceivePresentationFeedback(const gfx::PresentationFeedback&) override {}
  void DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>&) override {}
  void AddChildWindowToBrowser(gpu::SurfaceHandle) override {}
};

// Buffers a consumer reads the result into.
struct Planes {
  // Sized for tightly packed rows: 8,294,400 bytes of RGBA, 2,073,600 of luma, 518,400 for each of
  // U and V, and 1,036,800 for the interleaved UV. The buffers are made once per run, outside the
  // timed loop, so their allocation is not measured.
  std::vector<uint8_t> rgba = std::vector<uint8_t>(4 * kWidth * kHeight);
  std::vector<uint8_t> y = std::vector<uint8_t>(kWidth * kHeight);
  std::vector<uint8_t> u = std::vector<uint8_t>(kChromaWidth * kChromaHeight);
  std::vector<uint8_t> v = std::vector<uint8_t>(kChromaWidth * kChromaHeight);
  std::vector<uint8_t> uv = std::vector<uint8_t>(2 * kChromaWidth * kChromaHeight);
};

// Strides are in bytes and equal the row length. An NV12 chroma row holds 960 UV pairs, hence 2 *
// kChromaWidth = 1920. A format outside the switch falls through to false and counts as a failed
// readback.
bool ReadOut(const CopyOutputResult& result, Planes* planes) {
  switch (result.format()) {
    case CopyOutputResult::Format::RGBA:
      return result.ReadRGBAPlane(planes->rgba.data(), 4 * kWidth);
    case CopyOutputResult::Format::I420_PLANES:
      return result.ReadI420Planes(planes->y.data(), kWidth, planes->u.data(), kChromaWidth,
                                   planes->v.data(), kChromaWidth);
    case CopyOutputResult::Format::NV12_PLANES:
      return result.ReadNV12Planes(planes->y.data(), kWidth, planes->uv.data(), 2 * kChromaWidth);
  }
  return false;
}

// How the GPU output surface of a run presents.
enum class Presenting {
  // The in-process context's offscreen device.
  kOffscreen,
  // A real GL ES context on Mesa: the offscreen device, or the GL device on
  // a window's GL surface.
  kOffscreenOnGL,
  kWindowOnGL,
};

// Draws 1080p frames through the real GPU output surface; with a format,
// each frame carries a copy request of the whole root.
void RunFrames(benchmark::State& state,
               std::optional<CopyOutputRequest::ResultFormat> format,
               Presenting presenting = Presenting::kOffscreen) {
  // Has to come first: the objects below post tasks to this thread, and being declared first it is
  // also destroyed last.
  base::test::TaskEnvironment task_environment;
  TestGpuServiceHolder gpu(/*use_gl=*/presenting != Presenting::kOffscreen);
  TestGpuServiceHolder::DependencyOptions options;
  if (presenting == Presenting::kWindowOnGL)
    options.window = gpu::NativeWindow::Create();
  RendererSettings settings;
  DebugRendererSettings debug_settings;
  NullClient client;
  auto controller =
      std::make_unique<DisplayCompositorMemoryAndTaskController>(gpu.CreateDependency(options));
  std::unique_ptr<KelvarOutputSurface> surface =
      KelvarOutputSurfaceImpl::Create(controller.get(), settings, &debug_settings);
  // Create returns the base type, while the loop needs ScheduleGpuTaskForTesting from the
  // implementation.
  auto* output_surface = static_cast<KelvarOutputSurfaceImpl*>(surface.get());
  output_surface->BindToClient(&client);
  DisplayResourceProviderKelvar provider;
  auto renderer = std::make_unique<KelvarRenderer>(&settings, &debug_settings, output_surface,
                                                   &provider, nullptr, output_surface);
  renderer->Initialize();
  renderer->SetVisible(true);
  const gfx::Size viewport(kWidth, kHeight);
  Planes planes;
  int64_t failures = 0;
  for (auto _ : state) {
    // Starts out null in each iteration, so a missing reply cannot be hidden by the result of the
    // frame before.
    std::unique_ptr<CopyOutputResult> result;
    AggregatedRenderPassList passes;
    AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(viewport));
    root->has_transparent_background = false;
    // Quads are listed front to back, so the small quad goes in ahead of the full-size one that
    // lies behind it.
    AddSolidColorQuad(root, gfx::Rect(100, 100, 800, 600), KvColorSetARGB(255, 200, 40, 90));
    AddSolidColorQuad(root, gfx::Rect(viewport), KvColorSetARGB(255, 30, 120, 200));
    if (format) {
      // The lambda captures nothing, as base::BindOnce requires, and gets the address of `result`
      // as a bound argument. The reply therefore has to arrive before this iteration ends.
      root->copy_requests.push_back(std::make_unique<CopyOutputRequest>(
          *format, CopyOutputRequest::ResultDestination::kSystemMemory,
          base::BindOnce([](std::unique_ptr<CopyOutputResult>* out,
                            std::unique_ptr<CopyOutputResult> r) { *out = std::move(r); },
                         &result)));
    }
    renderer->DrawFrame(&passes, 1.f, viewport, gfx::DisplayColorSpaces(), {});
    renderer->SwapBuffers(DirectRenderer::SwapFrameData());
    // Queued behind the frame's own GPU work, so the signal means that this work has run. Without
    // the wait an iteration would measure little more than the recording on this thread.
    // Unretained is sound because Wait keeps `done` on the stack until the signal.
    base::WaitableEvent done;
    output_surface->ScheduleGpuTaskForTesting(
        base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)), {});
    done.Wait();
    // Replies posted to this thread could not run while it was blocked in Wait. This delivers
    // them, the copy result included, before `result` is looked at.
    task_environment.RunUntilIdle();
    // Reading the planes out is part of the measured time. Runs without a format skip both checks,
    // as `format` is tested first.
    if (format && (!result || !ReadOut(*result, &planes)))
      ++failures;
    benchmark::DoNotOptimize(planes.y.data());
  }
  if (failures)
    state.SkipWithError("a readback gave no pixels");
  // Users go before what they use: the renderer holds the surface, and the surface holds a bare
  // pointer to the controller. The window is destroyed after them, once nothing presents to it.
  renderer.reset();
  surface.reset();
  controller.reset();
  if (scoped_refptr<gpu::NativeWindow> window = gpu::NativeWindow::FromHandle(options.window)) {
    // Guards against a fast time that comes from frames that did not reach the window: 200
    // iterations with 199 presentations fail the run, while extra presentations are accepted.
    if (window->presentation_count() < static_cast<int>(state.iterations()))
      state.SkipWithError("frames were not presented on the window");
    gpu::NativeWindow::Destroy(options.window);
  }
}

void BM_GpuFrameOffscreenDeviceOnGL(benchmark::State& state) {
  RunFrames(state, std::nullopt, Presenting::kOffscreenOnGL);
}
// The GPU work runs on another thread while this one sleeps in Wait, so this thread's CPU time
// would miss it. Wall time covers both.
BENCHMARK(BM_GpuFrameOffscreenDeviceOnGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// Differs from the run above just in the output device, so the gap between the two is the cost of
// presenting to a window.
void BM_GpuFrameGLDeviceOnWindow(benchmark::State& state) {
  RunFrames(state, std::nullopt, Presenting::kWindowOnGL);
}
BENCHMARK(BM_GpuFrameGLDeviceOnWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline for the three readback runs below: the same device and scene, so the difference is
// the price of the copy, its delivery and the read-out.
void BM_GpuFrameWithoutCopy(benchmark::State& state) {
  RunFrames(state, std::nullopt);
}
BENCHMARK(BM_GpuFrameWithoutCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GpuFrameReadbackRGBA(benchmark::State& state) {
  RunFrames(state, CopyOutputRequest::ResultFormat::RGBA);
}
BENCHMARK(BM_GpuFrameReadbackRGBA)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GpuFrameReadbackI420(benchmark::State& state) {
  RunFrames(state, CopyOutputRequest::ResultFormat::I420_PLANES);
}
BENCHMARK(BM_GpuFrameReadbackI420)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GpuFrameReadbackNV12(benchmark::State& state) {
  RunFrames(state, CopyOutputRequest::ResultFormat::NV12_PLANES);
}
BENCHMARK(BM_GpuFrameReadbackNV12)->Unit(benchmark::kMillisecond)->UseRealTime();

// libyuv's conversion of a 1080p RGBA frame alone: the floor of a YUV
// readback's conversion.
void BM_LibyuvARGBToI420(benchmark::State& state) {
  // libyuv's ARGB is stored as B, G, R, A in memory. With each byte the same, the channel order
  // makes no difference here.
  std::vector<uint8_t> argb(4 * kWidth * kHeight, 0x80);
  Planes planes;
  for (auto _ : state) {
    libyuv::ARGBToI420(argb.data(), 4 * kWidth, planes.y.data(), kWidth, planes.u.data(),
                       kChromaWidth, planes.v.data(), kChromaWidth, kWidth, kHeight);
    benchmark::DoNotOptimize(planes.y.data());
  }
}
// Timed by CPU time, unlike the frame runs, since the conversion runs on the calling thread.
BENCHMARK(BM_LibyuvARGBToI420)->Unit(benchmark::kMillisecond);

void BM_LibyuvARGBToNV12(benchmark::State& state) {
  std::vector<uint8_t> argb(4 * kWidth * kHeight, 0x80);
  Planes planes;
  for (auto _ : state) {
    // Writes one interleaved chroma plane, so it takes a single UV pointer with a 1920-byte stride
    // where I420 takes two planes of 960.
    libyuv::ARGBToNV12(argb.data(), 4 * kWidth, planes.y.data(), kWidth, planes.uv.data(),
                       2 * kChromaWidth, kWidth, kHeight);
    benchmark::DoNotOptimize(planes.y.data());
  }
}
BENCHMARK(BM_LibyuvARGBToNV12)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zell
