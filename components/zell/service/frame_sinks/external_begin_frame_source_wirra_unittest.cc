// The external begin-frame source answers once every sink that began the
// issued frame has finished it.

#include "components/zell/service/frame_sinks/external_begin_frame_source_wirra.h"

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"

namespace zell {
namespace {

// Two sinks begin one frame, and they leave the pending set in the two possible ways: sink a by
// finishing, sink b by being destroyed.
TEST(ExternalBeginFrameSourceWirraTest, AnswersWhenEverySinkThatBeganHasFinished) {
  base::test::TaskEnvironment env{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FrameSinkManagerImpl manager{FrameSinkManagerImpl::InitParams()};
  // The empty receiver leaves the controller pipe unbound, so the test calls the source directly.
  // SetDisplay is not called either, which means the answer has to come from the branch for a
  // missing display.
  ExternalBeginFrameSourceWirra source(&manager, {}, 0);
  RecordingCompositorFrameSinkClient client;
  const FrameSinkId a(1, 1), b(1, 2);
  auto sink_a = std::make_unique<CompositorFrameSinkSupport>(&client, &manager, a, false);
  auto sink_b = std::make_unique<CompositorFrameSinkSupport>(&client, &manager, b, false);
  manager.RegisterBeginFrameSource(&source, a);
  // The source is registered for a alone; b gets its begin frames as a child of a.
  manager.RegisterFrameSinkHierarchy(a, b);
  sink_a->SetNeedsBeginFrame(true);
  sink_b->SetNeedsBeginFrame(true);

  std::optional<BeginFrameAck> answer;
  auto issue = [&](uint64_t sequence) {
    BeginFrameArgs args = BeginFrameArgs::Create(source.source_id(), sequence,
                                                 base::TimeTicks::Now(),
                                                 base::TimeTicks::Now() + base::Milliseconds(16),
                                                 base::Milliseconds(16), BeginFrameArgs::NORMAL);
    // Not forced, so issuing does not itself try to answer.
    source.IssueExternalBeginFrame(args, false, base::BindOnce(
                                                    [](std::optional<BeginFrameAck>* out,
                                                       const BeginFrameAck& ack) { *out = ack; },
                                                    &answer));
    return args;
  };
  BeginFrameArgs args = issue(1);
  ASSERT_EQ(client.begin_frames.size(), 2u);
  sink_a->DidNotProduceFrame(BeginFrameAck(client.begin_frames[0], false));
  // The pending set still holds b here.
  EXPECT_FALSE(answer);
  // A sink destroyed while pending no longer blocks the answer.
  sink_b.reset();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->frame_id, args.frame_id);
  // The ack is built from the source id and sequence number with has_damage false, and its trace
  // id keeps the default.
  EXPECT_FALSE(answer->has_damage);
  EXPECT_EQ(answer->trace_id, -1);
  // The source is destroyed before the manager, so it is unregistered while both exist.
  manager.UnregisterBeginFrameSource(&source);
}

}  // namespace
}  // namespace zell
