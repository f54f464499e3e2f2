// The service library exports what a consumer of frame sinks and surfaces
// needs: the frame sink manager, a support, the surface manager.

#include <memory>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {
namespace {

// Ignores every callback; the test reads its results from the submit's return value and from the
// surface manager instead.
class NullClient : public wirram::CompositorFrameSinkClient {
 public:
  void DidReceiveCompositorFrameAck(std::vector<ReturnedResource>) override {}
  void OnBeginFrame(const BeginFrameArgs&,
                    const base::flat_map<uint32_t, FrameTimingDetails>&) override {}
  void OnBeginFramePausedChanged(bool) override {}
  void ReclaimResources(std::vector<ReturnedResource>) override {}
  void OnCompositorFrameTransitionDirectiveProcessed(uint32_t) override {}
};

TEST(FrameSinksLinkTest, SubmitsThroughTheSharedLibrary) {
  // Comes first so that the manager and the support are created and destroyed while a task
  // environment exists.
  base::test::TaskEnvironment env;
  FrameSinkManagerImpl manager{FrameSinkManagerImpl::InitParams()};
  NullClient client;
  // The support is given raw pointers to the client and the manager, so it is declared after both
  // and destroyed before them.
  CompositorFrameSinkSupport support(&client, &manager, FrameSinkId(1, 1), false);
  const LocalSurfaceId id(1, 1, base::UnguessableToken::Create());
  EXPECT_EQ(support.MaybeSubmitCompositorFrame(id, MakeDefaultCompositorFrame(), std::nullopt, 0,
                                               {}),
            SubmitResult::kAccepted);
  // A surface is found by the frame sink id together with the local id. No task runs between the
  // submit and this lookup, so the frame must have become active within the submit call itself.
  Surface* surface = manager.surface_manager()->GetSurfaceForId(SurfaceId(FrameSinkId(1, 1), id));
  ASSERT_TRUE(surface);
  EXPECT_TRUE(surface->HasActiveFrame());
}

}  // namespace
}  // namespace zell
