// The GPU service interface over real pipes: its thirty methods with their
// eight replies and two synchronous, no-interrupt calls, the conversions of
// its enumerations, and the refusals of validation and of the readers.

#include <stdint.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "base/unguessable_token.h"
#include "gpu/command_buffer_id.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_info.h"
#include "gtest/gtest.h"
#include "services/zell/privileged/wirram/gl/gpu_service.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace zell::wirram {
namespace {

using wirra::test::CaptureMessage;
using wirra::test::Dispatch;
using wirra::test::Edit;
using wirra::test::DispatchForReply;
using wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED;
using wirra::internal::VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP;
using wirra::internal::VALIDATION_ERROR_NONE;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra::test::ScopedValidationReportCapture;
using PeakMap = base::flat_map<gpu::GpuPeakMemoryAllocationSource, uint64_t>;

// Runs a set of tests on the generated GpuService bindings, with a recording implementation as the
// far end. Some tests connect a remote and a receiver over a pipe and then compare what the
// implementation stored and what the callbacks got. Others capture one message, read or overwrite
// fields in its payload and dispatch it by hand, so that values no ordinary sender would write can
// be tried. Calls over a pipe are delivered later, so recorded fields may be read only after the
// task environment has run, or after a call that waits for its reply.
gpu::GPUInfo SomeGpuInfo() {
  gpu::GPUInfo info;
  info.initialization_time = base::Milliseconds(120);
  info.gpu.vendor_id = 0x10de;
  info.gpu.luid = {-1, 7u};
  info.gpu.gpu_preference = gl::GpuPreference::kHighPerformance;
  info.gl_renderer = "renderer";
  return info;
}

// Fills each status and both lists so that the record differs from a default-constructed one. The
// synchronous test relies on that: it puts this record into an out parameter and checks that the
// empty record of the reply replaced it.
gpu::GpuFeatureInfo SomeFeatureInfo() {
  gpu::GpuFeatureInfo info;
  info.status_values.fill(gpu::kGpuFeatureStatusEnabled);
  info.enabled_gpu_driver_bug_workarounds = {3, 5};
  info.supported_buffer_formats_for_allocation_and_texturing = {gfx::BufferFormat::RGBA_8888};
  return info;
}

// The answer to each buffer request and the argument of the copy requests. The tests look for
// stride 256 and id 4 in what comes back, so a change of either number has to be made there too.
gfx::wirram::GpuMemoryBufferHandlePtr SomeBufferHandle() {
  return gfx::wirram::GpuMemoryBufferHandle::New(gfx::wirram::GpuMemoryBufferId::New(4), 0u, 256u,
                                                 nullptr);
}

// Each override logs its name and keeps the arguments that a test looks at in public fields, where
// a later call overwrites an earlier one. Replies are run before the method returns, so a request
// dispatched by hand has its answer as soon as dispatch is over. The fields have no lock: when the
// receiver lives on another thread, set them only while no call is under way.
class Service : public GpuService {
 public:
  void EstablishGpuChannel(int32_t client_id, uint64_t tag, bool flag,
                           EstablishGpuChannelCallback callback) override {
    Log("EstablishGpuChannel");
    client_tag = tag;
    channel_flag = flag;
    if (make_channel) {
      wirra::MessagePipe pipe;
      // The kept end holds the pipe open for as long as this object lives. Left in the local pipe,
      // it would close at the end of the block, and the caller would be holding a handle whose
      // peer is gone.
      peer = std::move(pipe.handle1);
      std::move(callback).Run(std::move(pipe.handle0), SomeGpuInfo(), SomeFeatureInfo());
    } else {
      std::move(callback).Run(wirra::ScopedMessagePipeHandle(), gpu::GPUInfo(),
                              gpu::GpuFeatureInfo());
    }
  }
  void SetChannelClientPid(int32_t, const base::ProcessId& p) override {
    Log("SetChannelClientPid");
    pid = p;
  }
  void SetChannelDiskCacheHandle(int32_t, const gpu::GpuDiskCacheHandle& h) override {
    Log("SetChannelDiskCacheHandle");
    cache_handle = h;
  }
  void OnDiskCacheHandleDestoyed(const gpu::GpuDiskCacheHandle& h) override {
    Log("OnDiskCacheHandleDestoyed");
    cache_handle = h;
  }
  void CloseChannel(int32_t) override { Log("CloseChannel"); }
  void RegisterDCOMPSurfaceHandle(wirra::PlatformHandle h,
                                  RegisterDCOMPSurfaceHandleCallback callback) override {
    Log("RegisterDCOMPSurfaceHandle");
    std::move(callback).Run(token);
  }
  void UnregisterDCOMPSurfaceHandle(base::UnguessableToken) override {
    Log("UnregisterDCOMPSurfaceHandle");
  }
  void CreateVideoEncodeAcceleratorProvider(
      wirra::PendingReceiver<media::wirram::VideoEncodeAcceleratorProvider> p) override {
    // The receiver is not bound and goes away when the call returns. Whether it arrived usable is
    // told only by the name that is logged.
    Log(p.is_valid() ? "CreateVideoEncodeAcceleratorProvider" : "invalid");
  }
  void CreateGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr& id, gfx::Size s,
                             gfx::BufferFormat f, gfx::BufferUsage u, int32_t,
                             gpu::SurfaceHandle window,
                             CreateGpuMemoryBufferCallback callback) override {
    Log("CreateGpuMemoryBuffer");
    buffer_id = id->id;
    size = s;
    format = f;
    usage = u;
    surface = window;
    std::move(callback).Run(SomeBufferHandle());
  }
  void DestroyGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr&, int32_t,
                              gpu::SyncToken t) override {
    Log("DestroyGpuMemoryBuffer");
    sync_token = t;
  }
  void CopyGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferHandlePtr, base::UnsafeSharedMemoryRegion,
                           CopyGpuMemoryBufferCallback callback) override {
    Log("CopyGpuMemoryBuffer");
    std::move(callback).Run(true);
  }
  void GetVideoMemoryUsageStats(GetVideoMemoryUsageStatsCallback callback) override {
    Log("GetVideoMemoryUsageStats");
    gpu::VideoMemoryUsageStats stats;
    // A process id whose 32-bit pattern is negative as a signed number.
    stats.process_map[static_cast<base::ProcessId>(0x80000005u)] = {100u, true};
    // The second id fixes the order that the wire test checks. Read as signed 32-bit numbers,
    // 0x80000005 is -2147483643 and sorts before 12; read as unsigned it would be 2147483653 and
    // sort after it.
    stats.process_map[12] = {200u, false};
    stats.bytes_allocated = 300;
    std::move(callback).Run(stats);
  }
  void StartPeakMemoryMonitor(uint32_t) override { Log("StartPeakMemoryMonitor"); }
  void GetPeakMemoryUsage(uint32_t sequence_number, GetPeakMemoryUsageCallback callback) override {
    Log("GetPeakMemoryUsage");
    // The peak is worked out from the argument so that the reply proves the sequence number
    // arrived: 3 gives 30 and 2 gives 20. The map comes from a field, which tests replace before
    // the request is dispatched.
    std::move(callback).Run(sequence_number * 10u, peaks);
  }
  void RequestDXGIInfo(RequestDXGIInfoCallback callback) override {
    Log("RequestDXGIInfo");
    // The record is cloned because the reply gives its argument away, and the field has to stay
    // usable for a further call. The field starts out null, and then null itself is the answer.
    std::move(callback).Run(dxgi_info ? dxgi_info.Clone() : nullptr);
  }
  void LoadedBlob(const gpu::GpuDiskCacheHandle& h, const std::string& k,
                  const std::string& d) override {
    Log("LoadedBlob");
    cache_handle = h;
    key = k;
    data = d;
  }
  void WakeUpGpu() override { Log("WakeUpGpu"); }
  void GpuSwitched(gl::GpuPreference p) override {
    Log("GpuSwitched");
    preference = p;
  }
  void DisplayAdded() override { Log("DisplayAdded"); }
  void DisplayRemoved() override { Log("DisplayRemoved"); }
  void DisplayMetricsChanged() override { Log("DisplayMetricsChanged"); }
  void DestroyAllChannels() override { Log("DestroyAllChannels"); }
  void OnBackgroundCleanup() override { Log("OnBackgroundCleanup"); }
  void OnBackgrounded() override { Log("OnBackgrounded"); }
  void OnForegrounded() override { Log("OnForegrounded"); }
  void OnMemoryPressure(base::MemoryPressureListener::MemoryPressureLevel l) override {
    Log("OnMemoryPressure");
    level = l;
  }
  void GetPellisInfo(GetPellisInfoCallback callback) override {
    Log("GetPellisInfo");
    std::move(callback).Run(info_list);
  }
  void Crash() override { Log("Crash"); }
  void Hang() override { Log("Hang"); }
  void ThrowJavaException() override { Log("ThrowJavaException"); }

  // Keeps the order of arrival as well as the names, which lets a test compare the whole sequence
  // or just its first and last entries.
  void Log(const char* m) { calls.push_back(m); }

  std::vector<std::string> calls;
  // Chooses the branch of EstablishGpuChannel: true answers with a live pipe and filled records,
  // false with an invalid handle and default records.
  bool make_channel = true;
  wirra::ScopedMessagePipeHandle peer;
  uint64_t client_tag = 0;
  bool channel_flag = false;
  base::ProcessId pid = 0;
  // Shared by three methods, so it shows the handle of whichever ran last. No value means that
  // none of them has run, which differs from a stored handle that itself holds std::monostate.
  std::optional<gpu::GpuDiskCacheHandle> cache_handle;
  std::optional<base::UnguessableToken> token = base::UnguessableToken::Create();
  int32_t buffer_id = 0;
  gfx::Size size;
  gfx::BufferFormat format = gfx::BufferFormat::R_8;
  gfx::BufferUsage usage = gfx::BufferUsage::GPU_READ;
  gpu::SurfaceHandle surface = 0;
  gpu::SyncToken sync_token;
  PeakMap peaks = {{gpu::GpuPeakMemoryAllocationSource::COMMAND_BUFFER, 10},
                   {gpu::GpuPeakMemoryAllocationSource::KELVAR, 40}};
  gfx::wirram::DXGIInfoPtr dxgi_info;
  std::string key;
  std::string data;
  // Starts at a value that no test expects to receive, so the kLowPower and kDefault checked later
  // can only have come from a delivered call.
  gl::GpuPreference preference = gl::GpuPreference::kNone;
  base::MemoryPressureListener::MemoryPressureLevel level =
      base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE;
  std::vector<std::string> info_list = {"adapter: a", "driver: b"};
};

// Stands between the receiver and the real target. The interceptor base asks for the forwarding
// interface once for each call it passes on, so the counter equals the number of calls dispatched.
// The target is not owned and has to outlive this object and the receiver bound to it.
class Forwarder : public GpuServiceInterceptorForTesting {
 public:
  explicit Forwarder(GpuService* target) : target_(target) {}
  GpuService* GetForwardingInterface() override {
    ++forwarded;
    return target_;
  }
  int forwarded = 0;

 private:
  GpuService* target_;
};

// The task environment gives the test thread a task runner, which remotes and receivers need in
// order to bind and to have their messages delivered.
class GpuServiceModuleTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
};

// Sends each method once over a single pipe and looks at the results only at the end. The service
// and the forwarder are declared before the receiver, so the receiver is destroyed first and
// cannot call into an object that is already gone.
TEST_F(GpuServiceModuleTest, EveryMethodReachesTheImplementationAndAnswers) {
  Service service;
  Forwarder forwarder(&service);
  wirra::Remote<GpuService> remote;
  wirra::Receiver<GpuService> receiver(&forwarder, remote.BindNewPipeAndPassReceiver());
  std::vector<std::string> replies;
  // Each reply callback gets a copy of this function, but all the copies append to the one local
  // vector through the captured reference. The callbacks therefore have to run while this test
  // body is still active.
  auto note = [&](const char* name) { replies.push_back(name); };

  remote->EstablishGpuChannel(
      1, 0x1122334455667788ull, true,
      base::BindOnce(
          [](std::function<void(const char*)> n, wirra::ScopedMessagePipeHandle h,
             const gpu::GPUInfo& info, const gpu::GpuFeatureInfo& features) {
            EXPECT_TRUE(h.is_valid());
            EXPECT_EQ(info, SomeGpuInfo());
            EXPECT_EQ(features, SomeFeatureInfo());
            n("EstablishGpuChannel");
          },
          note));
  remote->SetChannelClientPid(1, 4242);
  remote->SetChannelDiskCacheHandle(
      1, gpu::GpuDiskCacheGlShaderHandle{9});
  remote->OnDiskCacheHandleDestoyed(gpu::GpuDiskCachePellisHandle{3});
  remote->CloseChannel(1);
  // dup(0) makes a fresh descriptor to give away. ScopedFD closes what it owns, so passing 0
  // itself would end in closing the standard input of the test process.
  remote->RegisterDCOMPSurfaceHandle(
      wirra::PlatformHandle(base::ScopedFD(dup(0))),
      base::BindOnce([](std::function<void(const char*)> n,
                        std::optional<base::UnguessableToken> t) {
        EXPECT_TRUE(t.has_value());
        n("RegisterDCOMPSurfaceHandle");
      },
                     note));
  remote->UnregisterDCOMPSurfaceHandle(base::UnguessableToken::Create());
  wirra::PendingRemote<media::wirram::VideoEncodeAcceleratorProvider> provider;
  remote->CreateVideoEncodeAcceleratorProvider(provider.InitWithNewPipeAndPassReceiver());
  // A size of 0 by 0 is legal and has to get through; the refusal test shows that a width of -1
  // does not.
  remote->CreateGpuMemoryBuffer(
      gfx::wirram::GpuMemoryBufferId::New(4), gfx::Size(0, 0), gfx::BufferFormat::P010,
      gfx::BufferUsage::SCANOUT_FRONT_RENDERING, 1, 0xABCDull,
      base::BindOnce([](std::function<void(const char*)> n,
                        gfx::wirram::GpuMemoryBufferHandlePtr h) {
        EXPECT_EQ(h->stride, 256u);
        n("CreateGpuMemoryBuffer");
      },
                     note));
  remote->DestroyGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferId::New(4), 1, gpu::SyncToken());
  remote->CopyGpuMemoryBuffer(
      SomeBufferHandle(), base::UnsafeSharedMemoryRegion::Create(64),
      base::BindOnce([](std::function<void(const char*)> n, bool ok) {
        EXPECT_TRUE(ok);
        n("CopyGpuMemoryBuffer");
      },
                     note));
  remote->GetVideoMemoryUsageStats(base::BindOnce(
      [](std::function<void(const char*)> n, const gpu::VideoMemoryUsageStats& s) {
        EXPECT_EQ(s.bytes_allocated, 300u);
        ASSERT_EQ(s.process_map.size(), 2u);
        EXPECT_TRUE(s.process_map.at(static_cast<base::ProcessId>(0x80000005u)).has_duplicates);
        EXPECT_EQ(s.process_map.at(12).video_memory, 200u);
        n("GetVideoMemoryUsageStats");
      },
      note));
  remote->StartPeakMemoryMonitor(3);
  remote->GetPeakMemoryUsage(
      3, base::BindOnce([](std::function<void(const char*)> n, uint64_t peak, const PeakMap& m) {
        EXPECT_EQ(peak, 30u);
        EXPECT_EQ(m.size(), 2u);
        n("GetPeakMemoryUsage");
      },
                        note));
  remote->RequestDXGIInfo(base::BindOnce(
      [](std::function<void(const char*)> n, gfx::wirram::DXGIInfoPtr i) { n("RequestDXGIInfo"); },
      note));
  // This is the last of the three calls that store a cache handle, so the check at the end expects
  // the shader handle 9 and not the 3 sent earlier. The data is built with an explicit length of
  // 2, because a string made from the bare literal would stop at its leading zero byte and be
  // empty. It also has a byte that is not valid UTF-8, so it has to travel as plain bytes.
  remote->LoadedBlob(gpu::GpuDiskCacheGlShaderHandle{9},
                     "key", std::string("\0\xff", 2));
  remote->WakeUpGpu();
  remote->GpuSwitched(gl::GpuPreference::kLowPower);
  remote->DisplayAdded();
  remote->DisplayRemoved();
  remote->DisplayMetricsChanged();
  remote->DestroyAllChannels();
  remote->OnBackgroundCleanup();
  remote->OnBackgrounded();
  remote->OnForegrounded();
  remote->OnMemoryPressure(base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
  remote->GetPellisInfo(base::BindOnce(
      [](std::function<void(const char*)> n, const std::vector<std::string>& l) {
        EXPECT_EQ(l, (std::vector<std::string>{"adapter: a", "driver: b"}));
        n("GetPellisInfo");
      },
      note));
  remote->Crash();
  remote->Hang();
  remote->ThrowJavaException();
  // Up to here the calls are only queued. This delivers the requests in the order they were sent
  // and then the replies; without it the counts below would still be zero.
  task_environment_.RunUntilIdle();

  EXPECT_EQ(service.calls.size(), 30u);
  EXPECT_EQ(forwarder.forwarded, 30);
  EXPECT_EQ(service.calls.front(), "EstablishGpuChannel");
  EXPECT_EQ(service.calls.back(), "ThrowJavaException");
  // An expectation inside a callback that never runs cannot fail, so this count is what proves
  // that the replies came. The assertion on the size of the process map also returns before its
  // note is made, which would leave 7 here.
  EXPECT_EQ(replies.size(), 8u);
  EXPECT_EQ(service.client_tag, 0x1122334455667788ull);
  EXPECT_TRUE(service.channel_flag);
  EXPECT_EQ(service.pid, 4242u);
  EXPECT_EQ(service.size, gfx::Size(0, 0));
  EXPECT_EQ(service.format, gfx::BufferFormat::P010);
  EXPECT_EQ(service.usage, gfx::BufferUsage::SCANOUT_FRONT_RENDERING);
  EXPECT_EQ(service.surface, 0xABCDull);
  EXPECT_EQ(service.cache_handle,
            gpu::GpuDiskCacheHandle(gpu::GpuDiskCacheGlShaderHandle{9}));
  EXPECT_EQ(service.key, "key");
  EXPECT_EQ(service.data, std::string("\0\xff", 2));
  EXPECT_EQ(service.preference, gl::GpuPreference::kLowPower);
  EXPECT_EQ(service.level, base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
}

// Has two parts. The first captures messages and compares their header flags, with no
// implementation involved. The second makes the same two blocking calls for real, against a
// receiver on another thread.
TEST_F(GpuServiceModuleTest, SynchronousCallsAreNoInterrupt) {
  const struct {
    wirra::Message message;
    uint32_t flags;
  } kCases[] = {
      {CaptureMessage<GpuService>([](GpuService& p) {
         wirra::ScopedMessagePipeHandle h;
         gpu::GPUInfo i;
         gpu::GpuFeatureInfo f;
         // Nothing answers a captured call, so the blocking form returns false and the out
         // parameters are of no interest. Only the message that was written counts.
         EXPECT_FALSE(p.EstablishGpuChannel(1, 2, false, &h, &i, &f));
       }),
       13},
      {CaptureMessage<GpuService>([](GpuService& p) {
         gfx::wirram::GpuMemoryBufferHandlePtr h;
         EXPECT_FALSE(p.CreateGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferId::New(1),
                                              gfx::Size(1, 1), gfx::BufferFormat::R_8,
                                              gfx::BufferUsage::GPU_READ, 1, 0, &h));
       }),
       13},
      {CaptureMessage<GpuService>([](GpuService& p) { p.GetPellisInfo(base::DoNothing()); }), 1},
      {CaptureMessage<GpuService>([](GpuService& p) { p.Crash(); }), 0},
  };
  // The flags rise with what the call needs: Crash has no reply and carries 0, GetPellisInfo has
  // an asynchronous reply and carries 1, and the two blocking calls carry 13, which is that 1
  // together with the bits 4 and 8.
  for (const auto& c : kCases)
    EXPECT_EQ(c.message.flags(), c.flags);
  static_assert(GpuService::HasUninterruptableSyncMethods_ && !GpuService::PassesAssociatedKinds_);
  // Pins the number of synchronous methods at compile time, so that adding another one stops the
  // build here until this test is extended to it.
  static_assert(GpuService::kSyncMethodNames_.size() == 2);

  Service service;
  wirra::Remote<GpuService> remote;
  // A blocking call holds up the test thread until the reply is there, and a no-interrupt one
  // serves no other incoming calls meanwhile. The implementation therefore needs a thread of its
  // own, or the call would wait for itself.
  base::Thread thread("gpu");
  ASSERT_TRUE(thread.Start());
  // Declared here but filled and reset only by tasks on the other thread, because a receiver
  // belongs to the sequence on which it was bound and has to be destroyed there.
  std::unique_ptr<wirra::Receiver<GpuService>> receiver;
  base::WaitableEvent bound;
  thread.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](Service* s, std::unique_ptr<wirra::Receiver<GpuService>>* r,
                        wirra::PendingReceiver<GpuService> p, base::WaitableEvent* e) {
                       *r = std::make_unique<wirra::Receiver<GpuService>>(s, std::move(p));
                       e->Signal();
                     },
                     &service, &receiver, remote.BindNewPipeAndPassReceiver(), &bound));
  // The posted task holds pointers to locals of this test. Waiting for it makes sure that the
  // receiver exists, and the field set next is written before any message is sent, so the other
  // thread cannot be reading it.
  bound.Wait();
  // No channel: an empty handle with the empty records, and true.
  service.make_channel = false;
  wirra::ScopedMessagePipeHandle handle;
  // Both records start out filled on purpose. Were they empty from the start, the comparisons
  // below would pass even if the reply had left them untouched.
  gpu::GPUInfo info = SomeGpuInfo();
  gpu::GpuFeatureInfo features = SomeFeatureInfo();
  // The result says only that a reply arrived. Whether a channel was made has to be read from the
  // handle, which is why true and an invalid handle go together here.
  EXPECT_TRUE(remote->EstablishGpuChannel(3, 4, false, &handle, &info, &features));
  EXPECT_FALSE(handle.is_valid());
  EXPECT_EQ(info, gpu::GPUInfo());
  EXPECT_EQ(features, gpu::GpuFeatureInfo());
  EXPECT_FALSE(features.IsInitialized());
  gfx::wirram::GpuMemoryBufferHandlePtr buffer;
  EXPECT_TRUE(remote->CreateGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferId::New(8),
                                            gfx::Size(16, 16), gfx::BufferFormat::RGBA_8888,
                                            gfx::BufferUsage::SCANOUT, 3, 1, &buffer));
  ASSERT_TRUE(buffer);
  // The request named buffer 8, but the implementation answers with its fixed handle. The 4 shows
  // that the value was read from the reply and is not an echo of the argument.
  EXPECT_EQ(buffer->id->id, 4);
  GpuServiceAsyncWaiter waiter(remote.get());
  EXPECT_EQ(waiter.GetPellisInfo().size(), 2u);
  EXPECT_TRUE(waiter.CopyGpuMemoryBuffer(SomeBufferHandle(),
                                         base::UnsafeSharedMemoryRegion::Create(8)));
  thread.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce([](std::unique_ptr<wirra::Receiver<GpuService>>* r) { r->reset(); },
                     &receiver));
  // Stopping runs the reset posted just before and then joins the thread. After that nothing on
  // the other thread can touch the service or the receiver pointer, and the locals can be
  // destroyed.
  thread.Stop();
}

// In-memory values the wire does not have, and the usages whose numbers
// differ in memory and on the wire.
TEST_F(GpuServiceModuleTest, EnumerationConversions) {
  using Params = internal::GpuService_CreateGpuMemoryBuffer_Params_Data;
  // A row holds the value passed in, the number expected in the payload and the value the
  // implementation gets. The last row shows the sender's fallback: 11 has no counterpart, is
  // written as 0 and arrives as GPU_READ. A raw 11 placed directly in the payload is refused
  // instead, as the test of refused requests shows.
  const struct {
    gfx::BufferUsage usage;
    int32_t wire;
    gfx::BufferUsage back;
  } kUsages[] = {
      {gfx::BufferUsage::SCANOUT_FRONT_RENDERING, 10, gfx::BufferUsage::SCANOUT_FRONT_RENDERING},
      {gfx::BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE, 9,
       gfx::BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE},
      {static_cast<gfx::BufferUsage>(11), 0, gfx::BufferUsage::GPU_READ},
  };
  for (const auto& c : kUsages) {
    wirra::Message message = CaptureMessage<GpuService>([&](GpuService& p) {
      p.CreateGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferId::New(1), gfx::Size(1, 1),
                              gfx::BufferFormat::R_8, c.usage, 1, 0, base::DoNothing());
    });
    // Looks at the raw number before the message is dispatched. A round trip alone would not
    // notice a wrong number if writer and reader agreed on it.
    EXPECT_EQ(static_cast<int32_t>(reinterpret_cast<const Params*>(message.payload())->usage),
              c.wire);
    Service service;
    ASSERT_TRUE(Dispatch<GpuService>(&service, message));
    EXPECT_EQ(service.usage, c.back);
  }
  // Both inputs have to give 0 on the wire: R_8 because that is its number, and 17 because an
  // unknown format falls back to it.
  for (gfx::BufferFormat format : {gfx::BufferFormat::R_8, static_cast<gfx::BufferFormat>(17)}) {
    wirra::Message message = CaptureMessage<GpuService>([&](GpuService& p) {
      p.CreateGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferId::New(1), gfx::Size(1, 1), format,
                              gfx::BufferUsage::GPU_READ, 1, 0, base::DoNothing());
    });
    EXPECT_EQ(static_cast<int32_t>(reinterpret_cast<const Params*>(message.payload())->format), 0);
  }
  Service service;
  wirra::Message switched = CaptureMessage<GpuService>(
      [](GpuService& p) { p.GpuSwitched(static_cast<gl::GpuPreference>(7)); });
  ASSERT_TRUE(Dispatch<GpuService>(&service, switched));
  // An unknown preference falls back to kDefault, whose wire number is 1, and not to the value
  // numbered 0 as usages and formats do.
  EXPECT_EQ(service.preference, gl::GpuPreference::kDefault);
}

// Checks that ToString and the stream operator give the same text. The values 4 and -1 lie just
// outside the named range on either side and have to be printed with their number. It needs no
// fixture, since nothing is posted or sent.
TEST(GpuPreferencePrinterTest, NamesKnownValuesAndNumbersOthers) {
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {
      {0, "kNone"},
      {1, "kDefault"},
      {2, "kLowPower"},
      {3, "kHighPerformance"},
      {4, "Unknown GpuPreference value: 4"},
      {-1, "Unknown GpuPreference value: -1"},
  };
  for (const auto& c : cases) {
    const auto value = static_cast<gl::wirram::GpuPreference>(c.value);
    EXPECT_EQ(gl::wirram::ToString(value), c.text);
    std::ostringstream stream;
    stream << value;
    EXPECT_EQ(stream.str(), c.text);
  }
}

// A well-formed request that the refusal cases then spoil in a single field, so that a refusal can
// be put down to that field alone. Each call captures a new message, and no edit carries over to
// another case.
wirra::Message CreateBuffer() {
  return CaptureMessage<GpuService>([](GpuService& p) {
    p.CreateGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferId::New(1), gfx::Size(2, 2),
                            gfx::BufferFormat::R_8, gfx::BufferUsage::GPU_READ, 1, 0,
                            base::DoNothing());
  });
}

wirra::Message DestroyBuffer(const gpu::SyncToken& token) {
  return CaptureMessage<GpuService>([&](GpuService& p) {
    p.DestroyGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferId::New(1), 1, token);
  });
}

// Each case edits one field of a valid request and expects the same outcome: dispatch fails, the
// implementation is not called, and exactly one report names the error, the interface and the
// method. Unknown enumeration values and null pointers are found by validation. The negative width
// and the unverified token are well formed as data and are turned down when they are read into
// their native types.
TEST_F(GpuServiceModuleTest, RefusedRequests) {
  using Create = internal::GpuService_CreateGpuMemoryBuffer_Params_Data;
  using Destroy = internal::GpuService_DestroyGpuMemoryBuffer_Params_Data;
  // Building the token in a lambda that runs at once lets it be const although the flag is set
  // after construction. The flag is needed: a token that carries data is refused without it, as
  // the case that clears it shows.
  const gpu::SyncToken verified = [] {
    gpu::SyncToken t(gpu::CommandBufferNamespace::kGpuIo, gpu::CommandBufferId::FromUnsafeValue(5),
                     6);
    t.SetVerifyFlush();
    return t;
  }();
  const struct {
    const char* name;
    std::function<wirra::Message()> make;
    wirra::internal::ValidationError code;
    // The number of the method counted from 0 in the order in which Service declares them:
    // CreateGpuMemoryBuffer is the ninth and has 8, GpuSwitched has 17 and OnMemoryPressure 25.
    uint32_t ordinal;
  } kCases[] = {
      {"width -1",
       [] { return Edit<Create>(CreateBuffer(), [](Create* p) { p->size.Get()->width = -1; }); },
       VALIDATION_ERROR_DESERIALIZATION_FAILED, 8},
      {"format 17",
       [] { return Edit<Create>(CreateBuffer(), [](Create* p) { p->format = 17; }); },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, 8},
      {"usage 11",
       [] { return Edit<Create>(CreateBuffer(), [](Create* p) { p->usage = 11; }); },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, 8},
      {"null surface handle",
       [] {
         // A pointer on the wire is a relative offset, and 0 stands for null. This field may not
         // be null, so the request is refused before anything is read from it.
         return Edit<Create>(CreateBuffer(), [](Create* p) { p->surface_handle.offset = 0; });
       },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, 8},
      {"unverified sync token",
       [&] {
         return Edit<Destroy>(DestroyBuffer(verified), [](Destroy* p) {
           p->sync_token.Get()->set_verified_flush(false);
         });
       },
       VALIDATION_ERROR_DESERIALIZATION_FAILED, 9},
      {"preference 4",
       [] {
         // The value has to be written into the payload, because a sender given an unknown
         // preference would convert it to kDefault first. 4 is the first number after
         // kHighPerformance, which is 3.
         return Edit<internal::GpuService_GpuSwitched_Params_Data>(
             CaptureMessage<GpuService>(
                 [](GpuService& p) { p.GpuSwitched(gl::GpuPreference::kNone); }),
             [](auto* p) { p->gpu_preference = static_cast<decltype(p->gpu_preference)>(4); });
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, 17},
      {"memory pressure 3",
       [] {
         return Edit<internal::GpuService_OnMemoryPressure_Params_Data>(
             CaptureMessage<GpuService>([](GpuService& p) {
               p.OnMemoryPressure(base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE);
             }),
             [](auto* p) { p->level = static_cast<decltype(p->level)>(3); });
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, 25},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Service service;
    wirra::Message message = c.make();
    // Created after the message is built, so that only reports from the dispatch are counted.
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<GpuService>(&service, message));
    EXPECT_TRUE(service.calls.empty());
    // This has to be an assertion that ends the test, since the lines below read the first report
    // and there may be none.
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].code, c.code);
    EXPECT_EQ(capture.reports()[0].interface_name, "zell.wirram.GpuService");
    EXPECT_EQ(capture.reports()[0].method_ordinal, c.ordinal);
    EXPECT_FALSE(capture.reports()[0].is_response);
  }

  // A token with a namespace and the verified flag, and one without data,
  // are dispatched.
  for (const gpu::SyncToken& token : {verified, gpu::SyncToken()}) {
    Service service;
    wirra::Message message = DestroyBuffer(token);
    ASSERT_TRUE(Dispatch<GpuService>(&service, message));
    EXPECT_EQ(service.sync_token, token);
  }
}

// A handle of no cache and an absent DXGI record: the senders write them as
// null, and the receivers take null as the empty handle and the absent
// record, so neither message is lost.
TEST_F(GpuServiceModuleTest, EmptyCacheHandlesAndAbsentDXGIInformationArrive) {
  Service service;
  wirra::Remote<GpuService> remote;
  wirra::Receiver<GpuService> receiver(&service, remote.BindNewPipeAndPassReceiver());
  ScopedValidationReportCapture capture;
  remote->SetChannelDiskCacheHandle(1, gpu::GpuDiskCacheHandle());
  remote->OnDiskCacheHandleDestoyed(gpu::GpuDiskCacheHandle());
  remote->LoadedBlob(gpu::GpuDiskCacheHandle(), "k", "d");
  bool answered = false;
  remote->RequestDXGIInfo(base::BindOnce(
      [](bool* a, gfx::wirram::DXGIInfoPtr info) {
        EXPECT_FALSE(info);
        *a = true;
      },
      &answered));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(capture.reports().empty());
  EXPECT_EQ(service.calls,
            (std::vector<std::string>{"SetChannelDiskCacheHandle", "OnDiskCacheHandleDestoyed",
                                      "LoadedBlob", "RequestDXGIInfo"}));
  // Tells a call that delivered an empty handle from no call at all: the optional has to hold a
  // value, and that value has to be the std::monostate alternative.
  ASSERT_TRUE(service.cache_handle);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*service.cache_handle));
  EXPECT_TRUE(answered);
  // A receiver that refuses a message closes its pipe, so a remote that is still connected
  // confirms that all four requests were accepted.
  EXPECT_TRUE(remote.is_connected());
}

// Covers the other direction. Real replies are obtained from the service, spoiled in the payload
// where a case asks for it, and given to the response validator alone, without a remote or a pipe.
TEST_F(GpuServiceModuleTest, RepliesTheCallerRefuses) {
  using PeakReply = internal::GpuService_GetPeakMemoryUsage_ResponseParams_Data;
  const auto peak_reply = [](PeakMap peaks) {
    Service service;
    service.peaks = std::move(peaks);
    wirra::Message request = CaptureMessage<GpuService>(
        [](GpuService& p) { p.GetPeakMemoryUsage(1, base::DoNothing()); });
    return DispatchForReply<GpuService>(&service, request);
  };
  const PeakMap two = {{gpu::GpuPeakMemoryAllocationSource::UNKNOWN, 1},
                       {gpu::GpuPeakMemoryAllocationSource::SHARED_IMAGE_STUB, 2}};
  const struct {
    const char* name;
    std::function<wirra::Message()> make;
    wirra::internal::ValidationError code;
  } kCases[] = {
      {"peak map as written", [&] { return peak_reply(two); }, VALIDATION_ERROR_NONE},
      {"peak source 5",
       [&] {
         wirra::Message reply = peak_reply(two);
         auto* map = reinterpret_cast<PeakReply*>(reply.mutable_payload())
                         ->peak_memory_per_source.Get();
         map->keys.Get()->at(1) = 5;
         return reply;
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"peak map with 2 keys and 1 value",
       [&] {
         wirra::Message reply = peak_reply(two);
         auto* map = reinterpret_cast<PeakReply*>(reply.mutable_payload())
                         ->peak_memory_per_source.Get();
         // An array begins with two 32-bit words, its size in bytes and then its number of
         // elements, so index 1 is the count. The size in bytes is left as it was; the array still
         // passes by itself and only the comparison with the 2 keys fails.
         reinterpret_cast<uint32_t*>(map->values.Get())[1] = 1;
         return reply;
       },
       VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP},
      {"stats map with 2 keys and 1 value",
       [] {
         Service service;
         wirra::Message request = CaptureMessage<GpuService>(
             [](GpuService& p) { p.GetVideoMemoryUsageStats(base::DoNothing()); });
         wirra::Message reply = DispatchForReply<GpuService>(&service, request);
         auto* map = reinterpret_cast<internal::GpuService_GetVideoMemoryUsageStats_ResponseParams_Data*>(
                         reply.mutable_payload())
                         ->stats.Get()
                         ->process_map.Get();
         reinterpret_cast<uint32_t*>(map->values.Get())[1] = 1;
         return reply;
       },
       VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP},
      {"null info list",
       [] {
         Service service;
         wirra::Message request =
             CaptureMessage<GpuService>([](GpuService& p) { p.GetPellisInfo(base::DoNothing()); });
         wirra::Message reply = DispatchForReply<GpuService>(&service, request);
         // Null and empty differ here: an empty list would be an array with no elements, while an
         // offset of 0 means that there is no array, which this field does not allow.
         reinterpret_cast<internal::GpuService_GetPellisInfo_ResponseParams_Data*>(
             reply.mutable_payload())
             ->info_list.offset = 0;
         return reply;
       },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    wirra::Message reply = c.make();
    ScopedValidationReportCapture capture;
    GpuServiceResponseValidator validator;
    EXPECT_EQ(validator.Accept(&reply), c.code == VALIDATION_ERROR_NONE);
    EXPECT_EQ(capture.last_code(), c.code);
  }
}

// Process ids travel by their bit pattern as signed numbers, in ascending
// order of those; an empty map travels as two empty arrays.
TEST_F(GpuServiceModuleTest, VideoMemoryStatsOnTheWire) {
  Service service;
  wirra::Message request = CaptureMessage<GpuService>(
      [](GpuService& p) { p.GetVideoMemoryUsageStats(base::DoNothing()); });
  wirra::Message reply = DispatchForReply<GpuService>(&service, request);
  const auto* stats =
      reinterpret_cast<const internal::GpuService_GetVideoMemoryUsageStats_ResponseParams_Data*>(
          reply.payload())
          ->stats.Get();
  // Points into the payload of the reply, so the message has to stay alive for as long as the keys
  // are read.
  const auto* keys = stats->process_map.Get()->keys.Get();
  ASSERT_EQ(keys->size(), 2u);
  EXPECT_EQ(keys->at(0), static_cast<int32_t>(0x80000005u));
  EXPECT_EQ(keys->at(1), 12);
  EXPECT_EQ(stats->bytes_allocated, 300u);

  gpu::VideoMemoryUsageStats empty;
  empty.bytes_allocated = 7;
  // Writes the record by itself, without a method call around it, to show that the keys array of
  // an empty map is present with size 0. A null there would make the size check below dereference
  // nothing.
  wirra::Message record = wirra_base::test::WriteRecord<gpu::wirram::VideoMemoryUsageStatsDataView>(empty);
  EXPECT_EQ(reinterpret_cast<const gpu::wirram::internal::VideoMemoryUsageStats_Data*>(record.payload())
                ->process_map.Get()->keys.Get()->size(),
            0u);
  auto back = wirra_base::test::RoundTrip<gpu::wirram::VideoMemoryUsageStatsDataView>(empty);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->process_map.empty());
  EXPECT_EQ(back->bytes_allocated, 7u);
}

// Unknown in-memory sources travel as the catch-all; the first of several
// that land on it is kept, as the map reader keeps the first of equal keys.
TEST_F(GpuServiceModuleTest, PeakSourcesOutsideTheKnownOnesTravelAsUnknown) {
  Service service;
  // The number -1 names no source. Its entry has to arrive under UNKNOWN with its 5 intact, and
  // the COMMAND_BUFFER entry beside it has to keep its 6.
  service.peaks = {{static_cast<gpu::GpuPeakMemoryAllocationSource>(-1), 5},
                   {gpu::GpuPeakMemoryAllocationSource::COMMAND_BUFFER, 6}};
  wirra::Remote<GpuService> remote;
  wirra::Receiver<GpuService> receiver(&service, remote.BindNewPipeAndPassReceiver());
  uint64_t peak = 0;
  PeakMap per_source;
  // The waiter sends the asynchronous form and runs the message loop until the reply is in. That
  // is why the receiver can share this thread, which the no-interrupt synchronous calls do not
  // permit.
  GpuServiceAsyncWaiter(remote.get()).GetPeakMemoryUsage(2, &peak, &per_source);
  EXPECT_EQ(peak, 20u);
  EXPECT_EQ(per_source, (PeakMap{{gpu::GpuPeakMemoryAllocationSource::UNKNOWN, 5},
                                 {gpu::GpuPeakMemoryAllocationSource::COMMAND_BUFFER, 6}}));
}

}  // namespace
}  // namespace zell::wirram
