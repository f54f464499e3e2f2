/*
 * Checks the drawing logic of DirectRenderer against fakes that make no pixels. RecordingRenderer
 * implements the required operations by appending what it receives to public vectors, and
 * RecordingOverlayProcessor writes its calls to a string log the renderer can share, so the order
 * across both objects can be compared. Tests create a renderer through the fixture, build a pass
 * list with the root last, and hand it to DrawFrame, which destroys the passes; the recorders
 * therefore copy values. Many tests draw one frame first, because the initial reshape redraws the
 * whole root whatever its damage.
 */
#include "components/zell/service/display/direct_renderer.h"

#include <memory>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/containers/flat_map.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/delegated_ink_point_renderer_base.h"
#include "components/zell/service/display/display_resource_provider_null.h"
#include "components/zell/service/display/null_renderer.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "gfx/display_color_spaces.h"
#include "lamc/paint/filter_operation.h"
#include "lamc/paint/filter_operations.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"

namespace zell {
namespace {

// Records what the base asks of a renderer; backings are sizes only.
// An ink renderer whose trail damage a test sets.
class FakeInkRenderer : public DelegatedInkPointRendererBase {
 public:
  // Counted so that a test can tell whether a frame finalized the path once or repeatedly.
  void FinalizePathForDraw() override { ++finalized; }
  // Returned as set, even beyond the viewport; clipping is left to the renderer.
  gfx::Rect GetDamageRect() override { return damage; }
  int GetPathPointCountForTest() const override { return 0; }

  gfx::Rect damage;
  int finalized = 0;
};

// The vectors keep growing from frame to frame, so a test either clears them or indexes past the
// entries of earlier frames.
class RecordingRenderer : public DirectRenderer {
 public:
  RecordingRenderer(const RendererSettings* settings,
                    const DebugRendererSettings* debug_settings,
                    OutputSurface* output_surface,
                    DisplayResourceProvider* resource_provider,
                    OverlayProcessorInterface* overlay_processor = nullptr)
      : DirectRenderer(settings,
                       debug_settings,
                       output_surface,
                       resource_provider,
                       overlay_processor) {}

  // The swap data is taken by value and destroyed here; the log entry is the only trace of the
  // call.
  void SwapBuffers(SwapFrameData swap_frame_data) override { Log("Swap"); }

  std::vector<std::string> log;
  // An entry means that the pass has a backing. The map outlives the frame, which is what allows a
  // cached pass to be skipped in the next one.
  base::flat_map<AggregatedRenderPassId, gfx::Size> backings;
  // Counts requests, not backings: an entry is added even when the backing already exists or is
  // refused.
  std::vector<RenderPassRequirements> requested;
  std::vector<copy_output::RenderPassGeometry> copies;
  // Filled together with prepared_modes, one entry per prepared pass in draw order, so the same
  // index in both belongs to the same pass.
  std::vector<gfx::Rect> prepared_scissors;
  std::vector<SurfaceInitializationMode> prepared_modes;
  // The material and width of each quad drawn (the quads die with the frame).
  std::vector<std::pair<DrawQuad::Material, int>> drawn_quads;
  // The clip region of each quad drawn, empty when there was none.
  std::vector<std::optional<gfx::QuadF>> drawn_clip_regions;
  // The solid colour quads drawn: colour, blending, anti-aliasing off.
  std::vector<std::tuple<KvColor4f, bool, bool>> drawn_solid_colors;
  // Filled while the overlay processor's OnCandidatesDrawn runs.
  std::vector<std::string>* shared_log = nullptr;
  // Makes allocation leave the map alone, so that IsRenderPassResourceAllocated keeps answering
  // false for a new pass.
  bool refuse_allocation = false;
  // The subclass's half of the decision. Partial swap also needs settings_.partial_swap_enabled,
  // which is the switch the tests use.
  bool partial_swap = true;
  // Not owned, and null means that there is no ink trail. It must stay alive for as long as frames
  // are drawn with it.
  FakeInkRenderer* ink = nullptr;

  // The flag is ignored: a null `ink` stays null even when the caller asks for creation.
  DelegatedInkPointRendererBase* GetDelegatedInkPointRenderer(bool create_if_necessary) override {
    return ink;
  }

  using DirectRenderer::CalculateSizeForOutputSurface;
  using DirectRenderer::CalculateTextureSizeForRenderPass;

 protected:
  bool CanPartialSwap() override { return partial_swap; }
  void UpdateRenderPassTextures(
      const AggregatedRenderPassList& passes,
      const base::flat_map<AggregatedRenderPassId, RenderPassRequirements>& in_frame) override {
    // Drops the backings of passes that left the frame and those too small in either direction. A
    // 128x128 backing survives a request for 64x128 but not one for 192x128. This has to run
    // before allocation, which does not replace an existing entry. Format, mipmaps and color space
    // are not compared.
    base::EraseIf(backings, [&](const auto& entry) {
      auto it = in_frame.find(entry.first);
      return it == in_frame.end() || entry.second.width() < it->second.size.width() ||
             entry.second.height() < it->second.size.height();
    });
  }
  void AllocateRenderPassResourceIfNeeded(const AggregatedRenderPassId& id,
                                          const RenderPassRequirements& requirements) override {
    // Recorded before the refusal is looked at, so a refused request still shows up.
    requested.push_back(requirements);
    if (!refuse_allocation && !backings.contains(id))
      backings[id] = requirements.size;
  }
  bool IsRenderPassResourceAllocated(const AggregatedRenderPassId& id) const override {
    return backings.contains(id);
  }
  gfx::Size GetRenderPassBackingPixelSize(const AggregatedRenderPassId& id) override {
    // at() needs an existing entry, so the size may be asked only for a pass that has a backing.
    return backings.at(id);
  }
  void BindFramebufferToOutputSurface() override { Log("BindRoot"); }
  void BindFramebufferToTexture(const AggregatedRenderPassId id) override {
    // The id goes into the entry, so pass 1 logs "BindPass1" and a test can tell which passes were
    // bound.
    Log("BindPass" + base::NumberToString(id.GetUnsafeValue()));
  }
  void SetScissorTestRect(const gfx::Rect& rect) override {}
  void PrepareSurfaceForPass(SurfaceInitializationMode mode, const gfx::Rect& scissor) override {
    prepared_modes.push_back(mode);
    prepared_scissors.push_back(scissor);
  }
  void DoDrawQuad(const DrawQuad* quad, const gfx::QuadF* clip_region) override {
    // Width serves as the quad's name: tests that check order give their quads different widths.
    drawn_quads.emplace_back(quad->material, quad->rect.width());
    // An entry is pushed even without a clip region, which keeps the indexes in step with
    // drawn_quads. The region is copied because the pointer belongs to the caller.
    drawn_clip_regions.push_back(clip_region ? std::optional<gfx::QuadF>(*clip_region)
                                             : std::nullopt);
    // Other materials add nothing here, so an index in drawn_solid_colors need not match one in
    // drawn_quads.
    if (quad->material == DrawQuad::Material::kSolidColor) {
      const auto* solid = SolidColorDrawQuad::MaterialCast(quad);
      drawn_solid_colors.emplace_back(solid->color, solid->needs_blending,
                                      solid->force_anti_aliasing_off);
    }
  }
  void BeginDrawingFrame() override { Log("Begin"); }
  void FinishDrawingFrame() override { Log("Finish"); }
  bool FlippedFramebuffer() const override { return false; }
  void EnsureScissorTestEnabled() override {}
  void EnsureScissorTestDisabled() override {}
  void DidChangeVisibility() override { Log("Visibility"); }
  void CopyDrawnRenderPass(const copy_output::RenderPassGeometry& geometry,
                           std::unique_ptr<CopyOutputRequest> request) override {
    // Only the geometry is kept; the request is destroyed on return.
    copies.push_back(geometry);
  }
  void GenerateMipmap() override {}

 private:
  void Log(std::string entry) {
    // The shared log gets a copy first, because the push into the own log moves the string away.
    if (shared_log)
      shared_log->push_back(entry);
    log.push_back(std::move(entry));
  }
};

// Records the renderer's calls in a log it shares with the renderer, and
// changes the frame as a test asks.
class RecordingOverlayProcessor : public OverlayProcessorStub {
 public:
  // The log is not owned and must outlive the processor.
  explicit RecordingOverlayProcessor(std::vector<std::string>* log) : log_(log) {}

  // Good for one frame: GetAndResetOverlayDamage hands it out and leaves an empty rect behind.
  gfx::Rect overlay_damage;
  gfx::Rect previous_frame_overlays_bounds;
  // Unlike overlay_damage this is not reset, so it joins the damage of each later frame until the
  // test changes it.
  gfx::Rect damage_to_add;
  bool plane_blends = false;
  bool remove_plane = false;

  std::vector<gfx::Rect> received_surface_damage;
  // Stays empty until the renderer passes a plane, which tells "no plane" apart from a plane of
  // any size.
  std::optional<gfx::Size> received_plane_size;
  std::optional<gfx::Size> received_viewport;
  size_t overlays_drawn = 0;

  gfx::Rect GetPreviousFrameOverlaysBoundingRect() const override {
    return previous_frame_overlays_bounds;
  }
  gfx::Rect GetAndResetOverlayDamage() override {
    log_->push_back("GetAndResetOverlayDamage");
    // The exchange returns the old rect and empties the member in one step, so a second frame does
    // not see the same damage again.
    return std::exchange(overlay_damage, gfx::Rect());
  }
  void SetDisplayTransformHint(gfx::OverlayTransform transform) override {
    log_->push_back("SetDisplayTransformHint");
  }
  void SetViewportSize(const gfx::Size& size) override {
    log_->push_back("SetViewportSize");
    received_viewport = size;
  }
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
    log_->push_back("ProcessForOverlays");
    received_surface_damage = std::move(surface_damage_rect_list);
    // The plane is null when the output surface is not itself an overlay plane. The blending flag
    // written here later feeds the alpha type of the reshape.
    if (output_surface_plane) {
      received_plane_size = output_surface_plane->resource_size;
      output_surface_plane->enable_blending = plane_blends;
    }
    // Adds one overlay per call, so the count seen in OnCandidatesDrawn shows that the frame's
    // list came through.
    overlays->emplace_back();
    // The renderer passes its root damage in and reads it back, so the union can grow the damage
    // but not shrink it. An empty damage_to_add changes nothing.
    damage_rect->Union(damage_to_add);
  }
  void AdjustOutputSurfacePlane(
      std::optional<OutputSurfaceOverlayPlane>* output_surface_plane) override {
    log_->push_back("AdjustOutputSurfacePlane");
    if (remove_plane)
      output_surface_plane->reset();
  }
  void OnCandidatesDrawn(DCLayerOverlayList* overlays) override {
    log_->push_back("OnCandidatesDrawn");
    overlays_drawn = overlays->size();
  }
  void ScheduleOverlays(DisplayResourceProvider* resource_provider) override {
    log_->push_back("ScheduleOverlays");
  }

 private:
  std::vector<std::string>* const log_;
};

// A small driver: the display's calls to its renderer, in order.
class DirectRendererTest : public testing::Test {
 protected:
  // Initialize fixes partial swap and empty swap, so a test sets those options before calling
  // this. Options that are read while drawing, such as the texture rounding, can still change
  // later, because the renderer holds a pointer to settings_.
  void CreateRenderer() {
    renderer_ = std::make_unique<RecordingRenderer>(&settings_, &debug_settings_, &output_surface_,
                                                    &resource_provider_);
    renderer_->Initialize();
    renderer_->SetVisible(true);
  }

  // A renderer with an overlay processor that logs into the renderer's log.
  void CreateRendererWithOverlays() {
    // Created before the renderer, whose constructor takes the raw pointer.
    overlay_processor_ = std::make_unique<RecordingOverlayProcessor>(&overlay_log_);
    renderer_ = std::make_unique<RecordingRenderer>(&settings_, &debug_settings_, &output_surface_,
                                                    &resource_provider_, overlay_processor_.get());
    // Set before SetVisible, so the "Visibility" entry also lands in the shared log; a test that
    // compares the whole log clears it first.
    renderer_->shared_log = &overlay_log_;
    renderer_->Initialize();
    renderer_->SetVisible(true);
  }

  // The viewport does not follow the root's rect: a test whose root is not 100x100 passes its own
  // size. The surface damage list is empty, so a test that needs one calls DrawFrame itself.
  void Draw(AggregatedRenderPassList* passes, const gfx::Size& viewport = gfx::Size(100, 100)) {
    renderer_->DrawFrame(passes, 1.f, viewport, gfx::DisplayColorSpaces(), {});
  }

  // The callback ignores its result, as the tests look at the geometry the renderer computes and
  // not at copied pixels.
  std::unique_ptr<CopyOutputRequest> MakeCopyRequest(
      CopyOutputRequest::ResultFormat format = CopyOutputRequest::ResultFormat::RGBA) {
    return std::make_unique<CopyOutputRequest>(
        format, CopyOutputRequest::ResultDestination::kSystemMemory,
        base::BindOnce([](std::unique_ptr<CopyOutputResult>) {}));
  }

  // The mock clock moves only when a test forwards it, which makes the one second resize limit
  // exact. Declared first, so it is destroyed after everything that may read the time.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  RendererSettings settings_;
  DebugRendererSettings debug_settings_;
  FakeOutputSurface output_surface_;
  DisplayResourceProviderNull resource_provider_;
  // The log is declared before the processor and the renderer, and these in that order, because
  // each holds raw pointers to members above it. Destruction runs in reverse, so the renderer goes
  // first.
  std::vector<std::string> overlay_log_;
  std::unique_ptr<RecordingOverlayProcessor> overlay_processor_;
  std::unique_ptr<RecordingRenderer> renderer_;
};

TEST_F(DirectRendererTest, NonRootBackingsAreRoundedToMultiplesOf64UnlessTurnedOff) {
  CreateRenderer();
  AggregatedRenderPassList passes;
  AddRenderPass(&passes, 1, gfx::Rect(100, 65));
  AddRenderPass(&passes, 2, gfx::Rect(100, 100));
  Draw(&passes);
  // Two passes but one request: the root draws into the output surface and needs no backing.
  ASSERT_EQ(renderer_->requested.size(), 1u);
  // Both sides go up to the next multiple of 64: 100 to 128, and 65, one past a multiple, to 128
  // as well.
  EXPECT_EQ(renderer_->requested[0].size, gfx::Size(128, 128));
  EXPECT_TRUE(passes.empty());

  settings_.dont_round_texture_sizes_for_pixel_tests = true;
  AggregatedRenderPass pass;
  pass.SetNew(AggregatedRenderPassId::FromUnsafeValue(3), gfx::Rect(100, 65), gfx::Rect(),
              gfx::Transform());
  EXPECT_EQ(renderer_->CalculateTextureSizeForRenderPass(&pass), gfx::Size(100, 65));
  // The rounding itself never overflows.
  settings_.dont_round_texture_sizes_for_pixel_tests = false;
  // The next multiple of 64 above 2147483600 is 2147483648, one more than the largest int. Plain
  // rounding would overflow, so the result is only required not to be smaller than the pass.
  pass.output_rect = gfx::Rect(2147483600, 10);
  EXPECT_GE(renderer_->CalculateTextureSizeForRenderPass(&pass).width(), 2147483600);
}

TEST_F(DirectRendererTest, ReshapesOnFirstFrameChangesAndReallocation) {
  CreateRenderer();
  // The root always covers the viewport, so the viewport size is the only thing that varies
  // between calls.
  auto draw_one = [&](const gfx::Size& viewport) {
    AggregatedRenderPassList passes;
    AddRenderPass(&passes, 1, gfx::Rect(viewport));
    Draw(&passes, viewport);
  };
  draw_one(gfx::Size(100, 100));
  ASSERT_EQ(output_surface_.reshapes().size(), 1u);
  EXPECT_EQ(output_surface_.reshapes()[0].size, gfx::Size(100, 100));
  EXPECT_EQ(output_surface_.reshapes()[0].alpha_type, kPremul_KvAlphaType);

  // Same size, transform and alpha type as before, so the surface is left alone.
  draw_one(gfx::Size(100, 100));
  EXPECT_EQ(output_surface_.reshapes().size(), 1u);

  // Nothing about the frame changes, yet new buffers have to be reshaped.
  renderer_->ReallocatedFrameBuffers();
  draw_one(gfx::Size(100, 100));
  EXPECT_EQ(output_surface_.reshapes().size(), 2u);

  // Only the transform differs from the last reshape, which shows that comparing sizes alone is
  // not enough.
  output_surface_.set_display_transform(gfx::OVERLAY_TRANSFORM_ROTATE_90);
  draw_one(gfx::Size(100, 100));
  EXPECT_EQ(output_surface_.reshapes().size(), 3u);

  // The 90 degree transform is still set, and the size is passed on with width and height in their
  // places.
  draw_one(gfx::Size(120, 100));
  ASSERT_EQ(output_surface_.reshapes().size(), 4u);
  EXPECT_EQ(output_surface_.reshapes()[3].size, gfx::Size(120, 100));
}

// Follows one surface through enlarging, keeping, shrinking and capping. The steps depend on each
// other, since every size is decided from the surface the previous step left and the time since
// the viewport last changed.
TEST_F(DirectRendererTest, OversizedSurfaceGrowsBy256StepsAndShrinksAfterOneSecond) {
  output_surface_.mutable_capabilities().supports_oversized_surface = true;
  output_surface_.mutable_capabilities().max_surface_dimension = 4096;
  CreateRenderer();
  auto draw_one = [&](const gfx::Size& viewport) {
    AggregatedRenderPassList passes;
    AddRenderPass(&passes, 1, gfx::Rect(viewport));
    Draw(&passes, viewport);
    return renderer_->reshape_params_for_testing()->size;
  };
  // Rounding up to multiples of 256 alone would give 1024x768; the enlarged surface is one more
  // step of 256 in both directions.
  EXPECT_EQ(draw_one(gfx::Size(1000, 700)), gfx::Size(1280, 1024));
  // Half a second is within the limit, so the unchanged viewport keeps its larger surface.
  task_environment_.FastForwardBy(base::Milliseconds(500));
  EXPECT_EQ(draw_one(gfx::Size(1000, 700)), gfx::Size(1280, 1024));
  // Growing while the window is resized keeps what is large enough.
  EXPECT_EQ(draw_one(gfx::Size(1100, 1100)), gfx::Size(1280, 1536));
  // Just past one second since the viewport changed to 1100x1100, so the surface snaps to the
  // exact viewport.
  task_environment_.FastForwardBy(base::Seconds(1) + base::Microseconds(1));
  EXPECT_EQ(draw_one(gfx::Size(1100, 1100)), gfx::Size(1100, 1100));

  // The maximum caps the enlarged surface.
  output_surface_.mutable_capabilities().max_surface_dimension = 1200;
  // 1150 no longer fits in 1100, and the next multiple of 256 would be 1280, so the limit of 1200
  // applies. The height of 900 fits and stays at 1100.
  EXPECT_EQ(draw_one(gfx::Size(1150, 900)), gfx::Size(1200, 1100));
}

TEST_F(DirectRendererTest, EmptyRootDamageSkipsOnlyTheRootPass) {
  // Set before the renderer is created, because Initialize reads it once.
  output_surface_.mutable_capabilities().supports_empty_swap = true;
  CreateRenderer();
  {
    AggregatedRenderPassList passes;
    AddRenderPass(&passes, 1, gfx::Rect(50, 50));
    AddRenderPass(&passes, 2, gfx::Rect(100, 100));
    Draw(&passes);  // The first frame reshapes and draws everything.
  }
  renderer_->log.clear();
  AggregatedRenderPassList passes;
  AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(50, 50));
  child->has_damage_from_contributing_content = true;
  // The request needs the child's pixels even though the screen will not change.
  child->copy_requests.push_back(MakeCopyRequest());
  AddRenderPassWithDamage(&passes, 2, gfx::Rect(100, 100), gfx::Rect());
  Draw(&passes);
  // There is no "BindRoot" between "BindPass1" and "Finish": the root was skipped while the child
  // was drawn for its copy.
  EXPECT_EQ(renderer_->log, (std::vector<std::string>{"Begin", "BindPass1", "Finish"}));
  EXPECT_EQ(renderer_->copies.size(), 1u);
}

TEST_F(DirectRendererTest, PartialSwapScissorsTheRootToItsDamage) {
  settings_.partial_swap_enabled = true;
  CreateRenderer();
  {
    AggregatedRenderPassList passes;
    AddRenderPass(&passes, 1, gfx::Rect(100, 100));
    Draw(&passes);
  }
  // After the reshaping first frame, only the damage is drawn.
  AggregatedRenderPassList passes;
  AddRenderPassWithDamage(&passes, 1, gfx::Rect(100, 100), gfx::Rect(10, 20, 30, 40));
  Draw(&passes);
  ASSERT_EQ(renderer_->prepared_scissors.size(), 2u);
  // The first frame ignores the setting, since a reshaped surface holds nothing that could be
  // kept.
  EXPECT_EQ(renderer_->prepared_scissors[0], gfx::Rect(100, 100));
  EXPECT_EQ(renderer_->prepared_modes[1], DirectRenderer::kScissoredClear);
  EXPECT_EQ(renderer_->prepared_scissors[1], gfx::Rect(10, 20, 30, 40));

  // Framebuffer damage from earlier frames is drawn too.
  output_surface_.set_framebuffer_damage(gfx::Rect(60, 60, 10, 10));
  AggregatedRenderPassList more;
  AddRenderPassWithDamage(&more, 1, gfx::Rect(100, 100), gfx::Rect(10, 20, 30, 40));
  Draw(&more);
  // The bounding rect of (10,20)-(40,60) and (60,60)-(70,70) is (10,20)-(70,70), which is 60x50.
  EXPECT_EQ(renderer_->prepared_scissors[2], gfx::Rect(10, 20, 60, 50));
}

TEST_F(DirectRendererTest, PartialSwapGrowsDamageOverPixelMovingBackdropFilters) {
  settings_.partial_swap_enabled = true;
  CreateRenderer();
  // Counts samples from its construction on, so it is created before the first of the three
  // frames.
  base::HistogramTester histograms;
  auto frame = [&](const gfx::Rect& damage) {
    AggregatedRenderPassList passes;
    // Moved by 40, the 30x30 child covers (40,40)-(70,70) in the root. The same transform is given
    // to the pass and to the quad that draws it, and the two have to agree.
    AggregatedRenderPass* child =
        AddRenderPass(&passes, 1, gfx::Rect(30, 30), gfx::Transform::MakeTranslation(40.f, 40.f));
    // A blurred pixel depends on its neighbours, so damage under the pass changes pixels outside
    // the damage itself.
    child->backdrop_filters =
        lamc::FilterOperations({lamc::FilterOperation::CreateBlurFilter(2.f)});
    AggregatedRenderPass* root = AddRenderPassWithDamage(&passes, 2, gfx::Rect(100, 100), damage);
    AddRenderPassQuad(root, gfx::Rect(30, 30), 1, gfx::Transform::MakeTranslation(40.f, 40.f));
    Draw(&passes);
  };
  frame(gfx::Rect(100, 100));
  // Damage touching the filtered pass grows to its whole output in the root.
  frame(gfx::Rect(45, 45, 5, 5));
  EXPECT_EQ(renderer_->prepared_scissors.back(), gfx::Rect(40, 40, 30, 30));
  // Damage elsewhere stays as it is.
  frame(gfx::Rect(0, 0, 10, 10));
  EXPECT_EQ(renderer_->prepared_scissors.back(), gfx::Rect(0, 0, 10, 10));

  histograms.ExpectTotalCount("Renderer4.renderPassCount", 3);
  histograms.ExpectUniqueSample("Compositing.Display.FlattenedRenderPassCount", 2, 3);
  // 25 of 10000 pixels damaged, 900 drawn: 0% root damage, 9% in total.
  histograms.ExpectBucketCount("Compositing.DirectRenderer.PartialSwap.RootDamage", 0, 1);
  // The third frame redraws just its own 100 pixels, 1%, so the bucket for 9% holds the second
  // frame alone.
  histograms.ExpectBucketCount("Compositing.DirectRenderer.PartialSwap.TotalDamage", 9, 1);
  // The filter added 875 pixels (900 less 25), 8.75% of the viewport, which is cut to 8.
  histograms.ExpectBucketCount("Compositing.DirectRenderer.PartialSwap.ExtraDamage", 8, 1);
}

TEST_F(DirectRendererTest, InkTrailDamageJoinsTheRootDamageInsideTheViewport) {
  settings_.partial_swap_enabled = true;
  CreateRenderer();
  FakeInkRenderer ink;
  // No ink renderer is set yet, and the query answers with an empty rect.
  EXPECT_EQ(renderer_->GetDelegatedInkTrailDamageRect(), gfx::Rect());
  {
    AggregatedRenderPassList passes;
    AddRenderPass(&passes, 1, gfx::Rect(100, 100));
    Draw(&passes);
  }
  // Attached after the first frame, so `finalized` counts the second frame alone.
  renderer_->ink = &ink;
  ink.damage = gfx::Rect(90, 90, 30, 30);
  AggregatedRenderPassList passes;
  AddRenderPassWithDamage(&passes, 1, gfx::Rect(100, 100), gfx::Rect(10, 20, 30, 40));
  Draw(&passes);
  EXPECT_EQ(ink.finalized, 1);
  // The query returns the rect as the ink renderer gave it; clipping happens only where it joins
  // the root damage.
  EXPECT_EQ(renderer_->GetDelegatedInkTrailDamageRect(), gfx::Rect(90, 90, 30, 30));
  // The trail's damage, clipped to the viewport, is drawn with the pass's.
  ASSERT_EQ(renderer_->prepared_scissors.size(), 2u);
  // The trail is clipped to (90,90)-(100,100); together with (10,20)-(40,60) this bounds
  // (10,20)-(100,100).
  EXPECT_EQ(renderer_->prepared_scissors[1], gfx::Rect(10, 20, 90, 80));
}

TEST_F(DirectRendererTest, WithoutPartialSwapDamageRedrawsTheWholeViewport) {
  CreateRenderer();
  EXPECT_FALSE(renderer_->use_partial_swap());
  // The second frame is the one that counts, as the first is drawn whole because of the reshape.
  for (int i = 0; i < 2; ++i) {
    AggregatedRenderPassList passes;
    AddRenderPassWithDamage(&passes, 1, gfx::Rect(100, 100), gfx::Rect(10, 10, 5, 5));
    Draw(&passes);
  }
  ASSERT_EQ(renderer_->prepared_modes.size(), 2u);
  EXPECT_EQ(renderer_->prepared_modes[1], DirectRenderer::kFullSurfaceClear);
  EXPECT_EQ(renderer_->prepared_scissors[1], gfx::Rect(100, 100));
}

TEST_F(DirectRendererTest, CachedUndamagedPassWithBackingIsSkipped) {
  CreateRenderer();
  auto frame = [&](bool with_copy_request) {
    AggregatedRenderPassList passes;
    AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(50, 50));
    // Marks the content as reusable. Together with no damage and an existing backing this is what
    // permits the skip.
    child->cache_render_pass = true;
    AddSolidColorQuad(child, gfx::Rect(50, 50), KvColorSetARGB(255, 0, 0, 255));
    if (with_copy_request)
      child->copy_requests.push_back(MakeCopyRequest());
    AggregatedRenderPass* root = AddRenderPass(&passes, 2, gfx::Rect(100, 100));
    AddRenderPassQuad(root, gfx::Rect(50, 50), 1);
    Draw(&passes);
  };
  base::HistogramTester histograms;
  frame(false);
  // The first frame cannot skip the pass, as there is no backing to reuse yet.
  EXPECT_TRUE(renderer_->skipped_render_passes_for_testing().empty());
  // Cleared so that the next check sees the second frame alone; otherwise the child's solid color
  // quad would still be listed.
  renderer_->drawn_quads.clear();
  frame(false);
  EXPECT_TRUE(renderer_->skipped_render_passes_for_testing().contains(
      AggregatedRenderPassId::FromUnsafeValue(1)));
  // The root still draws the pass quad (it samples the old backing).
  ASSERT_EQ(renderer_->drawn_quads.size(), 1u);
  EXPECT_EQ(renderer_->drawn_quads[0].first, DrawQuad::Material::kAggregatedRenderPass);
  histograms.ExpectBucketCount("Compositing.DirectRenderer.SkipNonRootRenderPass", true, 1);

  // A pass with a copy request is never skipped.
  frame(true);
  EXPECT_TRUE(renderer_->skipped_render_passes_for_testing().empty());
  EXPECT_EQ(renderer_->copies.size(), 1u);
}

// A quad list runs from front to back and is walked in reverse, so the quad added first is drawn
// last and ends on top.
TEST_F(DirectRendererTest, QuadsAreDrawnBackToFront) {
  CreateRenderer();
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(100, 100));
  AddSolidColorQuad(root, gfx::Rect(10, 10), KvColorSetARGB(255, 1, 0, 0));
  AddSolidColorQuad(root, gfx::Rect(20, 20), KvColorSetARGB(255, 2, 0, 0));
  Draw(&passes);
  ASSERT_EQ(renderer_->drawn_quads.size(), 2u);
  EXPECT_EQ(renderer_->drawn_quads[0].second, 20);
  EXPECT_EQ(renderer_->drawn_quads[1].second, 10);
}

TEST_F(DirectRendererTest, SortedQuadsAreFlushedPerSortingContext) {
  CreateRenderer();
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(100, 100));
  // In list order: context 2, context 0, context 1, context 1, and one of
  // context 1 whose transform has no inverse (dropped).
  const int contexts[] = {2, 0, 1, 1, 1};
  for (int i = 0; i < 5; ++i) {
    // Scaling by 0 collapses the quad, and without an inverse its polygon could not be brought
    // back to layer space.
    gfx::Transform transform = i == 4 ? gfx::Transform::MakeScale(0.f) : gfx::Transform();
    AddSolidColorQuad(root, gfx::Rect(10 + i, 10), KvColorSetARGB(255, 1, 0, 0), transform);
    // The helper appends a shared state for its quad, so setting the last state affects this quad
    // alone.
    root->shared_quad_state_list.back()->sorting_context_id = contexts[i];
  }
  Draw(&passes);
  std::vector<int> widths;
  for (const auto& drawn : renderer_->drawn_quads)
    widths.push_back(drawn.second);
  // Width 14 is missing because its transform has no inverse. Widths 13 and 12 lie in the same
  // plane, so they keep their back-to-front list order.
  EXPECT_EQ(widths, (std::vector<int>{13, 12, 11, 10}));
}

TEST_F(DirectRendererTest, DCompSurfaceGetsTheDrawRectangleAndAScissoredRoot) {
  output_surface_.mutable_capabilities().dcomp_layers_capable = true;
  CreateRenderer();
  AggregatedRenderPassList passes;
  AddRenderPassWithDamage(&passes, 1, gfx::Rect(100, 100), gfx::Rect(5, 5, 10, 10));
  Draw(&passes);
  ASSERT_EQ(output_surface_.draw_rectangles().size(), 1u);
  // Without partial swap the whole viewport is redrawn, scissored.
  EXPECT_EQ(output_surface_.draw_rectangles()[0], gfx::Rect(100, 100));
  // The scissor is the whole viewport, yet the mode is not the full clear that a surface without
  // this capability gets for the same damage.
  EXPECT_EQ(renderer_->prepared_modes[0], DirectRenderer::kScissoredClear);
}

TEST_F(DirectRendererTest, CopyRequestGeometry) {
  CreateRenderer();
  struct Case {
    const char* name;
    // In the same space as the pass's output rect, whose origin is (10,10) here. Unset asks for
    // the whole pass.
    std::optional<gfx::Rect> area;
    // Relative to the result, not to the pass. Unset selects the whole result.
    std::optional<gfx::Rect> selection;
    // A ratio of source to result: 2 to 1 halves both sides.
    int scale_from;
    int scale_to;
    CopyOutputRequest::ResultFormat format;
    bool expect_copy;
    gfx::Rect result_bounds;
    gfx::Rect result_selection;
    // The pixels read from the pass, relative to its origin and before scaling. An area at (20,20)
    // is therefore read at (10,10), and the halved case still reads 80x60. Shrinking an I420
    // result from 31x29 to 30x28 does not shrink this rect either.
    gfx::Rect sampling_bounds;
  } cases[] = {
      {"whole pass",
       {},
       {},
       1,
       1,
       CopyOutputRequest::ResultFormat::RGBA,
       true,
       gfx::Rect(80, 60),
       gfx::Rect(80, 60),
       gfx::Rect(0, 0, 80, 60)},
      {"area",
       gfx::Rect(20, 20, 30, 30),
       {},
       1,
       1,
       CopyOutputRequest::ResultFormat::RGBA,
       true,
       gfx::Rect(30, 30),
       gfx::Rect(30, 30),
       gfx::Rect(10, 10, 30, 30)},
      {"area outside the pass",
       gfx::Rect(200, 200, 10, 10),
       {},
       1,
       1,
       CopyOutputRequest::ResultFormat::RGBA,
       false,
       {},
       {},
       {}},
      {"halved",
       {},
       {},
       2,
       1,
       CopyOutputRequest::ResultFormat::RGBA,
       true,
       gfx::Rect(40, 30),
       gfx::Rect(40, 30),
       gfx::Rect(0, 0, 80, 60)},
      {"I420 shrinks to even",
       gfx::Rect(11, 11, 31, 29),
       {},
       1,
       1,
       CopyOutputRequest::ResultFormat::I420_PLANES,
       true,
       gfx::Rect(30, 28),
       gfx::Rect(30, 28),
       gfx::Rect(1, 1, 31, 29)},
      {"selection",
       {},
       gfx::Rect(5, 5, 10, 10),
       1,
       1,
       CopyOutputRequest::ResultFormat::RGBA,
       true,
       gfx::Rect(80, 60),
       gfx::Rect(5, 5, 10, 10),
       gfx::Rect(0, 0, 80, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One renderer serves all cases, so the copies of the previous case have to go.
    renderer_->copies.clear();
    AggregatedRenderPassList passes;
    AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(10, 10, 80, 60));
    auto request = MakeCopyRequest(c.format);
    if (c.area)
      request->set_area(*c.area);
    if (c.selection)
      request->set_result_selection(*c.selection);
    request->SetUniformScaleRatio(c.scale_from, c.scale_to);
    child->copy_requests.push_back(std::move(request));
    AddRenderPass(&passes, 2, gfx::Rect(100, 100));
    Draw(&passes);
    // An assertion rather than an expectation, because copies[0] is read below.
    ASSERT_EQ(renderer_->copies.size(), c.expect_copy ? 1u : 0u);
    if (!c.expect_copy)
      continue;
    const copy_output::RenderPassGeometry& geometry = renderer_->copies[0];
    EXPECT_EQ(geometry.result_bounds, c.result_bounds);
    EXPECT_EQ(geometry.result_selection, c.result_selection);
    EXPECT_EQ(geometry.sampling_bounds, c.sampling_bounds);
  }
}

TEST_F(DirectRendererTest, UnallocatedPassIsNotDrawnButItsCopyRequestsRun) {
  CreateRenderer();
  renderer_->refuse_allocation = true;
  AggregatedRenderPassList passes;
  AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(50, 50));
  AddSolidColorQuad(child, gfx::Rect(50, 50), KvColorSetARGB(255, 0, 0, 255));
  child->copy_requests.push_back(MakeCopyRequest());
  AddRenderPass(&passes, 2, gfx::Rect(100, 100));
  Draw(&passes);
  // The root has no quads of its own, so anything listed here would have come from the child.
  EXPECT_TRUE(renderer_->drawn_quads.empty());
  EXPECT_EQ(renderer_->copies.size(), 1u);
}

TEST_F(DirectRendererTest, VisibilityChangesOnlyOnChange) {
  CreateRenderer();
  // Creating the renderer already logged one visibility change, which must not count here.
  renderer_->log.clear();
  // Already visible, so this call must not reach DidChangeVisibility.
  renderer_->SetVisible(true);
  renderer_->SetVisible(false);
  EXPECT_EQ(renderer_->log, std::vector<std::string>{"Visibility"});
}

// The tolerance of 2^-12 is about 0.00024: a translation of 3.0001 passes, while a perspective
// entry of 0.001 and a skew of 0.01 do not. Values go in row by row, so the translations are the
// third and sixth.
TEST(DirectRendererStaticTest, ScaleWithIntegerTranslation) {
  struct Case {
    KvMatrix matrix;
    bool expected;
  } cases[] = {
      {KvMatrix::I(), true},
      {KvMatrix::MakeAll(2, 0, 3, 0, 5, -7, 0, 0, 1), true},
      {KvMatrix::MakeAll(1, 0, 3.0001f, 0, 1, 0, 0, 0, 1), true},
      {KvMatrix::MakeAll(1, 0, 3.5f, 0, 1, 0, 0, 0, 1), false},
      {KvMatrix::MakeAll(1, 0.01f, 0, 0, 1, 0, 0, 0, 1), false},
      {KvMatrix::MakeAll(1, 0, 0, 0, 1, 0, 0.001f, 0, 1), false},
      {KvMatrix::MakeAll(1, 0, 0, 0, 1, 0, 0, 0, 1.01f), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DirectRenderer::IsScaleWithIntegerTranslation(c.matrix), c.expected);
}

// The shared frame logic has to work with a renderer that keeps no backings: the passes are
// consumed as usual, while no backing appears and the swap does not reach the output surface.
TEST_F(DirectRendererTest, NullRendererWalksWithoutDrawingOrSwapping) {
  NullRenderer renderer(&settings_, &debug_settings_, &output_surface_, &resource_provider_,
                        nullptr);
  renderer.Initialize();
  renderer.SetVisible(true);
  AggregatedRenderPassList passes;
  AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(50, 50));
  child->copy_requests.push_back(MakeCopyRequest());
  AggregatedRenderPass* root = AddRenderPass(&passes, 2, gfx::Rect(100, 100));
  AddRenderPassQuad(root, gfx::Rect(50, 50), 1);
  renderer.DrawFrame(&passes, 1.f, gfx::Size(100, 100), gfx::DisplayColorSpaces(), {});
  renderer.SwapBuffers(DirectRenderer::SwapFrameData());
  EXPECT_TRUE(passes.empty());
  EXPECT_FALSE(
      renderer.HasAllocatedResourcesForTesting(AggregatedRenderPassId::FromUnsafeValue(1)));
  EXPECT_TRUE(output_surface_.swapped_frames().empty());
}

TEST_F(DirectRendererTest, OverlayProcessingRunsInFrameOrderAndGrowsTheRootDamage) {
  settings_.partial_swap_enabled = true;
  output_surface_.set_framebuffer_damage(gfx::Rect(0, 0, 5, 5));
  CreateRendererWithOverlays();
  overlay_processor_->previous_frame_overlays_bounds = gfx::Rect(50, 50, 10, 10);
  // The framebuffer damage (0,0)-(5,5) and the previous overlays at (50,50)-(60,60) give one
  // bounding rect, before a frame has been drawn.
  EXPECT_EQ(renderer_->GetTargetDamageBoundingRect(), gfx::Rect(0, 0, 60, 60));

  // A first frame reshapes (and then draws the whole root); the second one
  // shows the damage of overlay processing alone.
  AggregatedRenderPassList first;
  AddRenderPass(&first, 1, gfx::Rect(100, 100));
  Draw(&first);
  overlay_log_.clear();
  // Emptied so that the old 5x5 damage does not pull the next scissor back to the origin.
  output_surface_.set_framebuffer_damage(gfx::Rect());

  AggregatedRenderPassList passes;
  AggregatedRenderPass* root =
      AddRenderPassWithDamage(&passes, 1, gfx::Rect(100, 100), gfx::Rect(10, 10, 10, 10));
  AddSolidColorQuad(root, gfx::Rect(100, 100), KvColorSetARGB(255, 1, 0, 0));
  // The overlay damage reaches beyond the viewport: it is clipped to it.
  overlay_processor_->overlay_damage = gfx::Rect(90, 90, 20, 20);
  overlay_processor_->damage_to_add = gfx::Rect(40, 40, 5, 5);
  // Calls DrawFrame directly because Draw passes no surface damage.
  renderer_->DrawFrame(&passes, 1.f, gfx::Size(100, 100), gfx::DisplayColorSpaces(),
                       {gfx::Rect(1, 2, 3, 4)});

  // Overlay processing has to come before "BindRoot", since it can still change the root damage
  // and the plane. Scheduling comes after "Finish", when drawing is done.
  EXPECT_EQ(overlay_log_,
            (std::vector<std::string>{"GetAndResetOverlayDamage", "Begin",
                                      "SetDisplayTransformHint", "SetViewportSize",
                                      "ProcessForOverlays", "AdjustOutputSurfacePlane", "BindRoot",
                                      "OnCandidatesDrawn", "Finish", "ScheduleOverlays"}));
  EXPECT_EQ(overlay_processor_->received_surface_damage,
            (std::vector<gfx::Rect>{gfx::Rect(1, 2, 3, 4)}));
  EXPECT_EQ(overlay_processor_->received_viewport, gfx::Size(100, 100));
  EXPECT_EQ(overlay_processor_->overlays_drawn, 1u);
  // Without an overlay plane the processor gets none.
  EXPECT_FALSE(overlay_processor_->received_plane_size);
  // The root is scissored to its own damage, the clipped overlay damage and
  // what overlay processing added.
  ASSERT_EQ(renderer_->prepared_scissors.size(), 2u);
  // The parts are (10,10)-(20,20), the overlay damage clipped to (90,90)-(100,100), and
  // (40,40)-(45,45), which bound (10,10)-(100,100).
  EXPECT_EQ(renderer_->prepared_scissors[1], gfx::Rect(10, 10, 90, 90));
}

TEST_F(DirectRendererTest, DamageGrownByOverlaysRedrawsWholeNonRootPasses) {
  settings_.partial_swap_enabled = true;
  CreateRendererWithOverlays();
  AggregatedRenderPassList first;
  AddRenderPass(&first, 1, gfx::Rect(100, 100));
  Draw(&first);
  renderer_->prepared_scissors.clear();

  AggregatedRenderPassList passes;
  // The child has the higher id here, but it is drawn first because the position in the list
  // decides the order.
  AggregatedRenderPass* child =
      AddRenderPassWithDamage(&passes, 2, gfx::Rect(50, 50), gfx::Rect(1, 1, 2, 2));
  child->has_damage_from_contributing_content = true;
  AddSolidColorQuad(child, gfx::Rect(50, 50), KvColorSetARGB(255, 1, 0, 0));
  AggregatedRenderPass* root =
      AddRenderPassWithDamage(&passes, 1, gfx::Rect(100, 100), gfx::Rect(0, 0, 10, 10));
  AddRenderPassQuad(root, gfx::Rect(50, 50), 2);
  // Lies outside the root's own damage, so processing grows that from (0,0)-(10,10) to
  // (0,0)-(70,70).
  overlay_processor_->damage_to_add = gfx::Rect(60, 60, 10, 10);
  Draw(&passes);
  ASSERT_EQ(renderer_->prepared_scissors.size(), 2u);
  // Index 0 is the child. Its own damage of 2x2 is given up for its whole rect, because it was
  // worked out for the smaller root damage.
  EXPECT_EQ(renderer_->prepared_scissors[0], gfx::Rect(50, 50));

  // Without that growth the pass keeps its own damage.
  renderer_->prepared_scissors.clear();
  AggregatedRenderPassList again;
  child = AddRenderPassWithDamage(&again, 2, gfx::Rect(50, 50), gfx::Rect(1, 1, 2, 2));
  child->has_damage_from_contributing_content = true;
  AddSolidColorQuad(child, gfx::Rect(50, 50), KvColorSetARGB(255, 1, 0, 0));
  root = AddRenderPassWithDamage(&again, 1, gfx::Rect(100, 100), gfx::Rect(0, 0, 10, 10));
  AddRenderPassQuad(root, gfx::Rect(50, 50), 2);
  // The value would otherwise carry over from the frame before.
  overlay_processor_->damage_to_add = gfx::Rect();
  Draw(&again);
  ASSERT_EQ(renderer_->prepared_scissors.size(), 2u);
  EXPECT_EQ(renderer_->prepared_scissors[0], gfx::Rect(1, 1, 2, 2));
}

TEST_F(DirectRendererTest, OutputSurfacePlaneBlendingMakesTheFrameTransparent) {
  // Makes the renderer describe the surface as a plane and hand it to the processor.
  output_surface_.set_displayed_as_overlay_plane(true);
  CreateRendererWithOverlays();
  overlay_processor_->plane_blends = true;
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(100, 100));
  // An opaque root leaves the plane's blending as the one reason for an alpha type other than
  // opaque.
  root->has_transparent_background = false;
  Draw(&passes);
  EXPECT_EQ(overlay_processor_->received_plane_size, gfx::Size(100, 100));
  // The one reshape already carries the blending result, so the plane is processed before the
  // surface is reshaped.
  ASSERT_EQ(output_surface_.reshapes().size(), 1u);
  EXPECT_EQ(output_surface_.reshapes()[0].alpha_type, kPremul_KvAlphaType);

  // An opaque plane leaves an opaque frame opaque.
  overlay_processor_->plane_blends = false;
  AggregatedRenderPassList opaque;
  root = AddRenderPass(&opaque, 1, gfx::Rect(100, 100));
  root->has_transparent_background = false;
  Draw(&opaque);
  // Size and transform are unchanged; the new alpha type alone causes the second reshape.
  ASSERT_EQ(output_surface_.reshapes().size(), 2u);
  EXPECT_EQ(output_surface_.reshapes()[1].alpha_type, kOpaque_KvAlphaType);
}

TEST_F(DirectRendererTest, QuadThatRequiresAnOverlayIsDrawnOpaqueBlack) {
  CreateRenderer();
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(100, 100));
  SharedQuadState* state = AddState(root, gfx::Rect(100, 100), gfx::Transform(), 1.f);
  auto* hole = root->CreateAndAppendDrawQuad<VideoHoleDrawQuad>();
  // The visible rect is given a different size from the rect, so the width drawn shows which of
  // the two was used.
  hole->SetNew(state, gfx::Rect(30, 20), gfx::Rect(5, 5), base::UnguessableToken::Create());
  Draw(&passes);
  ASSERT_EQ(renderer_->drawn_quads.size(), 1u);
  // Rect and visible rect are both the quad's rect.
  EXPECT_EQ(renderer_->drawn_quads[0], std::make_pair(DrawQuad::Material::kSolidColor, 30));
  ASSERT_EQ(renderer_->drawn_solid_colors.size(), 1u);
  // Black, no blending, and anti-aliasing forced off, so the edges stay hard and nothing behind
  // the quad shows through.
  EXPECT_EQ(renderer_->drawn_solid_colors[0], std::make_tuple(KvColors::kBlack, false, true));
}

TEST_F(DirectRendererTest, IntersectingQuadsOfOneSortingContextAreSplit) {
  CreateRenderer();
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(100, 100));
  // A flat quad and one turned about the vertical line x = 20 that cuts it.
  gfx::Transform turned;
  // The transform written last acts first: the quad moves left by 20, turns, and moves back, so
  // its line x = 20 stays where it was and lies in the flat quad's plane.
  turned.Translate(20, 0);
  turned.RotateAboutYAxis(45);
  turned.Translate(-20, 0);
  AddSolidColorQuad(root, gfx::Rect(40, 40), KvColorSetARGB(255, 1, 0, 0));
  // Both quads need the same nonzero context; quads of context 0 are not sorted by depth.
  root->shared_quad_state_list.back()->sorting_context_id = 1;
  AddSolidColorQuad(root, gfx::Rect(41, 40), KvColorSetARGB(255, 2, 0, 0), turned);
  root->shared_quad_state_list.back()->sorting_context_id = 1;
  Draw(&passes);

  // One of the two is cut in two along the line: three draws, the two
  // pieces with a clip region each, the whole quad without.
  ASSERT_EQ(renderer_->drawn_quads.size(), 3u);
  int clipped = 0;
  for (const auto& region : renderer_->drawn_clip_regions)
    clipped += region.has_value();
  EXPECT_EQ(clipped, 2);
  // The pieces are in the split quad's own layer space and together cover
  // its rect on either side of x = 20.
  for (size_t i = 0; i < 3; ++i) {
    // The quad that was not split has no region to check.
    if (!renderer_->drawn_clip_regions[i])
      continue;
    const gfx::RectF bounds = renderer_->drawn_clip_regions[i]->BoundingBox();
    // The cut runs from top to bottom, so both pieces keep the full height of 40. The tolerance
    // allows for rounding in the rotation.
    EXPECT_NEAR(bounds.height(), 40.f, 0.01f);
    // One piece starts at the quad's left edge and the other at the cut. Since x = 20 is the cut
    // in both layer spaces, the check holds whichever quad was split.
    EXPECT_TRUE(std::fabs(bounds.x()) < 0.01f || std::fabs(bounds.x() - 20.f) < 0.01f)
        << bounds.ToString();
  }
}

}  // namespace
}  // namespace zell
