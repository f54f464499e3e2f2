// Two clients through the generated frame sink manager and compositor frame
// sink interfaces, over pipes, on the mock clock: the host registers and
// creates both sinks, the embedder's pending frame activates when the
// child's frame arrives, the host hears of first activations, and the
// child's surface lives by the embedder's reference.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace zell {
namespace {

class HostClient : public wirram::FrameSinkManagerClient {
 public:
  void OnFirstSurfaceActivation(const SurfaceInfo& surface_info) override {
    activated.push_back(surface_info.id());
  }
  void OnAggregatedHitTestRegionListUpdated(
      FrameSinkId frame_sink_id,
      const std::vector<AggregatedHitTestRegion>& hit_test_data) override {}
  void OnFrameTokenChanged(FrameSinkId frame_sink_id,
                           uint32_t frame_token,
                           base::TimeTicks token_change_time) override {
    tokens.push_back(frame_token);
  }
  std::vector<SurfaceId> activated;
  std::vector<uint32_t> tokens;
};

struct Client {
  RecordingCompositorFrameSinkClient client;
  wirra::Receiver<wirram::CompositorFrameSinkClient> receiver{&client};
  wirra::Remote<wirram::CompositorFrameSink> sink;
};

TEST(FrameSinkManagerPipeTest, TwoClientsOverTheGeneratedInterfaces) {
  base::test::TaskEnvironment env{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FrameSinkManagerImpl manager{FrameSinkManagerImpl::InitParams()};
  HostClient host;
  wirra::Receiver<wirram::FrameSinkManagerClient> host_receiver(&host);
  wirra::Remote<wirram::FrameSinkManager> remote;
  manager.BindAndSetClient(remote.BindNewPipeAndPassReceiver(), nullptr,
                           host_receiver.BindNewPipeAndPassRemote());

  const FrameSinkId embedder_id(1, 1), child_id(2, 1);
  Client embedder, child;
  remote->RegisterFrameSinkId(embedder_id, true);
  remote->RegisterFrameSinkId(child_id, true);
  remote->CreateCompositorFrameSink(embedder_id, std::nullopt,
                                    embedder.sink.BindNewPipeAndPassReceiver(),
                                    embedder.receiver.BindNewPipeAndPassRemote());
  remote->CreateCompositorFrameSink(child_id, std::nullopt, child.sink.BindNewPipeAndPassReceiver(),
                                    child.receiver.BindNewPipeAndPassRemote());
  remote->RegisterFrameSinkHierarchy(embedder_id, child_id);
  env.RunUntilIdle();
  ASSERT_TRUE(manager.GetFrameSinkImpl(embedder_id));
  ASSERT_TRUE(manager.GetFrameSinkImpl(child_id));

  TestLocalIds embedder_ids, child_ids;
  const SurfaceId child_surface(child_id, child_ids.Get(1));
  const SurfaceId embedder_surface(embedder_id, embedder_ids.Get(1));
  CompositorFrame frame = MakeTestFrame(7);
  frame.metadata.activation_dependencies = {child_surface};
  frame.metadata.referenced_surfaces = {SurfaceRange(child_surface)};
  frame.metadata.deadline =
      FrameDeadline(base::TimeTicks::Now(), 100, BeginFrameArgs::DefaultInterval(), false);
  frame.metadata.send_frame_token_to_embedder = true;
  embedder.sink->SubmitCompositorFrame(embedder_ids.Get(1), std::move(frame), std::nullopt, 0);
  env.RunUntilIdle();
  Surface* surface = manager.surface_manager()->GetSurfaceForId(embedder_surface);
  ASSERT_TRUE(surface);
  EXPECT_TRUE(surface->HasPendingFrame());
  EXPECT_TRUE(host.activated.empty());

  child.sink->SubmitCompositorFrame(child_ids.Get(1), MakeTestFrame(), std::nullopt, 0);
  env.RunUntilIdle();
  EXPECT_TRUE(surface->HasActiveFrame());
  // The child's first activation releases the embedder first (its group is
  // told before the manager).
  EXPECT_EQ(host.activated, (std::vector<SurfaceId>{embedder_surface, child_surface}));
  EXPECT_EQ(host.tokens, (std::vector<uint32_t>{7}));
  EXPECT_TRUE(manager.surface_manager()->GetSurfacesReferencedByParent(embedder_surface)
                  .contains(child_surface));
  // Both frames were acknowledged over the client pipes.
  EXPECT_EQ(embedder.client.ack_count, 1);
  EXPECT_EQ(child.client.ack_count, 1);

  // Destroying the child's sink through the host keeps its surface while
  // the embedder references it.
  bool destroyed = false;
  remote->DestroyCompositorFrameSink(child_id,
                                     base::BindOnce([](bool* done) { *done = true; }, &destroyed));
  env.RunUntilIdle();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(manager.GetFrameSinkImpl(child_id));
  manager.surface_manager()->GarbageCollectSurfaces();
  EXPECT_TRUE(manager.surface_manager()->GetSurfaceForId(child_surface));
}

}  // namespace
}  // namespace zell
