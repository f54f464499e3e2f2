#include "components/zell/service/display/kelvar_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/delegated_ink_point_renderer_kelvar.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/display/test/fake_kelvar_output_surface.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display_embedder/buffer_queue.h"
#include "gfx/display_color_spaces.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_surface.h"
#include "lamc/paint/display_item_list.h"
#include "lamc/paint/filter_operation.h"
#include "lamc/paint/paint_op_buffer.h"
#include "ui/base/ui_base_features.h"
#include "zell_common/features.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/picture_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {

constexpr gfx::Size kViewport(40, 30);

KvBitmap SolidBitmap(int w, int h, KvColor color) {
  KvBitmap bitmap;
  bitmap.allocPixels(KvImageInfo::MakeN32Premul(w, h));
  bitmap.eraseColor(color);
  return bitmap;
}

// Hands the overlays queued for the next frame to the renderer base.
class ScriptedOverlayProcessor : public OverlayProcessorStub {
 public:
  void ProcessForOverlays(DisplayResourceProvider* resource_provider,
                          AggregatedRenderPassList* render_passes,
                          const KvM44& output_color_matrix,
                          const FilterOperationsMap& render_pass_filters,
                          const FilterOperationsMap& render_pass_backdrop_filters,
                          std::vector<gfx::Rect> surface_damage_rect_list,
                          OutputSurfaceOverlayPlane* output_surface_plane,
                          DCLayerOverlayList* overlays,
                          gfx::Rect* damage_rect,
                          std::vector<gfx::Rect>* content_bounds) override {
    *overlays = std::move(next_overlays);
    next_overlays.clear();
  }

  DCLayerOverlayList next_overlays;
};

// The renderer over the replaying fake; frames are built pass by pass.
class KelvarRendererTest : public testing::Test {
 protected:
  KelvarRendererTest() {
    child_id_ = provider_.CreateChild(
        base::BindRepeating(&KelvarRendererTest::OnReturned, base::Unretained(this)), SurfaceId());
    MakeRenderer();
  }
  ~KelvarRendererTest() override {
    renderer_.reset();
    provider_.DestroyChild(child_id_);
  }

  void MakeRenderer(OverlayProcessorInterface* overlay_processor = nullptr) {
    renderer_ = std::make_unique<KelvarRenderer>(&settings_, &debug_settings_, &surface_,
                                                 &provider_, overlay_processor, &surface_);
    renderer_->Initialize();
    renderer_->SetVisible(true);
  }

  void OnReturned(std::vector<ReturnedResource> returned) {
    for (const auto& r : returned)
      returned_ids_.push_back(r.id);
  }

  // A resource of the child with these pixels; the display's id.
  ResourceId AddResource(const KvBitmap& pixels,
                         TransferableResource::SynchronizationType sync =
                             TransferableResource::SynchronizationType::kSyncToken,
                         const gpu::SyncToken& sync_token = gpu::SyncToken()) {
    gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
    surface_.RegisterResourcePixels(mailbox, pixels);
    return AddResourceNamed(mailbox, gfx::Size(pixels.width(), pixels.height()), sync, sync_token);
  }
  // A resource whose content is paint operations (and no pixels).
  ResourceId AddRawDrawResource(std::unique_ptr<lamc::PaintOpBuffer> paint_ops,
                                const gfx::Size& size,
                                std::optional<KvColor4f> clear_color) {
    gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
    surface_.RegisterResourcePaintOps(mailbox, std::move(paint_ops), clear_color);
    return AddResourceNamed(mailbox, size, TransferableResource::SynchronizationType::kSyncToken,
                            gpu::SyncToken());
  }
  ResourceId AddResourceNamed(const gpu::Mailbox& mailbox,
                              const gfx::Size& size,
                              TransferableResource::SynchronizationType sync,
                              const gpu::SyncToken& sync_token) {
    last_mailbox_ = mailbox;
    TransferableResource resource = TransferableResource::MakeGpu(
        mailbox, 0x0DE1, sync_token, size, SharedImageFormat::SinglePlane(RGBA_8888),
        /*is_overlay_candidate=*/true);
    resource.id = ResourceId::FromUnsafeValue(next_child_resource_++);
    resource.synchronization_type = sync;
    provider_.ReceiveFromChild(child_id_, {resource});
    child_ids_.insert(resource.id);
    provider_.DeclareUsedResourcesFromChild(child_id_, child_ids_);
    return provider_.GetChildToParentMap(child_id_).at(resource.id);
  }

  static SharedQuadState* AddClippedState(AggregatedRenderPass* pass,
                                          const gfx::Rect& layer,
                                          const gfx::Transform& transform = gfx::Transform(),
                                          float opacity = 1.0f,
                                          std::optional<gfx::Rect> clip = std::nullopt) {
    SharedQuadState* sqs = pass->CreateAndAppendSharedQuadState();
    sqs->SetAll(transform, layer, layer, gfx::MaskFilterInfo(), clip, false, opacity,
                KvBlendMode::kSrcOver, 0, false);
    return sqs;
  }

  static void AddTile(AggregatedRenderPass* pass,
                      const SharedQuadState* sqs,
                      const gfx::Rect& rect,
                      ResourceId id,
                      const gfx::Size& texture_size) {
    pass->CreateAndAppendDrawQuad<TileDrawQuad>()->SetNew(sqs, rect, rect, false, id,
                                                          gfx::RectF(gfx::SizeF(texture_size)),
                                                          texture_size, true, false, false);
  }

  void DrawAndSwap(const gfx::Size& viewport = kViewport) {
    renderer_->DrawFrame(&passes_, 1.0f, viewport, gfx::DisplayColorSpaces(), {});
    renderer_->SwapBuffers(DirectRenderer::SwapFrameData());
    passes_.clear();
  }

  KvColor Pixel(int x, int y) const { return surface_.framebuffer().getColor(x, y); }

  void CompleteSwap(gfx::SwapResult result = gfx::SwapResult::ACK,
                    gfx::GpuFenceHandle release_fence = gfx::GpuFenceHandle()) {
    gpu::SwapBuffersCompleteParams params;
    params.swap_response.result = result;
    renderer_->SwapBuffersComplete(params, std::move(release_fence));
  }

  // A renderer that owns `buffers` window buffers.
  void MakeRendererWithBufferQueue(int buffers, bool on_demand = false) {
    FakeKelvarOutputSurface::Capabilities caps;
    caps.renderer_allocates_root_backing = true;
    caps.buffer_count = buffers;
    caps.buffers_allocated_on_demand = on_demand;
    caps.supports_partial_present = true;
    surface_.set_capabilities(caps);
    settings_.partial_swap_enabled = true;
    MakeRenderer();
  }

  // A full-viewport solid colour root pass with the given damage.
  void AddRootFrame(KvColor color, std::optional<gfx::Rect> damage = std::nullopt) {
    AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
    if (damage)
      root->damage_rect = *damage;
    AddSolidColorQuad(root, gfx::Rect(kViewport), color);
  }

  base::test::TaskEnvironment task_environment_;
  RendererSettings settings_;
  DebugRendererSettings debug_settings_;
  FakeKelvarOutputSurface surface_;
  DisplayResourceProviderKelvar provider_;
  int child_id_ = 0;
  uint32_t next_child_resource_ = 1;
  DisplayResourceProvider::ResourceIdSet child_ids_;
  std::vector<ResourceId> returned_ids_;
  gpu::Mailbox last_mailbox_;
  ScriptedOverlayProcessor overlay_processor_;
  std::unique_ptr<KelvarRenderer> renderer_;
  AggregatedRenderPassList passes_;
};

namespace {

TEST_F(KelvarRendererTest, SolidColorQuadsDrawExactPixels) {
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  AddSolidColorQuad(root, gfx::Rect(10, 10, 10, 10), KV_ColorRED, gfx::Transform(), 0.5f);
  AddSolidColorQuad(root, gfx::Rect(kViewport), KV_ColorBLUE);
  DrawAndSwap();
  EXPECT_EQ(Pixel(0, 0), KV_ColorBLUE);
  // Red at half opacity over blue.
  KvColor mixed = Pixel(15, 15);
  EXPECT_NEAR(KvColorGetR(mixed), 127, 1);
  EXPECT_EQ(KvColorGetG(mixed), 0u);
  EXPECT_NEAR(KvColorGetB(mixed), 128, 1);
  EXPECT_EQ(Pixel(20, 20), KV_ColorBLUE);
  EXPECT_EQ(surface_.counts().swap_buffers, 1);
  EXPECT_EQ(surface_.swapped_frames()[0].size, kViewport);
}

TEST_F(KelvarRendererTest, TileQuadsShowTheirResourceAndShareOneBatch) {
  ResourceId green = AddResource(SolidBitmap(10, 10, KV_ColorGREEN));
  ResourceId red = AddResource(SolidBitmap(10, 10, KV_ColorRED));
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* left = AddClippedState(root, gfx::Rect(0, 0, 10, 10));
  AddTile(root, left, gfx::Rect(0, 0, 10, 10), green, {10, 10});
  SharedQuadState* moved =
      AddClippedState(root, gfx::Rect(0, 0, 10, 10), gfx::Transform::MakeTranslation(20, 5));
  AddTile(root, moved, gfx::Rect(0, 0, 10, 10), red, {10, 10});
  DrawAndSwap();
  EXPECT_EQ(Pixel(5, 5), KV_ColorGREEN);
  EXPECT_EQ(Pixel(25, 10), KV_ColorRED);
  EXPECT_EQ(Pixel(15, 5), KV_ColorTRANSPARENT);
  // Same scissor (none) and sampling: one batch with two matrices.
  EXPECT_EQ(renderer_->image_set_draw_count_for_testing(), 1);
  EXPECT_EQ(renderer_->last_batch_entry_count_for_testing(), 2u);
  EXPECT_EQ(renderer_->last_batch_matrix_count_for_testing(), 2u);
}

TEST_F(KelvarRendererTest, TileQuadsWithDifferentScissorsDrawInTwoBatches) {
  ResourceId green = AddResource(SolidBitmap(10, 10, KV_ColorGREEN));
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  // A rotation keeps the scissors as canvas clips.
  gfx::Transform flip;
  flip.Rotate(180);
  flip.PostTranslate(20, 20);
  SharedQuadState* a =
      AddClippedState(root, gfx::Rect(0, 0, 10, 10), flip, 1.0f, gfx::Rect(0, 0, 15, 40));
  AddTile(root, a, gfx::Rect(0, 0, 10, 10), green, {10, 10});
  SharedQuadState* b =
      AddClippedState(root, gfx::Rect(0, 0, 10, 10), flip, 1.0f, gfx::Rect(0, 0, 12, 40));
  AddTile(root, b, gfx::Rect(0, 0, 10, 10), green, {10, 10});
  DrawAndSwap();
  EXPECT_EQ(renderer_->image_set_draw_count_for_testing(), 2);
  EXPECT_EQ(Pixel(11, 15), KV_ColorGREEN);
  EXPECT_EQ(Pixel(16, 15), KV_ColorTRANSPARENT);
}

TEST_F(KelvarRendererTest, TextureQuadWithAllVertexOpacitiesDrawsAloneAtTheirProduct) {
  ResourceId white = AddResource(SolidBitmap(4, 4, KV_ColorWHITE));
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 20, 20), gfx::Transform(), 0.8f);
  root->CreateAndAppendDrawQuad<TextureDrawQuad>()->SetNew(
      sqs, gfx::Rect(0, 0, 20, 20), gfx::Rect(0, 0, 20, 20), true, white, true, gfx::PointF(),
      gfx::PointF(1, 1), KvColors::kTransparent, {0.25f, 0.25f, 0.25f, 0.25f}, false, false, false,
      gfx::ProtectedVideoType::kClear);
  DrawAndSwap();
  EXPECT_EQ(renderer_->image_set_draw_count_for_testing(), 0);
  // Alpha 0.25 x 0.8 = 0.2 of white over transparent.
  EXPECT_NEAR(KvColorGetA(Pixel(10, 10)), 51, 1);
}

TEST_F(KelvarRendererTest, TextureQuadVertexFadesAndUnsupportedPatterns) {
  ResourceId white = AddResource(SolidBitmap(4, 4, KV_ColorWHITE));
  struct {
    std::array<float, 4> opacity;
    int left_alpha, right_alpha, top_alpha, bottom_alpha;
  } cases[] = {
      // Horizontal fade from 0.5 to 1.
      {{0.5f, 0.5f, 1, 1}, 128, 255, -1, -1},
      // Vertical fade from 0.5 to 1.
      {{0.5f, 1, 1, 0.5f}, -1, -1, 128, 255},
      // Not drawn at all.
      {{0.5f, 1, 0.5f, 1}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.opacity[0] << " " << c.opacity[1] << " " << c.opacity[2]
                                    << " " << c.opacity[3]);
    AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
    SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 40, 30));
    root->CreateAndAppendDrawQuad<TextureDrawQuad>()->SetNew(
        sqs, gfx::Rect(0, 0, 40, 30), gfx::Rect(0, 0, 40, 30), true, white, true, gfx::PointF(),
        gfx::PointF(1, 1), KvColors::kTransparent, c.opacity, false, false, false,
        gfx::ProtectedVideoType::kClear);
    DrawAndSwap();
    if (c.left_alpha >= 0) {
      EXPECT_NEAR(KvColorGetA(Pixel(0, 15)), c.left_alpha, 8);
      EXPECT_NEAR(KvColorGetA(Pixel(39, 15)), c.right_alpha, 8);
    }
    if (c.top_alpha >= 0) {
      EXPECT_NEAR(KvColorGetA(Pixel(20, 0)), c.top_alpha, 8);
      EXPECT_NEAR(KvColorGetA(Pixel(20, 29)), c.bottom_alpha, 8);
    }
  }
}

TEST_F(KelvarRendererTest, RenderPassQuadDrawsItsBackingAndDebugBordersStroke) {
  AggregatedRenderPass* child = AddRenderPass(&passes_, 2, gfx::Rect(0, 0, 20, 20));
  AddSolidColorQuad(child, gfx::Rect(0, 0, 10, 20), KV_ColorRED);
  AddSolidColorQuad(child, gfx::Rect(10, 0, 10, 20), KV_ColorGREEN);
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* border_state = AddClippedState(root, gfx::Rect(kViewport));
  root->CreateAndAppendDrawQuad<DebugBorderDrawQuad>()->SetNew(
      border_state, gfx::Rect(0, 0, 40, 30), gfx::Rect(0, 0, 40, 30),
      KvColor4f::FromColor(KV_ColorBLUE), 2);
  AddRenderPassQuad(root, gfx::Rect(0, 0, 20, 20), 2, gfx::Transform::MakeTranslation(5, 5));
  DrawAndSwap();
  EXPECT_EQ(surface_.counts().create_shared_image, 1);
  EXPECT_EQ(Pixel(8, 10), KV_ColorRED);
  EXPECT_EQ(Pixel(20, 10), KV_ColorGREEN);
  EXPECT_EQ(Pixel(30, 15), KV_ColorTRANSPARENT);
  EXPECT_EQ(Pixel(0, 15), KV_ColorBLUE);
  EXPECT_EQ(Pixel(39, 15), KV_ColorBLUE);
}

// The base renderer draws a quad that may only be shown as an overlay as
// opaque black before it reaches the drawing code.
TEST_F(KelvarRendererTest, QuadThatRequiresAnOverlayDrawsOpaqueBlack) {
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 10, 10));
  auto* quad = root->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  quad->SetNew(sqs, gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 10, 10),
               KvColor4f::FromColor(KV_ColorRED), false);
  quad->material = DrawQuad::Material::kVideoHole;
  DrawAndSwap();
  EXPECT_EQ(Pixel(5, 5), KV_ColorBLACK);
}

TEST_F(KelvarRendererTest, PassBackingsAreReusedWhenLargeEnoughAndReplacedWhenNot) {
  settings_.dont_round_texture_sizes_for_pixel_tests = true;
  auto frame = [&](const gfx::Size& child_size, bool mipmap) {
    AggregatedRenderPass* child = AddRenderPass(&passes_, 2, gfx::Rect(child_size));
    child->generate_mipmap = mipmap;
    AddSolidColorQuad(child, gfx::Rect(child_size), KV_ColorRED);
    AddSolidColorQuad(child, gfx::Rect(1, 1), KV_ColorGREEN);
    AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
    AddRenderPassQuad(root, gfx::Rect(child_size), 2);
    DrawAndSwap();
  };
  frame({20, 20}, false);
  EXPECT_EQ(surface_.counts().create_shared_image, 1);
  frame({10, 10}, false);  // shrinks: kept
  EXPECT_EQ(surface_.counts().create_shared_image, 1);
  EXPECT_TRUE(surface_.counts().remove_render_pass_resource.empty());
  frame({30, 20}, false);  // grows: replaced, reported once
  EXPECT_EQ(surface_.counts().create_shared_image, 2);
  EXPECT_EQ(surface_.counts().destroy_shared_image, 1);
  ASSERT_EQ(surface_.counts().remove_render_pass_resource.size(), 1u);
  EXPECT_EQ(surface_.counts().remove_render_pass_resource[0],
            std::vector<AggregatedRenderPassId>{AggregatedRenderPassId::FromUnsafeValue(2)});
  frame({30, 20}, true);  // adds mipmaps: replaced
  EXPECT_EQ(surface_.counts().create_shared_image, 3);
  frame({30, 20}, false);  // drops mipmaps: kept
  EXPECT_EQ(surface_.counts().create_shared_image, 3);
}

// A pass holding one tile is drawn in place of its render pass quad, but
// not under raw draw.
TEST_F(KelvarRendererTest, SingleTilePassIsBypassedExceptUnderRawDraw) {
  ResourceId green = AddResource(SolidBitmap(10, 10, KV_ColorGREEN));
  for (bool raw_draw : {false, true}) {
    SCOPED_TRACE(raw_draw);
    base::test::ScopedFeatureList feature_list;
    if (raw_draw) {
      feature_list.InitAndEnableFeature(features::kRawDraw);
      MakeRenderer();
    }
    base::HistogramTester histograms;
    const int created = surface_.counts().create_shared_image;
    const int painted = surface_.counts().begin_paint_render_pass;
    AggregatedRenderPass* child = AddRenderPass(&passes_, 2, gfx::Rect(0, 0, 10, 10));
    SharedQuadState* sqs = AddClippedState(child, gfx::Rect(0, 0, 10, 10));
    AddTile(child, sqs, gfx::Rect(0, 0, 10, 10), green, {10, 10});
    AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
    AddRenderPassQuad(root, gfx::Rect(0, 0, 10, 10), 2, gfx::Transform::MakeTranslation(10, 10));
    DrawAndSwap();
    EXPECT_EQ(surface_.counts().create_shared_image, created + (raw_draw ? 1 : 0));
    EXPECT_EQ(surface_.counts().begin_paint_render_pass, painted + (raw_draw ? 1 : 0));
    EXPECT_EQ(Pixel(15, 15), KV_ColorGREEN);
    EXPECT_EQ(Pixel(5, 5), KV_ColorTRANSPARENT);
    histograms.ExpectBucketCount("Compositing.KelvarRenderer.DirectlyDrawableRenderPassWithRPDQ",
                                 false, 1);
  }
}

TEST_F(KelvarRendererTest, NestedRenderPassQuadIsNotBypassedButCounted) {
  base::HistogramTester histograms;
  AggregatedRenderPass* inner = AddRenderPass(&passes_, 3, gfx::Rect(0, 0, 10, 10));
  // Front first.
  AddSolidColorQuad(inner, gfx::Rect(0, 0, 5, 5), KV_ColorGREEN);
  AddSolidColorQuad(inner, gfx::Rect(0, 0, 10, 10), KV_ColorRED);
  AggregatedRenderPass* middle = AddRenderPass(&passes_, 2, gfx::Rect(0, 0, 10, 10));
  AddRenderPassQuad(middle, gfx::Rect(0, 0, 10, 10), 3);
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  AddRenderPassQuad(root, gfx::Rect(0, 0, 10, 10), 2);
  DrawAndSwap();
  histograms.ExpectBucketCount("Compositing.KelvarRenderer.DirectlyDrawableRenderPassWithRPDQ",
                               true, 1);
  EXPECT_EQ(Pixel(7, 7), KV_ColorRED);
  EXPECT_EQ(Pixel(2, 2), KV_ColorGREEN);
}

TEST_F(KelvarRendererTest, BypassingCanBeTurnedOff) {
  settings_.disable_render_pass_bypassing = true;
  AggregatedRenderPass* child = AddRenderPass(&passes_, 2, gfx::Rect(0, 0, 10, 10));
  AddSolidColorQuad(child, gfx::Rect(0, 0, 10, 10), KV_ColorRED);
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  AddRenderPassQuad(root, gfx::Rect(0, 0, 10, 10), 2);
  DrawAndSwap();
  EXPECT_EQ(surface_.counts().begin_paint_render_pass, 1);
  EXPECT_EQ(Pixel(5, 5), KV_ColorRED);
}

TEST_F(KelvarRendererTest, EmptySwapsCarryAnEmptySubBufferRectOnlyWhenAllowed) {
  // Without partial swap or empty swaps the sub-buffer rect stays unset.
  AddSolidColorQuad(AddRenderPass(&passes_, 1, gfx::Rect(kViewport)), gfx::Rect(kViewport),
                    KV_ColorRED);
  DrawAndSwap();
  EXPECT_FALSE(surface_.swapped_frames().back().sub_buffer_rect);

  FakeKelvarOutputSurface::Capabilities caps;
  caps.supports_empty_swap = true;
  surface_.set_capabilities(caps);
  MakeRenderer();
  for (int frame = 0; frame < 2; ++frame) {
    // The first frame after the reshape is fully damaged.
    AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
    if (frame == 1)
      root->damage_rect = gfx::Rect();
    AddSolidColorQuad(root, gfx::Rect(kViewport), KV_ColorRED);
    DrawAndSwap();
  }
  ASSERT_TRUE(surface_.swapped_frames().back().sub_buffer_rect);
  EXPECT_TRUE(surface_.swapped_frames().back().sub_buffer_rect->IsEmpty());
}

TEST_F(KelvarRendererTest, OverdrawFeedbackPaintsTheRootIntoTheOverdrawCanvas) {
  debug_settings_.show_overdraw_feedback = true;
  AddSolidColorQuad(AddRenderPass(&passes_, 1, gfx::Rect(kViewport)), gfx::Rect(kViewport),
                    KV_ColorRED);
  DrawAndSwap();
  EXPECT_EQ(surface_.counts().record_overdraw, 1);
  EXPECT_GT(surface_.last_overdraw_op_count(), 0);
}

TEST_F(KelvarRendererTest, VisibilityEnsuresOrDiscardsTheBackbuffer) {
  renderer_->SetVisible(false);
  EXPECT_EQ(surface_.counts().discard_backbuffer, 1);
  renderer_->SetVisible(true);
  EXPECT_EQ(surface_.counts().ensure_backbuffer, 2);
}

// Resources drawn by a non-root pass are unlocked at that pass's flush;
// those of the root pass at the swap.
TEST_F(KelvarRendererTest, ResourcesAreUnlockedAfterTheirPassOrTheSwap) {
  ResourceId tile = AddResource(SolidBitmap(10, 10, KV_ColorGREEN));
  AggregatedRenderPass* child = AddRenderPass(&passes_, 2, gfx::Rect(0, 0, 10, 10));
  SharedQuadState* sqs = AddClippedState(child, gfx::Rect(0, 0, 10, 10));
  AddTile(child, sqs, gfx::Rect(0, 0, 10, 10), tile, {10, 10});
  AddSolidColorQuad(child, gfx::Rect(0, 0, 1, 1), KV_ColorRED);
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  AddRenderPassQuad(root, gfx::Rect(0, 0, 10, 10), 2);
  renderer_->DrawFrame(&passes_, 1.0f, kViewport, gfx::DisplayColorSpaces(), {});
  passes_.clear();
  EXPECT_FALSE(provider_.InUse(tile));
  const int flushes = surface_.counts().flush;
  renderer_->SwapBuffers(DirectRenderer::SwapFrameData());
  EXPECT_EQ(surface_.counts().flush, flushes + 1);
  EXPECT_EQ(Pixel(5, 5), KV_ColorGREEN);
}

// The read-lock fence of a resource drawn while the renderer's fence is
// installed passes when the paint's completion callback runs.
TEST_F(KelvarRendererTest, ReadLockFencePassesWhenThePaintCompletes) {
  ResourceId tile = AddResource(SolidBitmap(10, 10, KV_ColorGREEN),
                                TransferableResource::SynchronizationType::kGpuCommandsCompleted);
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 10, 10));
  AddTile(root, sqs, gfx::Rect(0, 0, 10, 10), tile, {10, 10});
  ResourceFence* first_fence = provider_.current_gpu_commands_completed_fence();
  DrawAndSwap();
  // A fresh fence was installed at the end of the paint.
  EXPECT_NE(provider_.current_gpu_commands_completed_fence(), first_fence);
  // The resource is no longer used by a frame: it goes back once the
  // fence's posted signal ran.
  child_ids_.clear();
  provider_.DeclareUsedResourcesFromChild(child_id_, child_ids_);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(returned_ids_.size(), 1u);
}

TEST_F(KelvarRendererTest, YUVQuadsConvertTheirPlanes) {
  // Left half Y 235 (white), right half Y 16 (black); neutral chroma.
  KvBitmap y_plane = SolidBitmap(4, 4, KvColorSetARGB(255, 235, 235, 235));
  for (int y = 0; y < 4; ++y) {
    for (int x = 2; x < 4; ++x)
      *y_plane.getAddr32(x, y) = KvColorSetARGB(255, 16, 16, 16);
  }
  ResourceId y = AddResource(y_plane);
  ResourceId u = AddResource(SolidBitmap(2, 2, KvColorSetARGB(255, 128, 128, 128)));
  ResourceId v = AddResource(SolidBitmap(2, 2, KvColorSetARGB(255, 128, 128, 128)));
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 40, 20));
  root->CreateAndAppendDrawQuad<YUVVideoDrawQuad>()->SetNew(
      sqs, gfx::Rect(0, 0, 40, 20), gfx::Rect(0, 0, 40, 20), false, gfx::Size(4, 4),
      gfx::Rect(0, 0, 4, 4), 2, 2, y, u, v, kInvalidResourceId, gfx::ColorSpace::CreateREC709(),
      0.0f, 1.0f, 8, gfx::ProtectedVideoType::kClear, std::nullopt);
  DrawAndSwap();
  EXPECT_EQ(surface_.counts().promise_images, 1);
  KvColor white = Pixel(5, 10), black = Pixel(35, 10);
  EXPECT_GE(KvColorGetR(white), 250u);
  EXPECT_GE(KvColorGetG(white), 250u);
  EXPECT_LE(KvColorGetR(black), 5u);
  EXPECT_LE(KvColorGetB(black), 5u);
  EXPECT_EQ(KvColorGetA(black), 255u);
}

TEST_F(KelvarRendererTest, PictureQuadsRasterTheirDisplayListScaled) {
  auto list = base::MakeRefCounted<lamc::DisplayItemList>();
  KvPaint red;
  red.setColor(KV_ColorRED);
  list->StartPaint()->drawRect(KvRect::MakeXYWH(0, 0, 5, 5), red);
  list->EndPaint();
  list->Finalize();
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 20, 20));
  // Contents at scale 2: the 5x5 rect covers 10x10 pixels.
  root->CreateAndAppendDrawQuad<PictureDrawQuad>()->SetNew(
      sqs, gfx::Rect(0, 0, 20, 20), gfx::Rect(0, 0, 20, 20), true, gfx::RectF(0, 0, 20, 20),
      gfx::Size(20, 20), false, gfx::Rect(0, 0, 20, 20), 2.0f, {}, list);
  DrawAndSwap();
  EXPECT_EQ(Pixel(9, 9), KV_ColorRED);
  EXPECT_EQ(Pixel(11, 11), KV_ColorTRANSPARENT);
}

// A filtered pass at opacity 0.5 draws through one image filter with the
// alpha multiplied in, so the whole filtered result is halved.
TEST_F(KelvarRendererTest, FilteredPassQuadAtHalfOpacity) {
  AggregatedRenderPass* child = AddRenderPass(&passes_, 2, gfx::Rect(0, 0, 20, 20));
  child->filters.Append(lamc::FilterOperation::CreateBlurFilter(2.0f));
  AddSolidColorQuad(child, gfx::Rect(5, 5, 10, 10), KV_ColorBLUE);
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  AddRenderPassQuad(root, gfx::Rect(0, 0, 20, 20), 2);
  const_cast<SharedQuadState*>(root->shared_quad_state_list.back())->opacity = 0.5f;
  DrawAndSwap();
  EXPECT_NEAR(KvColorGetA(Pixel(10, 10)), 128, 3);
  // The blur spreads past the square's edge.
  EXPECT_GT(KvColorGetA(Pixel(4, 10)), 0u);
  EXPECT_LT(KvColorGetA(Pixel(4, 10)), 64u);
}

TEST_F(KelvarRendererTest, RoundedCornersClipTheQuad) {
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 20, 20));
  sqs->mask_filter_info = gfx::MaskFilterInfo(gfx::RRectF(gfx::RectF(0, 0, 20, 20), 8));
  root->CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(
      sqs, gfx::Rect(0, 0, 20, 20), gfx::Rect(0, 0, 20, 20), KvColor4f::FromColor(KV_ColorRED),
      false);
  DrawAndSwap();
  EXPECT_EQ(Pixel(10, 10), KV_ColorRED);
  EXPECT_EQ(Pixel(0, 0), KV_ColorTRANSPARENT);
  EXPECT_EQ(Pixel(19, 19), KV_ColorTRANSPARENT);
}

TEST_F(KelvarRendererTest, TextureBackgroundShowsThroughTranslucentTexels) {
  ResourceId clear = AddResource(SolidBitmap(4, 4, KV_ColorTRANSPARENT));
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 10, 10));
  root->CreateAndAppendDrawQuad<TextureDrawQuad>()->SetNew(
      sqs, gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 10, 10), true, clear, true, gfx::PointF(),
      gfx::PointF(1, 1), KvColor4f::FromColor(KV_ColorGREEN), {1, 1, 1, 1}, false, false, false,
      gfx::ProtectedVideoType::kClear);
  DrawAndSwap();
  EXPECT_EQ(renderer_->image_set_draw_count_for_testing(), 0);
  EXPECT_EQ(Pixel(5, 5), KV_ColorGREEN);
}

TEST_F(KelvarRendererTest, MissingPromiseImageSkipsOnlyThatQuad) {
  // A resource whose mailbox names no pixels: the output surface makes no
  // image.
  TransferableResource resource = TransferableResource::MakeGpu(
      gpu::Mailbox::GenerateForSharedImage(), 0x0DE1, gpu::SyncToken(), gfx::Size(4, 4),
      SharedImageFormat::SinglePlane(RGBA_8888), false);
  resource.id = ResourceId::FromUnsafeValue(99);
  provider_.ReceiveFromChild(child_id_, {resource});
  ResourceId missing = provider_.GetChildToParentMap(child_id_).at(resource.id);
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 10, 10));
  AddTile(root, sqs, gfx::Rect(0, 0, 10, 10), missing, {4, 4});
  AddSolidColorQuad(root, gfx::Rect(20, 0, 10, 10), KV_ColorRED);
  DrawAndSwap();
  EXPECT_EQ(Pixel(5, 5), KV_ColorTRANSPARENT);
  EXPECT_EQ(Pixel(25, 5), KV_ColorRED);
}

// Client-chosen resources that give no image draw nothing, and the rest of
// the frame is drawn: a texture quad of an id the provider never gave out,
// YUV quads of unknown planes or of subsampling factors without a layout
// (their planes are released).
TEST_F(KelvarRendererTest, QuadsWithoutAnImageDrawNothing) {
  const ResourceId unknown = ResourceId::FromUnsafeValue(1000);
  const ResourceId plane = AddResource(SolidBitmap(4, 4, KvColorSetARGB(255, 128, 128, 128)));
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 30, 10));
  const std::array<float, 4> opaque = {1, 1, 1, 1};
  root->CreateAndAppendDrawQuad<TextureDrawQuad>()->SetNew(
      sqs, gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 10, 10), false, unknown, true,
      gfx::PointF(0, 0), gfx::PointF(1, 1), KvColor4f{0, 0, 0, 0}, opaque, false, false, false,
      gfx::ProtectedVideoType::kClear);
  const struct {
    ResourceId y, uv;
    uint8_t u_scale, v_scale;
    int x;
  } yuv[] = {{unknown, unknown, 2, 2, 10}, {plane, plane, 0, 2, 20}};
  for (const auto& q : yuv) {
    root->CreateAndAppendDrawQuad<YUVVideoDrawQuad>()->SetNew(
        sqs, gfx::Rect(q.x, 0, 10, 10), gfx::Rect(q.x, 0, 10, 10), false, gfx::Size(4, 4),
        gfx::Rect(0, 0, 4, 4), q.u_scale, q.v_scale, q.y, q.uv, q.uv, kInvalidResourceId,
        gfx::ColorSpace::CreateREC709(), 0.0f, 1.0f, 8, gfx::ProtectedVideoType::kClear,
        std::nullopt);
  }
  AddSolidColorQuad(root, gfx::Rect(30, 0, 10, 10), KV_ColorRED);
  DrawAndSwap();
  for (int x : {5, 15, 25})
    EXPECT_EQ(Pixel(x, 5), KV_ColorTRANSPARENT) << x;
  EXPECT_EQ(Pixel(35, 5), KV_ColorRED);
}

// A backdrop filter with rounded bounds filters what lies behind the quad
// inside the bounds only; the corners outside keep the backdrop.
TEST_F(KelvarRendererTest, BackdropFilterShowsOnlyInsideItsRoundedBounds) {
  AggregatedRenderPass* child = AddRenderPass(&passes_, 2, gfx::Rect(0, 0, 20, 20));
  child->backdrop_filters.Append(lamc::FilterOperation::CreateGrayscaleFilter(1.0f));
  child->backdrop_filter_bounds = gfx::RRectF(gfx::RectF(0, 0, 20, 20), 8);
  AddSolidColorQuad(child, gfx::Rect(10, 10, 1, 1), KvColorSetARGB(1, 0, 0, 0));
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  AddRenderPassQuad(root, gfx::Rect(0, 0, 20, 20), 2, gfx::Transform::MakeTranslation(10, 5));
  AddSolidColorQuad(root, gfx::Rect(kViewport), KV_ColorRED);
  DrawAndSwap();
  KvColor inside = Pixel(20, 15);
  EXPECT_NEAR(KvColorGetR(inside), KvColorGetG(inside), 2);
  EXPECT_LT(KvColorGetR(inside), 100u);
  EXPECT_EQ(Pixel(10, 5), KV_ColorRED);
  EXPECT_EQ(Pixel(35, 15), KV_ColorRED);
}

// A render pass quad naming a pass that has no backing in this frame draws
// nothing; the rest of the frame is drawn.
TEST_F(KelvarRendererTest, RenderPassQuadOfAnUnknownPassDrawsNothing) {
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  AddRenderPassQuad(root, gfx::Rect(0, 0, 10, 10), 7);
  AddSolidColorQuad(root, gfx::Rect(20, 0, 10, 10), KV_ColorRED);
  DrawAndSwap();
  EXPECT_EQ(Pixel(5, 5), KV_ColorTRANSPARENT);
  EXPECT_EQ(Pixel(25, 5), KV_ColorRED);
}

// A client's pass that names itself would sample the backing it draws
// into (a copy between overlapping memory here, a feedback loop on a GPU):
// that quad draws nothing, the pass's other quads still draw.
TEST_F(KelvarRendererTest, RenderPassQuadOfThePassBeingDrawnDrawsNothing) {
  settings_.dont_round_texture_sizes_for_pixel_tests = true;
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    AggregatedRenderPass* child = AddRenderPass(&passes_, 2, gfx::Rect(0, 0, 20, 20));
    child->has_transparent_background = true;
    if (frame == 0) {
      // Two quads, so that the pass is not drawn in place of its quad.
      AddSolidColorQuad(child, gfx::Rect(0, 0, 10, 20), KV_ColorRED);
      AddSolidColorQuad(child, gfx::Rect(10, 0, 10, 20), KV_ColorRED);
    } else {
      // The backing kept from the first frame is red all over.
      AddRenderPassQuad(child, gfx::Rect(0, 0, 10, 20), 2, gfx::Transform::MakeTranslation(1, 0));
      AddSolidColorQuad(child, gfx::Rect(12, 0, 8, 20), KV_ColorGREEN);
    }
    AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
    AddRenderPassQuad(root, gfx::Rect(0, 0, 20, 20), 2);
    surface_.ClearRecords();
    DrawAndSwap();
    EXPECT_EQ(surface_.counts().create_shared_image, frame == 0 ? 1 : 0);
    // Only the root's quad reads the backing.
    EXPECT_EQ(surface_.counts().promise_images, 1);
    EXPECT_EQ(Pixel(5, 10), frame == 0 ? KV_ColorRED : KV_ColorTRANSPARENT);
    EXPECT_EQ(Pixel(15, 10), frame == 0 ? KV_ColorRED : KV_ColorGREEN);
  }
}

TEST_F(KelvarRendererTest, CopyRequestsNameTheBackingOfTheirPass) {
  auto request = [] {
    return std::make_unique<CopyOutputRequest>(
        CopyOutputRequest::ResultFormat::RGBA, CopyOutputRequest::ResultDestination::kSystemMemory,
        base::BindOnce([](std::unique_ptr<CopyOutputResult>) {}));
  };
  AggregatedRenderPass* child = AddRenderPass(&passes_, 2, gfx::Rect(0, 0, 10, 10));
  AddSolidColorQuad(child, gfx::Rect(0, 0, 10, 10), KV_ColorRED);
  AddSolidColorQuad(child, gfx::Rect(0, 0, 5, 5), KV_ColorGREEN);
  child->copy_requests.push_back(request());
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  AddRenderPassQuad(root, gfx::Rect(0, 0, 10, 10), 2);
  root->copy_requests.push_back(request());
  DrawAndSwap();
  const auto& mailboxes = surface_.counts().copy_output_mailboxes;
  ASSERT_EQ(mailboxes.size(), 2u);
  EXPECT_FALSE(mailboxes[0].IsZero());
  EXPECT_NE(surface_.shared_image(mailboxes[0]), nullptr);
  EXPECT_TRUE(mailboxes[1].IsZero());
}

// A bypassed quad that draws nothing over a transparent pass (clear) is
// skipped under a source-over render pass quad, and drawn as a transparent
// quad under a source-mode one.
TEST_F(KelvarRendererTest, BypassedClearQuadIsSkippedOrDrawnTransparent) {
  for (KvBlendMode rpdq_blend : {KvBlendMode::kSrcOver, KvBlendMode::kSrc}) {
    SCOPED_TRACE(KvBlendMode_Name(rpdq_blend));
    AggregatedRenderPass* child = AddRenderPass(&passes_, 2, gfx::Rect(0, 0, 10, 10));
    AddSolidColorQuad(child, gfx::Rect(0, 0, 10, 10), KV_ColorGREEN);
    const_cast<SharedQuadState*>(child->shared_quad_state_list.back())->blend_mode =
        KvBlendMode::kClear;
    AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
    AddRenderPassQuad(root, gfx::Rect(0, 0, 10, 10), 2);
    const_cast<SharedQuadState*>(root->shared_quad_state_list.back())->blend_mode = rpdq_blend;
    AddSolidColorQuad(root, gfx::Rect(kViewport), KV_ColorRED);
    DrawAndSwap();
    EXPECT_EQ(surface_.counts().begin_paint_render_pass, 0);
    EXPECT_EQ(Pixel(5, 5), rpdq_blend == KvBlendMode::kSrcOver ? KV_ColorRED : KV_ColorTRANSPARENT);
    EXPECT_EQ(Pixel(20, 5), KV_ColorRED);
  }
}

TEST_F(KelvarRendererTest, SwapCarriesTheFramesLatencyRecords) {
  AddSolidColorQuad(AddRenderPass(&passes_, 1, gfx::Rect(kViewport)), gfx::Rect(kViewport),
                    KV_ColorRED);
  renderer_->DrawFrame(&passes_, 1.0f, kViewport, gfx::DisplayColorSpaces(), {});
  passes_.clear();
  DirectRenderer::SwapFrameData data;
  data.latency_info.resize(2);
  data.seq = 7;
  renderer_->SwapBuffers(std::move(data));
  EXPECT_EQ(surface_.swapped_frames().back().latency_info.size(), 2u);
  EXPECT_EQ(surface_.swapped_frames().back().sequence_number, 7);
}

// The root pass is painted like a render pass into the queue's current
// buffer, which rotates; the renderer never destroys the queue's images.
TEST_F(KelvarRendererTest, RootPassPaintsIntoTheBufferQueue) {
  surface_.set_surface_handle(0x77);
  MakeRendererWithBufferQueue(3);
  const BufferQueue* queue = renderer_->buffer_queue_for_testing();
  ASSERT_TRUE(queue);
  EXPECT_EQ(queue->number_of_buffers(), 3u);
  std::vector<gpu::Mailbox> drawn;
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    const KvColor color = frame % 2 ? KV_ColorRED : KV_ColorGREEN;
    AddRootFrame(color);
    DrawAndSwap();
    ASSERT_EQ(queue->in_flight_buffers_for_testing().size(), 1u);
    const gpu::Mailbox mailbox = queue->in_flight_buffers_for_testing().back()->mailbox;
    drawn.push_back(mailbox);
    const KvBitmap* pixels = surface_.shared_image(mailbox);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->getColor(5, 5), color);
    EXPECT_EQ(pixels->getColor(39, 29), color);
    CompleteSwap();
    EXPECT_EQ(renderer_->GetPrimaryPlaneOverlayTestingMailbox(), mailbox);
  }
  EXPECT_NE(drawn[0], drawn[1]);
  EXPECT_NE(drawn[1], drawn[2]);
  EXPECT_EQ(drawn[3], drawn[0]);
  EXPECT_EQ(surface_.counts().begin_paint_current_frame, 0);
  EXPECT_EQ(surface_.counts().begin_paint_render_pass, 4);
  EXPECT_EQ(surface_.counts().end_paint_overlay, std::vector<bool>(4, true));
  EXPECT_EQ(surface_.counts().create_shared_image, 3);
  EXPECT_EQ(surface_.counts().destroy_shared_image, 0);
  EXPECT_EQ(surface_.counts().shared_image_surface_handles,
            std::vector<gpu::SurfaceHandle>(3, 0x77));
  renderer_.reset();
  EXPECT_EQ(surface_.shared_image_interface().shared_image_count(), 0u);
}

// With partial swap the queue is told each frame's damage, so the buffer
// drawn next lacks the union of the damage of the frames since it was
// drawn; the frame's sub-buffer rect is that frame's damage.
TEST_F(KelvarRendererTest, BufferQueueDamageFollowsTheSwaps) {
  MakeRendererWithBufferQueue(3);
  const gfx::Rect damage[] = {gfx::Rect(kViewport), gfx::Rect(0, 0, 10, 10),
                              gfx::Rect(20, 5, 10, 10), gfx::Rect(1, 1, 2, 2)};
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == 0) {
      // No buffer before the first reshape.
      EXPECT_EQ(renderer_->GetCurrentFramebufferDamage(), gfx::Rect());
    } else if (frame < 3) {
      EXPECT_EQ(renderer_->GetCurrentFramebufferDamage(), gfx::Rect(kViewport));
    } else {
      EXPECT_EQ(renderer_->GetCurrentFramebufferDamage(), gfx::UnionRects(damage[1], damage[2]));
    }
    AddRootFrame(KV_ColorRED, damage[frame]);
    DrawAndSwap();
    EXPECT_EQ(surface_.swapped_frames().back().sub_buffer_rect, damage[frame]);
    CompleteSwap();
  }
  // A skipped swap's damage reaches the queue's other buffers too.
  AddRootFrame(KV_ColorRED, gfx::Rect(7, 7, 3, 3));
  renderer_->DrawFrame(&passes_, 1.0f, kViewport, gfx::DisplayColorSpaces(), {});
  passes_.clear();
  renderer_->SwapBuffersSkipped();
  EXPECT_EQ(surface_.skipped_damage().back(), gfx::Rect(7, 7, 3, 3));
  EXPECT_EQ(renderer_->buffer_queue_for_testing()->displayed_buffer_for_testing()->damage,
            gfx::Rect(7, 7, 3, 3));
}

TEST_F(KelvarRendererTest, RecreateBuffersResultReplacesTheQueuesBuffers) {
  MakeRendererWithBufferQueue(2);
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  const gpu::Mailbox swapped =
      renderer_->buffer_queue_for_testing()->in_flight_buffers_for_testing().back()->mailbox;
  CompleteSwap(gfx::SwapResult::NAK_RECREATE_BUFFERS);
  // The buffers were recreated before the swap was marked complete: the
  // acknowledged entry had lost its buffer, so nothing is displayed.
  EXPECT_EQ(surface_.counts().destroy_shared_image, 2);
  EXPECT_EQ(surface_.counts().create_shared_image, 4);
  EXPECT_EQ(surface_.shared_image(swapped), nullptr);
  EXPECT_EQ(renderer_->buffer_queue_for_testing()->displayed_buffer_for_testing(), nullptr);
  EXPECT_EQ(renderer_->GetCurrentFramebufferDamage(), gfx::Rect(kViewport));
  // The next frame draws into one of the new buffers.
  AddRootFrame(KV_ColorGREEN);
  DrawAndSwap();
  const gpu::Mailbox next =
      renderer_->buffer_queue_for_testing()->in_flight_buffers_for_testing().back()->mailbox;
  ASSERT_TRUE(surface_.shared_image(next));
  EXPECT_EQ(surface_.shared_image(next)->getColor(3, 3), KV_ColorGREEN);
}

// A pass id may name a child pass in one frame and the root in the next, or
// the other way round. The child's backing is destroyed once its id names
// the root, and a child never draws into a window buffer.
TEST_F(KelvarRendererTest, PassIdsMovingBetweenRootAndChildKeepTheirBackingsApart) {
  MakeRendererWithBufferQueue(3);
  const BufferQueue* queue = renderer_->buffer_queue_for_testing();
  auto frame = [&](uint64_t child_id, uint64_t root_id) {
    if (child_id) {
      // Two quads: a pass of one quad would be drawn in place of its quad.
      AggregatedRenderPass* child = AddRenderPass(&passes_, child_id, gfx::Rect(20, 20));
      AddSolidColorQuad(child, gfx::Rect(1, 1), KV_ColorBLUE);
      AddSolidColorQuad(child, gfx::Rect(20, 20), KV_ColorRED);
    }
    AggregatedRenderPass* root = AddRenderPass(&passes_, root_id, gfx::Rect(kViewport));
    if (child_id)
      AddRenderPassQuad(root, gfx::Rect(20, 20), child_id);
    AddSolidColorQuad(root, gfx::Rect(kViewport), KV_ColorGREEN);
    DrawAndSwap();
    CompleteSwap();
  };
  const auto& images = surface_.shared_image_interface();
  frame(2, 1);
  EXPECT_EQ(images.shared_image_count(), 4u);  // three buffers and pass 2's backing
  frame(0, 2);
  EXPECT_EQ(images.shared_image_count(), 3u);
  const gpu::Mailbox shown = queue->displayed_buffer_for_testing()->mailbox;
  frame(2, 3);
  EXPECT_EQ(images.shared_image_count(), 4u);
  // The buffer shown before is untouched: still all green.
  ASSERT_TRUE(surface_.shared_image(shown));
  EXPECT_EQ(surface_.shared_image(shown)->getColor(5, 5), KV_ColorGREEN);
  const KvBitmap* drawn = surface_.shared_image(queue->displayed_buffer_for_testing()->mailbox);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->getColor(5, 5), KV_ColorRED);
  EXPECT_EQ(drawn->getColor(30, 25), KV_ColorGREEN);
}

// A queue whose buffers are allocated on demand starts without any; the
// first frame still gets a buffer to draw into.
TEST_F(KelvarRendererTest, BuffersAllocatedOnDemand) {
  MakeRendererWithBufferQueue(3, /*on_demand=*/true);
  EXPECT_EQ(renderer_->buffer_queue_for_testing()->number_of_buffers(), 0u);
  AddRootFrame(KV_ColorBLUE);
  DrawAndSwap();
  EXPECT_EQ(surface_.counts().create_shared_image, 1);
  const gpu::Mailbox mailbox =
      renderer_->buffer_queue_for_testing()->in_flight_buffers_for_testing().back()->mailbox;
  ASSERT_TRUE(surface_.shared_image(mailbox));
  EXPECT_EQ(surface_.shared_image(mailbox)->getColor(20, 20), KV_ColorBLUE);
}

// More swaps in flight than the throttle allows: the frame drawn then finds
// every buffer in use, makes no new one and draws into none of those still
// in flight or shown.
TEST_F(KelvarRendererTest, AFrameWithEveryBufferInUseDrawsIntoNone) {
  MakeRendererWithBufferQueue(3, /*on_demand=*/true);
  AddRootFrame(KV_ColorBLUE);
  DrawAndSwap();
  AddRootFrame(KV_ColorGREEN);
  DrawAndSwap();
  ASSERT_EQ(surface_.counts().create_shared_image, 2);
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  EXPECT_EQ(surface_.counts().create_shared_image, 2);
  const auto& in_flight = renderer_->buffer_queue_for_testing()->in_flight_buffers_for_testing();
  ASSERT_EQ(in_flight.size(), 3u);
  EXPECT_EQ(in_flight[2], nullptr);
  EXPECT_EQ(surface_.shared_image(in_flight[0]->mailbox)->getColor(20, 20), KV_ColorBLUE);
  EXPECT_EQ(surface_.shared_image(in_flight[1]->mailbox)->getColor(20, 20), KV_ColorGREEN);
  // Once the swaps complete, drawing resumes in the freed buffer.
  CompleteSwap();
  CompleteSwap();
  CompleteSwap();
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  EXPECT_EQ(surface_.counts().create_shared_image, 2);
  EXPECT_EQ(surface_.shared_image(in_flight.back()->mailbox)->getColor(20, 20), KV_ColorRED);
}

TEST_F(KelvarRendererTest, EnsureMinNumberOfBuffersGoesToTheQueueOrTheSurface) {
  // Without a queue the surface decides; reallocated buffers make the next
  // frame reshape again.
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  EXPECT_EQ(surface_.counts().reshape, 1);
  surface_.set_buffers_reallocated(true);
  renderer_->EnsureMinNumberOfBuffers(3);
  EXPECT_EQ(surface_.counts().ensure_min_number_of_buffers, std::vector<int>{3});
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  EXPECT_EQ(surface_.counts().reshape, 2);

  MakeRendererWithBufferQueue(2);
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  const int created = surface_.counts().create_shared_image;
  renderer_->EnsureMinNumberOfBuffers(4);
  EXPECT_EQ(renderer_->buffer_queue_for_testing()->number_of_buffers(), 4u);
  EXPECT_EQ(surface_.counts().create_shared_image, created + 2);
  EXPECT_EQ(surface_.counts().ensure_min_number_of_buffers.size(), 1u);
}

// The output surface shown as the primary plane is scheduled as an overlay
// only when it presents its own buffers.
TEST_F(KelvarRendererTest, OutputSurfaceIsScheduledAsOverlayWithoutABufferQueue) {
  const gpu::Mailbox primary = gpu::Mailbox::GenerateForSharedImage();
  surface_.set_overlay_mailbox(primary);
  surface_.set_displayed_as_overlay(true);
  MakeRenderer(&overlay_processor_);
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  ASSERT_EQ(surface_.counts().output_surface_overlays.size(), 1u);
  EXPECT_EQ(surface_.counts().output_surface_overlays[0].mailbox, primary);
  EXPECT_EQ(surface_.counts().output_surface_overlays[0].resource_size, kViewport);

  FakeKelvarOutputSurface::Capabilities caps;
  caps.renderer_allocates_root_backing = true;
  surface_.set_capabilities(caps);
  MakeRenderer(&overlay_processor_);
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  EXPECT_EQ(surface_.counts().output_surface_overlays.size(), 1u);
}

// The resources of a frame's overlays are locked for that frame: the
// mailboxes are filled, the sync tokens that carry data are handed on, and
// the resources stay locked until the swap after the one that showed them
// completed.
TEST_F(KelvarRendererTest, OverlaysAreScheduledWithTheirLockedResources) {
  const gpu::SyncToken token(gpu::CommandBufferNamespace::kGpuIo,
                             gpu::CommandBufferId::FromUnsafeValue(5), 9);
  ResourceId texture = AddResource(SolidBitmap(4, 4, KV_ColorRED));
  const gpu::Mailbox texture_mailbox = last_mailbox_;
  ResourceId y = AddResource(SolidBitmap(4, 4, KV_ColorWHITE),
                             TransferableResource::SynchronizationType::kSyncToken, token);
  const gpu::Mailbox y_mailbox = last_mailbox_;
  ResourceId uv = AddResource(SolidBitmap(2, 2, KV_ColorGREEN));
  const gpu::Mailbox uv_mailbox = last_mailbox_;
  MakeRenderer(&overlay_processor_);

  DCLayerOverlay single;
  single.resources[0] = texture;
  DCLayerOverlay video;
  video.resources[0] = y;
  video.resources[1] = uv;
  video.z_order = -1;
  overlay_processor_.next_overlays = {single, video};
  AddRootFrame(KV_ColorBLUE);
  DrawAndSwap();
  ASSERT_EQ(surface_.scheduled_overlays().size(), 1u);
  const auto& scheduled = surface_.scheduled_overlays()[0];
  ASSERT_EQ(scheduled.overlays.size(), 2u);
  EXPECT_EQ(scheduled.overlays[0].mailbox[0], texture_mailbox);
  EXPECT_TRUE(scheduled.overlays[0].mailbox[1].IsZero());
  EXPECT_EQ(scheduled.overlays[1].mailbox[0], y_mailbox);
  EXPECT_EQ(scheduled.overlays[1].mailbox[1], uv_mailbox);
  EXPECT_EQ(scheduled.overlays[1].z_order, -1);
  EXPECT_EQ(scheduled.sync_tokens, std::vector<gpu::SyncToken>{token});

  // The client lets go of everything; the overlay resources stay locked.
  child_ids_.clear();
  provider_.DeclareUsedResourcesFromChild(child_id_, child_ids_);
  EXPECT_TRUE(returned_ids_.empty());
  CompleteSwap();  // the overlays are on screen
  EXPECT_TRUE(returned_ids_.empty());
  // A frame without overlays schedules none, and its swap completion
  // releases the previous frame's locks.
  AddRootFrame(KV_ColorBLUE);
  DrawAndSwap();
  EXPECT_EQ(surface_.scheduled_overlays().size(), 1u);
  EXPECT_TRUE(returned_ids_.empty());
  CompleteSwap();
  EXPECT_EQ(returned_ids_.size(), 3u);
}

std::unique_ptr<gfx::DelegatedInkMetadata> InkMetadata() {
  return std::make_unique<gfx::DelegatedInkMetadata>(
      gfx::PointF(5, 15), 4, 0xFF0000FF, base::TimeTicks() + base::Milliseconds(1),
      gfx::RectF(0, 0, 40, 30), base::TimeTicks() + base::Milliseconds(2), false);
}

TEST_F(KelvarRendererTest, DelegatedInkHandlerIsMadeOnlyWhenNeeded) {
  EXPECT_EQ(renderer_->GetDelegatedInkPointRenderer(/*create_if_necessary=*/false), nullptr);
  // A frame asks without creating.
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  EXPECT_EQ(renderer_->GetDelegatedInkPointRenderer(false), nullptr);
  EXPECT_FALSE(surface_.swapped_frames().back().delegated_ink_metadata);
  // The renderer draws the trail itself when the platform cannot.
  DelegatedInkPointRendererBase* ink = renderer_->GetDelegatedInkPointRenderer(true);
  ASSERT_NE(ink, nullptr);
  EXPECT_EQ(renderer_->GetDelegatedInkPointRenderer(false), ink);
}

// When the platform draws the ink, the metadata travels with the next swap.
TEST_F(KelvarRendererTest, PlatformInkMetadataIsTakenAtTheSwap) {
  base::test::ScopedFeatureList platform_ink(features::kUsePlatformDelegatedInk);
  FakeKelvarOutputSurface::Capabilities caps;
  caps.platform_ink_capable = true;
  surface_.set_capabilities(caps);
  MakeRenderer();
  renderer_->SetDelegatedInkMetadata(InkMetadata());
  EXPECT_EQ(renderer_->GetDelegatedInkPointRenderer(true), nullptr);
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  ASSERT_TRUE(surface_.swapped_frames().back().delegated_ink_metadata);
  EXPECT_EQ(surface_.swapped_frames().back().delegated_ink_metadata->point(), gfx::PointF(5, 15));
  AddRootFrame(KV_ColorRED);
  DrawAndSwap();
  EXPECT_FALSE(surface_.swapped_frames().back().delegated_ink_metadata);
}

// The renderer's own ink renderer strokes the trail into the root pass.
TEST_F(KelvarRendererTest, InkTrailIsDrawnIntoTheRootPass) {
  auto ink = std::make_unique<DelegatedInkPointRendererKelvar>();
  for (int i = 0; i < 2; ++i) {
    ink->StoreDelegatedInkPoint(gfx::DelegatedInkPoint(
        gfx::PointF(5 + 30 * i, 15), base::TimeTicks() + base::Milliseconds(1 + 8 * i), 1));
  }
  DelegatedInkPointRendererKelvar* ink_renderer = ink.get();
  renderer_->SetDelegatedInkPointRendererKelvarForTest(std::move(ink));
  EXPECT_EQ(renderer_->GetDelegatedInkPointRenderer(false), ink_renderer);
  renderer_->SetDelegatedInkMetadata(InkMetadata());
  AddRootFrame(KV_ColorWHITE);
  DrawAndSwap();
  EXPECT_EQ(Pixel(20, 15), 0xFF0000FFu);
  EXPECT_EQ(Pixel(20, 5), KV_ColorWHITE);
  EXPECT_FALSE(surface_.swapped_frames().back().delegated_ink_metadata);
  EXPECT_FALSE(ink_renderer->metadata_for_test());
}

// Paint operations a tile plays into a raster surface: red in the top
// right quarter of a 10x10 texture, over the clear colour blue.
std::unique_ptr<lamc::PaintOpBuffer> QuarterRedOps() {
  auto ops = std::make_unique<lamc::PaintOpBuffer>();
  KvPaint red;
  red.setColor(KV_ColorRED);
  ops->StartRecording()->drawRect(KvRect::MakeXYWH(5, 0, 5, 5), red);
  ops->FinishRecording();
  return ops;
}

KvBitmap RasterQuarterRed() {
  kv_sp<KvSurface> surface = KvSurface::MakeRasterN32Premul(10, 10);
  surface->getCanvas()->clear(KV_ColorBLUE);
  QuarterRedOps()->Playback(surface->getCanvas(), lamc::PlaybackParams());
  KvBitmap bitmap;
  bitmap.allocN32Pixels(10, 10);
  EXPECT_TRUE(surface->readPixels(bitmap, 0, 0));
  return bitmap;
}

// With raw draw on, tiles whose resource carries paint operations play them
// at draw time; the result equals drawing the same content rastered ahead
// of time with raw draw off.
TEST_F(KelvarRendererTest, RawDrawTilesPlayTheirPaintOps) {
  auto frame = [&](ResourceId id, float scale) {
    AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
    gfx::Transform transform = gfx::Transform::MakeTranslation(3, 4);
    transform.Scale(scale, scale);
    SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 10, 10), transform);
    AddTile(root, sqs, gfx::Rect(0, 0, 10, 10), id, {10, 10});
    DrawAndSwap();
  };
  ResourceId rastered = AddResource(RasterQuarterRed());
  frame(rastered, 1);
  const KvBitmap expected = surface_.framebuffer();
  EXPECT_FALSE(renderer_->raw_draw_enabled_for_testing());

  base::test::ScopedFeatureList raw_draw(features::kRawDraw);
  MakeRenderer();
  ASSERT_TRUE(renderer_->raw_draw_enabled_for_testing());
  base::HistogramTester histograms;
  ResourceId raw =
      AddRawDrawResource(QuarterRedOps(), {10, 10}, KvColor4f::FromColor(KV_ColorBLUE));
  frame(raw, 1);
  for (int y = 0; y < kViewport.height(); ++y) {
    for (int x = 0; x < kViewport.width(); ++x)
      ASSERT_EQ(Pixel(x, y), expected.getColor(x, y)) << x << "," << y;
  }
  EXPECT_EQ(Pixel(10, 6), KV_ColorRED);
  EXPECT_EQ(Pixel(5, 6), KV_ColorBLUE);
  // Scaled twice: the operations are played at the tile's scale.
  frame(raw, 2);
  EXPECT_EQ(Pixel(18, 6), KV_ColorRED);
  EXPECT_EQ(Pixel(10, 6), KV_ColorBLUE);
  EXPECT_EQ(Pixel(18, 18), KV_ColorBLUE);
  EXPECT_EQ(Pixel(24, 6), KV_ColorTRANSPARENT);
  // A tile with pixels only draws them.
  frame(rastered, 1);
  EXPECT_EQ(Pixel(10, 6), KV_ColorRED);
  histograms.ExpectBucketCount("Compositing.KelvarRenderer.DrawTileDrawQuad.UsingRawDraw", true, 2);
  histograms.ExpectBucketCount("Compositing.KelvarRenderer.DrawTileDrawQuad.UsingRawDraw", false,
                               1);
}

TEST_F(KelvarRendererTest, RawDrawTileThatBlendsDrawsItsImage) {
  base::test::ScopedFeatureList raw_draw(features::kRawDraw);
  MakeRenderer();
  base::HistogramTester histograms;
  // Without raw draw being possible the resource yields no paint ops, and
  // this one has no pixels either: nothing is drawn.
  ResourceId raw = AddRawDrawResource(QuarterRedOps(), {10, 10}, std::nullopt);
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 10, 10), gfx::Transform(), 0.5f);
  AddTile(root, sqs, gfx::Rect(0, 0, 10, 10), raw, {10, 10});
  DrawAndSwap();
  EXPECT_EQ(Pixel(7, 2), KV_ColorTRANSPARENT);
  histograms.ExpectUniqueSample("Compositing.KelvarRenderer.DrawTileDrawQuad.UsingRawDraw", false,
                                1);
}

// A raw-draw tile whose texture rect has no area maps its operations
// nowhere: nothing is drawn, the rest of the frame is.
TEST_F(KelvarRendererTest, RawDrawTileWithEmptyTextureRectDrawsNothing) {
  base::test::ScopedFeatureList raw_draw(features::kRawDraw);
  MakeRenderer();
  ResourceId raw =
      AddRawDrawResource(QuarterRedOps(), {10, 10}, KvColor4f::FromColor(KV_ColorBLUE));
  AggregatedRenderPass* root = AddRenderPass(&passes_, 1, gfx::Rect(kViewport));
  SharedQuadState* sqs = AddClippedState(root, gfx::Rect(0, 0, 10, 10));
  root->CreateAndAppendDrawQuad<TileDrawQuad>()->SetNew(
      sqs, gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 10, 10), false, raw, gfx::RectF(0, 0, 0, 10),
      gfx::Size(10, 10), true, false, false);
  AddSolidColorQuad(root, gfx::Rect(20, 0, 10, 10), KV_ColorRED);
  DrawAndSwap();
  EXPECT_EQ(Pixel(5, 5), KV_ColorTRANSPARENT);
  EXPECT_EQ(Pixel(25, 5), KV_ColorRED);
}

}  // namespace
}  // namespace zell
