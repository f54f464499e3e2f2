// Feeds arbitrary messages to receivers of the privileged interfaces, through
// the pipe, validators and stubs, as a hostile peer would. Input: one byte
// choosing the interface (frame sink manager, GPU service, GPU host, service
// main, video capturer, display private), then repeated {u16 size, size bytes
// of message data, u8 number of message pipe handles to attach (0 to 3), u8
// id count, that many u32 endpoint ids}.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/no_destructor.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "base/values.h"
#include "services/zell/privileged/wirram/zell_main.wirram.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "zell_common/frame_sinks/copy_output_request.h"

namespace {

namespace w = ::zell::wirram;

class QuietSink : public wirra::internal::ValidationReportSink {
 public:
  void OnValidationReport(const wirra::internal::ValidationReport&) override {}
};

// Implementations that answer what they can and keep what they are given,
// so that the readers' results are used.
class Manager : public w::FrameSinkManager {
 public:
  void RegisterFrameSinkId(zell::FrameSinkId, bool) override {}
  void InvalidateFrameSinkId(zell::FrameSinkId) override {}
  void SetFrameSinkDebugLabel(zell::FrameSinkId, const std::string& label) override {
    bytes += label.size();
  }
  void CreateRootCompositorFrameSink(w::RootCompositorFrameSinkParamsPtr p) override {
    roots.push_back(std::move(p));
  }
  void CreateFrameSinkBundle(zell::FrameSinkBundleId,
                             wirra::PendingReceiver<w::FrameSinkBundle>,
                             wirra::PendingRemote<w::FrameSinkBundleClient>) override {}
  void CreateCompositorFrameSink(zell::FrameSinkId,
                                 std::optional<zell::FrameSinkBundleId>,
                                 wirra::PendingReceiver<w::CompositorFrameSink>,
                                 wirra::PendingRemote<w::CompositorFrameSinkClient>) override {}
  void DestroyCompositorFrameSink(zell::FrameSinkId,
                                  DestroyCompositorFrameSinkCallback callback) override {
    std::move(callback).Run();
  }
  void RegisterFrameSinkHierarchy(zell::FrameSinkId, zell::FrameSinkId) override {}
  void UnregisterFrameSinkHierarchy(zell::FrameSinkId, zell::FrameSinkId) override {}
  void AddVideoDetectorObserver(wirra::PendingRemote<w::VideoDetectorObserver>) override {}
  void CreateVideoCapturer(wirra::PendingReceiver<w::FrameSinkVideoCapturer>) override {}
  void EvictSurfaces(const std::vector<zell::SurfaceId>& ids) override { bytes += ids.size(); }
  void Throttle(const std::vector<zell::FrameSinkId>& ids, base::TimeDelta) override {
    bytes += ids.size();
  }
  void StartThrottlingAllFrameSinks(base::TimeDelta) override {}
  void StopThrottlingAllFrameSinks() override {}
  void RequestCopyOfOutput(const zell::SurfaceId&,
                           std::unique_ptr<zell::CopyOutputRequest> request) override {
    requests.push_back(std::move(request));
  }
  void CacheBackBuffer(uint32_t, zell::FrameSinkId) override {}
  void EvictBackBuffer(uint32_t, EvictBackBufferCallback callback) override {
    std::move(callback).Run();
  }
  void UpdateDebugRendererSettings(const zell::DebugRendererSettings&) override {}
  void StartFrameCountingForTest(base::TimeDelta) override {}
  void StopFrameCountingForTest(StopFrameCountingForTestCallback callback) override {
    std::move(callback).Run(w::FrameCountingData::New());
  }
  size_t bytes = 0;
  std::vector<w::RootCompositorFrameSinkParamsPtr> roots;
  std::vector<std::unique_ptr<zell::CopyOutputRequest>> requests;
};

class Service : public w::GpuService {
 public:
  void EstablishGpuChannel(int32_t, uint64_t, bool, EstablishGpuChannelCallback) override {}
  void SetChannelClientPid(int32_t, const base::ProcessId&) override {}
  void SetChannelDiskCacheHandle(int32_t, gpu::wirram::GpuDiskCacheHandlePtr h) override {
    handles.push_back(std::move(h));
  }
  void OnDiskCacheHandleDestoyed(gpu::wirram::GpuDiskCacheHandlePtr h) override {
    handles.push_back(std::move(h));
  }
  void CloseChannel(int32_t) override {}
  void RegisterDCOMPSurfaceHandle(wirra::PlatformHandle,
                                  RegisterDCOMPSurfaceHandleCallback callback) override {
    std::move(callback).Run(std::nullopt);
  }
  void UnregisterDCOMPSurfaceHandle(base::UnguessableToken) override {}
  void CreateVideoEncodeAcceleratorProvider(
      wirra::PendingReceiver<media::wirram::VideoEncodeAcceleratorProvider>) override {}
  void CreateGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr& id, gfx::Size, gfx::BufferFormat,
                             gfx::BufferUsage, int32_t, gpu::SurfaceHandle,
                             CreateGpuMemoryBufferCallback callback) override {
    std::move(callback).Run(gfx::wirram::GpuMemoryBufferHandle::New(id.Clone(), 0u, 0u, nullptr));
  }
  void DestroyGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr&, int32_t,
                              gpu::SyncToken) override {}
  void CopyGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferHandlePtr, base::UnsafeSharedMemoryRegion,
                           CopyGpuMemoryBufferCallback callback) override {
    std::move(callback).Run(false);
  }
  void GetVideoMemoryUsageStats(GetVideoMemoryUsageStatsCallback callback) override {
    std::move(callback).Run(gpu::wirram::VideoMemoryUsageStats::New());
  }
  void StartPeakMemoryMonitor(uint32_t) override {}
  void GetPeakMemoryUsage(uint32_t, GetPeakMemoryUsageCallback callback) override {
    std::move(callback).Run(0, {});
  }
  void RequestDXGIInfo(RequestDXGIInfoCallback callback) override {
    std::move(callback).Run(nullptr);
  }
  void LoadedBlob(gpu::wirram::GpuDiskCacheHandlePtr h, const std::string&,
                  const std::string&) override {
    handles.push_back(std::move(h));
  }
  void WakeUpGpu() override {}
  void GpuSwitched(gl::GpuPreference) override {}
  void DisplayAdded() override {}
  void DisplayRemoved() override {}
  void DisplayMetricsChanged() override {}
  void DestroyAllChannels() override {}
  void OnBackgroundCleanup() override {}
  void OnBackgrounded() override {}
  void OnForegrounded() override {}
  void OnMemoryPressure(base::MemoryPressureListener::MemoryPressureLevel) override {}
  void GetPellisInfo(GetPellisInfoCallback callback) override { std::move(callback).Run({}); }
  void Crash() override {}
  void Hang() override {}
  void ThrowJavaException() override {}
  std::vector<gpu::wirram::GpuDiskCacheHandlePtr> handles;
};

class Host : public w::GpuHost {
 public:
  void DidInitialize(gpu::wirram::GpuInfoPtr a, gpu::wirram::GpuFeatureInfoPtr,
                     gpu::wirram::GpuInfoPtr, gpu::wirram::GpuFeatureInfoPtr,
                     const gfx::GpuExtraInfo&) override {
    infos.push_back(std::move(a));
  }
  void DidFailInitialize() override {}
  void DidCreateContextSuccessfully() override {}
  void DidCreateOffscreenContext(url::wirram::UrlPtr) override {}
  void DidDestroyOffscreenContext(url::wirram::UrlPtr) override {}
  void DidDestroyChannel(int32_t) override {}
  void DidDestroyAllChannels() override {}
  void DidLoseContext(bool, gpu::error::ContextLostReason, url::wirram::UrlPtr) override {}
  void DidUpdateGPUInfo(gpu::wirram::GpuInfoPtr info) override { infos.push_back(std::move(info)); }
  void DidUpdateOverlayInfo(const gpu::wirram::OverlayInfoPtr&) override {}
  void DidUpdateDXGIInfo(gfx::wirram::DXGIInfoPtr) override {}
  void DisableGpuCompositing() override {}
  void GetIsolationKey(int32_t, tressle::wirram::WebGPUExecutionContextTokenPtr,
                       GetIsolationKeyCallback callback) override {
    std::move(callback).Run("key");
  }
  void StoreBlobToDisk(gpu::wirram::GpuDiskCacheHandlePtr, const std::string&,
                       const std::string&) override {}
  void RecordLogMessage(int32_t, const std::string&, const std::string&) override {}
  std::vector<gpu::wirram::GpuInfoPtr> infos;
};

class Main : public w::ZellMain {
 public:
  void CreateFrameSinkManager(w::FrameSinkManagerParamsPtr p) override {
    params.push_back(std::move(p));
  }
  void CreateGpuService(wirra::PendingReceiver<w::GpuService>, wirra::PendingRemote<w::GpuHost>,
                        wirra::PendingRemote<discardable_memory::wirram::DiscardableSharedMemoryManager>,
                        base::UnsafeSharedMemoryRegion, w::GpuServiceHostOption) override {}
  void CreateInfoCollectionGpuService(wirra::PendingReceiver<w::InfoCollectionGpuService>) override {}
  void StartDebugStream(wirra::PendingRemote<w::ZellDebugOutput>) override {}
  void FilterDebugStream(base::Value filter) override { values.push_back(std::move(filter)); }
  void StopDebugStream() override {}
  std::vector<w::FrameSinkManagerParamsPtr> params;
  std::vector<base::Value> values;
};

class Capturer : public w::FrameSinkVideoCapturer {
 public:
  void SetFormat(media::VideoPixelFormat) override {}
  void SetMinCapturePeriod(base::TimeDelta) override {}
  void SetMinSizeChangePeriod(base::TimeDelta) override {}
  void SetResolutionConstraints(gfx::Size, gfx::Size, bool) override {}
  void SetAutoThrottlingEnabled(bool) override {}
  void ChangeTarget(const std::optional<zell::VideoCaptureTarget>& t, uint32_t) override {
    targets.push_back(t);
  }
  void Start(wirra::PendingRemote<w::FrameSinkVideoConsumer>, w::BufferFormatPreference) override {}
  void Stop() override {}
  void RequestRefreshFrame() override {}
  void CreateOverlay(int32_t, wirra::PendingReceiver<w::FrameSinkVideoCaptureOverlay>) override {}
  std::vector<std::optional<zell::VideoCaptureTarget>> targets;
};

class Display : public w::DisplayPrivate {
 public:
  void SetDisplayVisible(bool) override {}
  void DisableSwapUntilResize(DisableSwapUntilResizeCallback callback) override {
    std::move(callback).Run();
  }
  void Resize(gfx::Size) override {}
  void SetDisplayColorMatrix(const gfx::Transform&) override {}
  void SetDisplayColorSpaces(const gfx::DisplayColorSpaces&) override {}
  void SetOutputIsSecure(bool) override {}
  void SetDisplayVSyncParameters(base::TimeTicks, base::TimeDelta) override {}
  void ForceImmediateDrawAndSwapIfPossible() override {}
  void AddVSyncParameterObserver(wirra::PendingRemote<w::VSyncParameterObserver>) override {}
  void SetDelegatedInkPointRenderer(
      wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer>) override {}
  void SetStandaloneBeginFrameObserver(wirra::PendingRemote<w::BeginFrameObserver>) override {}
};

std::vector<wirra::Message> ParseMessages(const uint8_t* data, size_t size) {
  std::vector<wirra::Message> messages;
  size_t at = 0;
  while (at + 2 <= size && messages.size() < 32) {
    uint16_t length;
    memcpy(&length, data + at, 2);
    at += 2;
    length = static_cast<uint16_t>(std::min<size_t>(length, size - at));
    base::span<const uint8_t> bytes(data + at, length);
    at += length;
    std::vector<wirra::ScopedHandle> handles;
    std::vector<uint32_t> ids;
    if (at < size) {
      for (int i = data[at++] & 3; i > 0; --i)
        handles.push_back(std::move(wirra::MessagePipe().handle0));
    }
    if (at < size) {
      const size_t count = std::min<size_t>(data[at++], 8);
      for (size_t i = 0; i < count && at + 4 <= size; ++i, at += 4) {
        uint32_t id;
        memcpy(&id, data + at, 4);
        ids.push_back(id);
      }
    }
    messages.push_back(
        wirra::Message::CreateFromReceivedData(bytes, std::move(handles), std::move(ids)));
  }
  return messages;
}

template <typename Interface, typename Impl>
void RunOne(std::vector<wirra::Message> messages) {
  Impl impl;
  wirra::MessagePipe pipe;
  auto receiver = std::make_unique<wirra::Receiver<Interface>>(
      &impl, wirra::PendingReceiver<Interface>(std::move(pipe.handle1)));
  for (wirra::Message& message : messages)
    wirra::WriteMessage(pipe.handle0.get(), std::move(message));
  // Closed before anything runs: a synchronous call the input provokes ends
  // with the disconnection instead of waiting for an answer.
  pipe.handle0.reset();
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
  receiver.reset();
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
}

void Run(uint8_t target, std::vector<wirra::Message> messages) {
  switch (target % 6) {
    case 0:
      RunOne<w::FrameSinkManager, Manager>(std::move(messages));
      break;
    case 1:
      RunOne<w::GpuService, Service>(std::move(messages));
      break;
    case 2:
      RunOne<w::GpuHost, Host>(std::move(messages));
      break;
    case 3:
      RunOne<w::ZellMain, Main>(std::move(messages));
      break;
    case 4:
      RunOne<w::FrameSinkVideoCapturer, Capturer>(std::move(messages));
      break;
    default:
      RunOne<w::DisplayPrivate, Display>(std::move(messages));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietSink sink;
  static bool once = [] {
    wirra::internal::SetValidationReportSink(&sink);
    wirra::SetDefaultProcessErrorHandler(base::BindRepeating([](const std::string&) {}));
    return true;
  }();
  (void)once;
  if (size == 0)
    return 0;
  static base::NoDestructor<base::Thread> thread("fuzz");
  if (!thread->IsRunning())
    thread->Start();
  base::WaitableEvent done;
  thread->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](uint8_t target, std::vector<wirra::Message> messages,
                        base::WaitableEvent* done) {
                       Run(target, std::move(messages));
                       done->Signal();
                     },
                     data[0], ParseMessages(data + 1, size - 1), &done));
  done.Wait();
  return 0;
}
