/*
 * Drives SurfaceAggregator through whole frames: a test builds compositor render passes, submits
 * them as the frame of a surface, aggregates from a root surface id and compares the
 * AggregatedFrame that comes back. The aggregator keeps state between calls, such as damage
 * already shown, ids given to passes and resolved frames, so several tests aggregate once to use
 * up the full damage of a new surface and make their main checks on a later call. Loops that
 * submit the same surface ids under different conditions call ResetSurfaces and make a new
 * aggregator first; loops without that step carry the state from one case to the next.
 */
#include "components/zell/service/display/surface_aggregator.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "base/memory/weak_ptr.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/unguessable_token.h"
#include "components/zell/service/debugger/test/scoped_debug_stream.h"
#include "components/zell/service/display/aggregated_frame.h"
#include "components/zell/service/display/test/surface_aggregator_test_support.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "gfx/color_space.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/display_color_spaces.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/size_f.h"
#include "gfx/overlay_transform_utils.h"
#include "lamc/paint/filter_operation.h"
#include "lamc/paint/filter_operations.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/surfaces/surface_info.h"
#include "zell_common_frame/compositor_frame.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {
namespace {

using test::AddPass;
using test::AddPassQuad;
using test::AddSolid;
using test::AddSqs;
using test::AddSurfaceQuad;
using test::AddTexture;

// One line per quad of an aggregated pass: its kind, rect and what it draws.
std::vector<std::string> Describe(const AggregatedRenderPass& pass) {
  // Lines follow the order of the quad list, so one vector comparison checks number, order, kind
  // and geometry together. Colours are not part of a line, so a test in which two surfaces draw
  // equal rects has to compare a colour as well to tell them apart.
  std::vector<std::string> out;
  for (const DrawQuad* quad : pass.quad_list) {
    std::string line;
    if (const auto* solid = QuadAs<SolidColorDrawQuad>(quad)) {
      // std::to_string prints six decimals, so an alpha of 1 gives "1.000000" and the first three
      // characters give "1.0". Further digits are cut off, not rounded: 0.99 would read "0.9".
      line =
          "solid " + quad->rect.ToString() + " a=" + std::to_string(solid->color.fA).substr(0, 3);
    } else if (const auto* rpdq = QuadAs<AggregatedRenderPassDrawQuad>(quad)) {
      // The visible rect is printed for pass quads alone, because embedding a surface as a pass
      // may narrow it to the part where the surface has content. The id is the aggregated one, so
      // expectations build it from the pass found in the same frame.
      line = "pass" + std::to_string(rpdq->render_pass_id.GetUnsafeValue()) + " " +
             quad->rect.ToString() + " visible " + quad->visible_rect.ToString();
    } else if (QuadAs<TextureDrawQuad>(quad)) {
      // The number is the id after remapping, not the one the client submitted. Expected lines
      // therefore take it from DisplayIdFor once the aggregation has run.
      line = "texture " + quad->rect.ToString() +
             " res=" + std::to_string(quad->resources.ids[0].GetUnsafeValue());
    } else {
      line = "other " + quad->rect.ToString();
    }
    out.push_back(line);
  }
  return out;
}

// The googletest base gives a new fixture object to each test, so what the environment base holds,
// such as client_ and its counters, starts afresh there. Within one test it persists until
// ResetSurfaces is called.
class SurfaceAggregatorTest : public testing::Test, public test::AggregatorTestEnvironment {};

// Covers two ways to get no passes at all: first the id has no surface yet, then the same id has a
// surface whose frame is rejected. Both are reported as an empty render pass list, which callers
// can test without looking at the reason.
TEST_F(SurfaceAggregatorTest, UnknownRootOrInvalidFrameGivesEmptyFrame) {
  auto aggregator = MakeAggregator();
  EXPECT_TRUE(Aggregate(*aggregator, MakeSurfaceId(kRootSink, 1)).render_pass_list.empty());

  // A render pass quad naming its own pass makes the frame invalid.
  CompositorRenderPassList passes;
  CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 10, 10));
  AddPassQuad(pass, AddSqs(pass, gfx::Rect(0, 0, 10, 10)), gfx::Rect(0, 0, 10, 10), 1);
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  Submit(root, std::move(passes));
  EXPECT_TRUE(Aggregate(*aggregator, root).render_pass_list.empty());
}

// The histograms must stay untouched by an aggregation that yields nothing, so that empty frames
// do not drag the counts and times down.
TEST_F(SurfaceAggregatorTest, StatisticsRecordedOnlyForNonEmptyAggregations) {
  const char* kNames[] = {
      "Compositing.SurfaceAggregator.PrewalkedSurfaceCount",
      "Compositing.SurfaceAggregator.CopiedSurfaceCount", "Compositing.SurfaceAggregator.PrewalkUs",
      "Compositing.SurfaceAggregator.CopyUs", "Compositing.SurfaceAggregator.DeclareResourcesUs"};
  base::HistogramTester histograms;
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  // No surface has been submitted under this id yet, so this call returns an empty frame and the
  // five totals below stay at zero.
  Aggregate(*aggregator, root);
  for (const char* name : kNames)
    histograms.ExpectTotalCount(name, 0);
  CompositorRenderPassList passes;
  CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 10, 10));
  AddSolid(pass, AddSqs(pass, gfx::Rect(0, 0, 10, 10)), gfx::Rect(0, 0, 10, 10), KvColors::kRed);
  Submit(root, std::move(passes));
  Aggregate(*aggregator, root);
  // Two aggregations have run by now, yet the expected total is one sample per name, since the
  // first call recorded nothing.
  for (const char* name : kNames)
    histograms.ExpectTotalCount(name, 1);
  // The first 1 is the sample's value, the second the number of samples: the walk met the root
  // surface and nothing else.
  histograms.ExpectUniqueSample("Compositing.SurfaceAggregator.PrewalkedSurfaceCount", 1, 1);
}

// Follows one surface through three aggregations: the first resolves it and reports full damage,
// the second finds nothing changed, the third adds damage from the display side without any change
// in the surface.
TEST_F(SurfaceAggregatorTest, SingleSurfaceAndUnchangedReaggregation) {
  auto aggregator = MakeAggregator(/*skip_undamaged_quads=*/false, /*collect_damage=*/true);
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  CompositorRenderPassList passes;
  CompositorRenderPass* pass = AddPass(passes, 7, gfx::Rect(0, 0, 100, 50));
  SharedQuadState* sqs = AddSqs(pass, gfx::Rect(0, 0, 100, 50));
  AddSolid(pass, sqs, gfx::Rect(0, 0, 100, 50), KvColors::kRed);
  AddTexture(pass, sqs, gfx::Rect(10, 10, 20, 20), 42);
  // The trailing list names the resources the frame brings along. The texture quad above uses 42,
  // so 42 has to be in it; a quad naming an unlisted resource invalidates the frame.
  Submit(root, std::move(passes), 1.0f, {42});

  AggregatedFrame frame = Aggregate(*aggregator, root);
  ASSERT_EQ(frame.render_pass_list.size(), 1u);
  const AggregatedRenderPass& out = *frame.render_pass_list[0];
  // The client called its pass 7, but aggregated passes are numbered by the aggregator itself,
  // here from 1. Client ids could not be kept, because two surfaces may both use the same number.
  EXPECT_EQ(out.id, AggregatedRenderPassId::FromUnsafeValue(1));
  EXPECT_EQ(out.output_rect, gfx::Rect(0, 0, 100, 50));
  EXPECT_EQ(out.damage_rect, gfx::Rect(0, 0, 100, 50));
  // The texture's resource is the provider's id for the client's 42.
  const ResourceId display_id = DisplayIdFor(*aggregator, root, 42);
  // An assertion, because the expected text below is built from this id and would mean nothing if
  // 42 had not been resolved.
  ASSERT_FALSE(display_id.is_null());
  EXPECT_EQ(Describe(out),
            (std::vector<std::string>{
                "solid 0,0 100x50 a=1.0",
                "texture 10,10 20x20 res=" + std::to_string(display_id.GetUnsafeValue())}));
  EXPECT_EQ(frame.surface_damage_rect_list, (std::vector<gfx::Rect>{gfx::Rect(0, 0, 100, 50)}));
  // Taken after the first aggregation, which resolved the frame and so referenced its resources.
  // An equal count after the second call shows that the unchanged frame was reused, not resolved
  // again.
  const size_t resolutions = client_.ref_count();

  // Nothing changed: no re-resolution, no damage anywhere.
  AggregatedFrame again = Aggregate(*aggregator, root);
  ASSERT_EQ(again.render_pass_list.size(), 1u);
  // Ids must be stable over aggregations: client pass 7 of this surface maps to 1 again, not to a
  // fresh number.
  EXPECT_EQ(again.render_pass_list[0]->id, AggregatedRenderPassId::FromUnsafeValue(1));
  EXPECT_TRUE(again.render_pass_list[0]->damage_rect.IsEmpty());
  EXPECT_TRUE(again.surface_damage_rect_list.empty());
  EXPECT_EQ(client_.ref_count(), resolutions);

  // Target damage reaches the display damage but not the root pass's own.
  AggregatedFrame targeted =
      Aggregate(*aggregator, root, gfx::OVERLAY_TRANSFORM_NONE, gfx::Rect(0, 0, 5, 5));
  // The 5x5 target damage passed in lies inside the pass, and still the pass's own damage stays
  // empty, because the surface itself has not changed since the previous call.
  EXPECT_TRUE(targeted.render_pass_list[0]->damage_rect.IsEmpty());
}

// An embedded surface can be merged into the embedding pass only if nothing has to be applied to
// it as a group. Opacity counts as full when it is close enough to 1: the cases place the limit
// somewhere between 0.99 and 0.9995.
TEST_F(SurfaceAggregatorTest, MergesAtOpacity09995ButNotAt099) {
  struct Case {
    float opacity;
    bool merged;
  } cases[] = {{1.0f, true}, {0.9995f, true}, {0.99f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    // Every case submits under the same two ids, so the surfaces of the previous case have to go
    // first; otherwise their frames and damage would carry over.
    ResetSurfaces();
    auto aggregator = MakeAggregator();
    const SurfaceId root = MakeSurfaceId(kRootSink, 1);
    const SurfaceId child = MakeSurfaceId(kChildSink, 1);
    SubmitSolid(child, gfx::Rect(0, 0, 40, 40), KvColors::kWhite);
    {
      CompositorRenderPassList passes;
      CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
      SharedQuadState* sqs =
          AddSqs(pass, gfx::Rect(0, 0, 40, 40), gfx::Transform::MakeTranslation(10, 20), c.opacity);
      // The quad names the child as the end of a range without a fallback, and the same range goes
      // into the referenced list passed to Submit below.
      AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 40, 40), SurfaceRange(std::nullopt, child));
      Submit(root, std::move(passes), 1.0f, {}, {SurfaceRange(std::nullopt, child)});
    }
    AggregatedFrame frame = Aggregate(*aggregator, root);
    if (c.merged) {
      ASSERT_EQ(frame.render_pass_list.size(), 1u);
      EXPECT_EQ(Describe(*frame.render_pass_list[0]),
                (std::vector<std::string>{"solid 0,0 40x40 a=1.0"}));
      const SharedQuadState* merged =
          frame.render_pass_list[0]->quad_list.front()->shared_quad_state;
      // The surface quad is gone, and the child's solid takes over its placement: the identity
      // transform of the child's state combined with the translation of the surface quad's state.
      EXPECT_EQ(merged->quad_to_target_transform, gfx::Transform::MakeTranslation(10, 20));
      // For the 0.9995 case this means the small remainder is dropped on merging: the child's
      // quads get exactly 1, not 0.9995.
      EXPECT_EQ(merged->opacity, 1.0f);
      // Merged quads are clipped to the surface quad, so content larger than the quad could not
      // spill out. The 40x40 rect moved by (10, 20) gives 10,20 40x40 in the space of the target
      // pass.
      EXPECT_EQ(merged->clip_rect, gfx::Rect(10, 20, 40, 40));
    } else {
      ASSERT_EQ(frame.render_pass_list.size(), 2u);
      // The child's pass comes before the root's, since a pass has to be listed ahead of the pass
      // that draws it. The root pass stays last.
      const AggregatedRenderPassId child_pass = frame.render_pass_list[0]->id;
      EXPECT_EQ(Describe(*frame.render_pass_list[0]),
                (std::vector<std::string>{"solid 0,0 40x40 a=1.0"}));
      EXPECT_EQ(Describe(*frame.render_pass_list[1]),
                (std::vector<std::string>{"pass" + std::to_string(child_pass.GetUnsafeValue()) +
                                          " 0,0 40x40 visible 0,0 40x40"}));
      // The opacity belongs to the quad that draws the child's pass, while the solid inside that
      // pass keeps alpha 1. Applying it to the child's quads one by one would give a different
      // picture wherever they overlap.
      EXPECT_FLOAT_EQ(frame.render_pass_list[1]->quad_list.front()->shared_quad_state->opacity,
                      0.99f);
      EXPECT_EQ(frame.render_pass_list[0]->transform_to_root_target,
                gfx::Transform::MakeTranslation(10, 20));
    }
  }
}

// Two surfaces embed each other. The walk has to stop when it meets a surface that is already
// being walked, or it would never end.
TEST_F(SurfaceAggregatorTest, CyclesEndAtTheRepeatedSurface) {
  auto aggregator = MakeAggregator();
  const SurfaceId a = MakeSurfaceId(kRootSink, 1);
  const SurfaceId b = MakeSurfaceId(kChildSink, 1);
  // The surface quad goes in before the solid. That order decides what the test expects: embedded
  // content comes out ahead of the embedder's own solid.
  auto submit = [&](const SurfaceId& id, const SurfaceId& embedded, KvColor4f color) {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 50, 50));
    SharedQuadState* sqs = AddSqs(pass, gfx::Rect(0, 0, 50, 50));
    AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 50, 50), SurfaceRange(std::nullopt, embedded));
    AddSolid(pass, AddSqs(pass, gfx::Rect(0, 0, 50, 50)), gfx::Rect(0, 0, 50, 50), color);
    Submit(id, std::move(passes), 1.0f, {}, {SurfaceRange(std::nullopt, embedded)});
  };
  // B refers to a surface that has no frame yet. That is allowed, because ranges are resolved
  // during aggregation and not on submission.
  submit(b, a, KvColors::kRed);
  submit(a, b, KvColors::kWhite);
  // A itself also embedded directly by A.
  AggregatedFrame frame = Aggregate(*aggregator, a);
  ASSERT_EQ(frame.render_pass_list.size(), 1u);
  // B merged into A: B's inner A contributes nothing, then B's and A's solids.
  EXPECT_EQ(Describe(*frame.render_pass_list[0]),
            (std::vector<std::string>{"solid 0,0 50x50 a=1.0", "solid 0,0 50x50 a=1.0"}));
  // Both lines above read the same, so the colour shows whose solid is first. Red was submitted
  // with B, and it precedes A's white because A lists its surface quad first.
  EXPECT_EQ(QuadAs<SolidColorDrawQuad>(frame.render_pass_list[0]->quad_list.front())->color,
            KvColors::kRed);
}

// When a fallback is smaller than the quad that embeds it, the uncovered rest is filled with a
// solid gutter, provided the background is visible. The fallback covers 50 of 100 pixels in width,
// which leaves 50,0 50x100; its full height needs no gutter below.
TEST_F(SurfaceAggregatorTest, FallbackGutters) {
  struct Case {
    KvColor4f background;
    size_t gutters;
  } cases[] = {{KvColors::kBlack, 1}, {KvColors::kTransparent, 0}};
  for (const Case& c : cases) {
    ResetSurfaces();
    auto aggregator = MakeAggregator();
    const SurfaceId root = MakeSurfaceId(kRootSink, 1);
    const SurfaceId fallback = MakeSurfaceId(kChildSink, 1);
    const SurfaceId primary = MakeSurfaceId(kChildSink, 2);  // never submitted
    // The background that varies between the cases is submitted with the fallback surface. The
    // surface quad's own colour is red in both, so the presence of the gutter depends on the
    // surface's background and not on the quad's.
    SubmitSolid(fallback, gfx::Rect(0, 0, 50, 100), KvColors::kWhite, 1.0f, c.background);
    {
      CompositorRenderPassList passes;
      CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
      SharedQuadState* sqs = AddSqs(pass, gfx::Rect(0, 0, 100, 100));
      AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 100, 100), SurfaceRange(fallback, primary),
                     KvColors::kRed);
      Submit(root, std::move(passes), 1.0f, {}, {SurfaceRange(fallback, primary)});
    }
    AggregatedFrame frame = Aggregate(*aggregator, root);
    ASSERT_EQ(frame.render_pass_list.size(), 1u);
    std::vector<std::string> expected;
    // The gutter is listed before the fallback's content. A transparent background would draw
    // nothing, so no quad is made for it and the content is the whole list.
    if (c.gutters)
      expected.push_back("solid 50,0 50x100 a=1.0");
    expected.push_back("solid 0,0 50x100 a=1.0");
    EXPECT_EQ(Describe(*frame.render_pass_list[0]), expected);
  }
}

// A range is resolved again in every aggregation, and the ranges a frame
// references count for damage only while that frame is the one drawn.
TEST_F(SurfaceAggregatorTest, RangesResolveAnewInEachAggregation) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  const SurfaceId fallback = MakeSurfaceId(kChildSink, 1);
  const SurfaceId primary = MakeSurfaceId(kChildSink, 2);
  SubmitSolid(fallback, gfx::Rect(0, 0, 50, 100), KvColors::kWhite, 1.0f, KvColors::kBlack);
  // The quad's range is the same in both calls below; what varies is the list of referenced ranges
  // that goes with the frame. This separates what is drawn from what counts for damage
  // notifications.
  auto submit_root = [&](const std::vector<SurfaceRange>& referenced) {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
    AddSurfaceQuad(pass, AddSqs(pass, gfx::Rect(0, 0, 100, 100)), gfx::Rect(0, 0, 100, 100),
                   SurfaceRange(fallback, primary), KvColors::kRed);
    Submit(root, std::move(passes), 1.0f, {}, referenced);
  };
  // Returns the marker "passes" if the surface was not merged into a single pass, so the
  // comparison fails with a readable difference instead of describing the wrong pass.
  auto drawn = [&] {
    AggregatedFrame frame = Aggregate(*aggregator, root);
    return frame.render_pass_list.size() == 1 ? Describe(*frame.render_pass_list[0])
                                              : std::vector<std::string>{"passes"};
  };

  submit_root({SurfaceRange(fallback, primary)});
  EXPECT_EQ(drawn(),
            (std::vector<std::string>{"solid 50,0 50x100 a=1.0", "solid 0,0 50x100 a=1.0"}));
  // The primary has no frame yet, but a frame arriving for it would replace the fallback on
  // screen. Its damage therefore has to count for the display as soon as a range names it.
  EXPECT_TRUE(aggregator->NotifySurfaceDamageAndCheckForDisplayDamage(primary));

  // The same quad without the reference still draws gutter and fallback, two lines as before,
  // since drawing follows the quad. The damage check after it turns false, so the ranges
  // remembered from the earlier frame must have been replaced.
  submit_root({});
  EXPECT_EQ(drawn().size(), 2u);
  EXPECT_FALSE(aggregator->NotifySurfaceDamageAndCheckForDisplayDamage(primary));

  // The root is not submitted again. The range in its old frame now resolves to the primary, which
  // is 100x100 and fills the quad, so both the fallback and its gutter disappear.
  SubmitSolid(primary, gfx::Rect(0, 0, 100, 100), KvColors::kWhite);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"solid 0,0 100x100 a=1.0"}));
}

// With neither a primary nor a fallback to show, the quad does not vanish but turns into a solid
// of its own rect. Leaving it out would expose whatever lies behind the embedded area.
TEST_F(SurfaceAggregatorTest, MissingSurfaceDrawsDefaultBackground) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  CompositorRenderPassList passes;
  CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
  AddSurfaceQuad(pass, AddSqs(pass, gfx::Rect(0, 0, 30, 30)), gfx::Rect(0, 0, 30, 30),
                 SurfaceRange(std::nullopt, MakeSurfaceId(kChildSink, 1)), KvColors::kRed);
  Submit(root, std::move(passes));
  AggregatedFrame frame = Aggregate(*aggregator, root);
  ASSERT_EQ(frame.render_pass_list.size(), 1u);
  EXPECT_EQ(Describe(*frame.render_pass_list[0]),
            (std::vector<std::string>{"solid 0,0 30x30 a=1.0"}));
}

// Embedded content is scaled by the embedder's device scale factor over its own. The child has
// 80x80 pixels at factor 2 in a root at factor 1, so it is drawn at 1 / 2 = 0.5 and covers 40x40.
// This has to hold on both ways of embedding.
TEST_F(SurfaceAggregatorTest, DeviceScaleFactorScalesEmbeddedContent) {
  for (bool merge : {true, false}) {
    SCOPED_TRACE(merge);
    ResetSurfaces();
    auto aggregator = MakeAggregator();
    const SurfaceId root = MakeSurfaceId(kRootSink, 1);
    const SurfaceId child = MakeSurfaceId(kChildSink, 1);
    SubmitSolid(child, gfx::Rect(0, 0, 80, 80), KvColors::kWhite, 2.0f);
    {
      CompositorRenderPassList passes;
      CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
      // Opacity selects the path: 1 lets the child merge into the root pass, 0.5 forces a pass of
      // its own.
      SharedQuadState* sqs =
          AddSqs(pass, gfx::Rect(0, 0, 40, 40), gfx::Transform(), merge ? 1.0f : 0.5f);
      AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 40, 40), SurfaceRange(std::nullopt, child));
      Submit(root, std::move(passes), 1.0f, {}, {SurfaceRange(std::nullopt, child)});
    }
    AggregatedFrame frame = Aggregate(*aggregator, root);
    const gfx::Transform half = gfx::Transform::MakeScale(0.5f);
    if (merge) {
      ASSERT_EQ(frame.render_pass_list.size(), 1u);
      // Merged: there is no quad for the child itself, so the scale must be part of the transform
      // of its solid.
      EXPECT_EQ(
          frame.render_pass_list[0]->quad_list.front()->shared_quad_state->quad_to_target_transform,
          half);
    } else {
      ASSERT_EQ(frame.render_pass_list.size(), 2u);
      EXPECT_EQ(frame.render_pass_list[0]->transform_to_root_target, half);
      const DrawQuad* quad = frame.render_pass_list[1]->quad_list.front();
      // The pass quad is expressed in the child's pixels and scaled on drawing. Its rect is thus
      // 40 * 2 = 80 on each side, and the transform of 0.5 brings it back to 40x40 in the root.
      EXPECT_EQ(quad->shared_quad_state->quad_to_target_transform, half);
      // The quad's 40x40 visible rect in the child's 80x80 pixels.
      EXPECT_EQ(quad->rect, gfx::Rect(0, 0, 80, 80));
      EXPECT_EQ(quad->visible_rect, gfx::Rect(0, 0, 80, 80));
    }
  }
}

// An embedded client must not be able to ask for render targets the display cannot allocate. Its
// passes are cut to the limit in each dimension separately, whereas the root surface's own passes
// are left at their size.
TEST_F(SurfaceAggregatorTest, EmbeddedPassesClampedToMaxRenderTargetSize) {
  struct Case {
    int limit;
    gfx::Size size;
    gfx::Rect expected;
  } cases[] = {
      {4096, gfx::Size(5000, 3000), gfx::Rect(0, 0, 4096, 3000)},
      {0, gfx::Size(5000, 3000), gfx::Rect(0, 0, 5000, 3000)},
      // Without a limit of the display's, clients still get no pass larger
      // than the default limit.
      {0, gfx::Size(100000, 20),
       gfx::Rect(0, 0, SurfaceAggregator::kDefaultMaxRenderTargetSize, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.ToString());
    ResetSurfaces();
    auto aggregator = MakeAggregator();
    aggregator->SetMaxRenderTargetSize(c.limit);
    const SurfaceId root = MakeSurfaceId(kRootSink, 1);
    const SurfaceId child = MakeSurfaceId(kChildSink, 1);
    const gfx::Rect big(c.size);
    {
      CompositorRenderPassList passes;
      CompositorRenderPass* child_big = AddPass(passes, 1, big);
      AddSolid(child_big, AddSqs(child_big, big), big, KvColors::kWhite);
      // The oversized pass cannot be the child's root pass, because that one is merged and leaves
      // no output rect to check. A second, small pass draws it, so it survives as a pass of its
      // own.
      CompositorRenderPass* root_pass = AddPass(passes, 2, gfx::Rect(0, 0, 50, 50));
      AddPassQuad(root_pass, AddSqs(root_pass, gfx::Rect(0, 0, 50, 50)), gfx::Rect(0, 0, 50, 50),
                  1);
      Submit(child, std::move(passes));
    }
    {
      CompositorRenderPassList passes;
      // The root surface gets a first pass of the very same size, so one aggregated frame shows
      // the clamped and the unclamped treatment side by side.
      CompositorRenderPass* root_big = AddPass(passes, 1, big);
      AddSolid(root_big, AddSqs(root_big, big), big, KvColors::kWhite);
      CompositorRenderPass* pass = AddPass(passes, 2, gfx::Rect(0, 0, 50, 50));
      SharedQuadState* sqs = AddSqs(pass, gfx::Rect(0, 0, 50, 50));
      AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 50, 50), SurfaceRange(std::nullopt, child));
      AddPassQuad(pass, AddSqs(pass, gfx::Rect(0, 0, 50, 50)), gfx::Rect(0, 0, 50, 50), 1);
      Submit(root, std::move(passes), 1.0f, {}, {SurfaceRange(std::nullopt, child)});
    }
    AggregatedFrame frame = Aggregate(*aggregator, root);
    // The root surface's first pass, the embedded surface's first pass (its
    // root pass is merged into the root surface's root pass), the root pass.
    ASSERT_EQ(frame.render_pass_list.size(), 3u);
    // Not clamped even when the size exceeds the limit of the case.
    EXPECT_EQ(frame.render_pass_list[0]->output_rect, big);
    EXPECT_EQ(frame.render_pass_list[1]->output_rect, c.expected);
    EXPECT_EQ(frame.render_pass_list[2]->output_rect, gfx::Rect(0, 0, 50, 50));
  }
}

// With culling on, quads outside the damage are left out, as the previous output is still valid
// there. A copy request breaks that assumption: the copy needs the whole pass, so it makes the
// pass fully damaged and both quads have to be drawn.
TEST_F(SurfaceAggregatorTest, CullingDropsUndamagedQuadsUnlessCopyRequested) {
  for (bool copy_request : {false, true}) {
    SCOPED_TRACE(copy_request);
    ResetSurfaces();
    auto aggregator = MakeAggregator(/*skip_undamaged_quads=*/true);
    const SurfaceId root = MakeSurfaceId(kRootSink, 1);
    // The two solids are placed so that damage of 0,0 20x20 contains the first and misses the
    // second at 50,50.
    auto submit = [&](const gfx::Rect& damage) {
      CompositorRenderPassList passes;
      CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
      pass->damage_rect = damage;
      AddSolid(pass, AddSqs(pass, gfx::Rect(0, 0, 10, 10)), gfx::Rect(0, 0, 10, 10),
               KvColors::kWhite);
      AddSolid(pass, AddSqs(pass, gfx::Rect(50, 50, 10, 10)), gfx::Rect(50, 50, 10, 10),
               KvColors::kRed);
      Submit(root, std::move(passes));
    };
    submit(gfx::Rect(0, 0, 100, 100));
    // The first aggregation of a surface damages all of it, whatever the frame says. This round
    // uses that up, so that the next one is left with the damage of its own frame.
    Aggregate(*aggregator, root);
    submit(gfx::Rect(0, 0, 20, 20));
    // The request is added after the second submission, so it is the second aggregation that has
    // to serve it.
    if (copy_request)
      RequestCopyOfRoot(root);
    AggregatedFrame frame = Aggregate(*aggregator, root);
    ASSERT_EQ(frame.render_pass_list.size(), 1u);
    const AggregatedRenderPass& pass = *frame.render_pass_list[0];
    // Both shared quad states stay; the quad outside the damage goes.
    EXPECT_EQ(pass.shared_quad_state_list.size(), 2u);
    if (copy_request) {
      EXPECT_EQ(pass.quad_list.size(), 2u);
      EXPECT_EQ(pass.copy_requests.size(), 1u);
      EXPECT_TRUE(frame.has_copy_requests);
      // The frame declared 0,0 20x20; the pending copy widens the damage to the whole output rect.
      EXPECT_EQ(pass.damage_rect, gfx::Rect(0, 0, 100, 100));
    } else {
      EXPECT_EQ(Describe(pass), (std::vector<std::string>{"solid 0,0 10x10 a=1.0"}));
      EXPECT_EQ(pass.damage_rect, gfx::Rect(0, 0, 20, 20));
    }
  }
}

// Long runs of quads under one state, broken by states, resources, a merged
// surface and culling: every quad that is drawn comes out once, in order,
// with the copy of its own state and its resources remapped.
TEST_F(SurfaceAggregatorTest, LongMixedRunsKeepOrderStatesAndResources) {
  for (bool culling : {false, true}) {
    SCOPED_TRACE(culling);
    ResetSurfaces();
    auto aggregator = MakeAggregator(/*skip_undamaged_quads=*/culling);
    const SurfaceId root = MakeSurfaceId(kRootSink, 1);
    const SurfaceId child = MakeSurfaceId(kChildSink, 1);
    const gfx::Rect bounds(0, 0, 200, 200);
    const gfx::Rect damage(0, 0, 100, 100);
    // Lays the quads out in rows of twenty 10x10 cells. For q = 47 the column is 7 and the row 2,
    // giving 70,20 10x10. With damage of 0,0 100x100 the columns 0 to 9 are drawn and the column
    // starting at x = 100 is not, since rects that merely touch do not intersect.
    auto cell = [](int q) { return gfx::Rect(q % 20 * 10, q / 20 % 20 * 10, 10, 10); };

    // What the aggregated root pass holds, built quad by quad: a line per
    // quad, and per quad the index of its state among the pass's states.
    std::vector<std::string> expected;
    std::vector<size_t> expected_states;
    size_t states = 0;
    // A state is counted even if the quad that introduces it is culled, as the aggregator copies
    // states regardless. The first call has to pass new_state as true, or states - 1 would wrap
    // around from zero.
    auto expect = [&](const gfx::Rect& rect, const std::string& line, bool new_state) {
      if (new_state)
        ++states;
      if (!culling || rect.Intersects(damage)) {
        expected.push_back(line);
        expected_states.push_back(states - 1);
      }
    };

    CompositorRenderPassList child_passes;
    CompositorRenderPass* child_pass = AddPass(child_passes, 1, bounds);
    SharedQuadState* child_sqs = AddSqs(child_pass, bounds);
    for (int q = 0; q < 70; ++q)
      AddSolid(child_pass, child_sqs, cell(q), KvColors::kBlue);
    Submit(child, std::move(child_passes));

    // The root is submitted twice with different damage: in full for the first aggregation, then
    // with 0,0 100x100 for the one that is checked.
    auto submit_root = [&](const gfx::Rect& pass_damage) {
      CompositorRenderPassList passes;
      CompositorRenderPass* pass = AddPass(passes, 1, bounds);
      pass->damage_rect = pass_damage;
      SharedQuadState* a = AddSqs(pass, bounds);
      for (int q = 0; q < 150; ++q) {
        // Textures are scattered into the run of solids, with changing resources: q = 3 uses id 1,
        // q = 10 uses id 2 and q = 17 uses id 3. Remapping has to pick the right id for each, not
        // reuse the previous one.
        if (q % 7 == 3)
          AddTexture(pass, a, cell(q), 1 + q % 3);
        else
          AddSolid(pass, a, cell(q), KvColors::kRed);
      }
      AddSurfaceQuad(pass, AddSqs(pass, bounds), bounds, SurfaceRange(std::nullopt, child));
      // These quads go back to the first state although another state was added in between for the
      // surface quad. A copy of the state made for the first run cannot simply be assumed to be
      // the latest one.
      for (int q = 150; q < 170; ++q)
        AddSolid(pass, a, cell(q), KvColors::kRed);
      SharedQuadState* b = AddSqs(pass, bounds);
      for (int q = 170; q < 180; ++q)
        AddTexture(pass, b, cell(q), 2);
      Submit(root, std::move(passes), 1.0f, {1, 2, 3}, {SurfaceRange(std::nullopt, child)});
    };
    submit_root(bounds);
    Aggregate(*aggregator, root);
    submit_root(damage);
    AggregatedFrame frame = Aggregate(*aggregator, root);
    ASSERT_EQ(frame.render_pass_list.size(), 1u);

    // May be called only after an aggregation, because the display ids come into being when the
    // root's frame is resolved.
    auto texture = [&](int q, uint32_t id) {
      return "texture " + cell(q).ToString() + " res=" +
             std::to_string(DisplayIdFor(*aggregator, root, id).GetUnsafeValue());
    };
    // From here the expectation follows the output order: the root's first run, the merged child
    // in place of the surface quad, the rest of the root's quads under the first state, then those
    // under the last state.
    for (int q = 0; q < 150; ++q) {
      expect(cell(q),
             q % 7 == 3 ? texture(q, 1 + q % 3) : "solid " + cell(q).ToString() + " a=1.0",
             q == 0);
    }
    // The child has not changed since the previous aggregation, but its cells inside the root's
    // damage must still be drawn, because the damaged area is repainted from all that lies in it.
    for (int q = 0; q < 70; ++q)
      expect(cell(q), "solid " + cell(q).ToString() + " a=1.0", q == 0);
    // After the merged child the root's first state is copied a second time, so q = 150 opens a
    // new entry. It lies in column 10 and is culled itself; the drawn quads begin at q = 160 in
    // column 0.
    for (int q = 150; q < 170; ++q)
      expect(cell(q), "solid " + cell(q).ToString() + " a=1.0", q == 150);
    // Cells 170 to 179 lie in columns 10 to 19, so with culling none of them is drawn. Their state
    // is still expected in the list, which brings the total to four.
    for (int q = 170; q < 180; ++q)
      expect(cell(q), texture(q, 2), q == 170);

    const AggregatedRenderPass& out = *frame.render_pass_list[0];
    EXPECT_EQ(Describe(out), expected);
    // An assertion, since the search below indexes the list up to this count.
    ASSERT_EQ(out.shared_quad_state_list.size(), states);
    std::vector<size_t> quad_states;
    for (const DrawQuad* quad : out.quad_list) {
      size_t index = 0;
      // Finds the state by address, because two copies of the first state have equal contents and
      // only the pointer tells them apart. If a quad pointed to none of the copies, the index
      // would end at the number of states and the comparison would fail.
      while (index < states && out.shared_quad_state_list.ElementAt(index) != quad->shared_quad_state)
        ++index;
      quad_states.push_back(index);
    }
    EXPECT_EQ(quad_states, expected_states);
  }
}

// The aggregator may append passes that no client submitted, one for colour conversion and one for
// readback. Their ids must stay the same from frame to frame, so that whatever is kept per pass id
// remains usable.
TEST_F(SurfaceAggregatorTest, AddedPassesKeepTheirIds) {
  auto aggregator =
      MakeAggregator(false, false, SurfaceAggregator::ExtraPassForReadbackOption::kAddedForTests);
  // HDR10 output is not suited for blending, so the content is composed first and converted to the
  // output space in a further pass.
  aggregator->SetDisplayColorSpaces(
      gfx::DisplayColorSpaces(gfx::ColorSpace::CreateHDR10(), gfx::BufferFormat::RGBA_8888));
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  auto submit = [&](KvColor4f color) {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 60, 30));
    AddSolid(pass, AddSqs(pass, gfx::Rect(0, 0, 60, 30)), gfx::Rect(0, 0, 60, 30), color);
    Submit(root, std::move(passes));
  };
  submit(KvColors::kWhite);
  AggregatedFrame first = Aggregate(*aggregator, root);
  // The order is the root's content, then conversion, then readback, with the last one being what
  // the display shows.
  ASSERT_EQ(first.render_pass_list.size(), 3u);
  const AggregatedRenderPass& conversion = *first.render_pass_list[1];
  const AggregatedRenderPass& readback = *first.render_pass_list[2];
  EXPECT_TRUE(conversion.performs_color_conversion);
  EXPECT_FALSE(readback.performs_color_conversion);
  // The conversion quad replaces what is beneath it, the readback quad blends over it; the two
  // added passes are told apart by this as well as by the conversion flag.
  EXPECT_EQ(conversion.quad_list.front()->shared_quad_state->blend_mode, KvBlendMode::kSrc);
  EXPECT_EQ(readback.quad_list.front()->shared_quad_state->blend_mode, KvBlendMode::kSrcOver);
  // The passes form a chain: conversion draws the content pass, and readback draws the conversion
  // pass.
  EXPECT_EQ(QuadAs<AggregatedRenderPassDrawQuad>(conversion.quad_list.front())->render_pass_id,
            first.render_pass_list[0]->id);
  EXPECT_EQ(QuadAs<AggregatedRenderPassDrawQuad>(readback.quad_list.front())->render_pass_id,
            conversion.id);
  const AggregatedRenderPassId conversion_id = conversion.id;
  const AggregatedRenderPassId readback_id = readback.id;

  // A new client frame with another colour gives the aggregator a reason to redo its work; the ids
  // of the added passes must not move with it.
  submit(KvColors::kRed);
  AggregatedFrame second = Aggregate(*aggregator, root);
  ASSERT_EQ(second.render_pass_list.size(), 3u);
  EXPECT_EQ(second.render_pass_list[1]->id, conversion_id);
  EXPECT_EQ(second.render_pass_list[2]->id, readback_id);

  // Back to a blendable colour space: no conversion pass, the root fully
  // damaged once.
  aggregator->SetDisplayColorSpaces(gfx::DisplayColorSpaces());
  // The surface was not submitted again, so the full damage of the content pass comes from the
  // change of colour space alone.
  AggregatedFrame third = Aggregate(*aggregator, root);
  ASSERT_EQ(third.render_pass_list.size(), 2u);
  EXPECT_EQ(third.render_pass_list[0]->damage_rect, gfx::Rect(0, 0, 60, 30));
  // The readback pass is now second in the list instead of third. Its id stays, as it belongs to
  // the role of the pass and not to its position.
  EXPECT_EQ(third.render_pass_list[1]->id, readback_id);
}

// With kAdded the extra pass appears when something really reads back, here a backdrop filter on a
// pass drawn by the root. Without one it would cost a full screen draw for nothing, so two client
// passes stay two.
TEST_F(SurfaceAggregatorTest, ReadbackPassOnlyOverBackdropFilters) {
  auto aggregator =
      MakeAggregator(false, false, SurfaceAggregator::ExtraPassForReadbackOption::kAdded);
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  // Both rounds use the same surface and aggregator, so the second also shows that adding a filter
  // in a later frame brings the extra pass in.
  for (bool blur : {false, true}) {
    CompositorRenderPassList passes;
    CompositorRenderPass* inner = AddPass(passes, 1, gfx::Rect(0, 0, 20, 20));
    if (blur)
      inner->backdrop_filters.Append(lamc::FilterOperation::CreateBlurFilter(2));
    AddSolid(inner, AddSqs(inner, gfx::Rect(0, 0, 20, 20)), gfx::Rect(0, 0, 20, 20),
             KvColors::kRed);
    CompositorRenderPass* pass = AddPass(passes, 2, gfx::Rect(0, 0, 40, 40));
    // Set to a value that must move: when a readback pass is added, that pass becomes the opaque
    // one at the bottom of the display, and the client's root pass turns into a transparent layer
    // drawn into it.
    pass->has_transparent_background = false;
    AddPassQuad(pass, AddSqs(pass, gfx::Rect(0, 0, 20, 20)), gfx::Rect(0, 0, 20, 20), 1);
    Submit(root, std::move(passes));
    AggregatedFrame frame = Aggregate(*aggregator, root);
    ASSERT_EQ(frame.render_pass_list.size(), blur ? 3u : 2u);
    if (blur) {
      EXPECT_TRUE(frame.render_pass_list[1]->has_transparent_background);
      EXPECT_FALSE(frame.render_pass_list[2]->has_transparent_background);
    }
  }
}

// A copy has to show the surface upright, while the display wants it rotated. Both cannot be had
// from one pass, so a pending copy keeps the client's pass at 100x50 and a second pass of 50x100
// applies the rotation.
TEST_F(SurfaceAggregatorTest, RotatedDisplayWithRootCopyRequest) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  CompositorRenderPassList passes;
  CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 50));
  AddSolid(pass, AddSqs(pass, gfx::Rect(0, 0, 100, 50)), gfx::Rect(0, 0, 100, 50),
           KvColors::kWhite);
  Submit(root, std::move(passes));
  RequestCopyOfRoot(root);

  AggregatedFrame frame = Aggregate(*aggregator, root, gfx::OVERLAY_TRANSFORM_ROTATE_90);
  ASSERT_EQ(frame.render_pass_list.size(), 2u);
  const AggregatedRenderPass& copied = *frame.render_pass_list[0];
  const AggregatedRenderPass& display = *frame.render_pass_list[1];
  EXPECT_EQ(copied.output_rect, gfx::Rect(0, 0, 100, 50));
  EXPECT_EQ(copied.copy_requests.size(), 1u);
  // The size is that of the content before rotation. The same transform must appear in two places:
  // as the way from the copied pass to the display, and on the quad that draws it.
  const gfx::Transform rotation =
      gfx::OverlayTransformToTransform(gfx::OVERLAY_TRANSFORM_ROTATE_90, gfx::SizeF(100, 50));
  EXPECT_EQ(copied.transform_to_root_target, rotation);
  EXPECT_EQ(display.output_rect, gfx::Rect(0, 0, 50, 100));
  EXPECT_TRUE(display.transform_to_root_target.IsIdentity());
  EXPECT_EQ(display.quad_list.front()->shared_quad_state->quad_to_target_transform, rotation);
  EXPECT_EQ(QuadAs<AggregatedRenderPassDrawQuad>(display.quad_list.front())->render_pass_id,
            copied.id);

  // Without a copy request the root pass itself is rotated.
  AggregatedFrame plain = Aggregate(*aggregator, root, gfx::OVERLAY_TRANSFORM_ROTATE_90);
  ASSERT_EQ(plain.render_pass_list.size(), 1u);
  EXPECT_EQ(plain.render_pass_list[0]->output_rect, gfx::Rect(0, 0, 50, 100));
}

// Three frames whose shape would make a naive walk recurse too deeply or take exponential time.
// The checks are on the number of quads and passes that come out.
TEST_F(SurfaceAggregatorTest, CraftedTreesStayBounded) {
  auto aggregator = MakeAggregator();
  // A chain of 200 surfaces, each embedding the next.
  constexpr int kChain = 200;
  // Runs from the last surface to the first, so the surface embedded by number i is already
  // submitted when i is. Number 200 embeds nothing and ends the chain.
  for (int i = kChain; i >= 1; --i) {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 10, 10));
    SharedQuadState* sqs = AddSqs(pass, gfx::Rect(0, 0, 10, 10));
    std::vector<SurfaceRange> referenced;
    if (i < kChain) {
      const SurfaceId next = MakeSurfaceId(FrameSinkId(100 + i + 1, 1), 1);
      AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 10, 10), SurfaceRange(std::nullopt, next));
      referenced.push_back(SurfaceRange(std::nullopt, next));
    }
    AddSolid(pass, sqs, gfx::Rect(0, 0, 10, 10), KvColors::kWhite);
    Submit(MakeSurfaceId(FrameSinkId(100 + i, 1), 1), std::move(passes), 1.0f, {}, referenced);
  }
  // Sink 101 belongs to i = 1, the head of the chain, from which the whole of it is reachable.
  AggregatedFrame frame = Aggregate(*aggregator, MakeSurfaceId(FrameSinkId(101, 1), 1));
  ASSERT_EQ(frame.render_pass_list.size(), 1u);
  // All the surfaces that are reached merge into one pass and leave one solid apiece, so the
  // number of quads equals the number of surfaces walked. The walk stops at the depth limit and
  // not at the end of the chain.
  EXPECT_EQ(frame.render_pass_list[0]->quad_list.size(), SurfaceAggregator::kMaxSurfaceDepth);

  // A pass DAG that doubles at every level: 40 levels would be 2^40 visits.
  CompositorRenderPassList passes;
  CompositorRenderPass* first = AddPass(passes, 1, gfx::Rect(0, 0, 10, 10));
  AddSolid(first, AddSqs(first, gfx::Rect(0, 0, 10, 10)), gfx::Rect(0, 0, 10, 10),
           KvColors::kWhite);
  // The two quads of a pass both draw the pass before it. A walk that followed each quad would
  // double its work at every level; remembering the passes already visited keeps it at one visit
  // per pass.
  for (uint64_t id = 2; id <= 40; ++id) {
    CompositorRenderPass* pass = AddPass(passes, id, gfx::Rect(0, 0, 10, 10));
    SharedQuadState* sqs = AddSqs(pass, gfx::Rect(0, 0, 10, 10));
    AddPassQuad(pass, sqs, gfx::Rect(0, 0, 10, 10), id - 1);
    AddPassQuad(pass, sqs, gfx::Rect(0, 0, 10, 10), id - 1);
  }
  const SurfaceId dag = MakeSurfaceId(kRootSink, 1);
  Submit(dag, std::move(passes));
  AggregatedFrame dag_frame = Aggregate(*aggregator, dag);
  // A pass drawn twice is still emitted once, so 40 submitted passes give 40.
  EXPECT_EQ(dag_frame.render_pass_list.size(), 40u);

  // A chain of 5000 passes, each drawing the one before: no deep recursion.
  CompositorRenderPassList chain;
  for (uint64_t id = 1; id <= 5000; ++id) {
    CompositorRenderPass* pass = AddPass(chain, id, gfx::Rect(0, 0, 10, 10));
    SharedQuadState* sqs = AddSqs(pass, gfx::Rect(0, 0, 10, 10));
    if (id > 1)
      AddPassQuad(pass, sqs, gfx::Rect(0, 0, 10, 10), id - 1);
    else
      AddSolid(pass, sqs, gfx::Rect(0, 0, 10, 10), KvColors::kWhite);
  }
  const SurfaceId deep = MakeSurfaceId(kChildSink, 1);
  Submit(deep, std::move(chain));
  // Passes are not cut off by the depth limit that applies to surfaces: all 5000 have to come out,
  // which the walk must manage without one stack frame per pass.
  EXPECT_EQ(Aggregate(*aggregator, deep).render_pass_list.size(), 5000u);
}

// One bad resource rejects the frame as a whole. Dropping only the quad would leave a picture the
// client never described.
TEST_F(SurfaceAggregatorTest, ResourcesOfAnotherClientMakeTheFrameInvalid) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  CompositorRenderPassList passes;
  CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 10, 10));
  // Resource 5 is not in this frame's resource list.
  AddTexture(pass, AddSqs(pass, gfx::Rect(0, 0, 10, 10)), gfx::Rect(0, 0, 10, 10), 5);
  Submit(root, std::move(passes), 1.0f, {6});
  EXPECT_TRUE(Aggregate(*aggregator, root).render_pass_list.empty());
}

// The child is embedded by two quads but emitted as one pass. A second embedding that shows
// nothing of it must not narrow or remove what the first one shows.
TEST_F(SurfaceAggregatorTest, SurfaceEmbeddedTwiceKeepsItsVisibleCopy) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  const SurfaceId child = MakeSurfaceId(kChildSink, 1);
  SubmitSolid(child, gfx::Rect(0, 0, 40, 40), KvColors::kWhite);
  {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
    // Both embeddings drawn as passes of their own (opacity 0.5); the second
    // shows nothing of the child.
    SharedQuadState* sqs = AddSqs(pass, gfx::Rect(0, 0, 100, 100), gfx::Transform(), 0.5f);
    AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 40, 40), SurfaceRange(std::nullopt, child));
    // The state has an identity transform, so the child's content covers 0,0 40x40 in the same
    // space. The rect 60,60 20x20 does not meet it, and no quad is made for this embedding.
    AddSurfaceQuad(pass, sqs, gfx::Rect(60, 60, 20, 20), SurfaceRange(std::nullopt, child));
    Submit(root, std::move(passes), 1.0f, {}, {SurfaceRange(std::nullopt, child)});
  }
  AggregatedFrame frame = Aggregate(*aggregator, root);
  ASSERT_EQ(frame.render_pass_list.size(), 2u);
  const AggregatedRenderPassId child_id = frame.render_pass_list[0]->id;
  EXPECT_EQ(Describe(*frame.render_pass_list[1]),
            (std::vector<std::string>{"pass" + std::to_string(child_id.GetUnsafeValue()) +
                                      " 0,0 40x40 visible 0,0 40x40"}));
}

// After an aggregation the aggregator exposes which surfaces went into it, and which surface id
// stands for each frame sink. Both records are replaced on the next aggregation, not added to.
TEST_F(SurfaceAggregatorTest, ContainedSurfacesAndSinksOverRepeatedEmbeddings) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  const SurfaceId old_child = MakeSurfaceId(kChildSink, 1);
  const SurfaceId new_child = MakeSurfaceId(kChildSink, 2);
  SubmitSolid(old_child, gfx::Rect(0, 0, 20, 20), KvColors::kWhite);
  SubmitSolid(new_child, gfx::Rect(0, 0, 20, 20), KvColors::kWhite);
  auto submit_root = [&](const std::vector<SurfaceId>& embedded) {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
    SharedQuadState* sqs = AddSqs(pass, gfx::Rect(0, 0, 100, 100));
    std::vector<SurfaceRange> referenced;
    for (const SurfaceId& id : embedded) {
      AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 20, 20), SurfaceRange(std::nullopt, id));
      referenced.push_back(SurfaceRange(std::nullopt, id));
    }
    Submit(root, std::move(passes), 1.0f, {}, referenced);
  };

  // Every embedding of a surface is recorded as one; a sink keeps its
  // largest id. Each aggregation records its own surfaces again.
  struct Case {
    std::vector<SurfaceId> embedded;
    base::flat_set<SurfaceId> surfaces;
    // Expected entry for the sink shared by both children. The sink is listed once, whichever of
    // its surfaces are embedded.
    LocalSurfaceId child_sink_id;
  };
  // In the first case the older surface comes between two uses of the newer one, so neither a
  // repeat nor a later, smaller id may change the result. The following cases leave the newer
  // child out; it must then be gone from both records.
  const Case cases[] = {
      {{new_child, old_child, new_child}, {root, old_child, new_child},
       new_child.local_surface_id()},
      {{old_child, old_child}, {root, old_child}, old_child.local_surface_id()},
      {{old_child}, {root, old_child}, old_child.local_surface_id()},
  };
  // The same aggregator serves all cases on purpose: a surface left over from an earlier one would
  // show up as an extra entry.
  for (const Case& c : cases) {
    submit_root(c.embedded);
    Aggregate(*aggregator, root);
    EXPECT_EQ(aggregator->previous_contained_surfaces(), c.surfaces);
    EXPECT_EQ(aggregator->previous_contained_frame_sinks(),
              (base::flat_map<FrameSinkId, LocalSurfaceId>{
                  {kRootSink, root.local_surface_id()}, {kChildSink, c.child_sink_id}}));
  }
}

// A surface that is referenced but not embedded by any quad adds nothing to the picture, so
// copying its passes would be wasted work. A pending copy request is the exception, because the
// requester needs the content although the display does not.
TEST_F(SurfaceAggregatorTest, UndrawnSurfacesAreCopiedOnlyWithCopyRequests) {
  for (bool copy_request : {false, true}) {
    SCOPED_TRACE(copy_request);
    ResetSurfaces();
    auto aggregator = MakeAggregator();
    const SurfaceId root = MakeSurfaceId(kRootSink, 1);
    const SurfaceId child = MakeSurfaceId(kChildSink, 1);
    SubmitSolid(child, gfx::Rect(0, 0, 30, 30), KvColors::kRed);
    if (copy_request)
      RequestCopyOfRoot(child);
    {
      // Referenced, but no quad embeds it.
      CompositorRenderPassList passes;
      CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
      AddSolid(pass, AddSqs(pass, gfx::Rect(0, 0, 100, 100)), gfx::Rect(0, 0, 100, 100),
               KvColors::kWhite);
      Submit(root, std::move(passes), 1.0f, {}, {SurfaceRange(std::nullopt, child)});
    }
    AggregatedFrame frame = Aggregate(*aggregator, root);
    ASSERT_EQ(frame.render_pass_list.size(), copy_request ? 2u : 1u);
    EXPECT_EQ(frame.has_copy_requests, copy_request);
    if (copy_request) {
      // The child's pass comes first and carries the request. The root pass below describes as a
      // single solid, which shows that it holds no quad drawing the child.
      EXPECT_EQ(frame.render_pass_list[0]->copy_requests.size(), 1u);
      EXPECT_EQ(Describe(*frame.render_pass_list[0]),
                (std::vector<std::string>{"solid 0,0 30x30 a=1.0"}));
      EXPECT_EQ(Describe(*frame.render_pass_list[1]),
                (std::vector<std::string>{"solid 0,0 100x100 a=1.0"}));
    }
  }
}

// A surface quad counts as fullscreen if its edges lie within eight pixels of the output's. The
// first case misses the left edge by 8, the second overshoots by 8 on all four sides (from -8 to
// 108 on an output of 100), and the third misses by 9 and fails.
TEST_F(SurfaceAggregatorTest, FullscreenWithinEightPixels) {
  struct Case {
    gfx::Rect quad;
    bool fullscreen;
  } cases[] = {{gfx::Rect(8, 0, 92, 100), true},
               {gfx::Rect(-8, -8, 116, 116), true},
               {gfx::Rect(9, 0, 91, 100), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quad.ToString());
    ResetSurfaces();
    auto aggregator = MakeAggregator();
    const SurfaceId root = MakeSurfaceId(kRootSink, 1);
    const SurfaceId child = MakeSurfaceId(kChildSink, 1);
    // The child has just 10x10 pixels. What decides is the rect of the quad that embeds it, not
    // the size of the content.
    SubmitSolid(child, gfx::Rect(0, 0, 10, 10), KvColors::kRed);
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
    AddSurfaceQuad(pass, AddSqs(pass, c.quad), c.quad, SurfaceRange(std::nullopt, child));
    Submit(root, std::move(passes));
    EXPECT_EQ(Aggregate(*aggregator, root).page_fullscreen_mode, c.fullscreen);
  }
}

// The frame can carry one damage rect per surface, and a quad's state names its entry by index.
// The index has to be right even as entries of unchanged surfaces drop out and the positions
// shift.
TEST_F(SurfaceAggregatorTest, SurfaceDamageListAndOverlayIndex) {
  auto aggregator = MakeAggregator(/*skip_undamaged_quads=*/false, /*collect_damage=*/true);
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  const SurfaceId child = MakeSurfaceId(kChildSink, 1);
  auto submit_child = [&](const gfx::Rect& damage) {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 40, 40));
    pass->damage_rect = damage;
    // Exactly one quad: it takes the surface's overlay damage.
    AddTexture(pass, AddSqs(pass, gfx::Rect(0, 0, 40, 40)), gfx::Rect(0, 0, 40, 40), 3);
    Submit(child, std::move(passes), 1.0f, {3});
  };
  submit_child(gfx::Rect(0, 0, 40, 40));
  {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
    // The translation makes the two spaces distinguishable: child damage 0,0 40x40 has to be
    // listed as 50,10 40x40.
    SharedQuadState* sqs =
        AddSqs(pass, gfx::Rect(0, 0, 40, 40), gfx::Transform::MakeTranslation(50, 10));
    AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 40, 40), SurfaceRange(std::nullopt, child));
    AddSolid(pass, AddSqs(pass, gfx::Rect(0, 0, 100, 100)), gfx::Rect(0, 0, 100, 100),
             KvColors::kWhite);
    Submit(root, std::move(passes), 1.0f, {}, {SurfaceRange(std::nullopt, child)});
  }
  AggregatedFrame frame = Aggregate(*aggregator, root);
  // The root's damage, then the child's in root space.
  EXPECT_EQ(frame.surface_damage_rect_list,
            (std::vector<gfx::Rect>{gfx::Rect(0, 0, 100, 100), gfx::Rect(50, 10, 40, 40)}));
  // The surface quad was added before the white solid, so after merging the child's texture is the
  // first quad of the root pass.
  const SharedQuadState* texture_sqs =
      frame.render_pass_list[0]->quad_list.front()->shared_quad_state;
  EXPECT_EQ(texture_sqs->damage_list_index, 1u);

  // The child changes a part; the root does not: its entry is skipped.
  submit_child(gfx::Rect(0, 0, 10, 10));
  frame = Aggregate(*aggregator, root);
  // The child's 0,0 10x10 is moved to 50,10 as before. With no entry for the root, the child's is
  // now at position 0, and the index checked next has to follow.
  EXPECT_EQ(frame.surface_damage_rect_list, (std::vector<gfx::Rect>{gfx::Rect(50, 10, 10, 10)}));
  EXPECT_EQ(frame.render_pass_list[0]->quad_list.front()->shared_quad_state->damage_list_index, 0u);

  // Nothing changes: the child's empty entry is still appended for its quad.
  frame = Aggregate(*aggregator, root);
  // One empty rect, not an empty list. The texture's state still holds an index, and without the
  // entry that index would point past the end.
  EXPECT_EQ(frame.surface_damage_rect_list, (std::vector<gfx::Rect>{gfx::Rect()}));
  EXPECT_EQ(frame.render_pass_list[0]->quad_list.front()->shared_quad_state->damage_list_index, 0u);
}

// Submitted damage matters to the display if it concerns a surface that was drawn or one that a
// referenced range could switch to. The second half covers what the aggregator lets go of when a
// surface is destroyed.
TEST_F(SurfaceAggregatorTest, DamageNotificationsAndDestroyedSurfaces) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  const SurfaceId child = MakeSurfaceId(kChildSink, 1);
  const SurfaceId newer_child = MakeSurfaceId(kChildSink, 2);
  {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 10, 10));
    AddTexture(pass, AddSqs(pass, gfx::Rect(0, 0, 10, 10)), gfx::Rect(0, 0, 10, 10), 4);
    Submit(child, std::move(passes), 1.0f, {4});
  }
  CompositorRenderPassList passes;
  CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
  // The newer surface has no frame, so the range falls back to child, which is what gets drawn and
  // what has its resource 4 resolved.
  AddSurfaceQuad(pass, AddSqs(pass, gfx::Rect(0, 0, 10, 10)), gfx::Rect(0, 0, 10, 10),
                 SurfaceRange(child, newer_child));
  Submit(root, std::move(passes), 1.0f, {}, {SurfaceRange(child, newer_child)});
  Aggregate(*aggregator, root);

  EXPECT_TRUE(aggregator->NotifySurfaceDamageAndCheckForDisplayDamage(child));
  // Not reached yet, but in a referenced range.
  EXPECT_TRUE(aggregator->NotifySurfaceDamageAndCheckForDisplayDamage(newer_child));
  // This sink appears in no quad and no range, so nothing on the display can change with it.
  EXPECT_FALSE(
      aggregator->NotifySurfaceDamageAndCheckForDisplayDamage(MakeSurfaceId(FrameSinkId(9, 9), 1)));

  // Destroying the surface drops its resolved frame, which returns its
  // resources.
  ASSERT_TRUE(aggregator->GetLatestFrameData(child));
  const size_t returned = client_.returned_count();
  aggregator->OnSurfaceDestroyed(child);
  // Accepts either outcome: no data for the surface any more, or data that is no longer valid.
  EXPECT_FALSE(aggregator->GetLatestFrameData(child) &&
               aggregator->GetLatestFrameData(child)->is_valid());
  EXPECT_GT(client_.returned_count(), returned);
}

// Damage is needed in two spaces. The display pass has it rotated along with the content, while
// the client is told about it in the coordinates it drew in.
TEST_F(SurfaceAggregatorTest, RotatedRootDamageIsReportedInSurfaceSpace) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  auto submit = [&](const gfx::Rect& damage) {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 50));
    pass->damage_rect = damage;
    AddSolid(pass, AddSqs(pass, gfx::Rect(0, 0, 100, 50)), gfx::Rect(0, 0, 100, 50),
             KvColors::kWhite);
    Submit(root, std::move(passes));
  };
  submit(gfx::Rect(0, 0, 100, 50));
  // Uses up the full damage of the new surface, so that the second aggregation is left with the
  // 10x20 rect.
  Aggregate(*aggregator, root, gfx::OVERLAY_TRANSFORM_ROTATE_90);
  submit(gfx::Rect(0, 0, 10, 20));
  AggregatedFrame frame = Aggregate(*aggregator, root, gfx::OVERLAY_TRANSFORM_ROTATE_90);
  ASSERT_EQ(frame.render_pass_list.size(), 1u);
  const gfx::Rect display_damage = frame.render_pass_list[0]->damage_rect;
  // A quarter turn swaps width and height, so 10x20 becomes 20x10. The test checks the size and
  // that the rect lies on the 50x100 output, and leaves the exact corner open.
  EXPECT_EQ(display_damage.size(), gfx::Size(20, 10));
  EXPECT_TRUE(gfx::Rect(0, 0, 50, 100).Contains(display_damage));
  // The last report is the unrotated rect, the same as the one submitted.
  EXPECT_EQ(client_.damage_reports().back(), gfx::Rect(0, 0, 10, 20));
}

// Embeds the same fallback twice in one pass: once merged, once as a pass of its own because of
// its mask. One frame thus shows both treatments.
TEST_F(SurfaceAggregatorTest, StretchedContentAndMasksThatPreventMerging) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  const SurfaceId fallback = MakeSurfaceId(kChildSink, 1);
  const SurfaceId primary = MakeSurfaceId(kChildSink, 2);
  SubmitSolid(fallback, gfx::Rect(0, 0, 25, 50), KvColors::kRed, 1.0f, KvColors::kBlack);
  CompositorRenderPassList passes;
  CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
  // A stretched fallback: no gutter, content scaled by quad over surface size.
  AddSurfaceQuad(pass, AddSqs(pass, gfx::Rect(0, 0, 100, 100)), gfx::Rect(0, 0, 50, 100),
                 SurfaceRange(fallback, primary), KvColors::kBlack, /*stretch=*/true);
  // Under a rounded mask that is neither a plain rect nor fast: not merged.
  SharedQuadState* masked = AddSqs(pass, gfx::Rect(0, 0, 100, 100));
  masked->mask_filter_info = gfx::MaskFilterInfo(gfx::RRectF(0, 0, 100, 100, 5));
  // This quad has the fallback's own size, so stretching changes nothing and the mask is all that
  // sets it apart from a quad that can merge.
  AddSurfaceQuad(pass, masked, gfx::Rect(0, 0, 25, 50), SurfaceRange(fallback, primary),
                 KvColors::kTransparent, /*stretch=*/true);
  Submit(root, std::move(passes), 1.0f, {}, {SurfaceRange(fallback, primary)});
  AggregatedFrame frame = Aggregate(*aggregator, root);
  // The fallback's pass, needed for the masked embedding alone, and the root pass that draws it.
  ASSERT_EQ(frame.render_pass_list.size(), 2u);
  const AggregatedRenderPass& out = *frame.render_pass_list[1];
  ASSERT_EQ(out.quad_list.size(), 2u);
  EXPECT_EQ(out.quad_list.front()->shared_quad_state->quad_to_target_transform,
            gfx::Transform::MakeScale(2, 2));
  EXPECT_TRUE(QuadAs<AggregatedRenderPassDrawQuad>(out.quad_list.back()));
}

// The display can follow one ink trail at a time. If several surfaces in the tree carry metadata,
// the one with the latest timestamp is used, with its geometry moved from its own surface into
// root space.
TEST_F(SurfaceAggregatorTest, LatestDelegatedInkWins) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  const SurfaceId child = MakeSurfaceId(kChildSink, 1);
  const base::TimeTicks early = base::TimeTicks() + base::Milliseconds(10);
  const base::TimeTicks late = base::TimeTicks() + base::Milliseconds(20);
  auto make_frame = [](const gfx::Rect& output, std::vector<SurfaceRange> embedded,
                       base::TimeTicks ink_time) {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, output);
    // The embedding is offset by (30, 40) so that a missing conversion would be noticed: both
    // frames submit the same point and area, which differ afterwards through this offset alone.
    SharedQuadState* sqs =
        AddSqs(pass, gfx::Rect(0, 0, 20, 20), gfx::Transform::MakeTranslation(30, 40));
    for (const SurfaceRange& range : embedded)
      AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 20, 20), range);
    AddSolid(pass, AddSqs(pass, output), output, KvColors::kWhite);
    CompositorFrame frame = CompositorFrameBuilder()
                                .SetRenderPassList(std::move(passes))
                                .SetReferencedSurfaces(embedded)
                                .Build();
    frame.metadata.delegated_ink_metadata = std::make_unique<gfx::DelegatedInkMetadata>(
        gfx::PointF(5, 5), 3.0, 0xff0000ffu, ink_time, gfx::RectF(0, 0, 10, 10), ink_time,
        /*is_hovering=*/false);
    return frame;
  };
  // The embedded frame's ink is later: it wins, mapped into the root.
  SubmitFrame(child, make_frame(gfx::Rect(0, 0, 20, 20), {}, late));
  SubmitFrame(root,
              make_frame(gfx::Rect(0, 0, 100, 100), {SurfaceRange(std::nullopt, child)}, early));
  AggregatedFrame frame = Aggregate(*aggregator, root);
  ASSERT_TRUE(frame.delegated_ink_metadata);
  EXPECT_EQ(frame.delegated_ink_metadata->timestamp(), late);
  // The point (5, 5) plus the offset (30, 40) gives (35, 45). The area moves by the same amount
  // and keeps its size of 10x10.
  EXPECT_EQ(frame.delegated_ink_metadata->point(), gfx::PointF(35, 45));
  EXPECT_EQ(frame.delegated_ink_metadata->presentation_area(), gfx::RectF(30, 40, 10, 10));
}

// Counts how often the aggregator hands a finished frame to its annotator. The counter lives in
// the test and is merely pointed to, because the annotator itself is given away through a
// unique_ptr; the int has to be there for as long as frames are annotated.
class CountingAnnotator : public SurfaceAggregator::FrameAnnotator {
 public:
  explicit CountingAnnotator(int* count) : count_(count) {}
  void AnnotateFrame(AggregatedFrame* frame) override { ++*count_; }

 private:
  int* count_;
};

// Follows one surface through what widens its damage beyond the submitted rect, and counts
// annotated frames along the way.
TEST_F(SurfaceAggregatorTest, FullDamageColourUsageAndAnnotator) {
  auto aggregator = MakeAggregator();
  int annotated = 0;
  aggregator->SetFrameAnnotator(std::make_unique<CountingAnnotator>(&annotated));
  EXPECT_TRUE(aggregator->HasFrameAnnotator());
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  // Nothing is submitted yet, so the frame is empty and must not be annotated.
  Aggregate(*aggregator, root);
  EXPECT_EQ(annotated, 0);

  auto submit = [&](gfx::ContentColorUsage usage) {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 64, 32));
    // Much smaller than the 64x32 output, so full damage cannot be mistaken for the frame's own.
    pass->damage_rect = gfx::Rect(1, 1, 2, 2);
    AddSolid(pass, AddSqs(pass, gfx::Rect(0, 0, 64, 32)), gfx::Rect(0, 0, 64, 32),
             KvColors::kWhite);
    CompositorFrame frame = CompositorFrameBuilder().SetRenderPassList(std::move(passes)).Build();
    frame.metadata.content_color_usage = usage;
    SubmitFrame(root, std::move(frame));
  };
  submit(gfx::ContentColorUsage::kSRGB);
  Aggregate(*aggregator, root);
  EXPECT_EQ(annotated, 1);

  // The next frame's own damage only.
  submit(gfx::ContentColorUsage::kSRGB);
  EXPECT_EQ(Aggregate(*aggregator, root).render_pass_list[0]->damage_rect, gfx::Rect(1, 1, 2, 2));
  // Wider colour: the whole display.
  submit(gfx::ContentColorUsage::kHDR);
  AggregatedFrame hdr = Aggregate(*aggregator, root);
  EXPECT_EQ(hdr.content_color_usage, gfx::ContentColorUsage::kHDR);
  EXPECT_EQ(hdr.render_pass_list[0]->damage_rect, gfx::Rect(0, 0, 64, 32));
  EXPECT_EQ(hdr.render_pass_list[0]->content_color_usage, gfx::ContentColorUsage::kHDR);
  // Full damage asked for an unchanged surface.
  EXPECT_TRUE(Aggregate(*aggregator, root).render_pass_list[0]->damage_rect.IsEmpty());
  // Repeats the aggregation that has just given empty damage, with the request as the one
  // difference.
  aggregator->SetFullDamageForSurface(root);
  EXPECT_EQ(Aggregate(*aggregator, root).render_pass_list[0]->damage_rect, gfx::Rect(0, 0, 64, 32));
  // Of the six aggregations, the five that gave passes are counted, including the one with empty
  // damage.
  EXPECT_EQ(annotated, 5);
  aggregator->DestroyFrameAnnotator();
  EXPECT_FALSE(aggregator->HasFrameAnnotator());
}

// Latency records are moved out of the surfaces into the aggregated frame, so that a later
// aggregation of the same frames cannot report them twice.
TEST_F(SurfaceAggregatorTest, LatencyRecordsAreTakenFromEveryContainedSurface) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  const SurfaceId second = MakeSurfaceId(kChildSink, 1);
  const SurfaceId third = MakeSurfaceId(FrameSinkId(3, 1), 1);
  auto frame_with_latency = [](std::vector<SurfaceRange> embedded, size_t records) {
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 10, 10));
    SharedQuadState* sqs = AddSqs(pass, gfx::Rect(0, 0, 10, 10));
    for (const SurfaceRange& range : embedded)
      AddSurfaceQuad(pass, sqs, gfx::Rect(0, 0, 10, 10), range);
    AddSolid(pass, sqs, gfx::Rect(0, 0, 10, 10), KvColors::kWhite);
    CompositorFrame frame = CompositorFrameBuilder()
                                .SetRenderPassList(std::move(passes))
                                .SetReferencedSurfaces(embedded)
                                .Build();
    frame.metadata.latency_info.resize(records);
    return frame;
  };
  // Three surfaces with 60 records each make 180, more than the 100 a frame may carry, while no
  // single surface exceeds that.
  SubmitFrame(second, frame_with_latency({}, 60));
  SubmitFrame(third, frame_with_latency({}, 60));
  SubmitFrame(root,
              frame_with_latency(
                  {SurfaceRange(std::nullopt, second), SurfaceRange(std::nullopt, third)}, 60));
  const AggregatedFrame aggregated = Aggregate(*aggregator, root);
  ASSERT_EQ(aggregated.render_pass_list.size(), 1u);
  // The frame carries the records, never more than 100 of them.
  EXPECT_LE(aggregated.latency_info.size(), 100u);
  EXPECT_GT(aggregated.latency_info.size(), 0u);
  // The records are gone from all three surfaces, even though not all 180 could be carried along.
  for (const SurfaceId& id : {root, second, third})
    EXPECT_TRUE(manager().GetSurfaceForId(id)->GetActiveFrame().metadata.latency_info.empty());
}

// A client that moves to a new surface id can name the surface its frames continue from. Then the
// new frame's damage is enough; without that link the aggregator has nothing to compare with and
// damages the whole output.
TEST_F(SurfaceAggregatorTest, DamageContinuesAcrossANewSurfaceId) {
  for (bool continues : {true, false}) {
    SCOPED_TRACE(continues);
    ResetSurfaces();
    auto aggregator = MakeAggregator();
    const SurfaceId old_id = MakeSurfaceId(kRootSink, 1);
    const SurfaceId new_id = MakeSurfaceId(kRootSink, 2);
    auto passes = [](const gfx::Rect& damage) {
      CompositorRenderPassList list;
      CompositorRenderPass* pass = AddPass(list, 1, gfx::Rect(0, 0, 50, 50));
      pass->damage_rect = damage;
      AddSolid(pass, AddSqs(pass, gfx::Rect(0, 0, 50, 50)), gfx::Rect(0, 0, 50, 50),
               KvColors::kWhite);
      return list;
    };
    Submit(old_id, passes(gfx::Rect(0, 0, 50, 50)), 1.0f, {}, {}, KvColors::kWhite, 1);
    Aggregate(*aggregator, old_id);
    // The surface is created by hand ahead of Submit, because the link to the previous one has to
    // be in place before the first frame arrives.
    Surface* fresh =
        manager().CreateSurface(client_.GetWeakPtr(), SurfaceInfo(new_id, 1.0f, gfx::Size(50, 50)));
    ASSERT_TRUE(fresh);
    if (continues)
      fresh->SetPreviousFrameSurface(manager().GetSurfaceForId(old_id));
    Submit(new_id, passes(gfx::Rect(5, 5, 5, 5)), 1.0f, {}, {}, KvColors::kWhite, 2);
    // The submitted damage is 5,5 5x5 in both cases. It is used as it stands if the surface
    // continues the old one, and replaced by the full 50x50 if not.
    EXPECT_EQ(Aggregate(*aggregator, new_id).render_pass_list[0]->damage_rect,
              continues ? gfx::Rect(5, 5, 5, 5) : gfx::Rect(0, 0, 50, 50));
  }
}

// The walk over the surfaces writes one log record per surface, with depth, id, size and draw
// flag. Records must appear only while a debug stream is running and the filter lets this source
// through.
TEST_F(SurfaceAggregatorTest, PrewalkLogsEverySurfaceToTheDebugStream) {
  auto aggregator = MakeAggregator();
  const SurfaceId root = MakeSurfaceId(kRootSink, 1);
  const SurfaceId drawn = MakeSurfaceId(kChildSink, 1);
  const SurfaceId undrawn = MakeSurfaceId(FrameSinkId(3, 1), 1);
  SubmitSolid(drawn, gfx::Rect(0, 0, 50, 100), KvColors::kRed);
  SubmitSolid(undrawn, gfx::Rect(0, 0, 30, 20), KvColors::kBlue);
  {
    // Embeds one child; the other is only referenced.
    CompositorRenderPassList passes;
    CompositorRenderPass* pass = AddPass(passes, 1, gfx::Rect(0, 0, 100, 100));
    AddSurfaceQuad(pass, AddSqs(pass, gfx::Rect(0, 0, 50, 100)), gfx::Rect(0, 0, 50, 100),
                   SurfaceRange(std::nullopt, drawn));
    Submit(root, std::move(passes), 1.0f, {},
           {SurfaceRange(std::nullopt, drawn), SurfaceRange(std::nullopt, undrawn)});
  }

  {
    // Debugger stopped: nothing is recorded, not even after a later start.
    Aggregate(*aggregator, root);
    // Created after the aggregation, so records from before would have to have been buffered
    // somewhere to show up here.
    test::ScopedDebugStream stream;
    EXPECT_TRUE(stream.Frame().FindList("logs")->empty());
    // Started, but the source is not active.
    stream.SetFilters(R"({"filters":[{"selector":{},"active":true},
                                     {"selector":{"anno":"aggregator.surface.log"},
                                      "active":false}]})");
    Aggregate(*aggregator, root);
    base::Value::Dict frame = stream.Frame();
    EXPECT_TRUE(stream.RecordsOf(frame, "logs", "aggregator.surface.log").empty());
  }

  // A new stream with its own filter; the one in the block above has ended with its scope.
  test::ScopedDebugStream stream;
  stream.SetFilters(
      R"({"filters":[{"selector":{"anno":"aggregator.surface.log"},"active":true}]})");
  Aggregate(*aggregator, root);
  base::Value::Dict frame = stream.Frame();
  std::vector<std::string> lines;
  for (const base::Value::Dict& log : stream.RecordsOf(frame, "logs", "aggregator.surface.log")) {
    lines.push_back(*log.FindString("value"));
    // Colour and alpha are compared for each record as well, so a change in how the log is styled
    // is noticed here.
    EXPECT_EQ("#000000", *log.FindStringByDottedPath("option.color"));
    EXPECT_EQ(0, log.FindIntByDottedPath("option.alpha"));
  }
  // The draw flag is what the walk knows when it reaches the surface: set
  // for the root surface before the walk, for an embedded one only once its
  // passes are walked from the embedding pass.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "D0 - " + root.ToString() + ", 100x100 draws=true",
                       "D1 - " + drawn.ToString() + ", 50x100 draws=false",
                       "D1 - " + undrawn.ToString() + ", 30x20 draws=false",
                   }));
  // The filter lets a single source through, so no record of another kind may be in the frame.
  EXPECT_EQ(lines.size(), frame.FindList("logs")->size());
}

}  // namespace
}  // namespace zell
