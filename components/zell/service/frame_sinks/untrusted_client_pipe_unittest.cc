// The service driven over its pipes as untrusted renderers would drive it: a
// host makes a root sink on a software display and registers renderer
// sinks, the renderers submit frames over their own pipes. What a renderer's
// frames can make the service hold stays within the budget, and a renderer
// draws only its own shared bitmaps.

#include <stdint.h>
#include <string.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/memory/read_only_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/display.h"
#include "components/zell/service/display/software_renderer.h"
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/display/test/surface_aggregator_test_support.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/root_compositor_frame_sink_impl.h"
#include "components/zell/service/frame_sinks/test/fake_output_surface_provider.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_surface.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"
#include "zell_common/view_transitions/compositor_frame_transition_directive.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {
namespace {

constexpr FrameSinkId kRoot(1, 1);
constexpr FrameSinkId kRendererA(2, 1);
constexpr FrameSinkId kRendererB(3, 1);
constexpr gfx::Size kDisplaySize(64, 64);

struct Renderer {
  RecordingCompositorFrameSinkClient client;
  wirra::Receiver<wirram::CompositorFrameSinkClient> receiver{&client};
  wirra::Remote<wirram::CompositorFrameSink> sink;
  TestLocalIds ids;
};

class UntrustedClientTest : public testing::Test {
 protected:
  explicit UntrustedClientTest(ClientFrameBudget budget = ClientFrameBudget())
      : manager_(Params(&bitmaps_, &provider_, budget)) {}

  static FrameSinkManagerImpl::InitParams Params(SharedBitmapManager* bitmaps,
                                                 OutputSurfaceProvider* provider,
                                                 const ClientFrameBudget& budget) {
    FrameSinkManagerImpl::InitParams params(bitmaps, provider);
    params.budget = budget;
    return params;
  }

  void SetUp() override {
    manager_.BindAndSetClient(host_.BindNewPipeAndPassReceiver(), nullptr,
                              wirra::PendingRemote<wirram::FrameSinkManagerClient>());
    host_->RegisterFrameSinkId(kRoot, false);
    host_->CreateRootCompositorFrameSink(root_.BindParams(kRoot));
    root_.display_private->Resize(kDisplaySize);
    root_.display_private->SetDisplayVisible(true);
    env_.RunUntilIdle();
  }

  std::unique_ptr<Renderer> Connect(const FrameSinkId& id) {
    auto renderer = std::make_unique<Renderer>();
    host_->RegisterFrameSinkId(id, true);
    host_->CreateCompositorFrameSink(id, std::nullopt, renderer->sink.BindNewPipeAndPassReceiver(),
                                     renderer->receiver.BindNewPipeAndPassRemote());
    env_.RunUntilIdle();
    return renderer;
  }

  // The root frame shows each surface in a 32x32 cell, left to right, over
  // white, and the display draws it.
  void EmbedAndDraw(const std::vector<SurfaceId>& children) {
    CompositorRenderPassList passes;
    CompositorRenderPass* root = test::AddPass(passes, 1, gfx::Rect(kDisplaySize));
    std::vector<SurfaceRange> ranges;
    for (size_t i = 0; i < children.size(); ++i) {
      const gfx::Rect cell(32, 32);
      const SharedQuadState* sqs =
          test::AddSqs(root, cell, gfx::Transform::MakeTranslation(static_cast<int>(i) * 32, 0));
      test::AddSurfaceQuad(root, sqs, cell, SurfaceRange(children[i]));
      ranges.emplace_back(children[i]);
    }
    test::AddSolid(root, test::AddSqs(root, gfx::Rect(kDisplaySize)), gfx::Rect(kDisplaySize),
                   KvColors::kWhite);
    root_.sink->SubmitCompositorFrame(root_ids_.Get(++root_sequence_),
                                      CompositorFrameBuilder()
                                          .SetRenderPassList(std::move(passes))
                                          .SetReferencedSurfaces(std::move(ranges))
                                          .Build(),
                                      std::nullopt, 0);
    env_.RunUntilIdle();
    display()->ForceImmediateDrawAndSwapIfPossible();
    env_.FastForwardBy(base::Milliseconds(100));
  }

  Display* display() const { return manager_.GetRootSinkForTesting(kRoot)->display_for_testing(); }
  SoftwareRenderer* software_renderer() const {
    return static_cast<SoftwareRenderer*>(display()->renderer_for_testing());
  }

  KvColor Pixel(int x, int y) const {
    KvBitmap bitmap;
    bitmap.allocPixels(KvImageInfo::MakeN32Premul(kDisplaySize.width(), kDisplaySize.height()));
    KvSurface* surface = provider_.last_surface()->software_device()->surface();
    if (!surface || !surface->readPixels(bitmap, 0, 0))
      return KV_ColorTRANSPARENT;
    return bitmap.getColor(x, y);
  }

  size_t SurfaceCountOf(const FrameSinkId& id) {
    size_t count = 0;
    for (const SurfaceId& surface : manager_.surface_manager()->GetCreatedSurfaceIds())
      count += surface.frame_sink_id() == id;
    return count;
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ServerSharedBitmapManager bitmaps_;
  FakeOutputSurfaceProvider provider_;
  FrameSinkManagerImpl manager_;
  wirra::Remote<wirram::FrameSinkManager> host_;
  HostRootSinkEnds root_;
  TestLocalIds root_ids_;
  uint32_t root_sequence_ = 0;
};

// A 32x32 frame showing the 16x16 software resource 1 over the whole frame.
CompositorFrame BitmapFrame(const SharedBitmapId& bitmap) {
  CompositorRenderPassList passes;
  CompositorRenderPass* pass = test::AddPass(passes, 1, gfx::Rect(32, 32));
  test::AddTexture(pass, test::AddSqs(pass, gfx::Rect(32, 32)), gfx::Rect(32, 32), 1);
  TransferableResource resource = TransferableResource::MakeSoftware(
      bitmap, gfx::Size(16, 16), SharedImageFormat::SinglePlane(RGBA_8888));
  resource.id = ResourceId::FromUnsafeValue(1);
  return CompositorFrameBuilder()
      .SetRenderPassList(std::move(passes))
      .AddTransferableResource(resource)
      .Build();
}

TEST_F(UntrustedClientTest, SharedBitmapsDrawOnlyInTheirOwnersFrames) {
  std::unique_ptr<Renderer> a = Connect(kRendererA);
  std::unique_ptr<Renderer> b = Connect(kRendererB);
  // A lends 16x16 opaque red pixels.
  base::MappedReadOnlyRegion region = base::ReadOnlySharedMemoryRegion::Create(16 * 16 * 4);
  ASSERT_TRUE(region.IsValid());
  std::vector<uint32_t> red(16 * 16, KvPreMultiplyColor(KV_ColorRED));
  memcpy(region.mapping.memory(), red.data(), red.size() * 4);
  const SharedBitmapId bitmap = SharedBitmap::GenerateId();
  a->sink->DidAllocateSharedBitmap(std::move(region.region), bitmap);

  // Both submit a frame naming A's bitmap; B never registered it.
  a->sink->SubmitCompositorFrame(a->ids.Get(1), BitmapFrame(bitmap), std::nullopt, 0);
  b->sink->SubmitCompositorFrame(b->ids.Get(1), BitmapFrame(bitmap), std::nullopt, 0);
  env_.RunUntilIdle();
  EmbedAndDraw({SurfaceId(kRendererA, a->ids.Get(1)), SurfaceId(kRendererB, b->ids.Get(1))});

  // A's cell shows A's pixels; B's cell shows the root's white, not A's memory.
  EXPECT_EQ(Pixel(16, 16), KV_ColorRED);
  EXPECT_EQ(Pixel(48, 16), KV_ColorWHITE);
}

class RenderPassBudgetTest : public UntrustedClientTest {
 protected:
  // Room for one 512x512 backing and a little more.
  static constexpr size_t kBudget = (512 * 512 * 4) + (64 << 10);
  static ClientFrameBudget Budget() {
    ClientFrameBudget budget;
    budget.max_render_pass_backing_bytes = kBudget;
    return budget;
  }
  RenderPassBudgetTest() : UntrustedClientTest(Budget()) {}
};

// A 32x32 frame whose root pass draws a chain of `count` passes of `side`
// pixels a side, each filled with `color` and drawn by the next in a 1x1
// quad, the last by the root over the whole frame.
CompositorFrame PassChainFrame(int count, int side, KvColor4f color) {
  CompositorRenderPassList passes;
  for (int i = 1; i <= count; ++i) {
    CompositorRenderPass* pass = test::AddPass(passes, i, gfx::Rect(side, side));
    if (i > 1)
      test::AddPassQuad(pass, test::AddSqs(pass, gfx::Rect(1, 1)), gfx::Rect(1, 1), i - 1);
    test::AddSolid(pass, test::AddSqs(pass, gfx::Rect(side, side)), gfx::Rect(side, side), color);
  }
  CompositorRenderPass* root = test::AddPass(passes, count + 1, gfx::Rect(32, 32));
  test::AddPassQuad(root, test::AddSqs(root, gfx::Rect(32, 32)), gfx::Rect(32, 32), count);
  return CompositorFrameBuilder().SetRenderPassList(std::move(passes)).Build();
}

TEST_F(RenderPassBudgetTest, PassesPastTheBudgetGetNoBackingAndTheOthersStillDraw) {
  std::unique_ptr<Renderer> well_behaved = Connect(kRendererA);
  std::unique_ptr<Renderer> greedy = Connect(kRendererB);
  // One 32x32 pass of green; four 512x512 passes, each a budget's worth.
  well_behaved->sink->SubmitCompositorFrame(
      well_behaved->ids.Get(1), PassChainFrame(1, 32, KvColors::kGreen), std::nullopt, 0);
  greedy->sink->SubmitCompositorFrame(greedy->ids.Get(1), PassChainFrame(4, 512, KvColors::kBlue),
                                      std::nullopt, 0);
  env_.RunUntilIdle();
  EmbedAndDraw(
      {SurfaceId(kRendererA, well_behaved->ids.Get(1)), SurfaceId(kRendererB, greedy->ids.Get(1))});

  ASSERT_TRUE(software_renderer());
  EXPECT_LE(software_renderer()->render_pass_backing_bytes(), kBudget);
  EXPECT_GT(software_renderer()->render_pass_backing_bytes(), 32u * 32 * 4);
  EXPECT_EQ(Pixel(16, 16), KV_ColorGREEN);
}

TEST_F(UntrustedClientTest, SurfacesAwaitingAReferenceAreBoundedPerSink) {
  std::unique_ptr<Renderer> renderer = Connect(kRendererA);
  const size_t limit = ClientFrameBudget().max_surfaces_awaiting_reference;
  // Every frame under a new embed token: no embedder ever references them.
  LocalSurfaceId newest;
  for (size_t i = 0; i < 3 * limit; ++i) {
    newest = TestLocalIds().Get(1);
    renderer->sink->SubmitCompositorFrame(newest, MakeTestFrame(static_cast<uint32_t>(i + 1)),
                                          std::nullopt, 0);
  }
  env_.RunUntilIdle();
  manager_.surface_manager()->GarbageCollectSurfaces();
  EXPECT_LE(SurfaceCountOf(kRendererA), limit);
  // The newest still waits for its embedder, which can still show it.
  const SurfaceId newest_id(kRendererA, newest);
  ASSERT_TRUE(manager_.surface_manager()->GetSurfaceForId(newest_id));
  EXPECT_TRUE(manager_.surface_manager()->HasTemporaryReference(newest_id));
  EXPECT_EQ(renderer->client.ack_count, static_cast<int>(3 * limit));
}

// One frame of `renderer` carrying `directive`.
void SubmitDirective(Renderer* renderer,
                     uint32_t parent,
                     const CompositorFrameTransitionDirective& directive) {
  CompositorFrame frame = MakeTestFrame(parent);
  frame.metadata.transition_directives.push_back(directive);
  renderer->sink->SubmitCompositorFrame(renderer->ids.Get(parent), std::move(frame), std::nullopt,
                                        0);
}

TEST_F(UntrustedClientTest, SavedTransitionsStayWithTheirSinkAndItsClient) {
  std::unique_ptr<Renderer> saver = Connect(kRendererA);
  std::unique_ptr<Renderer> other_client = Connect(kRendererB);
  std::unique_ptr<Renderer> same_client = Connect(FrameSinkId(kRendererA.client_id(), 2));
  const size_t limit = ClientFrameBudget().max_saved_transitions;
  std::vector<base::UnguessableToken> navigations;
  for (uint32_t i = 1; i <= limit + 2; ++i) {
    navigations.push_back(base::UnguessableToken::Create());
    SubmitDirective(saver.get(), i,
                    CompositorFrameTransitionDirective::CreateSave(navigations.back(), i, {}));
    env_.RunUntilIdle();
  }
  // Only the newest saves are kept, whatever ids the client names.
  EXPECT_EQ(manager_.saved_transition_count_for_testing(), limit);
  EXPECT_FALSE(manager_.HasCachedSurfaceAnimationManagerForTesting(navigations.front()));
  const base::UnguessableToken newest = navigations.back();
  ASSERT_TRUE(manager_.HasCachedSurfaceAnimationManagerForTesting(newest));

  // Another client cannot take (or drop) it; a sink of the saving client can.
  SubmitDirective(other_client.get(), 1,
                  CompositorFrameTransitionDirective::CreateAnimate(newest, 1));
  env_.RunUntilIdle();
  EXPECT_TRUE(manager_.HasCachedSurfaceAnimationManagerForTesting(newest));
  SubmitDirective(same_client.get(), 1,
                  CompositorFrameTransitionDirective::CreateAnimate(newest, 1));
  env_.RunUntilIdle();
  EXPECT_FALSE(manager_.HasCachedSurfaceAnimationManagerForTesting(newest));
  EXPECT_EQ(manager_.saved_transition_count_for_testing(), limit - 1);

  // The rest go with the saving renderer's connection.
  saver->sink.reset();
  env_.RunUntilIdle();
  EXPECT_EQ(manager_.saved_transition_count_for_testing(), 0u);
}

}  // namespace
}  // namespace zell
