// The service main interface and its debug listener over real pipes, the
// GPU interfaces of the compositing IDL and the discardable memory manager;
// the GPU service's crash and hang methods reach only the endpoint the host
// created.

#include <stdint.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_info.h"
#include "gtest/gtest.h"
#include "services/zell/privileged/wirram/gpu_service_host_option.h"
#include "services/zell/privileged/wirram/test/null_gpu_service.h"
#include "services/zell/privileged/wirram/zell_main.wirram.h"
#include "services/zell/public/wirram/gpu.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace zell::wirram {
namespace {

using wirra::test::CaptureMessage;
using wirra::test::Dispatch;
using wirra::internal::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra::test::ScopedValidationReportCapture;

// Records what arrives on either interface, so one class can play the service main in one place
// and the debug listener in another. Main requests leave their name in calls in order of arrival;
// log records go to frames and leave no name.
class Main : public ZellMain, public ZellDebugOutput {
 public:
  void CreateFrameSinkManager(FrameSinkManagerParamsPtr p) override {
    calls.push_back("CreateFrameSinkManager");
    params = std::move(p);
  }
  // Keeps the service receiver unbound so that a test can attach its own implementation later. The
  // host and auxiliary remotes are only checked, then closed when the call returns.
  void CreateGpuService(
      wirra::PendingReceiver<GpuService> service,
      wirra::PendingRemote<GpuHost> host,
      wirra::PendingRemote<discardable_memory::wirram::DiscardableSharedMemoryManager> auxiliary,
      base::UnsafeSharedMemoryRegion region,
      zell::GpuServiceHostOption option) override {
    calls.push_back("CreateGpuService");
    gpu_service = std::move(service);
    endpoints_valid = host.is_valid() && auxiliary.is_valid();
    region_valid = region.IsValid();
    host_option = option;
  }
  // Records "invalid" in place of the name, so a lost endpoint shows up as a mismatch when a test
  // compares the whole list of calls.
  void CreateInfoCollectionGpuService(wirra::PendingReceiver<InfoCollectionGpuService> r) override {
    calls.push_back(r.is_valid() ? "CreateInfoCollectionGpuService" : "invalid");
  }
  void StartDebugStream(wirra::PendingRemote<ZellDebugOutput> o) override {
    calls.push_back(o.is_valid() ? "StartDebugStream" : "invalid");
  }
  void FilterDebugStream(base::Value f) override {
    calls.push_back("FilterDebugStream");
    filter = std::move(f);
  }
  void StopDebugStream() override { calls.push_back("StopDebugStream"); }
  void LogFrame(base::Value record) override { frames.push_back(std::move(record)); }

  std::vector<std::string> calls;
  FrameSinkManagerParamsPtr params;
  // Set only once a CreateGpuService message has been delivered; a test that binds it must run the
  // task loop first.
  wirra::PendingReceiver<GpuService> gpu_service;
  // This flag and the next start at the opposite of what the first test expects, true for the
  // endpoints and false for the region, so that test cannot pass on untouched defaults.
  bool endpoints_valid = false;
  bool region_valid = true;
  // Optional so that "no call arrived" can be told from an option of 0. Tests reset it before a
  // call whose effect they check.
  std::optional<zell::GpuServiceHostOption> host_option;
  base::Value filter;
  std::vector<base::Value> frames;
};

// Counts the GPU service's test methods.
class CrashCounter : public test::NullGpuService {
 public:
  // Counting, rather than setting a flag, lets the test see that one call arrives exactly once.
  void Crash() override { ++crashes; }
  void Hang() override { ++hangs; }
  int crashes = 0;
  int hangs = 0;
};

// Owns the task environment that delivers pipe messages. As a fixture member it is built before
// the test body runs and outlives the remotes and receivers declared there.
class ZellMainModuleTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
};

// Makes a remote whose other end is already gone: the returned receiver is a temporary that dies
// at the end of the statement. The remote still counts as valid, which is enough for arguments
// that must be present but are never called.
template <typename I>
wirra::PendingRemote<I> DanglingRemote() {
  wirra::PendingRemote<I> remote;
  (void)remote.InitWithNewPipeAndPassReceiver();
  return remote;
}

TEST_F(ZellMainModuleTest, EveryMethodReachesTheHost) {
  Main main;
  wirra::Remote<ZellMain> remote;
  wirra::Receiver<ZellMain> receiver(&main, remote.BindNewPipeAndPassReceiver());
  // The three checks below pin the defaults that a newly made struct has before anything is filled
  // in.
  auto params = FrameSinkManagerParams::New();
  EXPECT_EQ(params->restart_id, 0u);
  EXPECT_TRUE(params->use_activation_deadline);
  EXPECT_EQ(params->activation_deadline_in_frames, 4u);
  // Kept in the test's scope so that the far end of the manager's receiver stays open while the
  // message travels.
  wirra::PendingRemote<FrameSinkManager> manager;
  params->frame_sink_manager = manager.InitWithNewPipeAndPassReceiver();
  params->frame_sink_manager_client = DanglingRemote<FrameSinkManagerClient>();
  // Set so that a field inside the nested settings struct can be checked on the receiving side.
  params->debug_renderer_settings.show_overdraw_feedback = true;
  remote->CreateFrameSinkManager(std::move(params));
  wirra::PendingRemote<GpuService> service;
  // The region is left empty on purpose of the check further down: the call must still arrive,
  // with a region that reports itself invalid.
  remote->CreateGpuService(
      service.InitWithNewPipeAndPassReceiver(), DanglingRemote<GpuHost>(),
      DanglingRemote<discardable_memory::wirram::DiscardableSharedMemoryManager>(),
      base::UnsafeSharedMemoryRegion(), zell::GpuServiceHostOption::kOption3);
  wirra::PendingRemote<InfoCollectionGpuService> info;
  remote->CreateInfoCollectionGpuService(info.InitWithNewPipeAndPassReceiver());
  remote->StartDebugStream(DanglingRemote<ZellDebugOutput>());
  // A dictionary cannot be copied implicitly, so a clone is sent and the original is kept to
  // compare with what arrives.
  base::Value::Dict filter;
  filter.Set("frames", 3);
  remote->FilterDebugStream(base::Value(filter.Clone()));
  remote->StopDebugStream();
  // The six calls so far are only messages on the pipe; main has recorded nothing that can be
  // relied on until the loop has run.
  task_environment_.RunUntilIdle();
  // Comparing the whole list checks order, count and, through the "invalid" entries, that two of
  // the endpoints arrived usable.
  EXPECT_EQ(main.calls, (std::vector<std::string>{
                            "CreateFrameSinkManager", "CreateGpuService",
                            "CreateInfoCollectionGpuService", "StartDebugStream",
                            "FilterDebugStream", "StopDebugStream"}));
  // A fatal check, since the lines below go through this pointer.
  ASSERT_TRUE(main.params);
  EXPECT_EQ(main.params->activation_deadline_in_frames, 4u);
  EXPECT_TRUE(main.params->debug_renderer_settings.show_overdraw_feedback);
  EXPECT_TRUE(main.params->frame_sink_manager.is_valid());
  EXPECT_TRUE(main.endpoints_valid);
  EXPECT_FALSE(main.region_valid);
  EXPECT_EQ(main.host_option, zell::GpuServiceHostOption::kOption3);
  EXPECT_EQ(main.filter, base::Value(std::move(filter)));

  // A second object, so its frames come only from the debug pipe.
  Main listener;
  wirra::Remote<ZellDebugOutput> output;
  wirra::Receiver<ZellDebugOutput> output_receiver(&listener, output.BindNewPipeAndPassReceiver());
  base::Value::Dict ok;
  ok.Set("connection", "ok");
  output->LogFrame(base::Value(ok.Clone()));
  task_environment_.RunUntilIdle();
  // Fatal as well, because the next line indexes the vector.
  ASSERT_EQ(listener.frames.size(), 1u);
  EXPECT_EQ(listener.frames[0], base::Value(std::move(ok)));
}

// Each block takes a well-formed message, spoils one field of its payload and expects a particular
// error. Writing to the payload directly goes round the typed caller side, which would not produce
// such values.
TEST_F(ZellMainModuleTest, ValidationOfTheMainRequests) {
  using Gpu = internal::ZellMain_CreateGpuService_Params_Data;
  // Builds a new message for each use, because the cases below modify the payload in place.
  const auto create_gpu = [] {
    wirra::PendingRemote<GpuService> service;
    auto receiver = service.InitWithNewPipeAndPassReceiver();
    return CaptureMessage<ZellMain>([&](ZellMain& p) {
      p.CreateGpuService(
          std::move(receiver), DanglingRemote<GpuHost>(),
          DanglingRemote<discardable_memory::wirram::DiscardableSharedMemoryManager>(),
          base::UnsafeSharedMemoryRegion(), zell::GpuServiceHostOption::kOption1);
    });
  };
  // An invalid region is written as a null pointer, and the request is still accepted: the field
  // may be absent.
  wirra::Message absent = create_gpu();
  EXPECT_TRUE(reinterpret_cast<Gpu*>(absent.mutable_payload())->shared_memory_region.is_null());
  Main main;
  EXPECT_TRUE(Dispatch<ZellMain>(&main, absent));
  // 5 is one above the largest option and -1 one below the smallest. Passed through the proxy,
  // both would be written as 0, so they are put into the field afterwards.
  for (int32_t value : {5, -1}) {
    wirra::Message message = create_gpu();
    reinterpret_cast<Gpu*>(message.mutable_payload())->host_option =
        static_cast<decltype(Gpu::host_option)>(value);
    // Scoped to one iteration, so last_code() speaks of this message and not of the one before.
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<ZellMain>(&main, message));
    EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  }
  // A null debug-settings pointer (position 6) and a null union (position 1).
  {
    auto params = FrameSinkManagerParams::New();
    wirra::PendingRemote<FrameSinkManager> manager;
    params->frame_sink_manager = manager.InitWithNewPipeAndPassReceiver();
    params->frame_sink_manager_client = DanglingRemote<FrameSinkManagerClient>();
    wirra::Message message = CaptureMessage<ZellMain>(
        [&](ZellMain& p) { p.CreateFrameSinkManager(std::move(params)); });
    // An offset of 0 is how a null pointer is encoded. The edit has to follow the outer params
    // pointer first, as the settings hang off the inner struct and not off the request itself.
    reinterpret_cast<internal::ZellMain_CreateFrameSinkManager_Params_Data*>(
        message.mutable_payload())
        ->params.Get()
        ->debug_renderer_settings.offset = 0;
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<ZellMain>(&main, message));
    EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    // Several fields of this struct could raise the same error code; the position in the text
    // shows that the settings pointer is the one refused.
    EXPECT_NE(capture.last_text().find("6"), std::string::npos) << capture.last_text();
  }
  {
    Main listener;
    wirra::Message message =
        CaptureMessage<ZellDebugOutput>([](ZellDebugOutput& p) { p.LogFrame(base::Value(1)); });
    // A union is stored inline and has no offset to clear, so a size of 0 is what marks it null.
    reinterpret_cast<internal::ZellDebugOutput_LogFrame_Params_Data*>(message.mutable_payload())
        ->record.size = 0;
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<ZellDebugOutput>(&listener, message));
    EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    EXPECT_EQ(capture.reports()[0].interface_name, "zell.wirram.ZellDebugOutput");
  }
  wirra::Message stop = CaptureMessage<ZellMain>([](ZellMain& p) { p.StopDebugStream(); });
  // The request has no arguments, so its parameter struct is nothing but an 8-byte header whose
  // first word is the struct's own size.
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(stop.payload())[0], 8u);
  // StopDebugStream has no reply, so the stub's entry point for requests with a responder does not
  // handle it and returns false.
  EXPECT_FALSE(ZellMainStubDispatch::AcceptWithResponder(&main, &stop,
                                                         std::make_unique<wirra::test::NullResponder>()));
}

// The host option on the wire: the caller's value when it is 1 to 4, else
// 0; what arrives over a pipe is what was written.
TEST_F(ZellMainModuleTest, HostOptionTravelsAsOneToFourOrNone) {
  using Gpu = internal::ZellMain_CreateGpuService_Params_Data;
  // Covers both edges: 4 is the last value kept, 5 and -1 are the nearest ones turned into 0, and
  // INT32_MIN is the farthest below the range.
  const struct {
    int32_t in_memory;
    int32_t on_wire;
  } kCases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {7, 0}, {-1, 0}, {INT32_MIN, 0}};
  Main main;
  wirra::Remote<ZellMain> remote;
  wirra::Receiver<ZellMain> receiver(&main, remote.BindNewPipeAndPassReceiver());
  for (const auto& c : kCases) {
    // Adds the tested value to failure messages, which would otherwise look alike for all rows.
    SCOPED_TRACE(c.in_memory);
    const auto option = static_cast<zell::GpuServiceHostOption>(c.in_memory);
    // The captured message shows what the writing side alone produces, before a validator or
    // reader has seen it. For 7 the field already holds 0 here.
    wirra::Message message = CaptureMessage<ZellMain>([&](ZellMain& p) {
      wirra::PendingRemote<GpuService> service;
      p.CreateGpuService(
          service.InitWithNewPipeAndPassReceiver(), DanglingRemote<GpuHost>(),
          DanglingRemote<discardable_memory::wirram::DiscardableSharedMemoryManager>(),
          base::UnsafeSharedMemoryRegion(), option);
    });
    EXPECT_EQ(static_cast<int32_t>(reinterpret_cast<const Gpu*>(message.payload())->host_option),
              c.on_wire);

    // Without this, a value left from the previous row could satisfy the checks: rows 5, 7 and -1
    // all expect the same 0.
    main.host_option.reset();
    wirra::PendingRemote<GpuService> service;
    // The same option now goes the whole way over a pipe. A real 64-byte region is used this time,
    // so the valid case of that argument is covered too.
    remote->CreateGpuService(
        service.InitWithNewPipeAndPassReceiver(), DanglingRemote<GpuHost>(),
        DanglingRemote<discardable_memory::wirram::DiscardableSharedMemoryManager>(),
        base::UnsafeSharedMemoryRegion::Create(64), option);
    task_environment_.RunUntilIdle();
    // Stops the test if no call arrived, as the next line reads the optional's value.
    ASSERT_TRUE(main.host_option);
    EXPECT_EQ(static_cast<int32_t>(*main.host_option), c.on_wire);
    EXPECT_TRUE(main.region_valid);
  }

  // Past validation, the option's reader still takes only 0 to 4 (code 17).
  wirra::Message five = CaptureMessage<ZellMain>([](ZellMain& p) {
    wirra::PendingRemote<GpuService> service;
    p.CreateGpuService(service.InitWithNewPipeAndPassReceiver(), DanglingRemote<GpuHost>(),
                       DanglingRemote<discardable_memory::wirram::DiscardableSharedMemoryManager>(),
                       base::UnsafeSharedMemoryRegion(), zell::GpuServiceHostOption::kOption4);
  });
  // Starts from a valid message with option 4 and replaces the number, since a caller's 5 would be
  // written as 0.
  reinterpret_cast<Gpu*>(five.mutable_payload())->host_option = 5;
  ScopedValidationReportCapture capture;
  // The loop's last row left a 0 here; clearing it lets the final check show that the refused
  // message did not reach main.
  main.host_option.reset();
  // Calls the stub directly, without the request validator that would refuse the 5 first. The
  // error is therefore a failed deserialization and not an unknown enum value.
  EXPECT_FALSE(ZellMainStubDispatch::Accept(&main, &five));
  EXPECT_EQ(capture.last_code(), wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_FALSE(main.host_option);
}

// Crash and Hang are methods of the GPU service alone: they reach the
// service through the receiver the host created with CreateGpuService, and
// a message with their names on any other of the service's interfaces is
// refused as an unknown method.
TEST_F(ZellMainModuleTest, CrashAndHangReachOnlyTheHostsGpuServiceEndpoint) {
  Main main;
  wirra::Remote<ZellMain> host;
  wirra::Receiver<ZellMain> main_receiver(&main, host.BindNewPipeAndPassReceiver());
  wirra::Remote<GpuService> service;
  host->CreateGpuService(
      service.BindNewPipeAndPassReceiver(), DanglingRemote<GpuHost>(),
      DanglingRemote<discardable_memory::wirram::DiscardableSharedMemoryManager>(),
      base::UnsafeSharedMemoryRegion(), zell::GpuServiceHostOption::kNone);
  // Delivers CreateGpuService; before this, main.gpu_service is still empty and there is nothing
  // to bind below.
  task_environment_.RunUntilIdle();
  // Declared before the receiver that points to it, so it is destroyed after that receiver.
  CrashCounter counter;
  wirra::Receiver<GpuService> service_receiver(&counter, std::move(main.gpu_service));
  service->Crash();
  service->Hang();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(counter.crashes, 1);
  EXPECT_EQ(counter.hangs, 1);

  for (const uint32_t name : {internal::kGpuService_Crash_Name, internal::kGpuService_Hang_Name}) {
    // Built by hand with no flags, as a plain request without a reply. The parameter struct of
    // Crash serves for both names because neither method takes arguments.
    wirra::Message message(name, 0, 0, 0, nullptr);
    wirra::internal::MessageFragment<internal::GpuService_Crash_Params_Data> params(message);
    // Puts the parameter struct into the payload; the message has to be complete for the last
    // check of the loop to succeed.
    params.Allocate();
    const std::vector<std::function<bool(wirra::Message&)>> others = {
        [](wirra::Message& m) { return ZellMainRequestValidator().Accept(&m); },
        [](wirra::Message& m) { return FrameSinkManagerRequestValidator().Accept(&m); },
        [](wirra::Message& m) { return InfoCollectionGpuServiceRequestValidator().Accept(&m); },
        [](wirra::Message& m) { return GpuHostRequestValidator().Accept(&m); },
        [](wirra::Message& m) { return DisplayPrivateRequestValidator().Accept(&m); },
    };
    // The same message goes to each validator in turn by reference, with a new capture each time
    // so that every refusal is seen to give its own report.
    for (const auto& validate : others) {
      ScopedValidationReportCapture capture;
      EXPECT_FALSE(validate(message));
      EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
    }
    // The control case: the message refused five times passes here, so the refusals came from its
    // name and not from a malformed body.
    EXPECT_TRUE(GpuServiceRequestValidator().Accept(&message));
  }
}

// Implements both interfaces in one object, so calls made over two pipes end up in one ordered
// list.
class Factory : public GpuMemoryBufferFactory, public Gpu {
 public:
  // Returns the caller's id in the reply and notes the usage, letting the test check one argument
  // on the way back and another on arrival.
  void CreateGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr& id, gfx::Size s,
                             gfx::BufferFormat, gfx::BufferUsage u,
                             CreateGpuMemoryBufferCallback callback) override {
    calls.push_back("CreateGpuMemoryBuffer");
    usage = u;
    std::move(callback).Run(gfx::wirram::GpuMemoryBufferHandle::New(id.Clone(), 0u, 4u, nullptr));
  }
  void Method1(const gfx::wirram::GpuMemoryBufferIdPtr&, gpu::SyncToken) override {
    calls.push_back("Method1");
  }
  void CopyGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferHandlePtr, base::UnsafeSharedMemoryRegion,
                           CopyGpuMemoryBufferCallback callback) override {
    calls.push_back("CopyGpuMemoryBuffer");
    std::move(callback).Run(true);
  }
  void Method0(wirra::PendingReceiver<GpuMemoryBufferFactory> r) override {
    calls.push_back(r.is_valid() ? "Method0" : "invalid");
  }
  // Answers with recognisable values, client id 7 and a vendor string, and with a channel handle
  // that is empty. The status values are all filled in so that the caller's copy can be told from
  // an untouched GpuFeatureInfo.
  void EstablishGpuChannel(EstablishGpuChannelCallback callback) override {
    calls.push_back("EstablishGpuChannel");
    gpu::GPUInfo info;
    info.gl_vendor = "vendor";
    gpu::GpuFeatureInfo features;
    features.status_values.fill(gpu::kGpuFeatureStatusEnabled);
    std::move(callback).Run(7, wirra::ScopedMessagePipeHandle(), info, features);
  }
  void Method2(wirra::PendingReceiver<GpuMemoryBufferFactory> r) override {
    calls.push_back(r.is_valid() ? "Method2" : "invalid");
  }
  std::vector<std::string> calls;
  // Starts at a value other than the one the test sends, so an unrecorded usage would be noticed.
  gfx::BufferUsage usage = gfx::BufferUsage::GPU_READ;
};

TEST_F(ZellMainModuleTest, GpuInterfacesOfTheCompositingIdl) {
  Factory factory;
  wirra::Remote<GpuMemoryBufferFactory> buffers;
  wirra::Receiver<GpuMemoryBufferFactory> buffers_receiver(&factory,
                                                          buffers.BindNewPipeAndPassReceiver());
  wirra::Remote<Gpu> gpu;
  wirra::Receiver<Gpu> gpu_receiver(&factory, gpu.BindNewPipeAndPassReceiver());
  // The waiter returns only when the reply has come, so results and side effects can be checked
  // straight after a call without running the loop.
  GpuMemoryBufferFactoryAsyncWaiter buffer_waiter(buffers.get());
  EXPECT_EQ(buffer_waiter
                .CreateGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferId::New(3), gfx::Size(2, 2),
                                       gfx::BufferFormat::R_8,
                                       gfx::BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE)
                ->id->id,
            3);
  EXPECT_EQ(factory.usage, gfx::BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE);
  // Has no reply to wait for, but it shares a pipe with the copy request below and is therefore
  // handled before that one is answered.
  buffers->Method1(gfx::wirram::GpuMemoryBufferId::New(3), gpu::SyncToken());
  EXPECT_TRUE(buffer_waiter.CopyGpuMemoryBuffer(
      gfx::wirram::GpuMemoryBufferHandle::New(gfx::wirram::GpuMemoryBufferId::New(3), 0u, 4u,
                                              nullptr),
      base::UnsafeSharedMemoryRegion::Create(16)));
  wirra::PendingRemote<GpuMemoryBufferFactory> first, second;
  // These go over the second pipe, where order relative to the first is not given by itself. It is
  // fixed here because the copy's reply has already been waited for.
  gpu->Method0(first.InitWithNewPipeAndPassReceiver());
  gpu->Method2(second.InitWithNewPipeAndPassReceiver());
  int32_t client_id = 0;
  wirra::ScopedMessagePipeHandle channel;
  gpu::GPUInfo info;
  gpu::GpuFeatureInfo features;
  GpuAsyncWaiter(gpu.get()).EstablishGpuChannel(&client_id, &channel, &info, &features);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(client_id, 7);
  // An empty handle in the reply is accepted and reaches the caller as an invalid one.
  EXPECT_FALSE(channel.is_valid());
  EXPECT_EQ(info.gl_vendor, "vendor");
  EXPECT_TRUE(features.IsInitialized());
  EXPECT_EQ(factory.calls,
            (std::vector<std::string>{"CreateGpuMemoryBuffer", "Method1", "CopyGpuMemoryBuffer",
                                      "Method0", "Method2", "EstablishGpuChannel"}));

  // A format of 17 or a usage of 11 fails validation.
  for (const auto& edit : std::vector<std::function<void(
           internal::GpuMemoryBufferFactory_CreateGpuMemoryBuffer_Params_Data*)>>{
           [](auto* p) { p->format = 17; }, [](auto* p) { p->usage = 11; }}) {
    // A new valid message for each edit, so just one field is wrong when it is dispatched. The
    // reply callback does nothing, as the request is refused and no answer is expected.
    wirra::Message message = CaptureMessage<GpuMemoryBufferFactory>([](GpuMemoryBufferFactory& p) {
      p.CreateGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferId::New(1), gfx::Size(1, 1),
                              gfx::BufferFormat::R_8, gfx::BufferUsage::GPU_READ,
                              base::DoNothing());
    });
    edit(reinterpret_cast<internal::GpuMemoryBufferFactory_CreateGpuMemoryBuffer_Params_Data*>(
        message.mutable_payload()));
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<GpuMemoryBufferFactory>(&factory, message));
    EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  }
}

class Discardable : public discardable_memory::wirram::DiscardableSharedMemoryManager {
 public:
  // A size of 0 yields a default region, which is invalid and stands for "no memory"; other sizes
  // yield whatever Create returns. The id plays no part in the answer.
  void AllocateLockedDiscardableSharedMemory(
      uint32_t size, int32_t id, AllocateLockedDiscardableSharedMemoryCallback callback) override {
    std::move(callback).Run(size ? base::UnsafeSharedMemoryRegion::Create(size)
                                 : base::UnsafeSharedMemoryRegion());
  }
  void ReleaseDiscardableSharedMemory(int32_t id) override { released.push_back(id); }
  std::vector<int32_t> released;
};

TEST_F(ZellMainModuleTest, DiscardableSharedMemoryManager) {
  Discardable manager;
  wirra::Remote<discardable_memory::wirram::DiscardableSharedMemoryManager> remote;
  wirra::Receiver<discardable_memory::wirram::DiscardableSharedMemoryManager> receiver(
      &manager, remote.BindNewPipeAndPassReceiver());
  discardable_memory::wirram::DiscardableSharedMemoryManagerAsyncWaiter waiter(remote.get());
  EXPECT_EQ(waiter.AllocateLockedDiscardableSharedMemory(4096, 1).GetSize(), 4096u);
  // No region: the reply passes validation and carries an invalid region.
  EXPECT_FALSE(waiter.AllocateLockedDiscardableSharedMemory(0, 2).IsValid());
  // Has no reply, so the loop has to run before the recorded ids are checked.
  remote->ReleaseDiscardableSharedMemory(1);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(manager.released, std::vector<int32_t>{1});
  // A release that asks for a reply is not dispatched.
  wirra::Message release = CaptureMessage<discardable_memory::wirram::DiscardableSharedMemoryManager>(
      [](auto& p) { p.ReleaseDiscardableSharedMemory(3); });
  // Takes only the method's name from the captured message and adds the flag that asks for a
  // reply, which the generated caller does not set for this method.
  wirra::Message with_reply(release.name(), wirra::kMessageExpectsResponse, 0, 0, nullptr);
  wirra::internal::MessageFragment<
      discardable_memory::wirram::internal::
          DiscardableSharedMemoryManager_ReleaseDiscardableSharedMemory_Params_Data>
      params(with_reply);
  // Gives the message a parameter struct, so that the flag is what sets it apart from an ordinary
  // release.
  params.Allocate();
  ScopedValidationReportCapture capture;
  EXPECT_FALSE(Dispatch<discardable_memory::wirram::DiscardableSharedMemoryManager>(&manager,
                                                                                      with_reply));
  // Still the single id from the first release; a dispatched message would have added a second
  // entry.
  EXPECT_EQ(manager.released, std::vector<int32_t>{1});
}

}  // namespace
}  // namespace zell::wirram
