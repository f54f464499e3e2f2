// The frame sink and bundle interfaces over real pipes: frames and acks
// reach the implementation, the synchronous submission's reply comes back,
// and a bundle submission with one refused local surface id delivers
// nothing.

#include <stdint.h>

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "services/zell/public/cpp/compositing/compositor_frame_test_util.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "services/zell/public/wirram/compositing/frame_sink_bundle.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace zell {
namespace {

const LocalSurfaceId kSurface(1, 1, *base::UnguessableToken::Deserialize(5, 6));

CompositorFrame SmallFrame() {
  test::FrameShape shape;
  shape.passes = 2;
  shape.quads = 18;
  shape.resources = 3;
  shape.latency_infos = 1;
  return test::MakeFrame(shape);
}

class Sink : public wirram::CompositorFrameSink {
 public:
  void SetNeedsBeginFrame(bool needs) override { needs_begin_frame = needs; }
  void SetWantsAnimateOnlyBeginFrames() override { animate_only = true; }
  void SubmitCompositorFrame(const LocalSurfaceId& id,
                             CompositorFrame frame,
                             const std::optional<HitTestRegionList>& hit_test,
                             uint64_t submit_time) override {
    frames.push_back(id);
    quads = frame.render_pass_list.back()->quad_list.size();
    has_hit_test = hit_test.has_value();
    time = submit_time;
  }
  void SubmitCompositorFrameSync(const LocalSurfaceId& id,
                                 CompositorFrame frame,
                                 const std::optional<HitTestRegionList>& hit_test,
                                 uint64_t submit_time,
                                 SubmitCompositorFrameSyncCallback callback) override {
    SubmitCompositorFrame(id, std::move(frame), hit_test, submit_time);
    std::vector<ReturnedResource> resources;
    resources.emplace_back(ResourceId::FromUnsafeValue(3), gpu::SyncToken(), gfx::GpuFenceHandle(),
                           1, false);
    std::move(callback).Run(std::move(resources));
  }
  void DidNotProduceFrame(const BeginFrameAck& ack) override { acks.push_back(ack); }
  void DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion, const gpu::Mailbox&) override {}
  void DidDeleteSharedBitmap(const gpu::Mailbox& id) override { deleted.push_back(id); }
  void InitializeCompositorFrameSinkType(wirram::CompositorFrameSinkType t) override { type = t; }

  bool needs_begin_frame = false;
  bool animate_only = false;
  std::vector<LocalSurfaceId> frames;
  size_t quads = 0;
  bool has_hit_test = true;
  uint64_t time = 0;
  std::vector<BeginFrameAck> acks;
  std::vector<gpu::Mailbox> deleted;
  wirram::CompositorFrameSinkType type = wirram::CompositorFrameSinkType::kUnspecified;
};

class FrameSinkInterfacesTest : public testing::Test {
 protected:
  // Lets the copy requests' endpoints that a test left behind close.
  void TearDown() override { task_environment_.RunUntilIdle(); }

  base::test::TaskEnvironment task_environment_;
};

TEST_F(FrameSinkInterfacesTest, SinkMethodsReachTheImplementation) {
  Sink sink;
  wirra::Remote<wirram::CompositorFrameSink> remote;
  wirra::Receiver<wirram::CompositorFrameSink> receiver(&sink, remote.BindNewPipeAndPassReceiver());
  remote->SetNeedsBeginFrame(true);
  remote->SetWantsAnimateOnlyBeginFrames();
  remote->SubmitCompositorFrame(kSurface, SmallFrame(), std::nullopt, 77);
  remote->DidNotProduceFrame(BeginFrameAck(1, 2, false));
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  remote->DidDeleteSharedBitmap(mailbox);
  remote->InitializeCompositorFrameSinkType(wirram::CompositorFrameSinkType::kLayerTree);
  std::vector<ReturnedResource> returned;
  remote->SubmitCompositorFrameSync(
      kSurface, SmallFrame(), HitTestRegionList(), 78,
      base::BindOnce([](std::vector<ReturnedResource>* out,
                        std::vector<ReturnedResource> resources) { *out = std::move(resources); },
                     &returned));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(sink.needs_begin_frame);
  EXPECT_TRUE(sink.animate_only);
  EXPECT_EQ(sink.frames, (std::vector<LocalSurfaceId>{kSurface, kSurface}));
  EXPECT_EQ(sink.quads, 9u);
  EXPECT_TRUE(sink.has_hit_test);
  EXPECT_EQ(sink.time, 78u);
  EXPECT_EQ(sink.acks, std::vector<BeginFrameAck>{BeginFrameAck(1, 2, false)});
  EXPECT_EQ(sink.deleted, std::vector<gpu::Mailbox>{mailbox});
  EXPECT_EQ(sink.type, wirram::CompositorFrameSinkType::kLayerTree);
  ASSERT_EQ(returned.size(), 1u);
  EXPECT_EQ(returned[0].id, ResourceId::FromUnsafeValue(3));
}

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
  wirra::test::ScopedValidationReportCapture capture;
  remote->SetNeedsBeginFrame(3, true);
  remote->Submit(Batch(kSurface));
  // Child sequence number 0: the third submission's id is refused.
  remote->Submit(Batch(LocalSurfaceId(1, 0, kSurface.embed_token())));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(bundle.begin_frames, (std::vector<std::pair<uint32_t, bool>>{{3, true}}));
  ASSERT_EQ(bundle.submissions.size(), 1u);
  ASSERT_EQ(bundle.submissions[0].size(), 3u);
  EXPECT_EQ(bundle.submissions[0][0]->sink_id, 1u);
  EXPECT_TRUE(bundle.submissions[0][1]->data->is_did_not_produce_frame());
  ASSERT_FALSE(capture.reports().empty());
  const wirra::internal::ValidationReport report = capture.reports().back();
  EXPECT_EQ(report.code, wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_EQ(report.interface_name, "zell.wirram.FrameSinkBundle");
  EXPECT_EQ(report.method_ordinal, 2u);
}

}  // namespace
}  // namespace zell
