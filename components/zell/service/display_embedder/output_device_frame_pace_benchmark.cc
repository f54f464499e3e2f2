// Frames a display draws per interval of its begin-frame source (60 Hz on
// the real clock), through each kind of output: software, the GPU output
// surface offscreen (the 2D library on the GPU thread over Mesa's GL), the
// GL output device presenting on a window's GL surface, and the Vulkan
// output device. The display is made as a host makes it, through the frame
// sink manager's interface, with the GPU service on threads of its own
// (and the compositor GPU thread), and one client submits a frame at every
// begin frame whose previous frame was acknowledged. An iteration lasts
// until the next frame is presented, so the time per iteration of each
// device against the software display's is its pace; the counter
// frames_per_interval is the presented frames per begin-frame interval
// (1 when the device keeps the display's interval).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display_embedder/output_surface_provider_impl.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/gl/gpu_service_threads.h"
#include "gpu/egl/native_window.h"
#include "gpu/gpu_features.h"
#include "services/zell/privileged/wirram/compositing/display_private.wirram.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_manager.wirram.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/frame_sinks/begin_frame_args.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {
namespace {

constexpr FrameSinkId kRootSink(1, 1);
constexpr gfx::Size kDisplaySize(480, 240);
// The Vulkan device's window (there is no real window behind it).
constexpr gpu::SurfaceHandle kVulkanWindow = 1;
// Frames measured per device.
constexpr int kFrames = 120;
// How long one frame may take before the run is given up.
constexpr base::TimeDelta kFrameBudget = base::Seconds(2);

enum class Output { kSoftware, kGpuOffscreen, kGLDevice, kVulkanDevice };

// Submits a frame at every begin frame once the previous one was
// acknowledged, and counts the frames presented.
class PacedClient : public wirram::CompositorFrameSinkClient {
 public:
  explicit PacedClient(wirra::AssociatedRemote<wirram::CompositorFrameSink>* sink) : sink_(sink) {}

  int presented() const { return presented_; }
  // Quits `loop` at the next presentation.
  void QuitOnPresentation(base::RunLoop* loop) { quit_ = loop->QuitClosure(); }

  void DidReceiveCompositorFrameAck(std::vector<ReturnedResource>) override {
    ack_pending_ = false;
  }
  void OnBeginFrame(const BeginFrameArgs& args,
                    const base::flat_map<uint32_t, FrameTimingDetails>& details) override {
    int presented = 0;
    for (const auto& [token, timing] : details)
      presented += timing.presentation_feedback.failed() ? 0 : 1;
    presented_ += presented;
    if (presented && quit_)
      std::move(quit_).Run();
    if (ack_pending_) {
      (*sink_)->DidNotProduceFrame(BeginFrameAck(args, /*has_damage=*/false));
      return;
    }
    ack_pending_ = true;
    (*sink_)->SubmitCompositorFrame(local_surface_id_,
                                    CompositorFrameBuilder()
                                        .AddDefaultRenderPass(gfx::Rect(kDisplaySize))
                                        .SetBeginFrameAck(BeginFrameAck(args, true))
                                        .SetFrameToken(++frame_token_)
                                        .Build(),
                                    std::nullopt, 0);
  }
  void OnBeginFramePausedChanged(bool paused) override {}
  void ReclaimResources(std::vector<ReturnedResource>) override {}
  void OnCompositorFrameTransitionDirectiveProcessed(uint32_t sequence_id) override {}

 private:
  wirra::AssociatedRemote<wirram::CompositorFrameSink>* const sink_;
  const LocalSurfaceId local_surface_id_{1, 1, base::UnguessableToken::Create()};
  uint32_t frame_token_ = 0;
  bool ack_pending_ = false;
  int presented_ = 0;
  base::OnceClosure quit_;
};

class NullDisplayClient : public wirram::DisplayClient {
 public:
  void CreateLayeredWindowUpdater(wirra::PendingReceiver<wirram::LayeredWindowUpdater>) override {}
  void AddChildWindowToBrowser(gpu::SurfaceHandle) override {}
};

// Runs the display until the client has seen one more presentation; false
// when none comes within the budget.
bool RunUntilPresented(PacedClient* client) {
  const int before = client->presented();
  base::RunLoop loop;
  client->QuitOnPresentation(&loop);
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, loop.QuitClosure(),
                                                                     kFrameBudget);
  loop.Run();
  return client->presented() > before;
}

void BM_FramePace(benchmark::State& state, Output output) {
  // As the GPU process runs the display's GPU work: on the compositor GPU
  // thread.
  base::test::ScopedFeatureList features(features::kEnableDrDc);
  base::test::TaskEnvironment task_environment;
  std::optional<GpuServiceThreads> gpu;
  if (output != Output::kSoftware) {
    gpu.emplace(/*vulkan=*/output == Output::kVulkanDevice);
    if (output == Output::kVulkanDevice && !gpu->has_vulkan()) {
      state.SkipWithError("no Vulkan device");
      return;
    }
  }
  ServerSharedBitmapManager bitmap_manager;
  OutputSurfaceProviderImpl provider(gpu ? &*gpu : nullptr, /*headless=*/true);
  FrameSinkManagerImpl manager(FrameSinkManagerImpl::InitParams(&bitmap_manager, &provider));
  wirra::Remote<wirram::FrameSinkManager> host;
  manager.BindAndSetClient(host.BindNewPipeAndPassReceiver(),
                           base::SingleThreadTaskRunner::GetCurrentDefault(),
                           wirra::PendingRemote<wirram::FrameSinkManagerClient>());
  host->RegisterFrameSinkId(kRootSink, /*report_activation=*/false);

  gpu::SurfaceHandle window = gpu::kNullSurfaceHandle;
  if (output == Output::kGLDevice)
    window = gpu::NativeWindow::Create();
  else if (output == Output::kVulkanDevice)
    window = kVulkanWindow;
  wirra::AssociatedRemote<wirram::CompositorFrameSink> sink;
  wirra::AssociatedRemote<wirram::DisplayPrivate> display_private;
  PacedClient client(&sink);
  wirra::Receiver<wirram::CompositorFrameSinkClient> client_receiver(&client);
  NullDisplayClient display_client;
  wirra::Receiver<wirram::DisplayClient> display_client_receiver(&display_client);
  auto params = wirram::RootCompositorFrameSinkParams::New();
  params->frame_sink_id = kRootSink;
  params->widget = window;
  params->gpu_compositing = output != Output::kSoftware;
  params->compositor_frame_sink = sink.BindNewEndpointAndPassReceiver();
  params->compositor_frame_sink_client = client_receiver.BindNewPipeAndPassRemote();
  params->display_private = display_private.BindNewEndpointAndPassReceiver();
  params->display_client = display_client_receiver.BindNewPipeAndPassRemote();
  host->CreateRootCompositorFrameSink(std::move(params));
  display_private->Resize(kDisplaySize);
  display_private->SetDisplayVisible(true);
  sink->SetNeedsBeginFrame(true);

  // The first frame reshapes the output; the measured frames follow it.
  if (!RunUntilPresented(&client)) {
    state.SkipWithError("the display presented no frame");
    return;
  }
  const int presented_before = client.presented();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!RunUntilPresented(&client)) {
      state.SkipWithError("a frame was not presented");
      break;
    }
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double intervals = elapsed.count() / BeginFrameArgs::DefaultInterval().InSecondsF();
  state.counters["frames_per_interval"] = (client.presented() - presented_before) / intervals;

  sink->SetNeedsBeginFrame(false);
  base::RunLoop().RunUntilIdle();
  if (output == Output::kGLDevice)
    gpu::NativeWindow::Destroy(window);
}

// Every output over the same frames, on the real clock.
void PacedRun(benchmark::internal::Benchmark* run) {
  run->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_FramePace, Software, Output::kSoftware)->Apply(PacedRun);
BENCHMARK_CAPTURE(BM_FramePace, GpuOffscreen, Output::kGpuOffscreen)->Apply(PacedRun);
BENCHMARK_CAPTURE(BM_FramePace, GLDevice, Output::kGLDevice)->Apply(PacedRun);
BENCHMARK_CAPTURE(BM_FramePace, VulkanDevice, Output::kVulkanDevice)->Apply(PacedRun);

}  // namespace
}  // namespace zell
