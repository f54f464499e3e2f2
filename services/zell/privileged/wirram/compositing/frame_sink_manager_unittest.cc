// The frame sink manager and its client over real pipes: every method
// reaches the implementation through proxy, validator and stub, replies come
// back (also synchronously), and the values the readers refuse keep a
// message from being dispatched.

#include <stdint.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_manager.wirram.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"

namespace zell::wirram {
namespace {

// The in-memory types, not the generated records of the same names.
using ::zell::AggregatedHitTestRegion;
using ::zell::CopyOutputRequest;
using ::zell::DebugRendererSettings;
using ::zell::FrameSinkBundleId;
using ::zell::FrameSinkId;
using ::zell::LocalSurfaceId;
using ::zell::SurfaceId;
using ::zell::SurfaceInfo;

using wirra::test::CaptureMessage;
using wirra::test::Dispatch;
using wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra::test::ScopedValidationReportCapture;

// FrameSinkId(3, 4) is the accepted sink throughout, and kZeroSink is what the refusal tests put
// in its place. Having one half zero is not enough to be refused: the first test sends (0, 1) and
// (1, 0) and both arrive.
const FrameSinkId kSink(3, 4);
const FrameSinkId kZeroSink(0, 0);
// The token is built from two fixed halves, 5 and 6, so comparisons are repeatable from run to
// run. Deserialize returns an optional that is dereferenced here without a check, so the halves
// must stay a pair it accepts.
const LocalSurfaceId kLocal(1, 2, *base::UnguessableToken::Deserialize(5, 6));
const SurfaceId kSurface(kSink, kLocal);

// Builds a fresh request for each call because the request is handed over through a unique_ptr and
// cannot be sent twice. The result callback does nothing, since the tests look only at whether the
// request object arrives.
std::unique_ptr<CopyOutputRequest> MakeCopyRequest() {
  return std::make_unique<CopyOutputRequest>(CopyOutputRequest::ResultFormat::RGBA,
                                             CopyOutputRequest::ResultDestination::kSystemMemory,
                                             base::DoNothing());
}

// Recording implementation behind the receiver. Each override logs its name and one id through
// Log, then keeps the arguments a test wants to inspect. Methods that have a reply run it before
// returning, so a waiting caller is released as soon as its message has been handled. Most fields
// hold only the latest value, because several methods write to the same one.
class Manager : public FrameSinkManager {
 public:
  void RegisterFrameSinkId(FrameSinkId id, bool report) override {
    Log("RegisterFrameSinkId", id);
    report_first_activation = report;
  }
  void InvalidateFrameSinkId(FrameSinkId id) override { Log("InvalidateFrameSinkId", id); }
  void SetFrameSinkDebugLabel(FrameSinkId id, const std::string& label) override {
    Log("SetFrameSinkDebugLabel", id);
    debug_label = label;
  }
  void CreateRootCompositorFrameSink(RootCompositorFrameSinkParamsPtr p) override {
    // The id has to be read before the next line moves the params away; after that move p is null.
    Log("CreateRootCompositorFrameSink", p->frame_sink_id);
    root_params = std::move(p);
  }
  void CreateFrameSinkBundle(FrameSinkBundleId id,
                             wirra::PendingReceiver<FrameSinkBundle> receiver,
                             wirra::PendingRemote<FrameSinkBundleClient> client) override {
    // Log takes a FrameSinkId, so the two halves of the bundle id are repacked as one: bundle (7,
    // 8) is recorded as sink (7, 8).
    Log("CreateFrameSinkBundle", FrameSinkId(id.client_id(), id.bundle_id()));
    // Both endpoints are by-value parameters that end with this call, so their validity is noted
    // here and only the combined result is kept.
    endpoints_valid = receiver.is_valid() && client.is_valid();
  }
  void CreateCompositorFrameSink(FrameSinkId id,
                                 std::optional<FrameSinkBundleId> bundle,
                                 wirra::PendingReceiver<CompositorFrameSink> receiver,
                                 wirra::PendingRemote<CompositorFrameSinkClient> client) override {
    Log("CreateCompositorFrameSink", id);
    bundle_id = bundle;
    endpoints_valid = receiver.is_valid() && client.is_valid();
  }
  void DestroyCompositorFrameSink(FrameSinkId id,
                                  DestroyCompositorFrameSinkCallback callback) override {
    Log("DestroyCompositorFrameSink", id);
    // The reply is sent from inside the call. Without it the asynchronous caller's callback would
    // not run and a synchronous caller would stay blocked.
    std::move(callback).Run();
  }
  void RegisterFrameSinkHierarchy(FrameSinkId parent, FrameSinkId child) override {
    Log("RegisterFrameSinkHierarchy", parent);
    // The parent was already recorded by Log, so a hierarchy call adds two ids, parent first and
    // child second, but only one entry to calls. The two lists therefore don't line up by index.
    ids.push_back(child);
  }
  void UnregisterFrameSinkHierarchy(FrameSinkId parent, FrameSinkId child) override {
    Log("UnregisterFrameSinkHierarchy", parent);
    ids.push_back(child);
  }
  void AddVideoDetectorObserver(wirra::PendingRemote<VideoDetectorObserver> o) override {
    // Methods that name no sink log a default id, which still adds an entry to ids.
    Log("AddVideoDetectorObserver", FrameSinkId());
    endpoints_valid = o.is_valid();
  }
  void CreateVideoCapturer(wirra::PendingReceiver<FrameSinkVideoCapturer> r) override {
    Log("CreateVideoCapturer", FrameSinkId());
    endpoints_valid = r.is_valid();
  }
  void EvictSurfaces(const std::vector<SurfaceId>& surface_ids) override {
    Log("EvictSurfaces", FrameSinkId());
    surfaces = surface_ids;
  }
  void Throttle(const std::vector<FrameSinkId>& sinks, base::TimeDelta interval) override {
    Log("Throttle", FrameSinkId());
    // The throttled sinks follow the default id that Log has just added. Throttling (3, 4) and (1,
    // 0) appends three entries: the default, (3, 4) and (1, 0).
    ids.insert(ids.end(), sinks.begin(), sinks.end());
    delta = interval;
  }
  void StartThrottlingAllFrameSinks(base::TimeDelta interval) override {
    Log("StartThrottlingAllFrameSinks", FrameSinkId());
    delta = interval;
  }
  void StopThrottlingAllFrameSinks() override {
    Log("StopThrottlingAllFrameSinks", FrameSinkId());
  }
  void RequestCopyOfOutput(const SurfaceId& surface_id,
                           std::unique_ptr<CopyOutputRequest> request) override {
    Log("RequestCopyOfOutput", surface_id.frame_sink_id());
    // Takes ownership of the request, so it lives as long as this object or until the next copy
    // request replaces it.
    copy_request = std::move(request);
  }
  void CacheBackBuffer(uint32_t cache_id, FrameSinkId root) override {
    Log("CacheBackBuffer", root);
    last_cache_id = cache_id;
  }
  void EvictBackBuffer(uint32_t cache_id, EvictBackBufferCallback callback) override {
    Log("EvictBackBuffer", FrameSinkId());
    last_cache_id = cache_id;
    std::move(callback).Run();
  }
  void UpdateDebugRendererSettings(const DebugRendererSettings& settings) override {
    Log("UpdateDebugRendererSettings", FrameSinkId());
    debug_settings = settings;
  }
  void StartFrameCountingForTest(base::TimeDelta bucket_size) override {
    Log("StartFrameCountingForTest", FrameSinkId());
    delta = bucket_size;
  }
  void StopFrameCountingForTest(StopFrameCountingForTestCallback callback) override {
    Log("StopFrameCountingForTest", FrameSinkId());
    std::vector<PerSinkFrameCountPtr> counts;
    // The first record takes its type from count_type so that a test can put a value outside the
    // enum into the reply. Its counts include a zero between two non-zero values, to show that
    // such entries are carried and not skipped.
    counts.push_back(PerSinkFrameCount::New(count_type, true, std::vector<uint16_t>{3, 0, 7}));
    // The second record has a fixed valid type and no frames, which covers an empty array inside
    // the reply.
    counts.push_back(PerSinkFrameCount::New(CompositorFrameSinkType::kVideo, false,
                                            std::vector<uint16_t>{}));
    std::move(callback).Run(FrameCountingData::New(std::move(counts)));
  }

  // Adds exactly one entry to calls and at least the first of the ids for that call. The refusal
  // tests rely on this: an empty calls list means that no override was entered.
  void Log(const char* method, const FrameSinkId& id) {
    calls.push_back(method);
    ids.push_back(id);
  }

  std::vector<std::string> calls;
  std::vector<FrameSinkId> ids;
  bool report_first_activation = false;
  std::string debug_label;
  RootCompositorFrameSinkParamsPtr root_params;
  std::optional<FrameSinkBundleId> bundle_id;
  // Overwritten by each method that receives endpoints, so it describes the most recent of them.
  // In the first test that is CreateVideoCapturer.
  bool endpoints_valid = false;
  std::vector<SurfaceId> surfaces;
  // Shared by Throttle and the two methods that start throttling or counting; the last one called
  // decides the value.
  base::TimeDelta delta;
  std::unique_ptr<CopyOutputRequest> copy_request;
  uint32_t last_cache_id = 0;
  DebugRendererSettings debug_settings;
  // Type placed in the first record of the frame count reply. The default is valid, and the reply
  // validation test replaces it before the call.
  CompositorFrameSinkType count_type = CompositorFrameSinkType::kLayerTree;
};

// Forwards to the manager, counting what passed.
class CountingInterceptor : public FrameSinkManagerInterceptorForTesting {
 public:
  explicit CountingInterceptor(FrameSinkManager* target) : target_(target) {}
  // The base class asks for the target once for every call it passes on, so the counter equals the
  // number of forwarded calls. The target is not owned and must outlive the interceptor, which is
  // why the test declares the manager first.
  FrameSinkManager* GetForwardingInterface() override {
    ++forwarded;
    return target_;
  }
  int forwarded = 0;

 private:
  FrameSinkManager* target_;
};

// Recording implementation of the host side. Unlike Manager it keeps no method names, so a test
// recognises a call by the field it changed.
class Client : public FrameSinkManagerClient {
 public:
  void OnFirstSurfaceActivation(const SurfaceInfo& info) override { infos.push_back(info); }
  void OnAggregatedHitTestRegionListUpdated(
      FrameSinkId id,
      const std::vector<AggregatedHitTestRegion>& regions) override {
    ids.push_back(id);
    // Only the number of regions is kept; their contents are not compared by the tests.
    region_count = regions.size();
  }
  void OnFrameTokenChanged(FrameSinkId id, uint32_t token, base::TimeTicks time) override {
    ids.push_back(id);
    frame_token = token;
    token_time = time;
  }
  std::vector<SurfaceInfo> infos;
  std::vector<FrameSinkId> ids;
  size_t region_count = 0;
  uint32_t frame_token = 0;
  base::TimeTicks token_time;
};

// Root sink parameters with every endpoint; the external controller only
// when asked for. The remote ends are kept so that the endpoints stay open.
struct RootEnds {
  // The associated remotes must outlive the message made from the params, because dropping one
  // closes the endpoint whose other end travels in that message. Callers therefore keep a RootEnds
  // in their own scope.
  wirra::AssociatedRemote<CompositorFrameSink> sink;
  wirra::Remote<CompositorFrameSinkClient> client_holder;
  wirra::AssociatedRemote<DisplayPrivate> display_private;
  wirra::Remote<DisplayClient> display_client_holder;
  wirra::AssociatedRemote<ExternalBeginFrameController> controller;
};

// Fills the fields the tests read back and leaves the others at their defaults, so the same checks
// cover both sent values and defaults. The returned params are owned by the caller, while the near
// ends of the associated endpoints are left in ends, which must not be null.
RootCompositorFrameSinkParamsPtr MakeRootParams(RootEnds* ends, bool with_controller) {
  auto params = RootCompositorFrameSinkParams::New();
  params->frame_sink_id = kSink;
  // The value needs more than 32 bits, so a cut anywhere on the way would show: the low 32 bits
  // alone would read back as 0x34567890.
  params->widget = 0x1234567890ull;
  params->renderer_settings.requires_alpha_channel = true;
  // A negative number checks that the sign survives the trip through the nested settings.
  params->renderer_settings.slow_down_compositing_scale_factor = -5;
  params->disable_frame_rate_limit = true;
  params->compositor_frame_sink = ends->sink.BindNewEndpointAndPassReceiver();
  // The receiving end of this pipe is discarded on the next line. The pending remote still holds a
  // valid handle, which is enough for the params to be accepted, as nothing is ever called through
  // it.
  wirra::PendingRemote<CompositorFrameSinkClient> client;
  (void)client.InitWithNewPipeAndPassReceiver();
  params->compositor_frame_sink_client = std::move(client);
  params->display_private = ends->display_private.BindNewEndpointAndPassReceiver();
  wirra::PendingRemote<DisplayClient> display_client;
  (void)display_client.InitWithNewPipeAndPassReceiver();
  params->display_client = std::move(display_client);
  // The controller is the one endpoint that may be missing. If it is left out, the field arrives
  // as an invalid receiver and the message is still dispatched.
  if (with_controller)
    params->external_begin_frame_controller = ends->controller.BindNewEndpointAndPassReceiver();
  return params;
}

class FrameSinkManagerModuleTest : public testing::Test {
 protected:
  // The remotes and receivers in a test body are destroyed before this runs. Draining the queue
  // here lets any tasks left by their closing finish while the task environment still exists.
  void TearDown() override { task_environment_.RunUntilIdle(); }
  base::test::TaskEnvironment task_environment_;
};

// Both ends live on one thread, so the calls below only queue messages; nothing reaches the
// manager until the loop is run. The chain is remote, receiver, interceptor, manager, and they are
// declared so that the receiver is destroyed before the objects it points to.
TEST_F(FrameSinkManagerModuleTest, EveryMethodReachesTheImplementation) {
  Manager manager;
  CountingInterceptor interceptor(&manager);
  wirra::Remote<FrameSinkManager> remote;
  wirra::Receiver<FrameSinkManager> receiver(&interceptor, remote.BindNewPipeAndPassReceiver());
  RootEnds ends;

  remote->RegisterFrameSinkId(FrameSinkId(0, 1), true);
  remote->InvalidateFrameSinkId(kSink);
  remote->SetFrameSinkDebugLabel(kSink, "label");
  remote->CreateRootCompositorFrameSink(MakeRootParams(&ends, false));
  {
    // The near ends in this block close when it is left, before the message has been delivered.
    // The far ends already belong to the message, so they still arrive as valid handles.
    wirra::PendingRemote<FrameSinkBundle> bundle;
    wirra::PendingRemote<FrameSinkBundleClient> bundle_client;
    (void)bundle_client.InitWithNewPipeAndPassReceiver();
    remote->CreateFrameSinkBundle(FrameSinkBundleId(7, 8), bundle.InitWithNewPipeAndPassReceiver(),
                                  std::move(bundle_client));
  }
  {
    wirra::PendingRemote<CompositorFrameSink> sink;
    wirra::PendingRemote<CompositorFrameSinkClient> sink_client;
    (void)sink_client.InitWithNewPipeAndPassReceiver();
    remote->CreateCompositorFrameSink(kSink, std::nullopt, sink.InitWithNewPipeAndPassReceiver(),
                                      std::move(sink_client));
  }
  bool destroyed = false;
  // BindOnce takes lambdas without captures, so the flag is passed as a bound pointer. The flag
  // has to stay alive until the loop has delivered the reply.
  remote->DestroyCompositorFrameSink(kSink, base::BindOnce([](bool* b) { *b = true; }, &destroyed));
  remote->RegisterFrameSinkHierarchy(kSink, FrameSinkId(9, 9));
  remote->UnregisterFrameSinkHierarchy(kSink, FrameSinkId(9, 10));
  {
    wirra::PendingRemote<VideoDetectorObserver> observer;
    (void)observer.InitWithNewPipeAndPassReceiver();
    remote->AddVideoDetectorObserver(std::move(observer));
    wirra::PendingRemote<FrameSinkVideoCapturer> capturer;
    remote->CreateVideoCapturer(capturer.InitWithNewPipeAndPassReceiver());
  }
  // The same surface is sent twice to show that duplicates are kept: the check below expects both,
  // in order.
  remote->EvictSurfaces({kSurface, kSurface});
  remote->Throttle({kSink, FrameSinkId(1, 0)}, base::Milliseconds(16));
  remote->StartThrottlingAllFrameSinks(base::Milliseconds(33));
  remote->StopThrottlingAllFrameSinks();
  remote->RequestCopyOfOutput(kSurface, MakeCopyRequest());
  remote->CacheBackBuffer(12, kSink);
  bool evicted = false;
  remote->EvictBackBuffer(13, base::BindOnce([](bool* b) { *b = true; }, &evicted));
  DebugRendererSettings debug;
  debug.show_aggregated_damage = true;
  remote->UpdateDebugRendererSettings(debug);
  remote->StartFrameCountingForTest(base::Seconds(1));
  FrameCountingDataPtr counted;
  remote->StopFrameCountingForTest(base::BindOnce(
      [](FrameCountingDataPtr* out, FrameCountingDataPtr data) { *out = std::move(data); },
      &counted));
  // Delivers the queued calls and also the replies they produce, so the three reply callbacks have
  // run by the time this returns.
  task_environment_.RunUntilIdle();

  // One pipe keeps its messages in order, so this list must follow the order of the calls above
  // exactly. A new method needs a call, an entry here and a higher forwarded count.
  const std::vector<std::string> expected = {
      "RegisterFrameSinkId", "InvalidateFrameSinkId", "SetFrameSinkDebugLabel",
      "CreateRootCompositorFrameSink", "CreateFrameSinkBundle", "CreateCompositorFrameSink",
      "DestroyCompositorFrameSink", "RegisterFrameSinkHierarchy",
      "UnregisterFrameSinkHierarchy", "AddVideoDetectorObserver", "CreateVideoCapturer",
      "EvictSurfaces", "Throttle", "StartThrottlingAllFrameSinks",
      "StopThrottlingAllFrameSinks", "RequestCopyOfOutput", "CacheBackBuffer",
      "EvictBackBuffer", "UpdateDebugRendererSettings", "StartFrameCountingForTest",
      "StopFrameCountingForTest"};
  EXPECT_EQ(manager.calls, expected);
  EXPECT_EQ(interceptor.forwarded, 21);
  EXPECT_EQ(manager.ids.front(), FrameSinkId(0, 1));
  EXPECT_TRUE(manager.report_first_activation);
  EXPECT_EQ(manager.debug_label, "label");
  ASSERT_TRUE(manager.root_params);
  EXPECT_EQ(manager.root_params->widget, 0x1234567890ull);
  // This field and send_swap_size_notifications are not set by MakeRootParams, so these two checks
  // pin their defaults, true and false.
  EXPECT_TRUE(manager.root_params->gpu_compositing);
  EXPECT_TRUE(manager.root_params->disable_frame_rate_limit);
  EXPECT_FALSE(manager.root_params->send_swap_size_notifications);
  EXPECT_TRUE(manager.root_params->renderer_settings.requires_alpha_channel);
  EXPECT_EQ(manager.root_params->renderer_settings.slow_down_compositing_scale_factor, -5);
  EXPECT_TRUE(manager.root_params->compositor_frame_sink.is_valid());
  EXPECT_TRUE(manager.root_params->display_private.is_valid());
  EXPECT_TRUE(manager.root_params->display_client.is_valid());
  EXPECT_FALSE(manager.root_params->external_begin_frame_controller.is_valid());
  EXPECT_FALSE(manager.bundle_id.has_value());
  EXPECT_TRUE(manager.endpoints_valid);
  EXPECT_EQ(manager.surfaces, (std::vector<SurfaceId>{kSurface, kSurface}));
  // Three calls wrote this field in turn, 16 ms, 33 ms and 1 s, and the value from
  // StartFrameCountingForTest remains.
  EXPECT_EQ(manager.delta, base::Seconds(1));
  ASSERT_TRUE(manager.copy_request);
  // CacheBackBuffer stored 12 first, then EvictBackBuffer replaced it with 13.
  EXPECT_EQ(manager.last_cache_id, 13u);
  EXPECT_TRUE(manager.debug_settings.show_aggregated_damage);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(evicted);
  ASSERT_TRUE(counted);
  ASSERT_EQ(counted->per_sink_data.size(), 2u);
  EXPECT_EQ(counted->per_sink_data[0]->type, CompositorFrameSinkType::kLayerTree);
  EXPECT_TRUE(counted->per_sink_data[0]->is_root);
  EXPECT_EQ(counted->per_sink_data[0]->presented_frames, (std::vector<uint16_t>{3, 0, 7}));
  EXPECT_EQ(counted->per_sink_data[1]->type, CompositorFrameSinkType::kVideo);
}

// Covers the two optional values that the previous test leaves out: the controller endpoint and
// the bundle id. The manager is bound directly here, without an interceptor.
TEST_F(FrameSinkManagerModuleTest, RootParamsWithTheExternalControllerAndABundle) {
  Manager manager;
  wirra::Remote<FrameSinkManager> remote;
  wirra::Receiver<FrameSinkManager> receiver(&manager, remote.BindNewPipeAndPassReceiver());
  RootEnds ends;
  remote->CreateRootCompositorFrameSink(MakeRootParams(&ends, true));
  wirra::PendingRemote<CompositorFrameSink> sink;
  wirra::PendingRemote<CompositorFrameSinkClient> sink_client;
  (void)sink_client.InitWithNewPipeAndPassReceiver();
  remote->CreateCompositorFrameSink(kSink, FrameSinkBundleId(1, 2),
                                    sink.InitWithNewPipeAndPassReceiver(), std::move(sink_client));
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(manager.root_params);
  EXPECT_TRUE(manager.root_params->external_begin_frame_controller.is_valid());
  EXPECT_EQ(manager.bundle_id, FrameSinkBundleId(1, 2));
}

TEST_F(FrameSinkManagerModuleTest, SynchronousCallsAndTheWaiter) {
  Manager manager;
  wirra::Remote<FrameSinkManager> remote;
  wirra::Receiver<FrameSinkManager> receiver(&manager, remote.BindNewPipeAndPassReceiver());
  // The receiver runs on this thread: the synchronous calls are answered
  // while the caller waits.
  base::Thread thread("manager");
  ASSERT_TRUE(thread.Start());
  receiver.reset();
  // The holder lives on this stack, but the receiver inside it is created, used and destroyed on
  // the other thread. That leaves this thread free to block in a synchronous call while the
  // manager answers from there.
  std::unique_ptr<wirra::Receiver<FrameSinkManager>> service_side;
  wirra::PendingReceiver<FrameSinkManager> pending = remote.BindNewPipeAndPassReceiver();
  base::WaitableEvent bound;
  thread.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](Manager* m, std::unique_ptr<wirra::Receiver<FrameSinkManager>>* r,
                        wirra::PendingReceiver<FrameSinkManager> p, base::WaitableEvent* e) {
                       *r = std::make_unique<wirra::Receiver<FrameSinkManager>>(m, std::move(p));
                       e->Signal();
                     },
                     &manager, &service_side, std::move(pending), &bound));
  // Until this returns the posted task may still be writing service_side. The task also uses
  // pointers to locals of this test, so the test must not move on before it has signalled.
  bound.Wait();
  // The form without a callback blocks and returns whether the reply came back. These two methods
  // reply with no values, so the result is the only output.
  EXPECT_TRUE(remote->DestroyCompositorFrameSink(kSink));
  EXPECT_TRUE(remote->EvictBackBuffer(5));
  FrameSinkManagerAsyncWaiter waiter(remote.get());
  // This method has a reply but no synchronous form of its own; the waiter turns the callback into
  // a return value.
  FrameCountingDataPtr data = waiter.StopFrameCountingForTest();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->per_sink_data.size(), 2u);
  waiter.DestroyCompositorFrameSink(kSink);
  waiter.EvictBackBuffer(6);
  // The receiver is reset where it was bound, not on this thread. The task is posted before Stop,
  // which lets queued tasks finish and then joins the thread, so service_side is empty afterwards.
  thread.task_runner()->PostTask(
      FROM_HERE, base::BindOnce([](std::unique_ptr<wirra::Receiver<FrameSinkManager>>* r) {
                   r->reset();
                 },
                                &service_side));
  thread.Stop();
  // Reading the manager without a lock is fine because its thread has been joined. The waiter's
  // call with 6 came after the direct call with 5.
  EXPECT_EQ(manager.last_cache_id, 6u);
  // Once the pipe is gone a synchronous call fails.
  EXPECT_FALSE(remote->EvictBackBuffer(7));
}

// Checks what the proxy writes into a message and what the generated traits declare, without any
// pipe. The last part calls the client stub directly.
TEST_F(FrameSinkManagerModuleTest, RequestFlagsAndTheClientStub) {
  const struct {
    wirra::Message message;
    uint32_t flags;
  } kCases[] = {
      {CaptureMessage<FrameSinkManager>([](FrameSinkManager& p) { p.InvalidateFrameSinkId(kSink); }),
       0},
      {CaptureMessage<FrameSinkManager>([](FrameSinkManager& p) {
         // The same method is captured in both forms. With a callback its flags are 1; in the
         // blocking form below they are 13, which is 8 + 4 + 1. EvictBackBuffer in its blocking
         // form has 5, or 4 + 1, so the 8 is particular to DestroyCompositorFrameSink in this
         // table.
         p.DestroyCompositorFrameSink(kSink, base::DoNothing());
       }),
       1},
      {CaptureMessage<FrameSinkManager>(
           [](FrameSinkManager& p) { EXPECT_FALSE(p.DestroyCompositorFrameSink(kSink)); }),
       13},
      {CaptureMessage<FrameSinkManager>(
           [](FrameSinkManager& p) { EXPECT_FALSE(p.EvictBackBuffer(1)); }),
       5},
      {CaptureMessage<FrameSinkManager>(
           [](FrameSinkManager& p) { p.StopFrameCountingForTest(base::DoNothing()); }),
       1},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.message.flags(), c.flags) << c.message.name();
  static_assert(FrameSinkManager::PassesAssociatedKinds_);
  static_assert(FrameSinkManager::HasSyncMethods_ &&
                FrameSinkManager::HasUninterruptableSyncMethods_);
  // The two names are accounted for by DestroyCompositorFrameSink and EvictBackBuffer, whose
  // blocking forms are called in these tests. Having a reply does not make a method synchronous:
  // StopFrameCountingForTest is not counted.
  static_assert(FrameSinkManager::kSyncMethodNames_.size() == 2);
  static_assert(!FrameSinkManagerClient::HasSyncMethods_);

  // StopThrottlingAllFrameSinks and a method without parameters: 8 bytes.
  wirra::Message empty = CaptureMessage<FrameSinkManager>(
      [](FrameSinkManager& p) { p.StopThrottlingAllFrameSinks(); });
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(empty.payload())[0], 8u);

  // The client interface has no replies: its responder path refuses all.
  Client client;
  wirra::Message message = CaptureMessage<FrameSinkManagerClient>(
      [](FrameSinkManagerClient& p) { p.OnFrameTokenChanged(kSink, 3, base::TimeTicks()); });
  EXPECT_FALSE(FrameSinkManagerClientStubDispatch::AcceptWithResponder(
      &client, &message, std::make_unique<wirra::test::NullResponder>()));
  // OnFrameTokenChanged would have added kSink here, so an empty list shows that the stub refused
  // the message before calling the client.
  EXPECT_TRUE(client.ids.empty());
}

TEST_F(FrameSinkManagerModuleTest, ClientNotificationsReachTheHost) {
  Client client;
  wirra::Remote<FrameSinkManagerClient> remote;
  wirra::Receiver<FrameSinkManagerClient> receiver(&client, remote.BindNewPipeAndPassReceiver());
  remote->OnFirstSurfaceActivation(SurfaceInfo(kSurface, 2.0f, gfx::Size(30, 40)));
  // Sends one region with a real rectangle and one with an empty rectangle, and both must be
  // counted.
  remote->OnAggregatedHitTestRegionListUpdated(
      kSink, {AggregatedHitTestRegion(kSink, 1, gfx::Rect(1, 2, 3, 4), gfx::Transform(), 0),
              AggregatedHitTestRegion(FrameSinkId(5, 5), 0, gfx::Rect(), gfx::Transform(), 2)});
  // An offset of 77 microseconds shows that the time is carried at microsecond precision.
  remote->OnFrameTokenChanged(kSink, 99, base::TimeTicks() + base::Microseconds(77));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(client.infos.size(), 1u);
  EXPECT_EQ(client.infos[0].id(), kSurface);
  EXPECT_EQ(client.region_count, 2u);
  EXPECT_EQ(client.frame_token, 99u);
  EXPECT_EQ(client.token_time, base::TimeTicks() + base::Microseconds(77));
}

// What the readers refuse: the message is valid on the wire, the stub
// reports deserialization failed with the method's index and drops it.
TEST_F(FrameSinkManagerModuleTest, RefusedValuesAreNotDispatched) {
  using Send = std::function<void(FrameSinkManager&)>;
  // Only the first number is zero; the sink, the second number and the token are all good, so the
  // refusal can come from nothing else.
  const SurfaceId bad_surface(kSink, LocalSurfaceId(0, 2, kLocal.embed_token()));
  // Declared outside the table because the captured message is dispatched after the lambda has
  // returned, and the endpoints should still be open then.
  RootEnds ends;
  const struct {
    const char* name;
    Send send;
    // Position of the method in the interface, counted from 0 in the order Manager declares its
    // overrides. The gaps, such as 4, 9 and 10, are methods that have no case here. Inserting a
    // method in the middle shifts every later number.
    uint32_t index;
  } kCases[] = {
      {"RegisterFrameSinkId", [](auto& p) { p.RegisterFrameSinkId(kZeroSink, false); }, 0},
      {"InvalidateFrameSinkId", [](auto& p) { p.InvalidateFrameSinkId(kZeroSink); }, 1},
      {"SetFrameSinkDebugLabel", [](auto& p) { p.SetFrameSinkDebugLabel(kZeroSink, "x"); }, 2},
      {"CreateRootCompositorFrameSink",
       [&](auto& p) {
         auto params = MakeRootParams(&ends, false);
         params->frame_sink_id = kZeroSink;
         p.CreateRootCompositorFrameSink(std::move(params));
       },
       3},
      {"CreateCompositorFrameSink",
       [](auto& p) {
         wirra::PendingRemote<CompositorFrameSink> sink;
         wirra::PendingRemote<CompositorFrameSinkClient> client;
         (void)client.InitWithNewPipeAndPassReceiver();
         p.CreateCompositorFrameSink(kZeroSink, std::nullopt,
                                     sink.InitWithNewPipeAndPassReceiver(), std::move(client));
       },
       5},
      {"DestroyCompositorFrameSink",
       [](auto& p) { p.DestroyCompositorFrameSink(kZeroSink, base::DoNothing()); }, 6},
      {"RegisterFrameSinkHierarchy",
       [](auto& p) { p.RegisterFrameSinkHierarchy(kSink, kZeroSink); }, 7},
      {"UnregisterFrameSinkHierarchy",
       [](auto& p) { p.UnregisterFrameSinkHierarchy(kZeroSink, kSink); }, 8},
      {"EvictSurfaces", [&](auto& p) { p.EvictSurfaces({kSurface, bad_surface}); }, 11},
      {"Throttle", [](auto& p) { p.Throttle({kSink, kZeroSink}, base::Seconds(1)); }, 12},
      {"RequestCopyOfOutput",
       [&](auto& p) { p.RequestCopyOfOutput(bad_surface, MakeCopyRequest()); }, 15},
      {"CacheBackBuffer", [](auto& p) { p.CacheBackBuffer(1, kZeroSink); }, 16},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new manager for every case, so that an empty calls list speaks for this message alone.
    Manager manager;
    wirra::Message message = CaptureMessage<FrameSinkManager>(c.send);
    // Installed after the message has been built, so the single report expected below can only
    // come from dispatching it.
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<FrameSinkManager>(&manager, message));
    EXPECT_TRUE(manager.calls.empty());
    // This has to be an ASSERT, because the next line indexes the first report.
    ASSERT_EQ(capture.reports().size(), 1u);
    const auto report = capture.reports()[0];
    EXPECT_EQ(report.code, VALIDATION_ERROR_DESERIALIZATION_FAILED);
    EXPECT_EQ(report.interface_name, "zell.wirram.FrameSinkManager");
    EXPECT_EQ(report.method_ordinal, c.index);
    EXPECT_FALSE(report.is_response);
  }
}

// The same check for the host side. The bad id appears in three places: inside a surface id, as a
// direct parameter and inside a list element.
TEST_F(FrameSinkManagerModuleTest, RefusedClientValuesAreNotDispatched) {
  using Send = std::function<void(FrameSinkManagerClient&)>;
  const struct {
    const char* name;
    Send send;
    uint32_t index;
  } kCases[] = {
      {"OnFirstSurfaceActivation",
       [](auto& p) {
         p.OnFirstSurfaceActivation(SurfaceInfo(SurfaceId(kZeroSink, kLocal), 1, gfx::Size(1, 1)));
       },
       0},
      {"OnAggregatedHitTestRegionListUpdated",
       [](auto& p) { p.OnAggregatedHitTestRegionListUpdated(kZeroSink, {}); }, 1},
      {"OnAggregatedHitTestRegionListUpdated region",
       [](auto& p) {
         p.OnAggregatedHitTestRegionListUpdated(
             kSink, {AggregatedHitTestRegion(kZeroSink, 0, gfx::Rect(), gfx::Transform(), 0)});
       },
       1},
      {"OnFrameTokenChanged",
       [](auto& p) { p.OnFrameTokenChanged(kZeroSink, 1, base::TimeTicks()); }, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Client client;
    wirra::Message message = CaptureMessage<FrameSinkManagerClient>(c.send);
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<FrameSinkManagerClient>(&client, message));
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].code, VALIDATION_ERROR_DESERIALIZATION_FAILED);
    EXPECT_EQ(capture.reports()[0].interface_name, "zell.wirram.FrameSinkManagerClient");
    EXPECT_EQ(capture.reports()[0].method_ordinal, c.index);
  }
}

// Covers failures found by the validators, before any value is read. They report a specific code,
// unlike the refusals above, which all end as a failed deserialization.
TEST_F(FrameSinkManagerModuleTest, ValidationOfTheParamsAndTheCounts) {
  // A root sink without a display client: the validator names position 11.
  {
    RootEnds ends;
    auto params = MakeRootParams(&ends, false);
    // Sending is not stopped by the missing endpoint: the message is still built and captured, and
    // the refusal comes on dispatch.
    params->display_client.reset();
    wirra::Message message = CaptureMessage<FrameSinkManager>(
        [&](FrameSinkManager& p) { p.CreateRootCompositorFrameSink(std::move(params)); });
    ScopedValidationReportCapture capture;
    Manager manager;
    EXPECT_FALSE(Dispatch<FrameSinkManager>(&manager, message));
    EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);
    EXPECT_NE(capture.last_text().find("11"), std::string::npos) << capture.last_text();
  }
  // A per-sink count of type 4 in the reply: refused by the reply validator.
  {
    Manager manager;
    // The cast is the way to get a value outside the enum into a typed record. Only the first of
    // the two records is affected; the other stays kVideo.
    manager.count_type = static_cast<CompositorFrameSinkType>(4);
    wirra::Remote<FrameSinkManager> remote;
    wirra::Receiver<FrameSinkManager> receiver(&manager, remote.BindNewPipeAndPassReceiver());
    // The reply is checked when it arrives back at the remote, so the capture has to be in place
    // before the loop runs.
    ScopedValidationReportCapture capture;
    bool ran = false;
    remote->StopFrameCountingForTest(
        base::BindOnce([](bool* r, FrameCountingDataPtr) { *r = true; }, &ran));
    task_environment_.RunUntilIdle();
    // The request itself was valid and reached the manager; only the reply is dropped, so the
    // caller's callback never runs.
    EXPECT_FALSE(ran);
    EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  }
  // A null frame sink id in RegisterFrameSinkId: field 1.
  {
    wirra::Message message = CaptureMessage<FrameSinkManager>(
        [](FrameSinkManager& p) { p.RegisterFrameSinkId(kSink, true); });
    // The proxy takes the id by value and cannot send a null one, so a valid message is captured
    // first and its payload is then edited in place.
    auto* params =
        reinterpret_cast<internal::FrameSinkManager_RegisterFrameSinkId_Params_Data*>(
            message.mutable_payload());
    // Pointers in the payload are stored as offsets, and an offset of 0 stands for null. The id's
    // own bytes remain in the message, but nothing refers to them any more.
    params->frame_sink_id.offset = 0;
    ScopedValidationReportCapture capture;
    Manager manager;
    EXPECT_FALSE(Dispatch<FrameSinkManager>(&manager, message));
    EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  }
}

}  // namespace
}  // namespace zell::wirram
