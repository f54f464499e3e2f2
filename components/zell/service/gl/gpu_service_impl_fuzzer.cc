// Feeds arbitrary messages into the GPU service's own pipe as a hostile
// host would write them: a real GpuServiceImpl, initialised with a host on
// the GPU main thread and served on an IO thread beside it, meets them with
// its channel manager, media channels, GPU memory buffer factory and
// encoder providers. Input: the message format of wirra::test::RunFuzzInput;
// the first byte chooses the process: bit 0 a GPU inside the host's
// process, bit 1 the compositor GPU thread on. Crash and Hang end or stop
// the process by design and are not delivered.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/scoped_feature_list.h"
#include "components/zell/service/gl/gpu_service_impl.h"
#include "components/zell/service/gl/test/recording_gpu_host.h"
#include "gpu/egl/gl_init.h"
#include "gpu/gpu_features.h"
#include "gpu/ipc/service/gpu_info_collector.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

constexpr uint8_t kInProcessGpu = 1;
constexpr uint8_t kCompositorGpuThread = 2;

// The encoder providers run on the thread pool.
void StartThreadPool() {
  static const bool started = [] {
    if (!base::ThreadPoolInstance::Get())
      base::ThreadPoolInstance::CreateAndStartWithDefaultParams("GpuServiceFuzzer");
    return true;
  }();
  (void)started;
}

// What the host collects before the service exists, once per process.
const gpu::GPUInfo& HostGpuInfo() {
  static const gpu::GPUInfo* info = [] {
    auto* collected = new gpu::GPUInfo();
    gl::GLDisplay* display = gl::init::InitializeGLOneOff();
    scoped_refptr<gl::GLSurface> surface = gl::init::CreateOffscreenGLSurface(display, {});
    scoped_refptr<gl::GLContext> context =
        gl::init::CreateGLContext(nullptr, surface.get(), gl::GLContextAttribs());
    if (context && context->MakeCurrent(surface.get())) {
      gpu::CollectGraphicsInfoGL(collected, display);
      context->ReleaseCurrent(surface.get());
    }
    return collected;
  }();
  return *info;
}

bool Delivered(const wirra::Message& message) {
  namespace internal = zell::wirram::internal;
  return message.name() != internal::kGpuService_Crash_Name &&
         message.name() != internal::kGpuService_Hang_Name;
}

void Run(uint8_t options, std::vector<wirra::Message> messages) {
  StartThreadPool();
  std::optional<base::test::ScopedFeatureList> features;
  if (options & kCompositorGpuThread) {
    features.emplace();
    features->InitAndEnableFeature(features::kEnableDrDc);
  }
  gpu::GPUInfo gpu_info = HostGpuInfo();
  gpu_info.in_process_gpu = options & kInProcessGpu;
  {
    zell::RecordingGpuHost host;
    wirra::Receiver<zell::wirram::GpuHost> host_receiver(&host);
    auto service = std::make_unique<zell::GpuServiceImpl>(
        gpu_info, nullptr, wirra::test::FuzzIoThread()->task_runner(), gpu::GpuFeatureInfo(),
        gpu::GpuPreferences(), std::nullopt, std::nullopt, gfx::GpuExtraInfo(), base::DoNothing());
    service->InitializeWithHost(host_receiver.BindNewPipeAndPassRemote(), nullptr);
    wirra::MessagePipe pipe;
    service->Bind(wirra::PendingReceiver<zell::wirram::GpuService>(std::move(pipe.handle1)));
    wirra::test::SettleFuzzThreads();
    for (wirra::Message& message : messages) {
      if (Delivered(message))
        wirra::WriteMessage(pipe.handle0.get(), std::move(message));
    }
    wirra::test::SettleFuzzThreads();
    // The host goes; then the GPU process ends.
    pipe.handle0.reset();
    wirra::test::SettleFuzzThreads();
    service.reset();
  }
  // What the service left for its host, and the host's end, go.
  wirra::test::SettleFuzzThreads();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}
