/*
 * Builds small passes from quad descriptions, runs the removal over them and compares the visible
 * rects left behind. The fixture owns the passes and the scratch vector; a test adds passes front
 * quad first, calls Run, then reads the pass through the pointer it got from AddPass. Clearing the
 * list between cases destroys those passes, so the pointer must be fetched again. Hand-made scenes
 * cover culling, the exclusions, shrinking, splitting and backdrop filters. A last test compares
 * random scenes with a plain region calculation.
 */
#include "components/zell/service/display/overdraw_removal.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/geometry/rrect_f.h"
#include "lamc/base/region.h"
#include "lamc/paint/filter_operation.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"

namespace zell {
namespace {

// Describes one quad and the state it draws with. `rect` serves both as the quad's rect and its
// visible rect, in the space before `transform`. The defaults give an opaque, untransformed quad,
// which occludes.
struct QuadSpec {
  gfx::Rect rect;
  bool opaque = true;
  float opacity = 1.0f;
  KvBlendMode blend = KvBlendMode::kSrcOver;
  gfx::Transform transform;
  int sorting_context = 0;
  DrawQuad::Material material = DrawQuad::Material::kSolidColor;
  // Shares the state of the quad before it.
  bool same_state = false;
};

class OverdrawRemovalTest : public testing::Test {
 protected:
  // The first spec is the frontmost quad. The returned pointer is owned by `passes_` and is valid
  // until that list is cleared.
  AggregatedRenderPass* AddPass(const std::vector<QuadSpec>& quads) {
    auto pass = std::make_unique<AggregatedRenderPass>();
    pass->SetNew(AggregatedRenderPassId::FromUnsafeValue(passes_.size() + 1), gfx::Rect(0, 0, 1000, 1000),
                 gfx::Rect(0, 0, 1000, 1000), gfx::Transform());
    for (const QuadSpec& spec : quads)
      AddQuad(pass.get(), spec);
    passes_.push_back(std::move(pass));
    return passes_.back().get();
  }

  static void AddQuad(AggregatedRenderPass* pass, const QuadSpec& spec) {
    SharedQuadState* state = nullptr;
    if (spec.same_state) {
      // Needs an earlier quad in the pass. The spec's own transform, opacity, blend mode and
      // sorting context are then ignored; only its rect and material count.
      state = pass->shared_quad_state_list.back();
    } else {
      state = pass->CreateAndAppendSharedQuadState();
      state->SetAll(spec.transform, spec.rect, spec.rect, gfx::MaskFilterInfo(), std::nullopt,
                    spec.opaque, spec.opacity, spec.blend, spec.sorting_context, false);
    }
    switch (spec.material) {
      case DrawQuad::Material::kTiledContent:
        pass->CreateAndAppendDrawQuad<TileDrawQuad>()->SetNew(
            state, spec.rect, spec.rect, false, ResourceId::FromUnsafeValue(1), gfx::RectF(spec.rect),
            spec.rect.size(), true, false, false);
        break;
      case DrawQuad::Material::kTextureContent:
        pass->CreateAndAppendDrawQuad<TextureDrawQuad>()->SetNew(
            state, spec.rect, spec.rect, false, ResourceId::FromUnsafeValue(1), true, gfx::PointF(),
            gfx::PointF(1, 1), KvColors::kTransparent, {1, 1, 1, 1}, false, false, false,
            gfx::ProtectedVideoType::kClear);
        break;
      // Materials other than tile and texture become a solid color quad, which may also be split.
      default:
        pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(
            state, spec.rect, spec.rect, KvColors::kRed, false);
        break;
    }
  }

  void Run(float device_scale_factor = 1.0f, bool disable_splitting = false) {
    OverdrawRemovalParams params;
    params.device_scale_factor = device_scale_factor;
    params.disable_splitting_quads = disable_splitting;
    RemoveOverdrawQuads(&passes_, params, &scratch_);
  }

  // Culling clears the size but keeps the origin, so empty rects are turned into a plain
  // gfx::Rect() that compares equal whatever the origin was.
  static std::vector<gfx::Rect> VisibleRects(const AggregatedRenderPass& pass) {
    std::vector<gfx::Rect> rects;
    for (const DrawQuad* quad : pass.quad_list)
      rects.push_back(quad->visible_rect.IsEmpty() ? gfx::Rect() : quad->visible_rect);
    return rects;
  }

  AggregatedRenderPassList passes_;
  std::vector<gfx::Rect> scratch_;
};

// The second quad lies wholly under the first but shares its state, so it survives. The last two
// have states of their own and are emptied.
TEST_F(OverdrawRemovalTest, OpaqueQuadCullsQuadsOfOtherStatesBehindIt) {
  AggregatedRenderPass* pass = AddPass({
      {gfx::Rect(0, 0, 1000, 1000)},
      {gfx::Rect(0, 0, 500, 500), true, 1.0f, KvBlendMode::kSrcOver, {}, 0,
       DrawQuad::Material::kSolidColor, /*same_state=*/true},
      {gfx::Rect(10, 10, 100, 100)},
      {gfx::Rect(600, 600, 50, 50)},
  });
  Run();
  EXPECT_EQ((std::vector<gfx::Rect>{gfx::Rect(0, 0, 1000, 1000), gfx::Rect(0, 0, 500, 500),
                                    gfx::Rect(), gfx::Rect()}),
            VisibleRects(*pass));
}

// Each case puts one full-size quad in front of a small one and changes a single property that
// should stop it from occluding. The small quad must then keep its whole rect.
TEST_F(OverdrawRemovalTest, StatesThatDoNotOccludeOrPassesLeftAlone) {
  gfx::Transform rotated;
  rotated.RotateAboutZAxis(45);
  const gfx::Rect full(0, 0, 1000, 1000);
  const gfx::Rect under(100, 100, 50, 50);
  struct Case {
    const char* name;
    QuadSpec front;
  } cases[] = {
      {"opacity 0.99", {full, true, 0.99f}},
      {"not opaque", {full, false}},
      {"multiply", {full, true, 1.0f, KvBlendMode::kMultiply}},
      {"rotated 45", {full, true, 1.0f, KvBlendMode::kSrcOver, rotated}},
      {"sorting context", {full, true, 1.0f, KvBlendMode::kSrcOver, {}, 3}},
  };
  for (const Case& c : cases) {
    passes_.clear();
    // Clearing the list destroyed the previous case's pass, so the pointer is taken anew each
    // time.
    AggregatedRenderPass* pass = AddPass({c.front, {under}});
    Run();
    EXPECT_EQ(under, pass->quad_list.ElementAt(1)->visible_rect) << c.name;
  }

  // A quad of a sorting context is never culled.
  passes_.clear();
  // The reverse of the last case above: the front quad is an ordinary occluder and the covered one
  // is in the sorting context.
  AggregatedRenderPass* pass =
      AddPass({{full}, {under, true, 1.0f, KvBlendMode::kSrcOver, {}, 2}});
  Run();
  EXPECT_EQ(under, pass->quad_list.ElementAt(1)->visible_rect);

  // Filters, backdrop filters, or a single quad: untouched.
  for (int variant = 0; variant < 3; ++variant) {
    passes_.clear();
    pass = variant == 2 ? AddPass({{full}}) : AddPass({{full}, {under}});
    if (variant == 0)
      pass->filters.Append(lamc::FilterOperation::CreateGrayscaleFilter(0.5f));
    if (variant == 1)
      pass->backdrop_filters.Append(lamc::FilterOperation::CreateGrayscaleFilter(0.5f));
    Run();
    // Variant 2 has only the full-size quad, so back() is that quad; in the others it is the
    // covered one.
    EXPECT_EQ(variant == 2 ? full : under, pass->quad_list.back()->visible_rect) << variant;
  }
}

TEST_F(OverdrawRemovalTest, PartlyCoveredQuadsShrinkAndSplit) {
  // The top-left 300x300 of a 400x400 quad is covered: an L of 70000 pixels
  // in a 160000-pixel quad; splitting saves 160000 - 70000 - 0 ... the two
  // fragments cover only the L.
  const QuadSpec occluder{gfx::Rect(0, 0, 300, 300)};
  QuadSpec tile{gfx::Rect(0, 0, 400, 400)};
  // Tile quads may be split. The split saves 160000 - 70000 = 90000 pixels, above the default
  // minimum of 16384.
  tile.material = DrawQuad::Material::kTiledContent;
  AggregatedRenderPass* pass = AddPass({occluder, tile});
  Run();
  std::vector<gfx::Rect> rects = VisibleRects(*pass);
  ASSERT_EQ(3u, rects.size());
  // Compares the union of the fragments with the L, not their exact rects, so the test does not
  // depend on which way the L is cut. The disjointness check below rules out drawing a pixel
  // twice.
  lamc::Region expected(gfx::Rect(0, 0, 400, 400));
  expected.Subtract(gfx::Rect(0, 0, 300, 300));
  lamc::Region got;
  got.Union(rects[1]);
  got.Union(rects[2]);
  EXPECT_EQ(expected, got);
  EXPECT_FALSE(rects[1].Intersects(rects[2]));

  // The same area of a texture quad only shrinks to the bounds (here: the
  // whole quad), and so does a tile when the saving is too small.
  QuadSpec texture = tile;
  texture.material = DrawQuad::Material::kTextureContent;
  passes_.clear();
  pass = AddPass({occluder, texture});
  Run();
  EXPECT_EQ(2u, pass->quad_list.size());
  EXPECT_EQ(gfx::Rect(0, 0, 400, 400), pass->quad_list.back()->visible_rect);

  passes_.clear();
  QuadSpec small_tile{gfx::Rect(0, 0, 40, 40)};
  small_tile.material = DrawQuad::Material::kTiledContent;
  // The bounds are 40x40 = 1600 pixels and the remaining L is 1600 - 900 = 700, so a split would
  // save 900 at scale 1.
  pass = AddPass({{gfx::Rect(0, 0, 30, 30)}, small_tile});
  Run();
  EXPECT_EQ(2u, pass->quad_list.size());
  // With a device scale of 4 the saving (900 px) counts 16 times: 14400 is
  // still not above 16384; at 5 it is.
  passes_.clear();
  pass = AddPass({{gfx::Rect(0, 0, 30, 30)}, small_tile});
  Run(4.0f);
  EXPECT_EQ(2u, pass->quad_list.size());
  passes_.clear();
  pass = AddPass({{gfx::Rect(0, 0, 30, 30)}, small_tile});
  // 900 * 5 * 5 = 22500, which exceeds 16384, so the tile becomes two quads next to the occluder.
  Run(5.0f);
  EXPECT_EQ(3u, pass->quad_list.size());

  // Splitting turned off by the overlay processor.
  passes_.clear();
  pass = AddPass({occluder, tile});
  Run(1.0f, /*disable_splitting=*/true);
  EXPECT_EQ(2u, pass->quad_list.size());

  // A quad whose remaining area is cut off on one side becomes that side.
  passes_.clear();
  // The remainder is a single rect, so shrinking to the bounds is exact and no split is tried.
  pass = AddPass({{gfx::Rect(0, 0, 200, 400)}, {gfx::Rect(0, 0, 400, 400)}});
  Run();
  EXPECT_EQ(gfx::Rect(200, 0, 200, 400), pass->quad_list.back()->visible_rect);
}

// The tile would split into two fragments if the filter's area did not touch its remainder. The
// small quad at the back shows that full culling still works in the same pass.
TEST_F(OverdrawRemovalTest, PixelMovingBackdropFilterBlocksSplitsNotCulls) {
  const QuadSpec occluder{gfx::Rect(0, 0, 300, 300)};
  QuadSpec tile{gfx::Rect(0, 0, 400, 400)};
  tile.material = DrawQuad::Material::kTiledContent;
  // Pass 1 has a blur backdrop filter and covers (350, 350, 50, 50) of the
  // root, where the tile's remaining L lies.
  auto blurred = std::make_unique<AggregatedRenderPass>();
  blurred->SetNew(AggregatedRenderPassId::FromUnsafeValue(9), gfx::Rect(350, 350, 50, 50),
                  gfx::Rect(350, 350, 50, 50), gfx::Transform());
  blurred->backdrop_filters.Append(lamc::FilterOperation::CreateBlurFilter(4.0f));
  // The filtered pass has no quads of its own; it is there for its filter, its output rect and its
  // id, which the root's render pass quad refers to.
  passes_.push_back(std::move(blurred));
  AggregatedRenderPass* root = AddPass({});
  AddQuad(root, occluder);
  SharedQuadState* state = root->CreateAndAppendSharedQuadState();
  state->SetAll(gfx::Transform(), gfx::Rect(350, 350, 50, 50), gfx::Rect(350, 350, 50, 50),
                gfx::MaskFilterInfo(), std::nullopt, false, 1.0f, KvBlendMode::kSrcOver, 0, false);
  // Stands in front of the tile, since the filter's area only affects quads that come later in the
  // list. Its state is not opaque.
  root->CreateAndAppendDrawQuad<AggregatedRenderPassDrawQuad>()->SetNew(
      state, gfx::Rect(350, 350, 50, 50), gfx::Rect(350, 350, 50, 50), AggregatedRenderPassId::FromUnsafeValue(9),
      ResourceId(), gfx::RectF(), gfx::Size(), gfx::Vector2dF(), gfx::PointF(), gfx::RectF(),
      false, 1.0f);
  AddQuad(root, tile);
  AddQuad(root, {gfx::Rect(10, 10, 10, 10)});
  Run();
  // Occluder, render pass quad, tile and small quad: a split would have made five.
  EXPECT_EQ(4u, root->quad_list.size());
  // The bounds of the remaining L are the whole tile, so its visible rect does not change.
  EXPECT_EQ(gfx::Rect(0, 0, 400, 400), root->quad_list.ElementAt(2)->visible_rect);
  EXPECT_TRUE(root->quad_list.ElementAt(3)->visible_rect.IsEmpty());
}

TEST_F(OverdrawRemovalTest, RandomScenesNeverHideVisiblePixels) {
  // Against a region oracle: what stays visible of each quad covers exactly
  // what no opaque quad of another state in front of it covers, or more.
  uint32_t seed = 12345;
  // Takes the high bits of a fixed-seed generator, so the scenes vary but are the same on every
  // run.
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int scene = 0; scene < 200; ++scene) {
    passes_.clear();
    std::vector<QuadSpec> specs;
    // Gives 2 to 13 quads. Two is the least that can be trimmed, as a pass with one quad is
    // skipped.
    const int count = 2 + static_cast<int>(next(12));
    for (int i = 0; i < count; ++i) {
      QuadSpec spec;
      spec.rect = gfx::Rect(static_cast<int>(next(900)), static_cast<int>(next(900)),
                            1 + static_cast<int>(next(400)), 1 + static_cast<int>(next(400)));
      // About three quads in four are opaque and four in five have full opacity; only a quad with
      // both occludes.
      spec.opaque = next(4) != 0;
      spec.opacity = next(5) == 0 ? 0.5f : 1.0f;
      spec.material = next(2) ? DrawQuad::Material::kTiledContent
                              : DrawQuad::Material::kSolidColor;
      specs.push_back(spec);
    }
    AggregatedRenderPass* pass = AddPass(specs);
    Run();

    // The expected occlusion, built front to back from the specs alone and with no limit on its
    // complexity.
    lamc::Region covered;
    size_t quad_index = 0;
    for (size_t i = 0; i < specs.size(); ++i) {
      // What this quad must still show: its rect minus the opaque quads in front of it.
      lamc::Region must_show(specs[i].rect);
      must_show.Subtract(covered);
      lamc::Region shown;
      // The quad and its copies, which stand before it and share its state.
      const SharedQuadState* state = pass->quad_list.ElementAt(quad_index)->shared_quad_state;
      // Each spec made its own state, so a run of quads with one state pointer is exactly one
      // spec's quad with its fragments.
      while (quad_index < pass->quad_list.size() &&
             pass->quad_list.ElementAt(quad_index)->shared_quad_state == state) {
        const gfx::Rect& visible = pass->quad_list.ElementAt(quad_index)->visible_rect;
        EXPECT_TRUE(specs[i].rect.Contains(visible) || visible.IsEmpty());
        if (!visible.IsEmpty())
          shown.Union(visible);
        ++quad_index;
      }
      // Asks for containment, not equality. Dropped occluder rects and quads left unsplit may show
      // more than needed, but never less.
      EXPECT_TRUE(shown.Contains(must_show) || must_show.IsEmpty())
          << "scene " << scene << " quad " << i << " shown " << shown.ToString() << " must "
          << must_show.ToString();
      // Mirrors OccludingRect for these untransformed, source-over quads. It runs after the check,
      // so a quad is not held to cover itself.
      if (specs[i].opaque && specs[i].opacity == 1.0f)
        covered.Union(specs[i].rect);
    }
    // Catches quads left over at the end of the list that belong to no spec.
    EXPECT_EQ(quad_index, pass->quad_list.size());
  }
}

}  // namespace
}  // namespace zell
