/*
 * Drives whole frames through DCLayerOverlayProcessor, and through OverlayProcessorWin around it,
 * against a fake platform, then checks the layers, the quads left in the pass, the damage and the
 * histograms. The helpers build a pass front to back, so a quad added earlier lies on top of a
 * later one. The processor keeps state between frames, so tests that need history run several
 * frames on one processor, and tests that need another limit or fresh state replace it. A change
 * to the fake platform's fields is followed by building a processor or by NotifyCapsChanged.
 */
#include "components/zell/service/display/dc_layer_overlay_processor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/overlay_processor_windows.h"
#include "components/zell/service/display/test/fake_dc_layer_platform.h"
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/gl/overlay_state_service.h"
#include "gpu/gpu_features.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {
namespace {

// Serves as the pass's output rect, the display rect and the default damage, so damage equal to it
// means a full redraw.
const gfx::Rect kDisplay(0, 0, 256, 256);
// AddVideo makes its quads kClear, which is why their results are looked for under this name.
constexpr char kVideoResult[] = "GPU.DirectComposition.DCLayerResult.Video.Clear";

class DCLayerOverlayProcessorTest : public testing::Test {
 protected:
  DCLayerOverlayProcessorTest() {
    // On by default; the moving-video test turns it back on.
    features_.InitAndDisableFeature(features::kDisableVideoOverlayIfMoving);
    // Returned resources are dropped, as there is no client here to take them back.
    child_id_ = provider_.CreateChild(base::BindRepeating([](std::vector<ReturnedResource>) {}),
                                      SurfaceId());
  }
  // Members are still alive in the destructor body, so provider_ can drop the child before it is
  // destroyed itself.
  ~DCLayerOverlayProcessorTest() override { provider_.DestroyChild(child_id_); }

  // Imports a resource through the child and returns the provider's own ID for it. Quads must
  // carry that ID, not the child's, which is just a counter whose first value is 1.
  ResourceId AddResource(bool wants_promotion_hint = false) {
    TransferableResource resource = TransferableResource::MakeGpu(
        gpu::Mailbox::GenerateForSharedImage(), 0x0DE1, gpu::SyncToken(), gfx::Size(64, 64),
        SharedImageFormat::SinglePlane(RGBA_8888), /*is_overlay_candidate=*/true);
    resource.wants_promotion_hint = wants_promotion_hint;
    resource.id = ResourceId::FromUnsafeValue(++next_child_id_);
    provider_.ReceiveFromChild(child_id_, {resource});
    // The set grows and is declared whole on each call, so resources from earlier calls still
    // count as in use.
    used_.insert(resource.id);
    provider_.DeclareUsedResourcesFromChild(child_id_, used_);
    return provider_.GetChildToParentMap(child_id_).at(resource.id);
  }

  // The pass has an identity transform and the whole display as its own damage. The damage that
  // tests check is the separate rect given to Process. Two passes in one list share the same ID.
  std::unique_ptr<AggregatedRenderPass> NewPass() {
    auto pass = std::make_unique<AggregatedRenderPass>();
    pass->SetNew(AggregatedRenderPassId::FromUnsafeValue(1), kDisplay, kDisplay,
                 gfx::Transform());
    return pass;
  }

  // Gives each quad a state of its own, so a test can change the blend mode, opacity or corners of
  // one quad without touching the others. The damage index refers to the surface damage list
  // passed to Run; nullopt ties the quad to no entry. The pass owns the state.
  SharedQuadState* AddState(AggregatedRenderPass* pass,
                            const gfx::Rect& rect,
                            std::optional<size_t> damage_index = std::nullopt) {
    SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
    state->quad_layer_rect = rect;
    state->visible_quad_layer_rect = rect;
    state->damage_list_index = damage_index;
    return state;
  }

  // Adds an opaque video whose source size equals its rect's size, so nothing is scaled: a 100x50
  // rect yields content of 100x50. The returned quad belongs to the pass and is gone once the
  // processor removes or replaces it, so tests may use it only before Run.
  YUVVideoDrawQuad* AddVideo(AggregatedRenderPass* pass,
                             const gfx::Rect& rect,
                             std::optional<size_t> damage_index = std::nullopt) {
    const SharedQuadState* state = AddState(pass, rect, damage_index);
    auto* quad = pass->CreateAndAppendDrawQuad<YUVVideoDrawQuad>();
    quad->SetNew(state, rect, rect, /*needs_blending=*/false, rect.size(), gfx::Rect(rect.size()),
                 2, 2, AddResource(), AddResource(), AddResource(), kInvalidResourceId,
                 gfx::ColorSpace::CreateREC709(), 0.f, 1.f, 8, gfx::ProtectedVideoType::kClear,
                 std::nullopt);
    return quad;
  }

  // Acts as an occluder when added before a video and as its background when added after it.
  void AddSolid(AggregatedRenderPass* pass, const gfx::Rect& rect, KvColor4f color) {
    const SharedQuadState* state = AddState(pass, rect);
    pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(state, rect, rect, color, false);
  }

  // Runs one frame; returns the damage it leaves.
  gfx::Rect Run(AggregatedRenderPass* pass,
                DCLayerOverlayList* layers,
                std::vector<gfx::Rect> surface_damage = {},
                gfx::Rect damage = kDisplay,
                bool page_fullscreen = false) {
    // Process edits the damage in place. It works on Run's by-value copy, so the caller's rect
    // stays as it was and the result comes back as the return value.
    processor_->Process(&provider_, gfx::RectF(kDisplay), {}, {}, pass, &damage,
                        std::move(surface_damage), layers, false, page_fullscreen);
    return damage;
  }

  base::test::TaskEnvironment task_environment_;
  base::test::ScopedFeatureList features_;
  // Must be declared before processor_, which registers with it as an observer and unregisters on
  // destruction. Members are destroyed in reverse order, so the platform outlives the processor.
  FakeDCLayerPlatform platform_;
  DisplayResourceProviderKelvar provider_;
  int child_id_ = 0;
  uint32_t next_child_id_ = 0;
  DisplayResourceProvider::ResourceIdSet used_;
  DebugRendererSettings debug_settings_;
  // Allows one YUV overlay unless a test assigns another processor. On such an assignment the new
  // processor is built before the old one is destroyed.
  std::unique_ptr<DCLayerOverlayProcessor> processor_ =
      std::make_unique<DCLayerOverlayProcessor>(&debug_settings_, 1);
};

// With nothing drawn above it, the video goes over the root surface, so its z_order is positive
// and the pass no longer needs its quad.
TEST_F(DCLayerOverlayProcessorTest, UnoccludedVideoBecomesOverlay) {
  auto pass = NewPass();
  AddVideo(pass.get(), gfx::Rect(10, 10, 100, 50));
  DCLayerOverlayList layers;
  Run(pass.get(), &layers);
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(layers[0].z_order, 1);
  EXPECT_EQ(layers[0].quad_rect, gfx::Rect(10, 10, 100, 50));
  // The content rect is in the video's own pixels, so it starts at the origin although the quad
  // sits at (10, 10).
  EXPECT_EQ(layers[0].content_rect, gfx::Rect(0, 0, 100, 50));
  EXPECT_NE(layers[0].resources[1], kInvalidResourceId);
  EXPECT_TRUE(pass->quad_list.empty());
}

// Front to back, the pass holds a texture, black over the whole display, a video and a smaller
// black square. The fixture's limit of one still admits the video, because the texture does not
// count as a YUV overlay.
TEST_F(DCLayerOverlayProcessorTest, FlippedTextureAndFullscreenLetterboxing) {
  auto pass = NewPass();
  const gfx::Rect rect(0, 40, 256, 128);
  const SharedQuadState* state = AddState(pass.get(), rect);
  auto* texture = pass->CreateAndAppendDrawQuad<TextureDrawQuad>();
  texture->SetAll(state, rect, rect, false, AddResource(), gfx::Size(64, 32), true,
                  gfx::PointF(), gfx::PointF(1, 1), KvColors::kTransparent, {1, 1, 1, 1},
                  /*flipped=*/true, false, false, gfx::ProtectedVideoType::kClear);
  AddSolid(pass.get(), kDisplay, KvColors::kBlack);
  AddVideo(pass.get(), gfx::Rect(0, 0, 10, 10));
  AddSolid(pass.get(), gfx::Rect(0, 0, 100, 100), KvColors::kBlack);
  DCLayerOverlayList layers;
  Run(pass.get(), &layers, {}, kDisplay, /*page_fullscreen=*/true);

  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].content_rect, gfx::Rect(0, 0, 64, 32));
  // The flip maps y to 32 - y in content units, so the top left corner lands at the content's
  // height.
  EXPECT_EQ(layers[0].transform.MapPoint(gfx::PointF(0, 0)), gfx::PointF(0, 32));
  // The resource was given no color space, and the layer is expected to fall back to sRGB.
  EXPECT_EQ(layers[0].color_space, gfx::ColorSpace::CreateSRGB());
  // Three things meet here: the page is fullscreen, the texture spans the display's width, and the
  // quad behind it is black and covers the display.
  EXPECT_TRUE(layers[0].is_video_fullscreen_letterboxing);
  // Behind the video lies black that does not cover the display.
  EXPECT_EQ(layers[1].z_order, -2);
  EXPECT_FALSE(layers[1].is_video_fullscreen_letterboxing);
}

// Keeps the hints in order, so a test can check how many arrived as well as their values.
class HintLog : public OverlayStateService::PromotionHintObserver {
 public:
  void OnPromotionHint(bool promoted) override { hints.push_back(promoted); }
  std::vector<bool> hints;
};

// Textures that ask for it learn whether the first walk accepted them, once
// per change, when the platform plays clear media through its own engine.
TEST_F(DCLayerOverlayProcessorTest, TexturesThatWantItGetAPromotionHint) {
  OverlayStateService* service = OverlayStateService::GetInstance();
  service->Initialize(task_environment_.GetMainThreadTaskRunner());
  // The textures are 50 wide and placed at 0, 60 and 120, so none overlaps another and the blend
  // mode alone decides which one is refused.
  auto add_texture = [&](AggregatedRenderPass* pass, int x, ResourceId id,
                         KvBlendMode blend_mode) {
    const gfx::Rect rect(x, 0, 50, 50);
    SharedQuadState* state = AddState(pass, rect);
    state->blend_mode = blend_mode;
    pass->CreateAndAppendDrawQuad<TextureDrawQuad>()->SetAll(
        state, rect, rect, false, id, gfx::Size(64, 64), true, gfx::PointF(), gfx::PointF(1, 1),
        KvColors::kTransparent, {1, 1, 1, 1}, false, false, false,
        gfx::ProtectedVideoType::kClear);
  };

  for (bool supported : {false, true}) {
    platform_.mf_clear_playback = supported;
    // Built after the capability is set, since no change notification is sent in this test.
    processor_ = std::make_unique<DCLayerOverlayProcessor>(&debug_settings_, 1);
    // Fresh resources in each round have mailboxes of their own, so no hint from the round before
    // can count as already told.
    const ResourceId accepted_id = AddResource(/*wants_promotion_hint=*/true);
    const ResourceId refused_id = AddResource(/*wants_promotion_hint=*/true);
    const ResourceId unasked_id = AddResource(/*wants_promotion_hint=*/false);
    HintLog accepted, refused, unasked;
    service->AddObserver(provider_.GetMailbox(accepted_id), &accepted);
    service->AddObserver(provider_.GetMailbox(refused_id), &refused);
    service->AddObserver(provider_.GetMailbox(unasked_id), &unasked);

    // Two frames with the same textures: the second tells nothing new.
    for (int i = 0; i < 2; ++i) {
      auto pass = NewPass();
      add_texture(pass.get(), 0, accepted_id, KvBlendMode::kSrcOver);
      add_texture(pass.get(), 60, refused_id, KvBlendMode::kScreen);
      add_texture(pass.get(), 120, unasked_id, KvBlendMode::kSrcOver);
      DCLayerOverlayList layers;
      Run(pass.get(), &layers);
      // Hints are delivered through the task runner given to Initialize, so they are in the logs
      // only after pending tasks have run.
      task_environment_.RunUntilIdle();
    }
    EXPECT_EQ(supported ? std::vector<bool>{true} : std::vector<bool>(), accepted.hints);
    // A refusal is told as an explicit false, whereas the texture that did not ask hears nothing
    // at all.
    EXPECT_EQ(supported ? std::vector<bool>{false} : std::vector<bool>(), refused.hints);
    EXPECT_TRUE(unasked.hints.empty());

    // The logs are locals of the loop body, so they must leave the service before the round ends
    // or it would keep dangling pointers.
    service->RemoveObserver(provider_.GetMailbox(accepted_id), &accepted);
    service->RemoveObserver(provider_.GetMailbox(refused_id), &refused);
    service->RemoveObserver(provider_.GetMailbox(unasked_id), &unasked);
  }
  // The service is a process-wide instance, so its state would otherwise carry over into later
  // tests.
  service->ResetForTesting();
}

// A video that was a layer last frame has to be drawn into the root when a copy is requested. Its
// old area must then be damaged, even if nothing else changed.
TEST_F(DCLayerOverlayProcessorTest, CopyRequestsSkipAndDamageLastFrameLayers) {
  const gfx::Rect video(10, 10, 100, 50);
  auto first = NewPass();
  AddVideo(first.get(), video);
  DCLayerOverlayList layers;
  Run(first.get(), &layers);
  ASSERT_EQ(layers.size(), 1u);

  // Created after the first frame, so that frame's success sample is not counted below.
  base::HistogramTester histograms;
  auto second = NewPass();
  AddVideo(second.get(), video);
  second->copy_requests.push_back(std::make_unique<CopyOutputRequest>(
      CopyOutputRequest::ResultFormat::RGBA, CopyOutputRequest::ResultDestination::kSystemMemory,
      base::BindOnce([](std::unique_ptr<CopyOutputResult>) {})));
  layers.clear();
  // The incoming damage is empty, so whatever comes back was added for last frame's layer.
  const gfx::Rect damage = Run(second.get(), &layers, {}, gfx::Rect());
  EXPECT_TRUE(layers.empty());
  EXPECT_EQ(damage, video);
  EXPECT_EQ(second->quad_list.size(), 1u);
  histograms.ExpectUniqueSample(kVideoResult, kDCLayerCopyRequests, 1);
  // The skipped frame also forgets the old layers, so the next frame does not damage their area
  // again.
  EXPECT_TRUE(processor_->PreviousFrameOverlayDamageContribution().IsEmpty());
}

// The rects do not touch, so occlusion plays no part and only the limit differs between the
// rounds. With one allowed, neither video is promoted, rather than just the first.
TEST_F(DCLayerOverlayProcessorTest, TwoVideosNeedTwoAllowedOverlays) {
  for (int allowed : {1, 2}) {
    SCOPED_TRACE(allowed);
    processor_ = std::make_unique<DCLayerOverlayProcessor>(&debug_settings_, allowed);
    base::HistogramTester histograms;
    auto pass = NewPass();
    AddVideo(pass.get(), gfx::Rect(0, 0, 50, 50));
    AddVideo(pass.get(), gfx::Rect(100, 100, 50, 50));
    DCLayerOverlayList layers;
    Run(pass.get(), &layers);
    if (allowed == 1) {
      // The second is refused in the first walk, then both are.
      EXPECT_TRUE(layers.empty());
      EXPECT_EQ(pass->quad_list.size(), 2u);
      histograms.ExpectUniqueSample(kVideoResult, kDCLayerTooManyOverlays, 2);
    } else {
      EXPECT_EQ(layers.size(), 2u);
      EXPECT_TRUE(pass->quad_list.empty());
      histograms.ExpectUniqueSample(kVideoResult, kDCLayerSuccess, 2);
    }
  }
}

TEST_F(DCLayerOverlayProcessorTest, MovingVideoReturnsOnSixthUnchangedFrame) {
  base::test::ScopedFeatureList features;
  // This list is nested inside the fixture's and, being a local, is undone first, as scoped
  // feature lists require.
  features.InitAndEnableFeature(features::kDisableVideoOverlayIfMoving);
  processor_ = std::make_unique<DCLayerOverlayProcessor>(&debug_settings_, 1);

  // Each frame is a new pass in which only the video's x can differ, so all history lies in the
  // processor.
  const auto frame = [&](int x) {
    auto pass = NewPass();
    AddVideo(pass.get(), gfx::Rect(x, 0, 50, 50));
    DCLayerOverlayList layers;
    Run(pass.get(), &layers);
    return layers.size();
  };
  // The very first frame counts as moving too, because there are no earlier video rects to match.
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(frame(x), 0u) << "moving, frame " << x;
  // The frame at 3 placed it; five unchanged frames keep it out.
  for (int unchanged = 1; unchanged <= 5; ++unchanged)
    EXPECT_EQ(frame(3), 0u) << "unchanged frame " << unchanged;
  // The count of unchanged frames reaches six here: one to five kept the video out, and from now
  // on it stays in while it rests.
  EXPECT_EQ(frame(3), 1u);
  EXPECT_EQ(frame(3), 1u);
  // A move of a single pixel takes the video out at once; there is no grace period in this
  // direction.
  EXPECT_EQ(frame(4), 0u);
}

// The red strip covers the top 20 rows of both videos, so neither can go above the root surface.
// Two overlays are allowed so that the limit does not refuse them first.
TEST_F(DCLayerOverlayProcessorTest, OccludedVideosBecomeUnderlays) {
  processor_ = std::make_unique<DCLayerOverlayProcessor>(&debug_settings_, 2);
  auto pass = NewPass();
  AddSolid(pass.get(), gfx::Rect(0, 0, 256, 20), KvColors::kRed);
  AddVideo(pass.get(), gfx::Rect(0, 0, 100, 100));
  YUVVideoDrawQuad* rounded = AddVideo(pass.get(), gfx::Rect(120, 0, 100, 100));
  // Rounded corners force an underlay; its blending punches the surface.
  SharedQuadState* state = const_cast<SharedQuadState*>(rounded->shared_quad_state);
  state->mask_filter_info = gfx::MaskFilterInfo(gfx::RRectF(gfx::RectF(120, 0, 100, 100), 8));
  DCLayerOverlayList layers;
  Run(pass.get(), &layers);

  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].z_order, -1);
  EXPECT_EQ(layers[1].z_order, -2);
  // Unlike an overlay, an underlay leaves a quad in its place, so the count stays at three and the
  // indices below still match the order in which the quads were added.
  ASSERT_EQ(pass->quad_list.size(), 3u);
  const auto* opaque = SolidColorDrawQuad::MaterialCast(pass->quad_list.ElementAt(1));
  EXPECT_EQ(opaque->color, KvColors::kTransparent);
  EXPECT_EQ(opaque->shared_quad_state->blend_mode, KvBlendMode::kSrcOver);
  const auto* punched = SolidColorDrawQuad::MaterialCast(pass->quad_list.ElementAt(2));
  // kDstOut keeps the destination times one minus the source alpha, so opaque black clears the
  // surface and its color never shows. At the edge of a rounded corner the clearing is partial: a
  // coverage of 0.25 keeps 0.75 of what was there.
  EXPECT_EQ(punched->color, KvColors::kBlack);
  EXPECT_EQ(punched->shared_quad_state->blend_mode, KvBlendMode::kDstOut);
}

// An underlay lies below everything the root draws, so a half transparent video could not be
// blended over the content behind it. It stays in the pass and is drawn there.
TEST_F(DCLayerOverlayProcessorTest, TranslucentOccludedVideoIsRefused) {
  base::HistogramTester histograms;
  auto pass = NewPass();
  AddSolid(pass.get(), gfx::Rect(0, 0, 256, 20), KvColors::kRed);
  YUVVideoDrawQuad* video = AddVideo(pass.get(), gfx::Rect(0, 0, 100, 100));
  const_cast<SharedQuadState*>(video->shared_quad_state)->opacity = 0.5f;
  DCLayerOverlayList layers;
  Run(pass.get(), &layers);
  EXPECT_TRUE(layers.empty());
  EXPECT_EQ(pass->quad_list.size(), 2u);
  histograms.ExpectUniqueSample(kVideoResult, kDCLayerTransparent, 1);
}

// A layer shows its own new content, so the root need not be redrawn for it. The incoming damage
// is the union (10, 10, 200, 200); once the video's entry, index 0, is taken out, only the 10x10
// rect at (200, 200) remains.
TEST_F(DCLayerOverlayProcessorTest, UnchangedOverlayDamageLeavesTheRoot) {
  const gfx::Rect video(10, 10, 100, 50);
  const gfx::Rect other(200, 200, 10, 10);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    auto pass = NewPass();
    AddVideo(pass.get(), video, /*damage_index=*/0);
    DCLayerOverlayList layers;
    const gfx::Rect damage =
        Run(pass.get(), &layers, {video, other}, gfx::UnionRects(video, other));
    ASSERT_EQ(layers.size(), 1u);
    // The first frame has no previous layers or display rect to compare.
    EXPECT_EQ(damage, frame == 0 ? gfx::UnionRects(video, other) : other);
  }
}

// Index 7 points past a list of one entry, so no entry can be taken out as the video's, and the
// damage stays whole even on the second frame, where a valid index would have removed it.
TEST_F(DCLayerOverlayProcessorTest, DamageIndexOutsideTheListIsIgnored) {
  const gfx::Rect video(10, 10, 100, 50);
  for (int frame = 0; frame < 2; ++frame) {
    auto pass = NewPass();
    AddVideo(pass.get(), video, /*damage_index=*/7);
    DCLayerOverlayList layers;
    const gfx::Rect damage = Run(pass.get(), &layers, {video}, video);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(damage, video);
  }
  // An underlay with a bad index adds its rect to the list and the damage.
  auto pass = NewPass();
  // The strip ends at y 20 and the video starts at y 10, so they overlap by ten rows and the video
  // becomes an underlay.
  AddSolid(pass.get(), gfx::Rect(0, 0, 256, 20), KvColors::kRed);
  AddVideo(pass.get(), video, /*damage_index=*/9);
  DCLayerOverlayList layers;
  EXPECT_EQ(Run(pass.get(), &layers, {}, gfx::Rect()), video);
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(layers[0].z_order, -1);
}

TEST_F(DCLayerOverlayProcessorTest, CapabilityChangesReachTheProcessor) {
  EXPECT_EQ(platform_.observers.size(), 1u);
  platform_.overlays_supported = false;
  // The processor already exists, so it learns of the changed field through this call.
  platform_.NotifyCapsChanged();
  auto pass = NewPass();
  AddVideo(pass.get(), gfx::Rect(0, 0, 50, 50));
  DCLayerOverlayList layers;
  Run(pass.get(), &layers);
  EXPECT_TRUE(layers.empty());
  processor_.reset();
  EXPECT_TRUE(platform_.observers.empty());
}

// The rows give the overlay flags, the system's HDR state and the expected number of layers. Each
// of the first two rows lacks one condition, which shows that neither is enough alone.
TEST_F(DCLayerOverlayProcessorTest, HdrOutputNeedsOverlaySupportAndSystemHdr) {
  struct Case {
    uint32_t flags;
    bool system_hdr;
    size_t layers;
  } cases[] = {{0, true, 0}, {1, false, 0}, {1, true, 1}};
  for (const Case& c : cases) {
    platform_.rgb10_overlay_support_flags = c.flags;
    platform_.system_hdr_enabled = c.system_hdr;
    platform_.NotifyCapsChanged();
    auto pass = NewPass();
    // The HDR requirement comes from the pass; the video itself is plain REC709.
    pass->content_color_usage = gfx::ContentColorUsage::kHDR;
    AddVideo(pass.get(), gfx::Rect(0, 0, 50, 50));
    DCLayerOverlayList layers;
    Run(pass.get(), &layers);
    EXPECT_EQ(layers.size(), c.layers) << c.flags << " " << c.system_hdr;
  }
}

// Logs each call, repeated values included, so a test can tell that the mode is set only when it
// changes.
class RecordingOutputSurface : public FakeOutputSurface {
 public:
  void SetEnableDCLayers(bool enabled) override { dc_layer_modes.push_back(enabled); }
  std::vector<bool> dc_layer_modes;
};

// Frames here go through win_ and the processor it owns, not through the fixture's processor_.
class OverlayProcessorWinTest : public DCLayerOverlayProcessorTest {
 protected:
  // Runs one frame; returns the damage it leaves.
  gfx::Rect Frame(bool with_video, bool with_conversion_pass = false) {
    AggregatedRenderPassList passes;
    passes.push_back(NewPass());
    if (with_video)
      AddVideo(passes.back().get(), gfx::Rect(0, 0, 50, 50));
    // The conversion pass is appended last and holds no quads, so the video is in the pass before
    // it.
    if (with_conversion_pass) {
      passes.push_back(NewPass());
      passes.back()->performs_color_conversion = true;
    }
    // Much smaller than the display, so damage that was widened to a full redraw is easy to tell
    // from damage passed through.
    gfx::Rect damage(0, 0, 8, 8);
    layers_.clear();
    win_.ProcessForOverlays(&provider_, &passes, KvM44(), {}, {}, {}, nullptr, &layers_, &damage,
                            nullptr);
    return damage;
  }

  // Declared before win_, which holds a pointer to it.
  RecordingOutputSurface output_surface_;
  OverlayProcessorWin win_{&output_surface_,
                           std::make_unique<DCLayerOverlayProcessor>(&debug_settings_, 1)};
  DCLayerOverlayList layers_;
};

// Each switch of the mode damages the whole display, so the mode outlasts short gaps between
// layers. The loop runs 59 frames without a layer and the mode stays on; the sixtieth, after the
// loop, turns it off.
TEST_F(OverlayProcessorWinTest, LayerModeOnWithLayersOffAfterSixtyFramesWithout) {
  EXPECT_EQ(Frame(true), kDisplay);
  EXPECT_EQ(output_surface_.dc_layer_modes, std::vector<bool>{true});
  EXPECT_NE(Frame(true), kDisplay);
  for (int i = 1; i < 60; ++i)
    ASSERT_NE(Frame(false), kDisplay) << i;
  EXPECT_TRUE(win_.using_dc_layers_for_testing());
  EXPECT_EQ(Frame(false), kDisplay);
  EXPECT_FALSE(win_.using_dc_layers_for_testing());
  EXPECT_EQ(output_surface_.dc_layer_modes, (std::vector<bool>{true, false}));
  // The mode no longer changes and no layer is left from the frame before, so the damage passes
  // through untouched.
  EXPECT_EQ(Frame(false), gfx::Rect(0, 0, 8, 8));
  EXPECT_EQ(Frame(true), kDisplay);
}

// Had the last pass been searched, no layer would be found, as it is empty.
TEST_F(OverlayProcessorWinTest, LayersComeFromThePassBeforeTheConversionPass) {
  Frame(true, /*with_conversion_pass=*/true);
  EXPECT_EQ(layers_.size(), 1u);
}

// Overlay support needs both the capability and a real surface handle, so the test tries the
// handle without the capability, then both, then the capability with a null handle.
TEST(OverlayProcessorFactoryTest, DirectCompositionSurfacesGetTheWindowsProcessor) {
  FakeOutputSurface output_surface;
  OutputSurface::Capabilities caps;
  DebugRendererSettings debug_settings;
  EXPECT_FALSE(OverlayProcessorInterface::CreateOverlayProcessor(
                   &output_surface, 1, caps, nullptr, nullptr, RendererSettings(), &debug_settings)
                   ->IsOverlaySupported());
  caps.dcomp_layers_capable = true;
  EXPECT_TRUE(OverlayProcessorInterface::CreateOverlayProcessor(
                  &output_surface, 1, caps, nullptr, nullptr, RendererSettings(), &debug_settings)
                  ->IsOverlaySupported());
  EXPECT_FALSE(OverlayProcessorInterface::CreateOverlayProcessor(
                   &output_surface, gpu::kNullSurfaceHandle, caps, nullptr, nullptr,
                   RendererSettings(), &debug_settings)
                   ->IsOverlaySupported());
}

}  // namespace
}  // namespace zell
