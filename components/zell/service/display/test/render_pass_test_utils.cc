/*
 * Builds the passes, shared states and quads of a frame, filling the many arguments renderer tests
 * rarely care about with neutral values. A pass has to be added first, then quads are added to it,
 * and each quad helper appends its own state through AddState() before the quad that refers to it.
 * The list owns the passes and a pass owns its states and quads, so the pointers returned here are
 * borrowed.
 */
#include "components/zell/service/display/test/render_pass_test_utils.h"

#include <memory>

#include "gfx/geometry/mask_filter_info.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"

namespace zell {

AggregatedRenderPass* AddRenderPass(AggregatedRenderPassList* pass_list,
                                    uint64_t id,
                                    const gfx::Rect& output_rect,
                                    const gfx::Transform& transform_to_root) {
  auto pass = std::make_unique<AggregatedRenderPass>();
  // The output rect is passed a second time as the damage, marking the whole pass as changed.
  pass->SetNew(AggregatedRenderPassId::FromUnsafeValue(id), output_rect, output_rect,
               transform_to_root);
  pass_list->push_back(std::move(pass));
  // Read back from the list because the local pointer was moved from. It stays valid as the list
  // grows, since the list holds owning pointers rather than the passes themselves.
  return pass_list->back().get();
}

AggregatedRenderPass* AddRenderPassWithDamage(AggregatedRenderPassList* pass_list,
                                              uint64_t id,
                                              const gfx::Rect& output_rect,
                                              const gfx::Rect& damage_rect) {
  AggregatedRenderPass* pass = AddRenderPass(pass_list, id, output_rect);
  // Replaces the full damage set by AddRenderPass(). The rect is taken as given, with no clamping
  // to the output.
  pass->damage_rect = damage_rect;
  return pass;
}

SharedQuadState* AddState(AggregatedRenderPass* pass,
                          const gfx::Rect& rect,
                          const gfx::Transform& transform,
                          float opacity) {
  SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
  // The same rect serves as the whole and the visible area, so nothing is hidden. Contents are
  // declared not opaque even if a quad's colour is.
  state->SetAll(transform, rect, rect, gfx::MaskFilterInfo(), std::nullopt,
                /*contents_opaque=*/false, opacity, KvBlendMode::kSrcOver,
                /*sorting_context=*/0, /*fast_rounded_corner=*/false);
  return state;
}

void AddSolidColorQuad(AggregatedRenderPass* pass,
                       const gfx::Rect& rect,
                       KvColor color,
                       const gfx::Transform& transform,
                       float opacity) {
  SharedQuadState* state = AddState(pass, rect, transform, opacity);
  auto* quad = pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  // Opacity lives in the state and alpha in the colour, so a translucent colour with an opacity
  // below 1 is reduced by both.
  quad->SetNew(state, rect, rect, KvColor4f::FromColor(color), /*anti_aliasing_off=*/false);
}

void AddRenderPassQuad(AggregatedRenderPass* pass,
                       const gfx::Rect& rect,
                       uint64_t drawn_pass_id,
                       const gfx::Transform& transform) {
  SharedQuadState* state = AddState(pass, rect, transform);
  auto* quad = pass->CreateAndAppendDrawQuad<AggregatedRenderPassDrawQuad>();
  // Names the drawn pass by id only; it should match the id given to AddRenderPass() for that
  // pass, and nothing here checks it. The quad carries no mask resource and a filter scale of 1.
  quad->SetNew(state, rect, rect, AggregatedRenderPassId::FromUnsafeValue(drawn_pass_id),
               kInvalidResourceId, gfx::RectF(), gfx::Size(), gfx::Vector2dF(1.f, 1.f),
               gfx::PointF(), gfx::RectF(rect), /*force_anti_aliasing_off=*/false,
               /*backdrop_filter_quality=*/1.f);
}

void AddTextureQuad(AggregatedRenderPass* pass,
                    const gfx::Rect& rect,
                    ResourceId resource_id,
                    bool premultiplied) {
  SharedQuadState* state = AddState(pass, rect);
  auto* quad = pass->CreateAndAppendDrawQuad<TextureDrawQuad>();
  // Coordinates from (0, 0) to (1, 1) stretch the whole texture over the rect. Nearest sampling
  // keeps texels unmixed: a 16x16 texture on a 32x32 rect gives 2x2 blocks of one colour.
  quad->SetNew(state, rect, rect, /*needs_blending=*/true, resource_id, premultiplied,
               gfx::PointF(0.f, 0.f), gfx::PointF(1.f, 1.f), KvColors::kTransparent,
               {1.f, 1.f, 1.f, 1.f}, /*flipped=*/false, /*nearest=*/true,
               /*secure_output=*/false, gfx::ProtectedVideoType::kClear);
}

void AddTileQuad(AggregatedRenderPass* pass,
                 const gfx::Rect& rect,
                 ResourceId resource_id,
                 const gfx::RectF& tex_coord_rect,
                 bool needs_blending) {
  SharedQuadState* state = AddState(pass, rect);
  auto* quad = pass->CreateAndAppendDrawQuad<TileDrawQuad>();
  // Unlike AddTextureQuad(), the caller picks the source area. The size passed beside it is that
  // of the rect, not one read from the resource.
  quad->SetNew(state, rect, rect, needs_blending, resource_id, tex_coord_rect, rect.size(),
               /*premultiplied=*/true, /*nearest=*/true,
               /*force_anti_aliasing_off=*/false);
}

}  // namespace zell
