/*
 * Runs quad classes through a shared table of cases and checks that building and copying them
 * keeps their class, fields, resources and state. AllKinds() supplies the rows: each builds a quad
 * in a given pass and carries a comparison made by Compare(), which looks at the fields of one
 * class. The fixture owns a pass with two shared quad states, so a test can tell whether a copy
 * kept its source's state or took the one handed in. The remaining tests build quads directly and
 * check the blending SetNew() derives, the effect of the shared state on it, picture frame lookup
 * and the checks that end the process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/unguessable_token.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image.h"
#include "gfx/color_space.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/picture_draw_quad.h"
#include "zell_common/quads/shared_element_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"

namespace zell {
namespace {

using Material = DrawQuad::Material;

// Differs from kVisible in all four numbers, so a SetAll() or SetNew() that mixed up the two rects
// would fail the base field checks.
const gfx::Rect kRect(3, 4, 50, 60);
const gfx::Rect kVisible(5, 6, 20, 30);
// Alpha 0.5 makes this the translucent colour of the blending test.
constexpr KvColor4f kColor = {0.25f, 0.5f, 0.75f, 0.5f};

// Lets rows state resources as plain numbers; SetAllGivesMaterialBaseFieldsAndResources turns them
// back with GetUnsafeValue() to compare.
ResourceId Id(uint32_t value) {
  return ResourceId::FromUnsafeValue(value);
}

// The frame sink and token are fixed, so equal arguments give equal ids and MakeSurfaceId(1) and
// MakeSurfaceId(2) differ in a single number. That makes them usable as the two ends of one
// SurfaceRange.
SurfaceId MakeSurfaceId(uint32_t parent) {
  return SurfaceId(FrameSinkId(1, 2),
                   LocalSurfaceId(parent, 1, *base::UnguessableToken::Deserialize(7, 8)));
}

// One row per quad kind: builds a quad with distinctive values through its
// SetAll, and compares the fields of its class.
struct QuadCase {
  // Goes into SCOPED_TRACE, so a failure inside a loop over the table tells which row it belongs
  // to.
  const char* name;
  Material material;
  // Raw ids in the order the quad's resources are iterated; empty for a quad that holds none.
  std::vector<uint32_t> resource_ids;
  // Appends to the pass, which owns the quad; the returned pointer is just a view of it.
  std::function<DrawQuad*(CompositorRenderPass*, const SharedQuadState*)> make;
  // Leaves out the base fields and the shared quad state, which the tests check separately.
  std::function<bool(const DrawQuad&, const DrawQuad&)> same_kind_fields;
};

// T cannot be deduced from the arguments, so callers name it; the type of |fields| is deduced.
// |fields| must return something comparable with ==, here a tuple or a single value.
template <typename T, typename Fields>
std::function<bool(const DrawQuad&, const DrawQuad&)> Compare(Fields fields) {
  // Captures |fields| by value because the returned function outlives this call.
  return [fields](const DrawQuad& a, const DrawQuad& b) {
    // The materials are tested before the casts: a copy of the wrong kind then yields false and a
    // readable failure, where MaterialCast() on a mismatched quad would end the process, as
    // KindChecks expects.
    return a.material == T::kMaterial && b.material == T::kMaterial &&
           fields(*T::MaterialCast(&a)) == fields(*T::MaterialCast(&b));
  };
}

// Takes the common base, so the compositor and the aggregated rows share it; each adds its own
// pass id and mask resource. make_tuple copies the values, so the result does not refer to |q|.
auto RenderPassFields(const RenderPassDrawQuadInternal& q) {
  return std::make_tuple(q.mask_uv_rect, q.mask_texture_size, q.filters_scale, q.filters_origin,
                         q.tex_coord_rect, q.force_anti_aliasing_off, q.backdrop_filter_quality,
                         q.intersects_damage_under);
}

// Row order matters to BatchCopiesKeepOrderClassesAndFields, which builds one quad per row and
// uses the same index for both. A row may appear twice for one material when its resources differ,
// as with the video and render pass rows.
std::vector<QuadCase> AllKinds() {
  // Captured by value in the video hole row, whose function runs after this one has returned.
  const base::UnguessableToken plane = *base::UnguessableToken::Deserialize(11, 12);
  return {
      {"debug border",
       Material::kDebugBorder,
       {},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<DebugBorderDrawQuad>();
         q->SetAll(sqs, kRect, kVisible, true, kColor, 7);
         return q;
       },
       Compare<DebugBorderDrawQuad>(
           [](const DebugBorderDrawQuad& q) { return std::make_tuple(q.color, q.width); })},
      {"picture",
       Material::kPictureContent,
       {},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         // Finalized before the quad receives it; the row then moves its own reference into the
         // quad.
         auto list = base::MakeRefCounted<lamc::DisplayItemList>();
         list->Finalize();
         auto* q = pass->CreateAndAppendDrawQuad<PictureDrawQuad>();
         q->SetAll(sqs, kRect, kVisible, true, gfx::RectF(1, 2, 30, 40), gfx::Size(64, 32), false,
                   true, true, gfx::Rect(8, 9, 100, 200), 1.5f, {{7, 2}}, std::move(list));
         return q;
       },
       Compare<PictureDrawQuad>([](const PictureDrawQuad& q) {
         // The display list is compared by address, so a copy passes when it shares the original's
         // list, not when it holds an equal one.
         return std::make_tuple(q.tex_coord_rect, q.texture_size, q.is_premultiplied,
                                q.nearest_neighbor, q.force_anti_aliasing_off, q.content_rect,
                                q.contents_scale, q.image_animation_map,
                                q.display_item_list.get());
       })},
      {"solid color",
       Material::kSolidColor,
       {},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
         q->SetAll(sqs, kRect, kVisible, true, kColor, true);
         return q;
       },
       Compare<SolidColorDrawQuad>([](const SolidColorDrawQuad& q) {
         return std::make_tuple(q.color, q.force_anti_aliasing_off);
       })},
      {"surface",
       Material::kSurfaceContent,
       {},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<SurfaceDrawQuad>();
         // Two different ids give the range distinct ends, so losing or swapping one shows up in
         // the comparison.
         q->SetAll(sqs, kRect, kVisible, false, SurfaceRange(MakeSurfaceId(1), MakeSurfaceId(2)),
                   kColor, true, true, false);
         return q;
       },
       Compare<SurfaceDrawQuad>([](const SurfaceDrawQuad& q) {
         return std::make_tuple(q.surface_range, q.default_background_color,
                                q.stretch_content_to_fill_bounds, q.is_reflection, q.allow_merge);
       })},
      {"texture",
       Material::kTextureContent,
       {41},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<TextureDrawQuad>();
         q->SetAll(sqs, kRect, kVisible, true, Id(41), gfx::Size(64, 32), true,
                   gfx::PointF(0.1f, 0.2f), gfx::PointF(0.8f, 0.9f), kColor,
                   {0.1f, 0.2f, 0.3f, 0.4f}, true, true, true,
                   gfx::ProtectedVideoType::kHardwareProtected);
         // The damage rect and the overlay hint are not arguments of SetAll(), so they are
         // assigned afterwards. Both are in the comparison below: a copy has to carry them too,
         // not just what SetAll() was given.
         q->damage_rect = gfx::Rect(1, 1, 2, 2);
         q->overlay_priority_hint = OverlayPriority::kRequired;
         return q;
       },
       Compare<TextureDrawQuad>([](const TextureDrawQuad& q) {
         return std::make_tuple(q.resource_id(), q.resource_size_in_pixels, q.premultiplied_alpha,
                                q.uv_top_left, q.uv_bottom_right, q.background_color,
                                q.vertex_opacity, q.y_flipped, q.nearest_neighbor,
                                q.secure_output_only, q.protected_video_type, q.damage_rect,
                                q.overlay_priority_hint);
       })},
      {"tile",
       Material::kTiledContent,
       {42},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<TileDrawQuad>();
         q->SetAll(sqs, kRect, kVisible, false, Id(42), gfx::RectF(1, 2, 30, 40),
                   gfx::Size(256, 256), true, true, true);
         return q;
       },
       Compare<TileDrawQuad>([](const TileDrawQuad& q) {
         return std::make_tuple(q.resource_id(), q.tex_coord_rect, q.texture_size,
                                q.is_premultiplied, q.nearest_neighbor, q.force_anti_aliasing_off);
       })},
      {"yuv video with alpha",
       Material::kYuvVideoContent,
       {1, 2, 3, 4},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<YUVVideoDrawQuad>();
         // The visible rect is 630x470 inside a coded size of 640x480, so the two cannot be
         // confused. Four distinct plane ids do the same for the order of the planes.
         q->SetAll(sqs, kRect, kVisible, false, gfx::Size(640, 480), gfx::Rect(0, 0, 630, 470), 2,
                   2, Id(1), Id(2), Id(3), Id(4), gfx::ColorSpace::CreateREC709(), 0.0625f, 1.5f,
                   10, gfx::ProtectedVideoType::kSoftwareProtected, std::nullopt);
         return q;
       },
       Compare<YUVVideoDrawQuad>([](const YUVVideoDrawQuad& q) {
         return std::make_tuple(q.coded_size, q.video_visible_rect, q.u_scale, q.v_scale,
                                q.y_plane_resource_id(), q.u_plane_resource_id(),
                                q.v_plane_resource_id(), q.a_plane_resource_id(),
                                q.video_color_space, q.resource_offset, q.resource_multiplier,
                                q.bits_per_channel, q.protected_video_type);
       })},
      {"yuv video without alpha",
       Material::kYuvVideoContent,
       {1, 2, 3},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<YUVVideoDrawQuad>();
         // The alpha plane gets kInvalidResourceId, and the row lists three resources: an absent
         // plane must not be counted as a fourth.
         q->SetAll(sqs, kRect, kVisible, false, gfx::Size(640, 480), gfx::Rect(0, 0, 640, 480), 1,
                   1, Id(1), Id(2), Id(3), kInvalidResourceId, gfx::ColorSpace::CreateREC709(), 0,
                   1, 8, gfx::ProtectedVideoType::kClear, std::nullopt);
         return q;
       },
       Compare<YUVVideoDrawQuad>([](const YUVVideoDrawQuad& q) {
         // A shorter list than in the row with alpha, which covers the other fields; the point
         // here is that the missing alpha plane is still missing in a copy.
         return std::make_tuple(q.y_plane_resource_id(), q.a_plane_resource_id(),
                                q.bits_per_channel);
       })},
      {"video hole",
       Material::kVideoHole,
       {},
       [plane](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<VideoHoleDrawQuad>();
         q->SetAll(sqs, kRect, kVisible, true, plane);
         return q;
       },
       Compare<VideoHoleDrawQuad>([](const VideoHoleDrawQuad& q) { return q.overlay_plane_id; })},
      {"shared element",
       Material::kSharedElement,
       {},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<SharedElementDrawQuad>();
         q->SetAll(sqs, kRect, kVisible, false, ViewTransitionElementResourceId(9));
         return q;
       },
       Compare<SharedElementDrawQuad>(
           [](const SharedElementDrawQuad& q) { return q.element_resource_id; })},
      {"compositor render pass with mask",
       Material::kCompositorRenderPass,
       {77},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<CompositorRenderPassDrawQuad>();
         // The mask is the quad's one resource, hence {77} above; the render pass id 5 names a
         // pass and is not listed.
         q->SetAll(sqs, kRect, kVisible, false, CompositorRenderPassId::FromUnsafeValue(5), Id(77),
                   gfx::RectF(0, 0, 0.5f, 0.5f), gfx::Size(8, 8), gfx::Vector2dF(2, 3),
                   gfx::PointF(4, 5), gfx::RectF(1, 1, 9, 9), true, 0.5f, false);
         return q;
       },
       Compare<CompositorRenderPassDrawQuad>([](const CompositorRenderPassDrawQuad& q) {
         return std::make_tuple(q.render_pass_id, q.mask_resource_id(), RenderPassFields(q));
       })},
      {"compositor render pass without mask",
       Material::kCompositorRenderPass,
       {},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<CompositorRenderPassDrawQuad>();
         // Unlike the other rows this one goes through SetNew(), which takes neither a blending
         // flag nor the final damage flag. With an invalid mask id the resource list must stay
         // empty.
         q->SetNew(sqs, kRect, kVisible, CompositorRenderPassId::FromUnsafeValue(6),
                   kInvalidResourceId, gfx::RectF(), gfx::Size(), gfx::Vector2dF(), gfx::PointF(),
                   gfx::RectF(0, 0, 50, 60), false, 1.0f);
         return q;
       },
       Compare<CompositorRenderPassDrawQuad>([](const CompositorRenderPassDrawQuad& q) {
         return std::make_tuple(q.render_pass_id, q.mask_resource_id(), RenderPassFields(q));
       })},
      {"aggregated render pass",
       Material::kAggregatedRenderPass,
       {78},
       [](CompositorRenderPass* pass, const SharedQuadState* sqs) -> DrawQuad* {
         auto* q = pass->CreateAndAppendDrawQuad<AggregatedRenderPassDrawQuad>();
         // Has the same shape as the compositor row but an AggregatedRenderPassId; the two classes
         // share a base, so the material is what keeps their copies apart.
         q->SetAll(sqs, kRect, kVisible, true, AggregatedRenderPassId::FromUnsafeValue(8), Id(78),
                   gfx::RectF(0, 0, 1, 1), gfx::Size(4, 4), gfx::Vector2dF(1, 1), gfx::PointF(),
                   gfx::RectF(0, 0, 50, 60), false, 0.25f, true);
         return q;
       },
       Compare<AggregatedRenderPassDrawQuad>([](const AggregatedRenderPassDrawQuad& q) {
         return std::make_tuple(q.render_pass_id, q.mask_resource_id(), RenderPassFields(q));
       })},
  };
}

// Each test gets a fresh fixture, so its pass starts with two states and no quads.
class DrawQuadKindsTest : public testing::Test {
 protected:
  // |state_| is used after the second append, so this relies on a state keeping its address while
  // the list grows.
  DrawQuadKindsTest() : pass_(CompositorRenderPass::Create()) {
    state_ = pass_->CreateAndAppendSharedQuadState();
    other_state_ = pass_->CreateAndAppendSharedQuadState();
    // Makes the two states differ in value as well as in address.
    other_state_->opacity = 0.5f;
  }

  std::unique_ptr<CompositorRenderPass> pass_;
  // Both states belong to |pass_| and live as long as it does.
  SharedQuadState* state_;
  SharedQuadState* other_state_;
};

TEST_F(DrawQuadKindsTest, SetAllGivesMaterialBaseFieldsAndResources) {
  for (const QuadCase& c : AllKinds()) {
    SCOPED_TRACE(c.name);
    // Quads of earlier rows stay in the pass; the checks use the returned pointer, so they do not
    // depend on the list's size.
    const DrawQuad* quad = c.make(pass_.get(), state_);
    EXPECT_EQ(quad->material, c.material);
    EXPECT_EQ(quad->rect, kRect);
    EXPECT_EQ(quad->visible_rect, kVisible);
    // Compares addresses: the quad has to point at the state it was given, not at an equal one.
    EXPECT_EQ(quad->shared_quad_state, state_);
    std::vector<uint32_t> ids;
    for (ResourceId id : quad->resources)
      ids.push_back(id.GetUnsafeValue());
    // Comparing whole vectors checks count and order together: the row with alpha must give
    // exactly 1, 2, 3, 4, and a solid color none.
    EXPECT_EQ(ids, c.resource_ids);
  }
}

// Copies go through the material: a wrong class mapping would slice the quad
// or read another class's fields.
TEST_F(DrawQuadKindsTest, CopiesKeepTheClassAndItsFields) {
  for (const QuadCase& c : AllKinds()) {
    SCOPED_TRACE(c.name);
    // Drops the previous row's quads so that the size and the positions checked below start from
    // zero.
    pass_->quad_list.clear();
    const DrawQuad* original = c.make(pass_.get(), state_);

    // |original| is read again after this append, so the list must not move its elements when it
    // grows.
    const DrawQuad* appended = pass_->quad_list.AppendCopyOf(*original, other_state_);
    // Holds although the two quads have different shared quad states, so the base comparison does
    // not cover the state; that is checked on its own below.
    EXPECT_TRUE(appended->BaseFieldsEqual(*original));
    EXPECT_TRUE(c.same_kind_fields(*appended, *original));
    EXPECT_EQ(appended->shared_quad_state, other_state_);

    // No state is passed here, so the copies keep that of the source. The list goes from original,
    // appended to copy, copy, original, appended.
    auto first = pass_->quad_list.InsertCopyBeforeDrawQuad(pass_->quad_list.begin(), 2);
    // One original, one appended copy and two inserted ones. Asserted, not just expected, because
    // the lines below index into the list.
    ASSERT_EQ(pass_->quad_list.size(), 4u);
    EXPECT_EQ(first.index(), 0u);
    for (size_t i = 0; i < 2; ++i) {
      const DrawQuad* copy = pass_->quad_list.ElementAt(i);
      EXPECT_NE(copy, original);
      EXPECT_TRUE(copy->BaseFieldsEqual(*original));
      EXPECT_TRUE(c.same_kind_fields(*copy, *original));
      EXPECT_EQ(copy->shared_quad_state, state_);
    }
    // Insertion moves the original from position 0 to 2 but leaves the object at its address.
    EXPECT_EQ(pass_->quad_list.ElementAt(2), original);
  }
}

// A batch copy of a range of mixed kinds appends, in order, a copy of each
// quad of its class, also when the destination grows many times over
// batches.
TEST_F(DrawQuadKindsTest, BatchCopiesKeepOrderClassesAndFields) {
  const std::vector<QuadCase> kinds = AllKinds();
  // Quad i comes from row i, so an index into |source| also finds the row that knows how to
  // compare it.
  for (const QuadCase& c : kinds)
    c.make(pass_.get(), state_);
  const QuadList& source = pass_->quad_list;

  // Starts small so that the batches force it to grow again and again.
  QuadList batched(1);
  // The source index behind each element of |batched|, in the order appended.
  std::vector<size_t> copied;
  size_t bytes = 0;
  for (size_t round = 0; round < 40; ++round) {
    // Ranges of lengths 0 to 4 at every offset.
    const size_t first = round % kinds.size();
    // Cuts the range off at the end of the source. With 13 rows, round 12 starts at 12 and asks
    // for 2 quads, so it copies just one; round 5 has length 0 and must append nothing. All 40
    // rounds together make 75 copies.
    const size_t last = std::min(source.size(), first + round % 5);
    batched.AppendCopiesOf(source, first, last, other_state_);
    for (size_t i = first; i < last; ++i) {
      copied.push_back(i);
      // A list holding a single copy tells how many bytes that quad takes on its own; the sum is
      // the expected size of the batched list.
      QuadList single(1);
      single.AppendCopyOf(*source.ElementAt(i), other_state_);
      bytes += single.BytesInUse();
    }
  }

  // Has to hold before the loop, which uses one index for both containers.
  ASSERT_EQ(batched.size(), copied.size());
  for (size_t i = 0; i < batched.size(); ++i) {
    const QuadCase& c = kinds[copied[i]];
    SCOPED_TRACE(c.name);
    const DrawQuad* copy = batched.ElementAt(i);
    const DrawQuad* original = source.ElementAt(copied[i]);
    EXPECT_NE(copy, original);
    EXPECT_TRUE(copy->BaseFieldsEqual(*original));
    EXPECT_TRUE(c.same_kind_fields(*copy, *original));
    EXPECT_EQ(copy->shared_quad_state, other_state_);
  }
  // A batch must give each copy the same slot size as a single append would, not, say, room for
  // the largest class.
  EXPECT_EQ(batched.BytesInUse(), bytes);
}

// SetNew() takes no blending flag for these classes, so the value checked is the one it works out
// itself.
TEST_F(DrawQuadKindsTest, SetNewDerivesBlending) {
  struct Case {
    const char* name;
    // The functions capture the fixture and |opaque| by reference, which is fine because they run
    // before the test body ends.
    std::function<DrawQuad*()> make;
    bool needs_blending;
  };
  const KvColor4f opaque = {1, 0, 0, 1};
  const Case cases[] = {
      {"opaque solid color",
       [&] {
         auto* q = pass_->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
         q->SetNew(state_, kRect, kRect, opaque, false);
         return q;
       },
       false},
      {"translucent solid color",
       [&] {
         auto* q = pass_->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
         q->SetNew(state_, kRect, kRect, kColor, false);
         return q;
       },
       true},
      {"opaque debug border",
       [&] {
         auto* q = pass_->CreateAndAppendDrawQuad<DebugBorderDrawQuad>();
         q->SetNew(state_, kRect, kRect, opaque, 1);
         return q;
       },
       false},
      {"translucent debug border",
       [&] {
         auto* q = pass_->CreateAndAppendDrawQuad<DebugBorderDrawQuad>();
         q->SetNew(state_, kRect, kRect, kColor, 1);
         return q;
       },
       true},
      {"surface",
       [&] {
         auto* q = pass_->CreateAndAppendDrawQuad<SurfaceDrawQuad>();
         // The background is opaque and blending is still expected, so for a surface the answer
         // does not follow from the colour's alpha, unlike in the solid color and border cases.
         q->SetNew(state_, kRect, kRect, SurfaceRange(MakeSurfaceId(1)), opaque, false);
         return q;
       },
       true},
      {"video hole",
       [&] {
         auto* q = pass_->CreateAndAppendDrawQuad<VideoHoleDrawQuad>();
         // A random token will do, since nothing compares it.
         q->SetNew(state_, kRect, kRect, base::UnguessableToken::Create());
         return q;
       },
       false},
      {"shared element",
       [&] {
         auto* q = pass_->CreateAndAppendDrawQuad<SharedElementDrawQuad>();
         q->SetNew(state_, kRect, kRect, ViewTransitionElementResourceId(1));
         return q;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.make()->needs_blending, c.needs_blending);
  }
}

TEST_F(DrawQuadKindsTest, BlendingFollowsTheSharedQuadState) {
  auto* quad = pass_->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  // Opaque black, so the quad itself asks for no blending and a later true can come from the
  // shared state alone.
  quad->SetNew(state_, kRect, kRect, {0, 0, 0, 1}, false);
  // The baseline: without it, the cases below could pass on a quad that blends anyway.
  EXPECT_FALSE(quad->ShouldDrawWithBlending());

  struct Case {
    const char* name;
    std::function<void(SharedQuadState*)> change;
  } cases[] = {
      {"opacity", [](SharedQuadState* s) { s->opacity = 0.99f; }},
      {"blend mode", [](SharedQuadState* s) { s->blend_mode = KvBlendMode::kSrc; }},
      {"mask",
       [](SharedQuadState* s) {
         s->mask_filter_info = gfx::MaskFilterInfo(gfx::RRectF(0, 0, 10, 10, 2));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new state per case, so that one change at a time is in effect.
    SharedQuadState changed;
    c.change(&changed);
    // The quad merely points at the state, so it has to be read while |changed| is alive, within
    // this iteration.
    quad->shared_quad_state = &changed;
    EXPECT_TRUE(quad->ShouldDrawWithBlending());
  }
}

TEST_F(DrawQuadKindsTest, PictureFrameChoice) {
  KvBitmap bitmap;
  bitmap.allocN32Pixels(1, 1);
  // Two frames, so that the index 1 chosen below exists. The checks look at ids and indices, not
  // at pixels.
  const lamc::PaintImage animated = lamc::PaintImage::MakeAnimated(
      {KvImage::MakeFromBitmap(bitmap), KvImage::MakeFromBitmap(bitmap)});
  const lamc::PaintImage still = lamc::PaintImage::Make(KvImage::MakeFromBitmap(bitmap));
  auto list = base::MakeRefCounted<lamc::DisplayItemList>();
  list->Finalize();
  auto* q = pass_->CreateAndAppendDrawQuad<PictureDrawQuad>();
  // The map has an entry for |animated| alone, so |still| must fall back to the default index.
  // |list| is passed without a move and stays usable here.
  q->SetNew(state_, kRect, kVisible, false, gfx::RectF(50, 60), gfx::Size(50, 60), false,
            gfx::Rect(50, 60), 1.f, {{animated.stable_id(), 1}}, list);
  EXPECT_EQ(q->FrameIndexFor(animated), 1u);
  EXPECT_EQ(q->FrameIndexFor(still), lamc::PaintImage::kDefaultFrameIndex);
  // Neither flag passed to SetNew() is true, so this value is one it sets by itself.
  EXPECT_TRUE(q->is_premultiplied);
  EXPECT_EQ(q->resources.count, 0u);
  // A death test runs its statement in a child process, so |q| keeps its earlier values in this
  // one.
  EXPECT_DEATH(q->SetNew(state_, kRect, kVisible, false, gfx::RectF(), gfx::Size(), false,
                         gfx::Rect(), 1.f, {}, nullptr),
               "display list");
}

using DrawQuadDeathTest = DrawQuadKindsTest;

TEST_F(DrawQuadDeathTest, KindChecks) {
  auto* solid = pass_->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  solid->SetNew(state_, kRect, kRect, kColor, false);
  // The cast to the base class makes MaterialCast() judge the quad by its material at run time,
  // since the static type no longer says what it is.
  EXPECT_DEATH(TextureDrawQuad::MaterialCast(static_cast<DrawQuad*>(solid)), "");
  // A solid color quad holds no resources, so even index 0 is out of range.
  EXPECT_DEATH(solid->resources[0], "");

  auto* yuv = pass_->CreateAndAppendDrawQuad<YUVVideoDrawQuad>();
  // One depth too low and one too high: 7 is just under the 8 that a row of AllKinds() uses
  // successfully.
  for (uint32_t bits : {7u, 25u}) {
    EXPECT_DEATH(yuv->SetNew(state_, kRect, kRect, false, gfx::Size(2, 2), gfx::Rect(2, 2), 1, 1,
                             Id(1), Id(2), Id(3), kInvalidResourceId, gfx::ColorSpace(), 0, 1, bits,
                             gfx::ProtectedVideoType::kClear, std::nullopt),
                 "");
  }

  auto* rpdq = pass_->CreateAndAppendDrawQuad<CompositorRenderPassDrawQuad>();
  // A default-constructed id names no render pass, and SetNew() must refuse it.
  EXPECT_DEATH(
      rpdq->SetNew(state_, kRect, kRect, CompositorRenderPassId(), kInvalidResourceId, gfx::RectF(),
                   gfx::Size(), gfx::Vector2dF(), gfx::PointF(), gfx::RectF(), false, 1.0f),
      "");
  // A quad cannot be set up without a shared quad state, whatever its other arguments.
  EXPECT_DEATH(solid->SetNew(nullptr, kRect, kRect, kColor, false), "");
}

}  // namespace
}  // namespace zell
