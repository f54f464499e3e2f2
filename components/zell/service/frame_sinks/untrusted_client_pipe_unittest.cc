// The service driven over its pipes as untrusted renderers would drive it: a
// host makes a root sink on a software display and registers renderer
// sinks, the renderers submit frames over their own pipes. A renderer draws
// only its own shared bitmaps.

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
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/display/test/surface_aggregator_test_support.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/root_compositor_frame_sink_impl.h"
#include "components/zell/service/frame_sinks/test/fake_output_surface_provider.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_surface.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"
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
  UntrustedClientTest() : manager_(FrameSinkManagerImpl::InitParams(&bitmaps_, &provider_)) {}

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

  KvColor Pixel(int x, int y) const {
    KvBitmap bitmap;
    bitmap.allocPixels(KvImageInfo::MakeN32Premul(kDisplaySize.width(), kDisplaySize.height()));
    KvSurface* surface = provider_.last_surface()->software_device()->surface();
    if (!surface || !surface->readPixels(bitmap, 0, 0))
      return KV_ColorTRANSPARENT;
    return bitmap.getColor(x, y);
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

}  // namespace
}  // namespace zell
