// Client sinks and bundles over real pipes: a refused submission closes the
// connection with its code and text and the sink goes away; a bundle's
// batch is acknowledged in one FlushNotifications.

#include "components/zell/service/frame_sinks/compositor_frame_sink_impl.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/frame_sink_bundle_impl.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace zell {
namespace {

constexpr FrameSinkId kSinkId(4, 1);

// The client's side of one sink connection, with what its disconnect handler was told. The
// receiver is declared after the client it points to, so it is destroyed first.
struct ClientEnd {
  RecordingCompositorFrameSinkClient client;
  wirra::Receiver<wirram::CompositorFrameSinkClient> receiver{&client};
  wirra::Remote<wirram::CompositorFrameSink> sink;
  bool disconnected = false;
  uint32_t reason = 0;
  std::string description;
};

class CompositorFrameSinkImplTest : public testing::Test {
 protected:
  CompositorFrameSinkImplTest() : manager_(FrameSinkManagerImpl::InitParams(&bitmaps_, nullptr)) {}

  // The handler keeps a raw pointer to end. That works because the remote that owns the handler is
  // a member of the same ClientEnd and goes away with it.
  void Connect(ClientEnd* end, const FrameSinkId& id,
               std::optional<FrameSinkBundleId> bundle = std::nullopt) {
    manager_.CreateCompositorFrameSink(id, bundle, end->sink.BindNewPipeAndPassReceiver(),
                                       end->receiver.BindNewPipeAndPassRemote());
    end->sink.set_disconnect_with_reason_handler(base::BindOnce(
        [](ClientEnd* end, uint32_t reason, const std::string& description) {
          end->disconnected = true;
          end->reason = reason;
          end->description = description;
        },
        end));
  }

  // Declaration order counts: the task environment must exist before pipes and tasks are made, and
  // bitmaps_ must outlive manager_, which holds a pointer to it.
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ServerSharedBitmapManager bitmaps_;
  FrameSinkManagerImpl manager_;
  TestLocalIds ids_;
};

TEST_F(CompositorFrameSinkImplTest, RefusalClosesTheConnectionWithItsCodeAndText) {
  // One row per refusal: the number and text the client must receive when its pipe is closed.
  struct Case {
    const char* name;
    uint32_t code;
    const char* text;
  } cases[] = {
      {"decreased", 4, "LocalSurfaceId sequence numbers decreased"},
      {"size", 3, "CompositorFrame size doesn't match surface size"},
      {"copy", 1, "CopyOutputRequests not allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestLocalIds ids;
    ClientEnd end;
    // Each pass reuses kSinkId, which depends on the sink of the pass before being gone; the last
    // two expectations of the loop check that.
    Connect(&end, kSinkId);
    // This frame is accepted and creates the surface, which gives the "decreased" and "size" cases
    // an id and a size to conflict with.
    end.sink->SubmitCompositorFrame(ids.Get(5), MakeTestFrame(), std::nullopt, 0);
    env_.RunUntilIdle();
    CompositorFrame bad = MakeTestFrame(2);
    LocalSurfaceId id = ids.Get(5);
    // Get(4) goes back behind the Get(5) already used. The size case keeps the id and changes the
    // frame to 30x30. The copy case keeps both and adds a copy request, which a sink that is not
    // root may not submit.
    if (std::string(c.name) == "decreased")
      id = ids.Get(4);
    else if (std::string(c.name) == "size")
      bad = MakeTestFrame(2, gfx::Size(30, 30));
    else
      bad.render_pass_list.back()->copy_requests.push_back(std::make_unique<CopyOutputRequest>(
          CopyOutputResult::Format::RGBA, CopyOutputResult::Destination::kSystemMemory,
          base::DoNothing()));
    end.sink->SubmitCompositorFrame(id, std::move(bad), std::nullopt, 0);
    env_.RunUntilIdle();
    EXPECT_TRUE(end.disconnected);
    EXPECT_EQ(end.reason, c.code);
    EXPECT_EQ(end.description, c.text);
    // The sink and its support are both gone. This holds only after RunUntilIdle, because the
    // destruction is posted and not done inside the refused call.
    EXPECT_EQ(manager_.GetFrameSinkImpl(kSinkId), nullptr);
    EXPECT_EQ(manager_.GetFrameSinkForId(kSinkId), nullptr);
  }
}

TEST_F(CompositorFrameSinkImplTest, DuplicateSharedBitmapClosesTheConnection) {
  ClientEnd end;
  Connect(&end, kSinkId);
  const gpu::Mailbox id = SharedBitmap::GenerateId();
  // The first allocation must leave the pipe open, so that the disconnect below can be put down to
  // the repeated id alone.
  end.sink->DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion::Create(64).region, id);
  env_.RunUntilIdle();
  EXPECT_FALSE(end.disconnected);
  end.sink->DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion::Create(64).region, id);
  env_.RunUntilIdle();
  EXPECT_TRUE(end.disconnected);
  EXPECT_EQ(manager_.GetFrameSinkImpl(kSinkId), nullptr);
}

// Counts flushes and gathers what they carried, so a test can tell one batch with two acks from
// two batches with one each.
struct BundleClient : public wirram::FrameSinkBundleClient {
  void FlushNotifications(std::vector<wirram::BundledReturnedResourcesPtr> acks,
                          std::vector<wirram::BeginFrameInfoPtr> begin_frames,
                          std::vector<wirram::BundledReturnedResourcesPtr> reclaimed) override {
    ++flushes;
    for (const auto& ack : acks)
      acked_sinks.push_back(ack->sink_id);
    begin_frame_count += begin_frames.size();
  }
  void OnBeginFramePausedChanged(uint32_t sink_id, bool paused) override {}
  void OnCompositorFrameTransitionDirectiveProcessed(uint32_t sink_id,
                                                     uint32_t sequence_id) override {}
  int flushes = 0;
  std::vector<uint32_t> acked_sinks;
  size_t begin_frame_count = 0;
};

TEST_F(CompositorFrameSinkImplTest, BundleSendsOneFlushPerBatchAndPerBeginFrame) {
  const FrameSinkBundleId bundle_id(4, 1);
  BundleClient bundle_client;
  wirra::Receiver<wirram::FrameSinkBundleClient> bundle_receiver(&bundle_client);
  wirra::Remote<wirram::FrameSinkBundle> bundle;
  manager_.CreateFrameSinkBundle(bundle_id, bundle.BindNewPipeAndPassReceiver(),
                                 bundle_receiver.BindNewPipeAndPassRemote());
  ManualBeginFrameSource source;
  const FrameSinkId sink1(4, 1), sink2(4, 2), sink3(4, 3);
  ClientEnd ends[3];
  const FrameSinkId sinks[3] = {sink1, sink2, sink3};
  for (int i = 0; i < 3; ++i)
    Connect(&ends[i], sinks[i], bundle_id);
  env_.RunUntilIdle();
  // The source is registered for sink1 only; sink2 and sink3 get it as children of sink1. With one
  // shared source, the three sinks form one group in the bundle.
  manager_.RegisterBeginFrameSource(&source, sink1);
  for (int i = 1; i < 3; ++i)
    manager_.RegisterFrameSinkHierarchy(sink1, sinks[i]);
  FrameSinkBundleImpl* impl = manager_.GetFrameSinkBundle(bundle_id);
  ASSERT_TRUE(impl);
  EXPECT_EQ(impl->sink_group_count_for_testing(), 1u);

  std::vector<wirram::BundledFrameSubmissionPtr> batch;
  TestLocalIds ids[2];
  // The loop runs over sink ids 1 and 2, so ids is indexed with i - 1. Sink 3 stays idle and must
  // not appear among the acks.
  for (uint32_t i = 1; i <= 2; ++i) {
    auto frame = wirram::BundledCompositorFrame::New(ids[i - 1].Get(1), MakeTestFrame(),
                                                      std::nullopt, 0);
    batch.push_back(wirram::BundledFrameSubmission::New(
        i, wirram::BundledFrameSubmissionData::NewFrame(std::move(frame))));
  }
  bundle->Submit(std::move(batch));
  env_.RunUntilIdle();
  EXPECT_EQ(bundle_client.flushes, 1);
  EXPECT_EQ(bundle_client.acked_sinks, (std::vector<uint32_t>{1, 2}));

  // A refused submission inside a batch closes that sink only; the batch
  // still flushes.
  std::vector<wirram::BundledFrameSubmissionPtr> refused;
  // Same surface id as before with a 1x1 frame: sink 1 is refused for its size, with code 3, while
  // sink 2 submits a frame that fits.
  refused.push_back(wirram::BundledFrameSubmission::New(
      1, wirram::BundledFrameSubmissionData::NewFrame(wirram::BundledCompositorFrame::New(
             ids[0].Get(1), MakeTestFrame(5, gfx::Size(1, 1)), std::nullopt, 0))));
  refused.push_back(wirram::BundledFrameSubmission::New(
      2, wirram::BundledFrameSubmissionData::NewFrame(wirram::BundledCompositorFrame::New(
             ids[1].Get(1), MakeTestFrame(5), std::nullopt, 0))));
  bundle_client.flushes = 0;
  bundle->Submit(std::move(refused));
  env_.RunUntilIdle();
  EXPECT_TRUE(ends[0].disconnected);
  EXPECT_EQ(ends[0].reason, 3u);
  EXPECT_FALSE(ends[1].disconnected);
  EXPECT_EQ(manager_.GetFrameSinkImpl(sink1), nullptr);
  // At least one, because the exact number of flushes after a refusal is not what is tested here.
  EXPECT_GE(bundle_client.flushes, 1);

  // Two sinks want begin frames: one flush carries both.
  bundle->SetNeedsBeginFrame(2, true);
  bundle->SetNeedsBeginFrame(3, true);
  env_.RunUntilIdle();
  bundle_client.flushes = 0;
  source.Tick(base::TimeTicks::Now());
  env_.RunUntilIdle();
  EXPECT_EQ(bundle_client.flushes, 1);
  // begin_frame_count is not reset before the tick, so a total of 2 also shows that no begin frame
  // came earlier.
  EXPECT_EQ(bundle_client.begin_frame_count, 2u);
  // source is a local and manager_ belongs to the fixture, which outlives it, so the manager has
  // to let go of the source before the test returns.
  manager_.UnregisterBeginFrameSource(&source);
}

}  // namespace
}  // namespace zell
