// The frame sink and bundle interfaces over real pipes: frames and acks
// reach the implementation, the synchronous submission's reply comes back,
// and a bundle submission with one refused local surface id delivers
// nothing.

#include <stdint.h>

#include <tuple>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "components/zell/client/client_resource_provider.h"
#include "gfx/presentation_feedback.h"
#include "gtest/gtest.h"
#include "services/zell/public/cpp/compositing/compositor_frame_test_util.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "services/zell/public/wirram/compositing/frame_sink_bundle.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "zell_common/frame_sinks/begin_frame_args.h"
#include "zell_common/frame_timing/frame_timing_details.h"
#include "zell_common/resources/returned_resource.h"

namespace zell {
namespace {

// A valid id shared by the tests. The child sequence number has to be nonzero, as the bundle test
// shows by sending 0. The token's words can't both be zero, because Deserialize would return
// nothing and the dereference runs while the program is still starting.
const LocalSurfaceId kSurface(1, 1, *base::UnguessableToken::Deserialize(5, 6));

// A cheap frame for tests that care about delivery rather than content. Its 18 quads are spread
// over 2 passes, 9 in each.
CompositorFrame SmallFrame() {
  test::FrameShape shape;
  shape.passes = 2;
  shape.quads = 18;
  shape.resources = 3;
  shape.latency_infos = 1;
  return test::MakeFrame(shape);
}

// Records what arrives so that a test can check it once the pipe is idle. Surface ids, frames,
// acks and deleted mailboxes pile up in order, while the quad count, hit test flag and time hold
// only the latest submission.
class Sink : public wirram::CompositorFrameSink {
 public:
  void SetNeedsBeginFrame(bool needs) override { needs_begin_frame = needs; }
  void SetWantsAnimateOnlyBeginFrames() override { animate_only = true; }
  void SubmitCompositorFrame(const LocalSurfaceId& id,
                             CompositorFrame frame,
                             const std::optional<HitTestRegionList>& hit_test,
                             uint64_t submit_time) override {
    frames.push_back(id);
    // Has to run before the frame is moved into received on the next line. It takes the last pass,
    // so a submitted frame needs at least one.
    quads = frame.render_pass_list.back()->quad_list.size();
    received.push_back(std::move(frame));
    has_hit_test = hit_test.has_value();
    time = submit_time;
  }
  void SubmitCompositorFrameSync(const LocalSurfaceId& id,
                                 CompositorFrame frame,
                                 const std::optional<HitTestRegionList>& hit_test,
                                 uint64_t submit_time,
                                 SubmitCompositorFrameSyncCallback callback) override {
    // Goes through the asynchronous path, so both kinds of submission leave the same records and
    // the frame count includes both.
    SubmitCompositorFrame(id, std::move(frame), hit_test, submit_time);
    std::vector<ReturnedResource> resources;
    // Each synchronous submission is answered with the same single resource: id 3, count 1, not
    // lost. The client test relies on this id and count when it hands the reply to its provider.
    resources.emplace_back(ResourceId::FromUnsafeValue(3), gpu::SyncToken(), gfx::GpuFenceHandle(),
                           1, false);
    // This sends the reply. A caller that used the blocking form waits until it runs.
    std::move(callback).Run(std::move(resources));
  }
  void DidNotProduceFrame(const BeginFrameAck& ack) override { acks.push_back(ack); }
  void DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion, const gpu::Mailbox&) override {}
  void DidDeleteSharedBitmap(const gpu::Mailbox& id) override { deleted.push_back(id); }
  void InitializeCompositorFrameSinkType(wirram::CompositorFrameSinkType t) override { type = t; }

  bool needs_begin_frame = false;
  bool animate_only = false;
  std::vector<LocalSurfaceId> frames;
  std::vector<CompositorFrame> received;
  size_t quads = 0;
  // Starts true, so a false value can only come from a submission that had no hit test.
  bool has_hit_test = true;
  uint64_t time = 0;
  std::vector<BeginFrameAck> acks;
  std::vector<gpu::Mailbox> deleted;
  // Starts unspecified, so kLayerTree in a check can only come from the call.
  wirram::CompositorFrameSinkType type = wirram::CompositorFrameSinkType::kUnspecified;
};

class FrameSinkInterfacesTest : public testing::Test {
 protected:
  // Lets the copy requests' endpoints that a test left behind close.
  void TearDown() override { task_environment_.RunUntilIdle(); }

  // Runs the tasks that carry the pipe messages. It belongs to the fixture, so it outlives the
  // remotes and receivers in a test body, and TearDown can still run what their closing leaves
  // behind.
  base::test::TaskEnvironment task_environment_;
};

TEST_F(FrameSinkInterfacesTest, SinkMethodsReachTheImplementation) {
  Sink sink;
  wirra::Remote<wirram::CompositorFrameSink> remote;
  // Declared after the sink and therefore destroyed before it, so no late message can reach a dead
  // implementation. The other tests keep the same order.
  wirra::Receiver<wirram::CompositorFrameSink> receiver(&sink, remote.BindNewPipeAndPassReceiver());
  // These calls only queue messages. Nothing reaches the sink until the tasks run, so the checks
  // have to come after RunUntilIdle.
  remote->SetNeedsBeginFrame(true);
  remote->SetWantsAnimateOnlyBeginFrames();
  remote->SubmitCompositorFrame(kSurface, SmallFrame(), std::nullopt, 77);
  remote->DidNotProduceFrame(BeginFrameAck(1, 2, false));
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  remote->DidDeleteSharedBitmap(mailbox);
  remote->InitializeCompositorFrameSinkType(wirram::CompositorFrameSinkType::kLayerTree);
  std::vector<ReturnedResource> returned;
  // With a callback the synchronous method doesn't block. Its message waits in line behind the
  // others, and its reply comes back during the same RunUntilIdle.
  remote->SubmitCompositorFrameSync(
      kSurface, SmallFrame(), HitTestRegionList(), 78,
      base::BindOnce([](std::vector<ReturnedResource>* out,
                        std::vector<ReturnedResource> resources) { *out = std::move(resources); },
                     &returned));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(sink.needs_begin_frame);
  EXPECT_TRUE(sink.animate_only);
  EXPECT_EQ(sink.frames, (std::vector<LocalSurfaceId>{kSurface, kSurface}));
  // 18 quads over 2 passes leave 9 in the last pass, the one the sink counts.
  EXPECT_EQ(sink.quads, 9u);
  // The first submission had no hit test and set this to false; the synchronous one, with an empty
  // region list, set it back. A present but empty list therefore still counts as a hit test.
  EXPECT_TRUE(sink.has_hit_test);
  // The submission at 77 came first and was overwritten by the one at 78, which also shows that
  // the order was kept.
  EXPECT_EQ(sink.time, 78u);
  EXPECT_EQ(sink.acks, std::vector<BeginFrameAck>{BeginFrameAck(1, 2, false)});
  EXPECT_EQ(sink.deleted, std::vector<gpu::Mailbox>{mailbox});
  EXPECT_EQ(sink.type, wirram::CompositorFrameSinkType::kLayerTree);
  ASSERT_EQ(returned.size(), 1u);
  EXPECT_EQ(returned[0].id, ResourceId::FromUnsafeValue(3));
}

// Keeps each Submit call as one entry, so the number of entries counts delivered calls and not
// single submissions.
class Bundle : public wirram::FrameSinkBundle {
 public:
  void InitializeCompositorFrameSinkType(uint32_t, wirram::CompositorFrameSinkType) override {}
  void SetNeedsBeginFrame(uint32_t sink_id, bool needs) override {
    begin_frames.emplace_back(sink_id, needs);
  }
  void Submit(std::vector<wirram::BundledFrameSubmissionPtr> s) override {
    submissions.push_back(std::move(s));
  }
  void DidAllocateSharedBitmap(uint32_t,
                               base::ReadOnlySharedMemoryRegion,
                               const gpu::Mailbox&) override {}
  std::vector<std::pair<uint32_t, bool>> begin_frames;
  std::vector<std::vector<wirram::BundledFrameSubmissionPtr>> submissions;
};

// Builds submissions for sinks 1, 2 and 3: a frame, an ack for a frame not produced, and another
// frame. The caller chooses only the surface id of the last, so a bad id comes after two valid
// submissions and shows whether those are delivered on their own.
std::vector<wirram::BundledFrameSubmissionPtr> Batch(const LocalSurfaceId& second) {
  std::vector<wirram::BundledFrameSubmissionPtr> batch;
  batch.push_back(wirram::BundledFrameSubmission::New(
      1, wirram::BundledFrameSubmissionData::NewFrame(
             wirram::BundledCompositorFrame::New(kSurface, SmallFrame(), std::nullopt, 5))));
  batch.push_back(wirram::BundledFrameSubmission::New(
      2, wirram::BundledFrameSubmissionData::NewDidNotProduceFrame(BeginFrameAck(1, 3, false))));
  batch.push_back(wirram::BundledFrameSubmission::New(
      3, wirram::BundledFrameSubmissionData::NewFrame(
             wirram::BundledCompositorFrame::New(second, SmallFrame(), std::nullopt, 6))));
  return batch;
}

TEST_F(FrameSinkInterfacesTest, BundleSubmitWithOneBadLocalSurfaceIdDeliversNothing) {
  Bundle bundle;
  wirra::Remote<wirram::FrameSinkBundle> remote;
  wirra::Receiver<wirram::FrameSinkBundle> receiver(&bundle, remote.BindNewPipeAndPassReceiver());
  // Has to exist before the tasks run, because the refusal happens when the second batch is read
  // and not when it is sent.
  wirra::test::ScopedValidationReportCapture capture;
  remote->SetNeedsBeginFrame(3, true);
  // The valid batch goes first, so its delivery shows that the refusal of the next one doesn't
  // reach back to messages ahead of it.
  remote->Submit(Batch(kSurface));
  // Child sequence number 0: the third submission's id is refused.
  remote->Submit(Batch(LocalSurfaceId(1, 0, kSurface.embed_token())));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(bundle.begin_frames, (std::vector<std::pair<uint32_t, bool>>{{3, true}}));
  // One entry, not two: the second call is dropped as a whole, including its valid submissions for
  // sinks 1 and 2.
  ASSERT_EQ(bundle.submissions.size(), 1u);
  ASSERT_EQ(bundle.submissions[0].size(), 3u);
  EXPECT_EQ(bundle.submissions[0][0]->sink_id, 1u);
  EXPECT_TRUE(bundle.submissions[0][1]->data->is_did_not_produce_frame());
  ASSERT_FALSE(capture.reports().empty());
  const wirra::internal::ValidationReport report = capture.reports().back();
  // The message is well formed, and its third surface id is refused while being converted, hence a
  // deserialization failure and not a layout error.
  EXPECT_EQ(report.code, wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_EQ(report.interface_name, "zell.wirram.FrameSinkBundle");
  // Methods are numbered from 0. Submit has number 2, which matches its place among the overrides
  // in Bundle.
  EXPECT_EQ(report.method_ordinal, 2u);
}

// The heavy frame (every quad material, filters, copy requests, latency
// records) reaches the implementation field-equal, submitted either way.
TEST_F(FrameSinkInterfacesTest, HeavyFrameArrivesFieldEqualAsynchronouslyAndSynchronously) {
  Sink sink;
  wirra::Remote<wirram::CompositorFrameSink> remote;
  wirra::Receiver<wirram::CompositorFrameSink> receiver(&sink, remote.BindNewPipeAndPassReceiver());
  remote->SubmitCompositorFrame(kSurface, test::MakeFrame(test::FrameShape()), std::nullopt, 1);
  // Waits until the asynchronous frame has been handled, so it is first in the sink's list before
  // the blocking call starts.
  remote.FlushForTesting();
  std::vector<ReturnedResource> returned;
  // This form blocks until the reply is in and returns false if none came. The receiver runs on
  // this same thread, so the sink has to be called during the wait.
  ASSERT_TRUE(remote->SubmitCompositorFrameSync(kSurface, test::MakeFrame(test::FrameShape()),
                                                std::nullopt, 2, &returned));
  ASSERT_EQ(returned.size(), 1u);
  EXPECT_EQ(returned[0].id, ResourceId::FromUnsafeValue(3));
  ASSERT_EQ(sink.received.size(), 2u);
  // Built anew because both sent frames were moved away. This works only as long as MakeFrame
  // gives equal frames for equal shapes.
  const CompositorFrame expected = test::MakeFrame(test::FrameShape());
  for (const CompositorFrame& frame : sink.received) {
    EXPECT_TRUE(test::FramesEqual(frame, expected));
    EXPECT_TRUE(frame.HasCopyOutputRequests());
  }
}

// The client library lends the frame's resources: imported, sent with the
// frame, returned by the sink's reply and released once removed.
TEST_F(FrameSinkInterfacesTest, ClientImportsResourcesAndSubmitsTheHeavyFrame) {
  Sink sink;
  wirra::Remote<wirram::CompositorFrameSink> remote;
  wirra::Receiver<wirram::CompositorFrameSink> receiver(&sink, remote.BindNewPipeAndPassReceiver());
  ClientResourceProvider provider;
  CompositorFrame frame = test::MakeFrame(test::FrameShape());
  std::vector<ResourceId> ids;
  std::vector<ResourceId> released;
  for (const TransferableResource& resource : frame.resource_list) {
    // The callback binds the frame's own resource id, and the provider adds the sync token and the
    // lost flag when it releases the resource. So released lists ids as the frame knows them, in
    // order of release.
    ids.push_back(provider.ImportResource(
        resource, base::BindOnce([](std::vector<ResourceId>* out, ResourceId id,
                                    const gpu::SyncToken&, bool) { out->push_back(id); },
                                 &released, resource.id)));
  }
  // The provider numbers its imports as the frame's quads expect.
  EXPECT_EQ(ids.front(), ResourceId::FromUnsafeValue(1));
  // The imports are numbered 1 to 500 in list order. The quads refer to resources by number, so a
  // provider that had already imported something would give ids that no longer match them.
  EXPECT_EQ(ids.back(), ResourceId::FromUnsafeValue(500));
  std::vector<TransferableResource> lent;
  // Marks the resources as lent and fills the list to send. The cast gives the null pointer a
  // type, which a plain nullptr wouldn't have when the overload is chosen.
  provider.PrepareSendToParent(ids, &lent, static_cast<ContextProvider*>(nullptr));
  // Compared before the move below, which empties lent.
  EXPECT_EQ(lent, frame.resource_list);
  frame.resource_list = std::move(lent);

  std::vector<ReturnedResource> returned;
  ASSERT_TRUE(
      remote->SubmitCompositorFrameSync(kSurface, std::move(frame), std::nullopt, 3, &returned));
  ASSERT_EQ(sink.received.size(), 1u);
  EXPECT_TRUE(test::FramesEqual(sink.received[0], test::MakeFrame(test::FrameShape())));

  // Hands back what the sink returned, one count of resource 3. It was lent once, so nothing of it
  // is outstanding any more.
  provider.ReceiveReturnsFromParent(std::move(returned));
  // Removing a resource that is still lent doesn't release it yet; its callback waits until the
  // resource is returned or the provider shuts down.
  for (ResourceId id : ids)
    provider.RemoveImportedResource(id);
  // Only the returned resource (id 3) is free; the others are still lent.
  EXPECT_EQ(released, std::vector<ResourceId>{ResourceId::FromUnsafeValue(3)});
  // Releases the 499 resources that are still lent, which with id 3 makes 500. It has to run here:
  // the callbacks write to released through a raw pointer, and released, declared after the
  // provider, is destroyed before it.
  provider.ShutdownAndReleaseAllResources();
  EXPECT_EQ(released.size(), 500u);
}

// Records the calls a client gets. Acked resources are kept as ids only, while reclaimed ones also
// keep their count and lost flag, which is where those two fields are checked.
class SinkClient : public wirram::CompositorFrameSinkClient {
 public:
  void DidReceiveCompositorFrameAck(std::vector<ReturnedResource> resources) override {
    for (const ReturnedResource& r : resources)
      acked.push_back(r.id);
  }
  void OnBeginFrame(const BeginFrameArgs& a, const FrameTimingDetailsMap& d) override {
    // Both parameters are references that may end with the call, so they are copied for the checks
    // that run later.
    args = a;
    details = d;
  }
  void OnBeginFramePausedChanged(bool p) override { paused = p; }
  void ReclaimResources(std::vector<ReturnedResource> resources) override {
    for (const ReturnedResource& r : resources)
      reclaimed.emplace_back(r.id, r.count, r.lost);
  }
  void OnCompositorFrameTransitionDirectiveProcessed(uint32_t id) override { sequence_id = id; }

  std::vector<ResourceId> acked;
  BeginFrameArgs args;
  FrameTimingDetailsMap details;
  bool paused = false;
  std::vector<std::tuple<ResourceId, int, bool>> reclaimed;
  uint32_t sequence_id = 0;
};

// Uses fixed times, so two calls give equal arguments and a test can compare with a second call.
// The frame time is 5 ms, and with an interval of 16 ms the deadline is 21 ms.
BeginFrameArgs SomeArgs() {
  const base::TimeTicks t = base::TimeTicks() + base::Milliseconds(5);
  return BeginFrameArgs::Create(1, 2, t, t + base::Milliseconds(16), base::Milliseconds(16),
                                BeginFrameArgs::NORMAL);
}

FrameTimingDetailsMap SomeDetails() {
  FrameTimingDetails details;
  details.received_compositor_frame_timestamp = base::TimeTicks() + base::Milliseconds(1);
  details.draw_start_timestamp = base::TimeTicks() + base::Milliseconds(2);
  details.presentation_feedback = gfx::PresentationFeedback(
      base::TimeTicks() + base::Milliseconds(3), base::Milliseconds(16), 0);
  // Copied once the other fields are set, so the two entries differ only in the start of drawing,
  // 2 ms against 18 ms. Entries swapped between the keys 4 and 9 would show in the comparison.
  FrameTimingDetails later = details;
  later.draw_start_timestamp += base::Milliseconds(16);
  return {{4, details}, {9, later}};
}

// Makes n resources with consecutive ids from first, each with count 2, and marks every second one
// as lost. Returned(7, 2) gives id 7 not lost and id 8 lost; n of 0 gives an empty list.
std::vector<ReturnedResource> Returned(uint32_t first, size_t n) {
  std::vector<ReturnedResource> resources;
  for (size_t i = 0; i < n; ++i) {
    resources.emplace_back(ResourceId::FromUnsafeValue(first + static_cast<uint32_t>(i)),
                           gpu::SyncToken(), gfx::GpuFenceHandle(), 2, i % 2);
  }
  return resources;
}

TEST_F(FrameSinkInterfacesTest, ClientMethodsReachTheClient) {
  SinkClient client;
  wirra::Remote<wirram::CompositorFrameSinkClient> remote;
  wirra::Receiver<wirram::CompositorFrameSinkClient> receiver(&client,
                                                              remote.BindNewPipeAndPassReceiver());
  remote->DidReceiveCompositorFrameAck(Returned(1, 2));
  remote->OnBeginFrame(SomeArgs(), SomeDetails());
  remote->OnBeginFramePausedChanged(true);
  remote->ReclaimResources(Returned(7, 2));
  remote->OnCompositorFrameTransitionDirectiveProcessed(11);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(client.acked, (std::vector<ResourceId>{ResourceId::FromUnsafeValue(1),
                                                   ResourceId::FromUnsafeValue(2)}));
  EXPECT_EQ(client.args, SomeArgs());
  EXPECT_EQ(client.details, SomeDetails());
  EXPECT_TRUE(client.paused);
  // From Returned(7, 2): both keep their count of 2, and the lost flag stays with id 8.
  EXPECT_EQ(client.reclaimed, (std::vector<std::tuple<ResourceId, int, bool>>{
                                  {ResourceId::FromUnsafeValue(7), 2, false},
                                  {ResourceId::FromUnsafeValue(8), 2, true}}));
  EXPECT_EQ(client.sequence_id, 11u);
}

// Records the calls of a bundle client, where one notification can cover several sinks. A new
// flush replaces the lists of the one before, so only the counter tells how many arrived.
class BundleClient : public wirram::FrameSinkBundleClient {
 public:
  void FlushNotifications(std::vector<wirram::BundledReturnedResourcesPtr> a,
                          std::vector<wirram::BeginFrameInfoPtr> b,
                          std::vector<wirram::BundledReturnedResourcesPtr> r) override {
    acks = std::move(a);
    begin_frames = std::move(b);
    reclaimed = std::move(r);
    ++flushes;
  }
  void OnBeginFramePausedChanged(uint32_t sink_id, bool paused) override {
    // 0 stands for no paused sink. Unpausing clears the field whichever sink is named, so it
    // follows the latest call and isn't a set of paused sinks.
    paused_sink = paused ? sink_id : 0;
  }
  void OnCompositorFrameTransitionDirectiveProcessed(uint32_t sink_id, uint32_t sequence) override {
    directive = {sink_id, sequence};
  }

  int flushes = 0;
  std::vector<wirram::BundledReturnedResourcesPtr> acks;
  std::vector<wirram::BeginFrameInfoPtr> begin_frames;
  std::vector<wirram::BundledReturnedResourcesPtr> reclaimed;
  uint32_t paused_sink = 0;
  std::pair<uint32_t, uint32_t> directive;
};

TEST_F(FrameSinkInterfacesTest, BundleClientGetsOneFlushForEverySink) {
  BundleClient client;
  wirra::Remote<wirram::FrameSinkBundleClient> remote;
  wirra::Receiver<wirram::FrameSinkBundleClient> receiver(&client,
                                                          remote.BindNewPipeAndPassReceiver());
  std::vector<wirram::BundledReturnedResourcesPtr> acks;
  acks.push_back(wirram::BundledReturnedResources::New(1, Returned(1, 1)));
  acks.push_back(wirram::BundledReturnedResources::New(2, Returned(5, 3)));
  std::vector<wirram::BeginFrameInfoPtr> begin_frames;
  begin_frames.push_back(wirram::BeginFrameInfo::New(2, SomeArgs(), SomeDetails()));
  // The empty braces send a reclaimed list without entries, which is valid and arrives as an empty
  // vector.
  remote->FlushNotifications(std::move(acks), std::move(begin_frames), {});
  remote->OnBeginFramePausedChanged(3, true);
  remote->OnCompositorFrameTransitionDirectiveProcessed(2, 8);
  task_environment_.RunUntilIdle();
  // The acks for sinks 1 and 2 and the begin frame for sink 2 travel in one message, so the client
  // is called once and not once for each sink.
  EXPECT_EQ(client.flushes, 1);
  ASSERT_EQ(client.acks.size(), 2u);
  EXPECT_EQ(client.acks[1]->sink_id, 2u);
  // Sink 2 got Returned(5, 3), ids 5 to 7. Checking the second entry shows that each sink keeps
  // its own resources.
  EXPECT_EQ(client.acks[1]->resources.size(), 3u);
  ASSERT_EQ(client.begin_frames.size(), 1u);
  EXPECT_EQ(client.begin_frames[0]->args, SomeArgs());
  EXPECT_EQ(client.begin_frames[0]->details, SomeDetails());
  EXPECT_TRUE(client.reclaimed.empty());
  EXPECT_EQ(client.paused_sink, 3u);
  // The sink id comes first and the sequence second. They differ, 2 and 8, so swapped arguments
  // would be noticed.
  EXPECT_EQ(client.directive, (std::pair<uint32_t, uint32_t>{2, 8}));
}

}  // namespace
}  // namespace zell
