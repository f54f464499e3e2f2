// Feeds arbitrary messages to receivers of the privileged interfaces, through
// the pipe, validators and stubs, as a hostile peer would. Input: one byte
// choosing the interface (frame sink manager, GPU service, GPU host, service
// main, video capturer, display private), then repeated {u16 size, size bytes
// of message data, u8 number of message pipe handles to attach (0 to 3), u8
// id count, that many u32 endpoint ids}.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/values.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_info.h"
#include "services/zell/privileged/wirram/test/null_gpu_service.h"
#include "services/zell/privileged/wirram/zell_main.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/test/message_fuzzing.h"
#include "zell_common/frame_sinks/copy_output_request.h"

namespace {

namespace w = ::zell::wirram;

// Implementations that answer what they can and keep what they are given,
// so that the readers' results are used.
class Manager : public w::FrameSinkManager {
 public:
  void RegisterFrameSinkId(zell::FrameSinkId, bool) override {}
  void InvalidateFrameSinkId(zell::FrameSinkId) override {}
  // Adding the length reads the label after it has crossed the pipe, which an empty body would not
  // do.
  void SetFrameSinkDebugLabel(zell::FrameSinkId, const std::string& label) override {
    bytes += label.size();
  }
  // Takes ownership of the parameters and keeps them until the manager is destroyed, so whatever
  // they hold stays alive while later messages of the same input are handled.
  void CreateRootCompositorFrameSink(w::RootCompositorFrameSinkParamsPtr p) override {
    roots.push_back(std::move(p));
  }
  // The bundle's two endpoints are taken by value and never bound here, so they go away when the
  // call returns. The same holds for the endpoints of the other empty methods in this class.
  void CreateFrameSinkBundle(zell::FrameSinkBundleId,
                             wirra::PendingReceiver<w::FrameSinkBundle>,
                             wirra::PendingRemote<w::FrameSinkBundleClient>) override {}
  void CreateCompositorFrameSink(zell::FrameSinkId,
                                 std::optional<zell::FrameSinkBundleId>,
                                 wirra::PendingReceiver<w::CompositorFrameSink>,
                                 wirra::PendingRemote<w::CompositorFrameSinkClient>) override {}
  // Runs the callback before returning, so a reply is also written for a request built from fuzzed
  // data.
  void DestroyCompositorFrameSink(zell::FrameSinkId,
                                  DestroyCompositorFrameSinkCallback callback) override {
    std::move(callback).Run();
  }
  void RegisterFrameSinkHierarchy(zell::FrameSinkId, zell::FrameSinkId) override {}
  void UnregisterFrameSinkHierarchy(zell::FrameSinkId, zell::FrameSinkId) override {}
  void AddVideoDetectorObserver(wirra::PendingRemote<w::VideoDetectorObserver>) override {}
  void CreateVideoCapturer(wirra::PendingReceiver<w::FrameSinkVideoCapturer>) override {}
  // Adds the number of ids, not their size in memory. An empty list is accepted and adds nothing.
  void EvictSurfaces(const std::vector<zell::SurfaceId>& ids) override { bytes += ids.size(); }
  void Throttle(const std::vector<zell::FrameSinkId>& ids, base::TimeDelta) override {
    bytes += ids.size();
  }
  void StartThrottlingAllFrameSinks(base::TimeDelta) override {}
  void StopThrottlingAllFrameSinks() override {}
  // The request is owned here from now on. Keeping it rather than letting it die at the end of the
  // call means its destruction happens with the manager's, after the other calls the manager
  // received.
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
  // Answers with a newly made, non-null struct in its default state, whether or not counting was
  // started before.
  void StopFrameCountingForTest(StopFrameCountingForTestCallback callback) override {
    std::move(callback).Run(w::FrameCountingData::New());
  }
  // A running tally of label lengths and id counts together. Its value means nothing in itself; it
  // exists so that the arguments are read.
  size_t bytes = 0;
  std::vector<w::RootCompositorFrameSinkParamsPtr> roots;
  std::vector<std::unique_ptr<zell::CopyOutputRequest>> requests;
};

// Overrides the methods that have a reply it can make up, and those that carry a cache handle. The
// rest, such as EstablishGpuChannel, keep the base class's empty bodies and give no answer.
class Service : public w::test::NullGpuService {
 public:
  // The handle comes by const reference, so it is copied into the vector to outlive the call.
  void SetChannelDiskCacheHandle(int32_t, const gpu::GpuDiskCacheHandle& h) override {
    handles.push_back(h);
  }
  // Replies with an empty optional, the answer that needs no token to be made up.
  void RegisterDCOMPSurfaceHandle(wirra::PlatformHandle,
                                  RegisterDCOMPSurfaceHandleCallback callback) override {
    std::move(callback).Run(std::nullopt);
  }
  // Echoes the caller's id, so a value read from the input is written out again in the reply. The
  // id is only lent by const reference, hence the Clone(); the remaining fields are zero and null.
  void CreateGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr& id, gfx::Size,
                             gfx::BufferFormat, gfx::BufferUsage, int32_t, gpu::SurfaceHandle,
                             CreateGpuMemoryBufferCallback callback) override {
    std::move(callback).Run(gfx::wirram::GpuMemoryBufferHandle::New(id.Clone(), 0u, 0u, nullptr));
  }
  void CopyGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferHandlePtr, base::UnsafeSharedMemoryRegion,
                           CopyGpuMemoryBufferCallback callback) override {
    std::move(callback).Run(false);
  }
  void GetVideoMemoryUsageStats(GetVideoMemoryUsageStatsCallback callback) override {
    std::move(callback).Run(gpu::VideoMemoryUsageStats());
  }
  // Replies with zero and an empty second value for whatever sequence number comes in, without
  // needing an earlier StartPeakMemoryMonitor.
  void GetPeakMemoryUsage(uint32_t, GetPeakMemoryUsageCallback callback) override {
    std::move(callback).Run(0, {});
  }
  // A null struct pointer as the answer exercises the reply's null case.
  void RequestDXGIInfo(RequestDXGIInfoCallback callback) override {
    std::move(callback).Run(nullptr);
  }
  // Only the handle is kept, in the same vector as SetChannelDiskCacheHandle uses. Both strings
  // have already been built from the message by the time this runs.
  void LoadedBlob(const gpu::GpuDiskCacheHandle& h, const std::string&,
                  const std::string&) override {
    handles.push_back(h);
  }
  void GetPellisInfo(GetPellisInfoCallback callback) override { std::move(callback).Run({}); }
  std::vector<gpu::GpuDiskCacheHandle> handles;
};

class Host : public w::GpuHost {
 public:
  // Keeps a copy of the first GPUInfo alone. The other four arguments, two of them optional, have
  // been read to make the call and are then ignored.
  void DidInitialize(const gpu::GPUInfo& a,
                     const gpu::GpuFeatureInfo&,
                     const std::optional<gpu::GPUInfo>&,
                     const std::optional<gpu::GpuFeatureInfo>&,
                     const gfx::GpuExtraInfo&) override {
    infos.push_back(a);
  }
  void DidFailInitialize() override {}
  void DidCreateContextSuccessfully() override {}
  void DidCreateOffscreenContext(url::wirram::UrlPtr) override {}
  void DidDestroyOffscreenContext(url::wirram::UrlPtr) override {}
  void DidDestroyChannel(int32_t) override {}
  void DidDestroyAllChannels() override {}
  void DidLoseContext(bool, gpu::error::ContextLostReason, url::wirram::UrlPtr) override {}
  void DidUpdateGPUInfo(const gpu::GPUInfo& info) override { infos.push_back(info); }
  void DidUpdateOverlayInfo(gpu::OverlayInfo) override {}
  void DidUpdateDXGIInfo(gfx::wirram::DXGIInfoPtr) override {}
  void DisableGpuCompositing() override {}
  // Gives the same fixed key whatever client id and token arrive, so neither has to be valid for a
  // reply to be sent.
  void GetIsolationKey(int32_t, tressle::wirram::WebGPUExecutionContextTokenPtr,
                       GetIsolationKeyCallback callback) override {
    std::move(callback).Run("key");
  }
  void StoreBlobToDisk(const gpu::GpuDiskCacheHandle&, const std::string&,
                       const std::string&) override {}
  void RecordLogMessage(int32_t, const std::string&, const std::string&) override {}
  std::vector<gpu::GPUInfo> infos;
};

// Stores the two kinds of structured argument, manager parameters and filter values. Endpoints and
// the memory region given to the empty methods are released as each call returns.
class Main : public w::ZellMain {
 public:
  // The parameters carry the frame sink manager's endpoints, which stay held and unbound for as
  // long as this object lives.
  void CreateFrameSinkManager(w::FrameSinkManagerParamsPtr p) override {
    params.push_back(std::move(p));
  }
  void CreateGpuService(
      wirra::PendingReceiver<w::GpuService>,
      wirra::PendingRemote<w::GpuHost>,
      wirra::PendingRemote<discardable_memory::wirram::DiscardableSharedMemoryManager>,
      base::UnsafeSharedMemoryRegion,
      zell::GpuServiceHostOption) override {}
  void CreateInfoCollectionGpuService(wirra::PendingReceiver<w::InfoCollectionGpuService>) override {}
  void StartDebugStream(wirra::PendingRemote<w::ZellDebugOutput>) override {}
  // base::Value can be moved but not copied, so the filter is moved into the vector.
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
  // An absent target is stored too, as an empty optional, so the vector grows by one for each
  // call.
  void ChangeTarget(const std::optional<zell::VideoCaptureTarget>& t, uint32_t) override {
    targets.push_back(t);
  }
  void Start(wirra::PendingRemote<w::FrameSinkVideoConsumer>, w::BufferFormatPreference) override {}
  void Stop() override {}
  void RequestRefreshFrame() override {}
  void CreateOverlay(int32_t, wirra::PendingReceiver<w::FrameSinkVideoCaptureOverlay>) override {}
  std::vector<std::optional<zell::VideoCaptureTarget>> targets;
};

// DisableSwapUntilResize is the one method here with a reply. For the others the work lies in
// reading the arguments, which happens before the empty body is entered.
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

// The remainder is 0 to 5, so default stands for 5 alone: a byte of 11 picks the display and a
// byte of 12 the frame sink manager again. The order of the cases is part of the input format, and
// renumbering them changes what existing inputs exercise. Exactly one case runs, so the messages
// can be moved from.
void Run(uint8_t target, std::vector<wirra::Message> messages) {
  switch (target % 6) {
    case 0:
      wirra::test::FeedNewReceiver<w::FrameSinkManager, Manager>(std::move(messages));
      break;
    case 1:
      wirra::test::FeedNewReceiver<w::GpuService, Service>(std::move(messages));
      break;
    case 2:
      wirra::test::FeedNewReceiver<w::GpuHost, Host>(std::move(messages));
      break;
    case 3:
      wirra::test::FeedNewReceiver<w::ZellMain, Main>(std::move(messages));
      break;
    case 4:
      wirra::test::FeedNewReceiver<w::FrameSinkVideoCapturer, Capturer>(std::move(messages));
      break;
    default:
      wirra::test::FeedNewReceiver<w::DisplayPrivate, Display>(std::move(messages));
      break;
  }
}

}  // namespace

// libFuzzer looks this function up by its unmangled name, so it needs C linkage and has to stay
// outside the unnamed namespace. Run is handed over as a function pointer and gets the interface
// byte with the decoded messages. Zero is the ordinary return value for an input that has been
// processed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}
