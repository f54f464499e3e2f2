/*
 * Checks the pure calculations behind a quad draw: first how a quad, its shared state, a context
 * and an optional scissor become draw parameters, then the separate decisions on region edges,
 * batch flushes, texture constraints, gradient ends, tint, YUV layout and bypass. The first group
 * uses a fixture that builds quads in a render pass, because its input is a real quad; the rest
 * take plain values and need no fixture. Several tests change one parameter, batch or context
 * object step by step, so their statements depend on the order they stand in.
 */
#include "components/zell/service/display/kelvar_renderer_draw_params.h"

#include <gtest/gtest.h>

#include <cmath>

#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"

namespace zell {
namespace {

// The flags are single bits joined with |, so kLeft | kTop is 3 and kAll is 15. Tests compare the
// whole mask, so an extra flag fails as surely as a lost one.
constexpr unsigned kAll = KvCanvas::kAll_QuadAAFlags;
constexpr unsigned kLeft = KvCanvas::kLeft_QuadAAFlag;
constexpr unsigned kTop = KvCanvas::kTop_QuadAAFlag;
constexpr unsigned kRight = KvCanvas::kRight_QuadAAFlag;
constexpr unsigned kBottom = KvCanvas::kBottom_QuadAAFlag;

// Supplies the quads and the context. Helpers append to pass_ and hand back raw pointers, which
// must not outlive the fixture. Googletest builds a new fixture for each test, so a changed
// context_ does not leak into the next one.
class KelvarDrawParamsTest : public testing::Test {
 protected:
  // Passes the layer rect for both rects of SetAll, with an empty mask, no clip and kSrcOver. What
  // a test sees in the flags, scissor or blend mode therefore comes from the transform, layer,
  // opacity and opaque arguments it chose.
  SharedQuadState* AddState(const gfx::Transform& transform,
                            const gfx::Rect& layer,
                            float opacity = 1.0f,
                            bool opaque = false) {
    SharedQuadState* sqs = pass_.CreateAndAppendSharedQuadState();
    sqs->SetAll(transform, layer, layer, gfx::MaskFilterInfo(), std::nullopt, opaque, opacity,
                KvBlendMode::kSrcOver, 0, false);
    return sqs;
  }
  // The last argument of SetNew is false here. The test of forced-off quads passes true in that
  // place and gets no edge flags, so this helper suits tests that expect flags.
  SolidColorDrawQuad* AddSolid(const SharedQuadState* sqs,
                               const gfx::Rect& rect,
                               const gfx::Rect& visible,
                               KvColor4f color = KvColors::kRed) {
    auto* quad = pass_.CreateAndAppendDrawQuad<SolidColorDrawQuad>();
    quad->SetNew(sqs, rect, visible, color, false);
    return quad;
  }
  TileDrawQuad* AddTile(const SharedQuadState* sqs, const gfx::Rect& rect) {
    auto* quad = pass_.CreateAndAppendDrawQuad<TileDrawQuad>();
    quad->SetNew(sqs, rect, rect, false, ResourceId::FromUnsafeValue(1), gfx::RectF(0, 0, 10, 10),
                 gfx::Size(10, 10), true, false, false);
    return quad;
  }

  AggregatedRenderPass pass_;
  // Starts with anti-aliasing allowed but not forced, no filters, no mask and a default
  // target-to-device transform, so device space matches target space unless a test changes it.
  KelvarRendererDrawContext context_;
};

TEST_F(KelvarDrawParamsTest, RectilinearFlagsFollowTheLayerAndVisibleEdges) {
  const SharedQuadState* sqs = AddState(gfx::Transform(), gfx::Rect(0, 0, 100, 100));
  // An edge earns its flag only when it lies on the layer's edge. The quad 0..50 keeps left and
  // top, while its right and bottom at 50 are inside the layer, where a neighbour would meet it.
  // In the last case the rect starts at 0 but the visible part starts at 10, so the left flag
  // goes.
  struct {
    gfx::Rect rect, visible;
    unsigned flags;
  } cases[] = {
      {{0, 0, 100, 100}, {0, 0, 100, 100}, kAll},
      {{0, 0, 50, 50}, {0, 0, 50, 50}, kLeft | kTop},
      {{50, 50, 50, 50}, {50, 50, 50, 50}, kRight | kBottom},
      {{0, 0, 100, 100}, {10, 0, 90, 100}, kTop | kRight | kBottom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rect.ToString() + " " + c.visible.ToString());
    const DrawQuad* quad = AddSolid(sqs, c.rect, c.visible);
    EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, std::nullopt, quad, nullptr).edge_aa_flags,
              c.flags);
  }
  const DrawQuad* quad = AddSolid(sqs, gfx::Rect(0, 0, 50, 50), gfx::Rect(0, 0, 50, 50));
  // This quad has just two edges on the layer's edge, so getting kAll shows that forcing adds the
  // inner edges too.
  context_.force_antialiasing = true;
  EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, std::nullopt, quad, nullptr).edge_aa_flags,
            kAll);
  // Forcing is switched off first, so the zero below is due to allow_antialiasing alone.
  context_.force_antialiasing = false;
  context_.allow_antialiasing = false;
  EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, std::nullopt, quad, nullptr).edge_aa_flags, 0u);
}

TEST_F(KelvarDrawParamsTest, TextureQuadsAndForcedOffQuadsHaveNoEdgeFlags) {
  const SharedQuadState* sqs = AddState(gfx::Transform(), gfx::Rect(0, 0, 10, 10));
  auto* texture = pass_.CreateAndAppendDrawQuad<TextureDrawQuad>();
  texture->SetNew(sqs, gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 10, 10), false,
                  ResourceId::FromUnsafeValue(1), true, gfx::PointF(), gfx::PointF(1, 1),
                  KvColors::kTransparent, {1, 1, 1, 1}, false, false, false,
                  gfx::ProtectedVideoType::kClear);
  // The quad fills its layer and forcing is on, so both reasons for setting flags are present. The
  // zero comes from the material.
  context_.force_antialiasing = true;
  EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, std::nullopt, texture, nullptr).edge_aa_flags,
            0u);
  auto* solid = pass_.CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  // Forcing is still on from above; the quad's own last argument, true, wins over it.
  solid->SetNew(sqs, gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 10, 10), KvColors::kRed, true);
  EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, std::nullopt, solid, nullptr).edge_aa_flags,
            0u);
}

// A scissor folded into the quad drops the flags of the edges it cuts by at
// least 1/1024 device pixel, and keeps those it cuts by less.
TEST_F(KelvarDrawParamsTest, ScissorFoldingKeepsEdgesWithinTheTolerance) {
  // In device space the quad spans 10.0004 to 110.0004 and the scissor 10 to 60. The left edges
  // differ by 0.0004, under 1/1024 (about 0.00098), so the left flag stays. The right edge is cut
  // 50 pixels in and loses its flag.
  gfx::Transform nudge = gfx::Transform::MakeTranslation(10.0004f, 0);
  const SharedQuadState* sqs = AddState(nudge, gfx::Rect(0, 0, 100, 100));
  const DrawQuad* quad = AddSolid(sqs, gfx::Rect(0, 0, 100, 100), gfx::Rect(0, 0, 100, 100));

  KelvarRendererDrawQuadParams p =
      CalculateKelvarDrawQuadParams(context_, gfx::Rect(10, 0, 50, 200), quad, nullptr);
  EXPECT_FALSE(p.pending_scissor);
  EXPECT_EQ(p.edge_aa_flags, kLeft | kTop | kBottom);
  // The scissor's right edge goes back into quad space: 60 - 10.0004 = 49.9996.
  EXPECT_NEAR(p.visible_rect.right(), 49.9996f, 1e-3);
  // The source rect has to be cropped together with the drawn rect, or the remaining part would
  // show content scaled from the whole quad.
  EXPECT_EQ(p.visible_src_rect, p.visible_rect);

  // Cut at 10.0004 + 0.5: the left edge moves inside and loses its flag.
  const SharedQuadState* whole = AddState(gfx::Transform(), gfx::Rect(0, 0, 100, 100));
  const DrawQuad* plain = AddSolid(whole, gfx::Rect(0, 0, 100, 100), gfx::Rect(0, 0, 100, 100));
  p = CalculateKelvarDrawQuadParams(context_, gfx::Rect(1, 0, 200, 200), plain, nullptr);
  EXPECT_EQ(p.edge_aa_flags, kTop | kRight | kBottom);
  // The quad loses x from 0 to 1, which leaves a width of 99. The scissor reaches 201 and 200,
  // past the quad's end at 100, so right and bottom do not move.
  EXPECT_EQ(p.visible_rect, gfx::RectF(1, 0, 99, 100));
}

TEST_F(KelvarDrawParamsTest, ScissorStaysACanvasClipWhenItCannotFold) {
  // After a 30 degree turn, the scissor is no longer an upright rect in quad space, so cropping
  // the quad's rect cannot express it.
  gfx::Transform rotated;
  rotated.Rotate(30);
  const SharedQuadState* rotated_sqs = AddState(rotated, gfx::Rect(0, 0, 100, 100));
  const SharedQuadState* flat = AddState(gfx::Transform(), gfx::Rect(0, 0, 100, 100));
  const gfx::Rect scissor(5, 5, 50, 50);
  struct {
    const char* name;
    const DrawQuad* quad;
  } cases[] = {
      {"rotated", AddSolid(rotated_sqs, gfx::Rect(0, 0, 100, 100), gfx::Rect(0, 0, 100, 100))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelvarRendererDrawQuadParams p =
        CalculateKelvarDrawQuadParams(context_, scissor, c.quad, nullptr);
    EXPECT_EQ(p.pending_scissor, scissor);
  }
  // The transform is flat here, so it is the debug border material that keeps the scissor pending.
  auto* border = pass_.CreateAndAppendDrawQuad<DebugBorderDrawQuad>();
  border->SetNew(flat, gfx::Rect(0, 0, 100, 100), gfx::Rect(0, 0, 100, 100), KvColors::kRed, 2);
  EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, scissor, border, nullptr).pending_scissor,
            scissor);
  const DrawQuad* solid = AddSolid(flat, gfx::Rect(0, 0, 100, 100), gfx::Rect(0, 0, 100, 100));
  // The region covers exactly the quad's own 100 by 100, so the scissor stays pending because a
  // region is given, whatever its shape. The check after it uses a scissor starting at x = 100,
  // where the quad ends, so the overlap has no width.
  gfx::QuadF region(gfx::RectF(0, 0, 100, 100));
  EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, scissor, solid, &region).pending_scissor,
            scissor);
  // Less than one device pixel of the quad inside the scissor.
  EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, gfx::Rect(100, 0, 5, 5), solid, nullptr)
                .pending_scissor,
            gfx::Rect(100, 0, 5, 5));
}

// kSrc replaces the destination, which suits a quad that hides everything beneath it. At opacity
// 0.5 it would lose the backdrop, so the faded quad keeps kSrcOver. The quad in the opaque layer
// keeps the state's own mode as well.
TEST_F(KelvarDrawParamsTest, OpaqueQuadsDrawWithSourceUnlessTheLayerIsOpaque) {
  const SharedQuadState* translucent_layer = AddState(gfx::Transform(), gfx::Rect(0, 0, 10, 10));
  const SharedQuadState* opaque_layer =
      AddState(gfx::Transform(), gfx::Rect(0, 0, 10, 10), 1.0f, true);
  const SharedQuadState* faded = AddState(gfx::Transform(), gfx::Rect(0, 0, 10, 10), 0.5f);
  const DrawQuad* a = AddSolid(translucent_layer, gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 10, 10));
  const DrawQuad* b = AddSolid(opaque_layer, gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 10, 10));
  const DrawQuad* c = AddSolid(faded, gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 10, 10));
  EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, std::nullopt, a, nullptr).blend_mode,
            KvBlendMode::kSrc);
  EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, std::nullopt, b, nullptr).blend_mode,
            KvBlendMode::kSrcOver);
  KelvarRendererDrawQuadParams p =
      CalculateKelvarDrawQuadParams(context_, std::nullopt, c, nullptr);
  EXPECT_EQ(p.blend_mode, KvBlendMode::kSrcOver);
  EXPECT_EQ(p.opacity, 0.5f);
}

TEST_F(KelvarDrawParamsTest, ClientOpacityIsClampedToTheUnitRange) {
  struct {
    float opacity, expected;
  } cases[] = {{2.0f, 1.0f},
               {-1.0f, 0.0f},
               // NaN is not below 1: the quad draws without blending.
               {std::nanf(""), 1.0f},
               {0.25f, 0.25f}};
  // NaN compares false against both limits, so a clamp built from plain comparisons could let it
  // through. A NaN result would fail here, since NaN never equals the expected 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    const SharedQuadState* sqs = AddState(gfx::Transform(), gfx::Rect(0, 0, 10, 10), c.opacity);
    const DrawQuad* quad = AddSolid(sqs, gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 10, 10));
    EXPECT_EQ(CalculateKelvarDrawQuadParams(context_, std::nullopt, quad, nullptr).opacity,
              c.expected);
  }
}

TEST(KelvarRegionEdgeAATest, PolygonEdgesOnFlaggedLayerEdges) {
  const gfx::Size layer(100, 100);
  // A region covering the left half: only the left, top and bottom edges
  // lie on layer edges.
  std::array<KvPoint, 4> half = {KvPoint::Make(0, 0), KvPoint::Make(50, 0), KvPoint::Make(50, 100),
                                 KvPoint::Make(0.0005f, 100)};
  // Point 3 has x = 0.0005, within 1/1024 of the layer's left edge, so the edge from point 3 to
  // point 0 still counts as left. The right side at x = 50 touches no layer edge.
  EXPECT_EQ(GetRegionEdgeAAFlags(kAll, layer, half), kLeft | kTop | kBottom);
  // The rectilinear flags act as a limit: left and bottom still lie on the layer, but only top was
  // allowed in.
  EXPECT_EQ(GetRegionEdgeAAFlags(kTop, layer, half), kTop);
  // A triangle (p2 == p3) whose p0 sits on a flagged edge without a flagged
  // polygon edge at it: p3 becomes p0.
  std::array<KvPoint, 4> triangle = {KvPoint::Make(0, 50), KvPoint::Make(60, 10),
                                     KvPoint::Make(60, 90), KvPoint::Make(60, 90)};
  // Both edges at point 0 lead away from x = 0, so none lies on the layer's left edge. Copying
  // point 0 into point 3 makes a zero-length edge there that can carry kLeft, and the edge from
  // point 2 to point 3 now closes the triangle.
  EXPECT_EQ(GetRegionEdgeAAFlags(kAll, layer, triangle), kLeft);
  EXPECT_EQ(triangle[3], KvPoint::Make(0, 50));
}

TEST(KelvarBatchTest, FlushesOnMaterialStateAndScissor) {
  KelvarRendererBatchState batch;
  // Matches the linear default of the draw parameters, so batch and quad start out equal and each
  // later step tests one difference.
  batch.sampling = KvSamplingOptions(KvFilterMode::kLinear);
  KelvarRendererDrawQuadParams p;
  const int tile = static_cast<int>(DrawQuad::Material::kTiledContent);
  const int solid = static_cast<int>(DrawQuad::Material::kSolidColor);
  // Solid material and render pass parameters would each force a flush, but an empty batch has
  // nothing to draw.
  EXPECT_FALSE(KelvarMustFlushBatch(true, batch, solid, true, p));
  EXPECT_FALSE(KelvarMustFlushBatch(false, batch, tile, false, p));
  EXPECT_TRUE(KelvarMustFlushBatch(false, batch, tile, true, p));
  EXPECT_TRUE(KelvarMustFlushBatch(false, batch, solid, false, p));
  p.pending_scissor = gfx::Rect(0, 0, 5, 5);
  EXPECT_TRUE(KelvarMustFlushBatch(false, batch, tile, false, p));
  // Giving the batch the same scissor ends the mismatch, so equal values matter, not the mere
  // presence of a scissor.
  batch.scissor_rect = gfx::Rect(0, 0, 5, 5);
  EXPECT_FALSE(KelvarMustFlushBatch(false, batch, tile, false, p));
  p.sampling = KvSamplingOptions(KvFilterMode::kNearest);
  EXPECT_TRUE(KelvarMustFlushBatch(false, batch, tile, false, p));
  // Each field is put back before the next one changes; otherwise the old difference would cause
  // the flush and hide a missing check.
  p.sampling = batch.sampling;
  p.blend_mode = KvBlendMode::kSrc;
  EXPECT_TRUE(KelvarMustFlushBatch(false, batch, tile, false, p));
  p.blend_mode = batch.blend_mode;
  p.mask_filter_info = gfx::MaskFilterInfo(gfx::RRectF(gfx::RectF(0, 0, 5, 5), 1));
  EXPECT_TRUE(KelvarMustFlushBatch(false, batch, tile, false, p));
  batch.mask_filter_info = p.mask_filter_info;
  EXPECT_FALSE(KelvarMustFlushBatch(false, batch, tile, false, p));
}

TEST(KelvarTextureConstraintTest, FastWhenSamplingStaysHalfATexelInside) {
  KelvarRendererDrawQuadParams p;
  p.edge_aa_flags = kAll;
  p.visible_rect = gfx::RectF(0, 0, 10, 10);
  // Whole image valid.
  p.visible_src_rect = gfx::RectF(2, 2, 4, 4);
  EXPECT_EQ(ResolveKelvarTextureConstraints({16, 16}, gfx::RectF(0, 0, 16, 16), &p),
            KvCanvas::kFast_SrcRectConstraint);
  // Valid texels 0..8 of 16: sampling up to 7.5 is safe.
  p.visible_src_rect = gfx::RectF(0, 0, 7.5f, 7.5f);
  EXPECT_EQ(ResolveKelvarTextureConstraints({16, 16}, gfx::RectF(0, 0, 8, 8), &p),
            KvCanvas::kFast_SrcRectConstraint);
  EXPECT_FALSE(p.clip_polygon);
  // Up to 8: strict, the source widens to the valid area and a clip keeps
  // the drawn area.
  p.visible_src_rect = gfx::RectF(4, 4, 4, 4);
  // The call may rewrite the parameters, so both rects are set again before the strict case.
  p.visible_rect = gfx::RectF(0, 0, 10, 10);
  EXPECT_EQ(ResolveKelvarTextureConstraints({16, 16}, gfx::RectF(0, 0, 8, 8), &p),
            KvCanvas::kStrict_SrcRectConstraint);
  ASSERT_TRUE(p.clip_polygon);
  EXPECT_EQ((*p.clip_polygon)[2], KvPoint::Make(10, 10));
  EXPECT_EQ(p.visible_src_rect, gfx::RectF(0, 0, 8, 8));
  // Four texels cover 10 units, or 2.5 units each. Widening the source from 4..8 to 0..8 adds four
  // texels at the left and top, so the rect grows by 10 units to -10..10. The scale is unchanged,
  // and the clip polygon holds drawing to the old 0..10.
  EXPECT_EQ(p.visible_rect, gfx::RectF(-10, -10, 20, 20));
  // No anti-aliasing and nearest sampling: always fast.
  KelvarRendererDrawQuadParams nearest;
  nearest.sampling = KvSamplingOptions(KvFilterMode::kNearest);
  // Reaches 8 like the strict case above. Nearest sampling reads only the texel it lands on, so it
  // does not blend in a neighbour from outside the valid area.
  nearest.visible_src_rect = gfx::RectF(0, 0, 8, 8);
  EXPECT_EQ(ResolveKelvarTextureConstraints({16, 16}, gfx::RectF(0, 0, 8, 8), &nearest),
            KvCanvas::kFast_SrcRectConstraint);
}

TEST(KelvarGradientTest, EndPointsByRotation) {
  const gfx::RectF r(0, 0, 100, 50);
  // With y pointing down, a positive angle turns the gradient counter-clockwise on screen: 90 runs
  // from the bottom up and -90 from the top down. The length follows the side it runs along, 100
  // across and 50 upright.
  struct {
    int angle;
    KvPoint start, end;
  } cases[] = {
      {0, KvPoint::Make(0, 0), KvPoint::Make(100, 0)},
      {90, KvPoint::Make(0, 50), KvPoint::Make(0, 0)},
      {180, KvPoint::Make(100, 0), KvPoint::Make(0, 0)},
      {-90, KvPoint::Make(0, 0), KvPoint::Make(0, 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    auto points = KelvarGradientEndPoints(r, c.angle);
    EXPECT_NEAR(points[0].x(), c.start.x(), 1e-4);
    EXPECT_NEAR(points[0].y(), c.start.y(), 1e-4);
    EXPECT_NEAR(points[1].x(), c.end.x(), 1e-4);
    EXPECT_NEAR(points[1].y(), c.end.y(), 1e-4);
  }
}

TEST(KelvarTintTest, ModulationCyclesEverySevenFrames) {
  for (uint32_t n : {0u, 7u, 14u}) {
    auto m = KelvarModulateTintMatrix(n);
    // In a row-major 4x5 matrix the diagonal is at 0, 6, 12 and 18. A sum of 4 fits four scales of
    // 1, which leave the colour as it is.
    EXPECT_EQ(m[0] + m[6] + m[12] + m[18], 4.0f) << n;
  }
  auto six = KelvarModulateTintMatrix(6);
  // Frame 6 keeps red at 1 and lowers green and blue to 0.7, which tints towards red. Alpha stays
  // at 1.
  EXPECT_EQ(six[0], 1.0f);
  EXPECT_EQ(six[6], 0.7f);
  EXPECT_EQ(six[12], 0.7f);
  EXPECT_EQ(six[18], 1.0f);
}

TEST(KelvarYUVTest, PlaneConfigAndSubsampling) {
  using PC = KvYUVAInfo::PlaneConfig;
  using SS = KvYUVAInfo::Subsampling;
  EXPECT_EQ(KelvarYUVPlaneConfig(true, false), PC::kY_U_V);
  EXPECT_EQ(KelvarYUVPlaneConfig(true, true), PC::kY_U_V_A);
  EXPECT_EQ(KelvarYUVPlaneConfig(false, false), PC::kY_UV);
  EXPECT_EQ(KelvarYUVPlaneConfig(false, true), PC::kY_UV_A);
  // The scales say how many luma pixels share one chroma sample across and down, so 2 by 1 halves
  // only the width and gives 4:2:2. Odd sizes such as 15 by 15 still resolve. A scale of 3 has no
  // layout, and 0 must give kUnknown rather than be divided by.
  struct {
    gfx::Size coded;
    int u, v;
    SS expected;
  } cases[] = {
      {{16, 16}, 1, 1, SS::k444},     {{15, 15}, 2, 2, SS::k420},
      {{16, 16}, 2, 1, SS::k422},     {{16, 16}, 1, 2, SS::k440},
      {{17, 16}, 4, 1, SS::k411},     {{16, 16}, 4, 2, SS::k410},
      {{16, 16}, 3, 1, SS::kUnknown}, {{16, 16}, 0, 2, SS::kUnknown},
      {{16, 16}, 2, 0, SS::kUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coded.ToString() + " " + std::to_string(c.u) + "x" + std::to_string(c.v));
    EXPECT_EQ(KelvarYUVSubsampling(c.coded, c.u, c.v), c.expected);
  }
}

TEST(KelvarBypassTest, InvisibleBypassedContentIsSkippedOrCleared) {
  EXPECT_EQ(KelvarBypassBlendDecision(KvBlendMode::kSrcOver, KvBlendMode::kSrc),
            KelvarBypassMode::kDrawBypassQuad);
  // Cleared content is transparent, and drawing transparency with kSrcOver leaves the destination
  // unchanged, so the draw can be dropped.
  EXPECT_EQ(KelvarBypassBlendDecision(KvBlendMode::kClear, KvBlendMode::kSrcOver),
            KelvarBypassMode::kSkip);
  // The content is just as empty, but kSrc overwrites the destination, so transparent pixels must
  // really be written.
  EXPECT_EQ(KelvarBypassBlendDecision(KvBlendMode::kClear, KvBlendMode::kSrc),
            KelvarBypassMode::kDrawTransparentQuad);
  // kSrcIn scales the source by the destination's alpha, which is 0 on an empty pass, so nothing
  // shows. Screen with a transparent source changes nothing either.
  EXPECT_EQ(KelvarBypassBlendDecision(KvBlendMode::kSrcIn, KvBlendMode::kScreen),
            KelvarBypassMode::kSkip);
  // Multiply over a transparent destination yields the source itself, so this content is visible
  // and must be drawn.
  EXPECT_EQ(KelvarBypassBlendDecision(KvBlendMode::kMultiply, KvBlendMode::kSrc),
            KelvarBypassMode::kDrawBypassQuad);
}

}  // namespace
}  // namespace zell
